#include "baitcheck/finding_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Findings of one code past the cut in line order, then one added late for
// an earlier line, as a section's findings come at its end.
void fillPastTheCut(FindingList& list) {
  for (std::size_t line = 10; line < 10 + kMaxFindingsPerCode + 5; ++line) {
    list.add(CheckCode::kBareLine, line, "in order");
  }
  list.add(CheckCode::kBareLine, 3, "added late, for an earlier line");
}

// Past the cut, the list keeps the findings of the first lines, whatever
// order they were added in, and the note stands at the first line left
// out: every finding listed comes before it.
TEST(FindingList, KeepsTheFirstLinesAndNotesTheRestFromTheFirstLeftOut) {
  FindingList list;
  fillPastTheCut(list);
  std::vector<Finding> findings;
  std::vector<Finding> unlisted;
  list.finish(findings, unlisted);
  EXPECT_TRUE(unlisted.empty()) << "kept only when asked";
  ASSERT_EQ(findings.size(), kMaxFindingsPerCode + 1);
  EXPECT_EQ(findings.front().line, 3U);
  EXPECT_EQ(findings.front().message, "added late, for an earlier line");
  const Finding& note = findings.back();
  EXPECT_EQ(note.leftOut, 6U);
  EXPECT_EQ(note.line, 10 + kMaxFindingsPerCode - 1) << "the line the late one pushed out";
  EXPECT_EQ(note.message, "and 6 more like the above from here on, not listed");
  for (std::size_t i = 0; i + 1 < findings.size(); ++i) {
    EXPECT_LT(findings[i].line, note.line);
  }
}

// Kept for --fix, the findings past the cut are every one the note counts,
// in line order, without their messages, the one pushed out of the list
// among them.
TEST(FindingList, KeepsThoseNotListedWhenAsked) {
  FindingList list(true);
  fillPastTheCut(list);
  std::vector<Finding> findings;
  std::vector<Finding> unlisted;
  list.finish(findings, unlisted);
  ASSERT_EQ(findings.size(), kMaxFindingsPerCode + 1);
  ASSERT_EQ(unlisted.size(), findings.back().leftOut);
  for (std::size_t i = 0; i < unlisted.size(); ++i) {
    EXPECT_EQ(unlisted[i].line, 10 + kMaxFindingsPerCode - 1 + i);
    EXPECT_EQ(unlisted[i].message, "");
  }
}

}  // namespace
