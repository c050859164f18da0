#include "baitcheck/cross_file.h"

#include <algorithm>

#include "baitcheck/shown_text.h"
#include "catalogue/bait_keys.h"
#include "text/ascii_case.h"

namespace {

// `text` with its ASCII letters in lower case: a bait name as the
// catalogue's sort compares it.
std::string foldedName(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (const char c : text) {
    folded.push_back(static_cast<char>(foldToLower(c)));
  }
  return folded;
}

// Adds `finding` to `report`, keeping the findings in line order.
void insertInLineOrder(Finding finding, FileReport& report) {
  const auto at =
      std::upper_bound(report.findings.begin(), report.findings.end(), finding,
                       [](const Finding& a, const Finding& b) { return a.line < b.line; });
  report.findings.insert(at, std::move(finding));
}

}  // namespace

void CrossFileChecks::check(FileReport& report) {
  // An empty Name or Ref has empty-text, which says all there is to say.
  const std::string_view name = kBaitKeys[kNameKey].field(report.record).text;
  if (report.nameLine != 0 && !name.empty()) {
    const auto [earlier, isNew] =
        names_.try_emplace(foldedName(name), Earlier{report.shownPath, std::string(name)});
    if (!isNew) {
      const Earlier& first = earlier->second;
      std::string message = "Name " + quotedText(name);
      if (first.value == name) {
        message += " is also the Name of " + pathText(first.shownPath);
      } else {
        message += " differs only in case from the Name " + quotedText(first.value) + " of " +
                   pathText(first.shownPath) + ", and the game sorts names without regard to case";
      }
      insertInLineOrder(
          Finding{CheckCode::kDuplicateName, report.nameLine, {}, std::move(message), {}, 0},
          report);
    }
  }
  const std::string_view ref = kBaitKeys[kRefKey].field(report.record).text;
  if (report.refLine != 0 && !ref.empty()) {
    const auto [earlier, isNew] = refs_.try_emplace(std::string(ref), report.shownPath);
    if (!isNew) {
      insertInLineOrder(
          Finding{CheckCode::kDuplicateRef,
                  report.refLine,
                  {},
                  "Ref " + quotedText(ref) + " is also the Ref of " + pathText(earlier->second),
                  {},
                  0},
          report);
    }
  }
}
