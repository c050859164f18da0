#include "baitcheck/fix_check.h"

#include <gtest/gtest.h>

#include <string>

#include "baitcheck/file_check.h"

namespace {

const CheckTarget kTarget{"bait.tkl", "bait.tkl"};
const std::string kFile =
    "[Header]\nName=Test\n[bait]\nType=1\nWeight=1,5\nMinsize=2\n[Class]\nFat=1\n";

FileReport checkAll(std::string_view bytes) {
  return checkBaitText(kTarget, bytes, KeptFindings::kAll);
}

// A mended file that does not read as meant is caught: each way a mend
// could go wrong, made by hand in a mending that was right.
TEST(FixCheck, RefusesAMendingThatDoesNotReadAsMeant) {
  const FileReport before = checkAll(kFile);
  const Mending right = applyMends(kFile, before);
  ASSERT_EQ(right.mended.size(), 1U);
  std::string why;
  ASSERT_TRUE(checkMended(kFile, before, right, checkAll(right.text.bytes), why)) << why;

  const struct {
    const char* name;
    void (*spoil)(Mending&);
    const char* why;
  } cases[] = {
      {"a value other than the one meant", [](Mending& mending) { mending.intended[0].text = "2"; },
       "Weight would read 1.5 where the fix means 2"},
      {"a value changed unasked",
       [](Mending& mending) {
         mending.text.bytes.replace(mending.text.bytes.find("Minsize=2"), 9, "Minsize=3");
       },
       "Minsize would read 3 where the fix means 2"},
      {"the finding still there",
       [](Mending& mending) {
         mending.text.bytes = kFile;
         mending.intended.clear();
       },
       "it would still have partial-number on line 5"},
      {"a new finding on a line not touched",
       [](Mending& mending) {
         mending.text.bytes.replace(mending.text.bytes.find("Type=1"), 6, "Type=1x");
       },
       "it would have a new finding, partial-number on line 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mending mending = right;
    c.spoil(mending);
    why.clear();
    EXPECT_FALSE(checkMended(kFile, before, mending, checkAll(mending.text.bytes), why));
    EXPECT_EQ(why, c.why);
  }
}

// The read-back compares every finding, not the 50 a report lists of a
// code: a mending that took some away brings others into the list, which
// are no new ones, and a new one past the list is caught all the same.
TEST(FixCheck, ComparesEveryFindingNotTheListedOnes) {
  std::string file = "[Header]\nName=Test\n[bait]\n";
  for (int i = 0; i < 80; ++i) {
    file += i % 2 == 0 ? "# note\n" : "? note\n";  // mended, and not
  }
  file += "[Class]\nFat=1\n";
  const FileReport before = checkAll(file);
  ASSERT_EQ(findingCount(before), 80U);
  const Mending mending = applyMends(file, before);
  ASSERT_EQ(mending.mended.size(), 40U);
  const FileReport after = checkAll(mending.text.bytes);
  std::string why;
  EXPECT_TRUE(checkMended(file, before, mending, after, why)) << why;
  EXPECT_EQ(findingCount(after), 40U);

  Mending spoilt = mending;
  const std::size_t last = spoilt.text.bytes.rfind("? note");
  spoilt.text.bytes.replace(last, 6, "Weight=0x");
  why.clear();
  EXPECT_FALSE(checkMended(file, before, spoilt, checkAll(spoilt.text.bytes), why));
  EXPECT_EQ(why, "it would have a new finding, partial-number on line 83");
}

}  // namespace
