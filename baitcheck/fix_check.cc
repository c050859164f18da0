#include "baitcheck/fix_check.h"

#include <array>
#include <map>
#include <utility>

#include "baitcheck/shown_text.h"
#include "catalogue/bait_file.h"
#include "catalogue/bait_keys.h"
#include "profile/profile_reader.h"
#include "profile/utf16_values.h"
#include "text/line_editor.h"

namespace {

using FindingCounts = std::map<std::pair<CheckCode, std::size_t>, std::size_t>;

// An intended text, written in the file's text form, as the reader returns
// it: a UTF-16 file's text cut to its first 255 units and converted to the
// code page, any other's cut to 255 bytes.
std::string asRead(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf16Le) {
    char read[kMaxProfileValue + 1];
    const std::size_t length = utf16ValueToAnsi(text, kMaxProfileValue, read, sizeof read);
    return std::string(read, length);
  }
  return std::string(text.substr(0, kMaxProfileValue));
}

// Row `key`'s value in `report` as the loader read it: the profile before
// it was scaled.
BaitFieldValue valueAsRead(const FileReport& report, std::size_t key) {
  BaitFieldValue value = kBaitKeys[key].field(report.record);
  if (key >= kFirstProfileKey && key < kFirstProfileKey + kProfileSize) {
    value.integer = report.profileAsRead[key - kFirstProfileKey];
  }
  return value;
}

std::string findingAt(CheckCode code, std::size_t line) {
  return std::string(codeName(code)) +
         (line == 0 ? std::string(" about the whole file") : " on line " + std::to_string(line));
}

bool valuesAsMeant(TextEncoding encoding, const FileReport& before, const Mending& mending,
                   const FileReport& after, std::string& why) {
  std::array<const IntendedValue*, kBaitKeyCount> meant{};
  for (const IntendedValue& value : mending.intended) {
    meant[value.key] = &value;
  }
  for (std::size_t i = 0; i < kBaitKeyCount; ++i) {
    const BaitKey& row = kBaitKeys[i];
    const std::string intendedText = meant[i] != nullptr ? asRead(meant[i]->text, encoding) : "";
    const BaitFieldValue expected =
        meant[i] != nullptr
            ? correctBaitValue(readBaitValue(row.kind, intendedText), row.correction)
            : valueAsRead(before, i);
    const BaitFieldValue read = valueAsRead(after, i);
    if (!(read == expected)) {
      why = std::string(row.key) + " would read " + shownValue(read) + " where the fix means " +
            shownValue(expected);
      return false;
    }
  }
  return true;
}

FindingCounts countsOf(const std::vector<const Finding*>& findings) {
  FindingCounts counts;
  for (const Finding* finding : findings) {
    ++counts[{finding->code, finding->line}];
  }
  return counts;
}

}  // namespace

bool checkMended(std::string_view bytes, const FileReport& before, const Mending& mending,
                 const FileReport& after, std::string& why) {
  if (!valuesAsMeant(textEncodingOf(bytes), before, mending, after, why)) {
    return false;
  }
  const std::vector<const Finding*> now = everyFinding(after);
  const FindingCounts nowCounts = countsOf(now);
  for (std::size_t k = 0; k < mending.mended.size(); ++k) {
    const CheckCode code = mending.mended[k]->code;
    if (nowCounts.count({code, mending.mendedLine[k]}) > 0) {
      why = "it would still have " + findingAt(code, mending.mendedLine[k]);
      return false;
    }
  }
  // The findings before, by code and line, those mended taken out.
  FindingCounts left = countsOf(everyFinding(before));
  for (const Finding* mended : mending.mended) {
    --left[{mended->code, mended->line}];
  }
  for (const Finding* finding : now) {
    const std::size_t line = finding->line;
    const std::size_t old = line < mending.oldLine.size() ? mending.oldLine[line] : 0;
    const bool broughtToLight = mending.markRemoved && old <= before.hiddenByMark;
    if (line == 0 || old == 0 || broughtToLight) {
      continue;  // about the whole file, on a line the edits wrote, or hidden before
    }
    std::size_t& count = left[{finding->code, old}];
    if (count == 0) {
      why = "it would have a new finding, " + findingAt(finding->code, line);
      return false;
    }
    --count;
  }
  return true;
}
