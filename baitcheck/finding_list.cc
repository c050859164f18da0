#include "baitcheck/finding_list.h"

#include <algorithm>

void FindingList::add(CheckCode code, std::size_t line, std::string message) {
  const auto index = static_cast<std::size_t>(code);
  LeftOut& leftOut = leftOut_[index];
  if (listed_[index] < kMaxFindingsPerCode) {
    ++listed_[index];
    lastListedLine_[index] = std::max(lastListedLine_[index], line);
    findings_.push_back(Finding{code, line, std::move(message)});
    return;
  }
  if (line >= lastListedLine_[index]) {
    if (leftOut.count++ == 0 || line < leftOut.firstLine) {
      leftOut.firstLine = line;
    }
    return;
  }
  // The list keeps the findings of the first lines, so that the note can
  // say "from here on": most come in line order and are only counted (above);
  // one added late for an earlier line (a section's findings come at its
  // end) takes the place of the listed one of the last line.
  auto last = findings_.end();
  std::size_t nextLast = 0;
  for (auto it = findings_.begin(); it != findings_.end(); ++it) {
    if (it->code != code) {
      continue;
    }
    if (last == findings_.end() || it->line >= last->line) {
      if (last != findings_.end()) {
        nextLast = std::max(nextLast, last->line);
      }
      last = it;
    } else {
      nextLast = std::max(nextLast, it->line);
    }
  }
  if (last == findings_.end()) {
    return;  // none listed: the cut is never 0
  }
  const std::size_t countedLine = last->line;
  *last = Finding{code, line, std::move(message)};
  lastListedLine_[index] = std::max(nextLast, line);
  if (leftOut.count++ == 0 || countedLine < leftOut.firstLine) {
    leftOut.firstLine = countedLine;
  }
}

std::vector<Finding> FindingList::finish() {
  for (const CheckCode code : allCheckCodes()) {
    const LeftOut& leftOut = leftOut_[static_cast<std::size_t>(code)];
    if (leftOut.count > 0) {
      findings_.push_back(Finding{
          code, leftOut.firstLine,
          "and " + std::to_string(leftOut.count) + " more like the above from here on, not listed",
          leftOut.count});
    }
  }
  std::stable_sort(findings_.begin(), findings_.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return std::move(findings_);
}
