// A second, plain answer to a profile request, for tests and fuzz targets to
// hold the reader's query and scan against: it walks the trace's lines in
// file order and takes the first header of the name, then the first key of
// the name under it.
#pragma once

#include <string>
#include <string_view>

#include "profile/profile_line.h"
#include "profile/profile_trace.h"
#include "profile/utf16_values.h"
#include "text/ascii_case.h"

// The answer for names spelled as the document's text spells them.
inline ProfileAnswer modelAnswerInText(const ProfileDocument& document, std::string_view section,
                                       std::string_view key) {
  section = trimProfileBlanks(section);
  key = trimProfileBlanks(key);
  ProfileAnswer answer;
  std::size_t searched = 0;  // the number of the header searched, once found
  bool done = false;
  forEachProfileLine(document, [&](const ProfileLine& line) {
    if (done) {
      return;
    }
    if (line.kind == ProfileLineKind::kSection) {
      if (searched != 0) {
        done = true;
      } else if (equalsIgnoringAsciiCase(line.name, section)) {
        searched = line.section;
        answer.source = ProfileSource::kNoKey;
        answer.sectionLine = line.number;
      }
      return;
    }
    if (searched != 0 &&
        (line.kind == ProfileLineKind::kKey || line.kind == ProfileLineKind::kBareKey) &&
        equalsIgnoringAsciiCase(line.name, key)) {
      answer.source =
          line.kind == ProfileLineKind::kKey ? ProfileSource::kValue : ProfileSource::kBareKey;
      answer.keyLine = line.number;
      answer.keyName = line.name;
      answer.value = line.value;
      done = true;
    }
  });
  return answer;
}

inline ProfileAnswer modelProfileAnswer(const ProfileDocument& document, std::string_view section,
                                        std::string_view key) {
  if (document.encoding() == TextEncoding::kUtf16Le) {
    // A UTF-16 file's names are UTF-8; the request's are in the code page.
    std::string sectionText;
    std::string keyText;
    return modelAnswerInText(document, ansiToUtf8(section, sectionText), ansiToUtf8(key, keyText));
  }
  return modelAnswerInText(document, section, key);
}
