#include "baitcheck/fix_check.h"

#include <array>
#include <map>
#include <utility>

#include "baitcheck/file_check.h"
#include "baitcheck/shown_text.h"
#include "catalogue/bait_file.h"
#include "catalogue/bait_keys.h"
#include "platform/file_text.h"
#include "platform/profile_reader.h"
#include "platform/utf16_text.h"

namespace {

// The record the loader reads from `bytes`, through its document entry, the
// profile as read (not yet scaled).
BaitRecord recordOf(std::string_view bytes) {
  ProfileDocument document;
  std::string copy(bytes);
  document.parse(copy);
  BaitRecord record;
  BaitAnswers answers;
  readWholeBaitRecord(record, document, "", answers);
  return record;
}

BaitFieldValue fieldOf(const BaitKey& row, std::string_view text) {
  return correctBaitValue(readBaitValue(row.kind, text), row.correction);
}

// An intended text, written in the file's text form, as the reader returns
// it: a UTF-16 file's text cut to its first 255 units and converted to the
// code page, any other's cut to 255 bytes.
std::string asRead(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf16Le) {
    // Cut to 255 UTF-16 units, then converted, as the reader answers.
    char read[kMaxProfileValue + 1];
    const std::size_t length = utf16ValueToAnsi(text, kMaxProfileValue, read, sizeof read);
    return std::string(read, length);
  }
  return std::string(text.substr(0, kMaxProfileValue));
}

std::string findingAt(CheckCode code, std::size_t line) {
  return std::string(codeName(code)) +
         (line == 0 ? std::string(" about the whole file") : " on line " + std::to_string(line));
}

bool valuesAsMeant(std::string_view bytes, const FixPlan& plan, std::string& why) {
  const BaitRecord old = recordOf(bytes);
  const BaitRecord now = recordOf(plan.mended.bytes);
  const TextEncoding encoding = textEncodingOf(bytes);
  std::array<const IntendedValue*, kBaitKeyCount> meant{};
  for (const IntendedValue& value : plan.intended) {
    meant[value.key] = &value;
  }
  for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
    const BaitKey& row = kBaitKeys[i];
    const std::string intendedText = meant[i] != nullptr ? asRead(meant[i]->text, encoding) : "";
    const BaitFieldValue expected =
        meant[i] != nullptr ? fieldOf(row, intendedText) : row.field(old);
    const BaitFieldValue read = row.field(now);
    if (!(read == expected)) {
      why = std::string(row.key) + " would read " + shownValue(read) + " where the fix means " +
            shownValue(expected);
      return false;
    }
  }
  return true;
}

}  // namespace

bool checkMended(const CheckTarget& target, std::string_view bytes, const FileReport& before,
                 const FixPlan& plan, FileReport& after, std::string& why) {
  if (!valuesAsMeant(bytes, plan, why)) {
    return false;
  }
  after = checkBaitText(target, plan.mended.bytes);
  // The findings before, by code and line, those mended taken out.
  std::map<std::pair<CheckCode, std::size_t>, std::size_t> left;
  for (const Finding& finding : before.findings) {
    ++left[{finding.code, finding.line}];
  }
  for (const std::size_t fixed : plan.fixed) {
    const Finding& finding = before.findings[fixed];
    --left[{finding.code, finding.line}];
  }
  // A UTF-8 mark removed lets the game read the keys it hid: what is to be
  // said of them was there all along, not made by the mending. The mark
  // takes no line, so they keep their lines.
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (bytes.substr(0, 3) == kUtf8Mark && plan.mended.bytes.substr(0, 3) != kUtf8Mark) {
    std::map<std::pair<CheckCode, std::size_t>, std::size_t> said;
    for (const Finding& finding : before.findings) {
      ++said[{finding.code, finding.line}];
    }
    for (const Finding& finding : checkBaitText(target, bytes.substr(3)).findings) {
      std::size_t& count = said[{finding.code, finding.line}];
      if (count > 0) {
        --count;
      } else {
        ++left[{finding.code, finding.line}];
      }
    }
  }
  for (std::size_t k = 0; k < plan.fixed.size(); ++k) {
    const CheckCode code = before.findings[plan.fixed[k]].code;
    for (const Finding& finding : after.findings) {
      if (finding.code == code && finding.line == plan.fixedLine[k]) {
        why = "it would still have " + findingAt(code, finding.line);
        return false;
      }
    }
  }
  // A code whose list was cut before counted the rest of its findings
  // without listing them, from the line of its note on: a mending that
  // takes some away brings others into the list, which are no new ones.
  std::map<CheckCode, std::size_t> countedFrom;
  for (const Finding& finding : before.findings) {
    if (finding.leftOut > 0) {
      countedFrom[finding.code] = finding.line;
    }
  }
  for (const Finding& finding : after.findings) {
    const bool written =
        finding.line == 0 || finding.line >= plan.oldLine.size() || plan.oldLine[finding.line] == 0;
    const auto counted = countedFrom.find(finding.code);
    if (written || finding.leftOut > 0 ||
        (counted != countedFrom.end() && plan.oldLine[finding.line] >= counted->second)) {
      continue;
    }
    std::size_t& count = left[{finding.code, plan.oldLine[finding.line]}];
    if (count == 0) {
      why = "it would have a new finding, " + findingAt(finding.code, finding.line);
      return false;
    }
    --count;
  }
  return true;
}
