#include "baitcheck/fix_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const CheckTarget kTarget{"bait.tkl", "bait.tkl"};
const std::string kFile =
    "[Header]\nName=Test\n[bait]\nType=1\nWeight=1,5\nMinsize=2\n[Class]\nFat=1\n";

// A mended file that does not read as meant is caught: each way a fix
// could go wrong, made by hand in a plan that was right.
TEST(FixCheck, RefusesAMendingThatDoesNotReadAsMeant) {
  const FileReport before = checkBaitText(kTarget, kFile);
  const FixPlan right = planFixes(kFile, before.findings);
  ASSERT_EQ(right.fixed.size(), 1U);
  FileReport after;
  std::string why;
  ASSERT_TRUE(checkMended(kTarget, kFile, before, right, after, why)) << why;
  EXPECT_TRUE(after.findings.empty());

  const struct {
    const char* name;
    void (*spoil)(FixPlan&);
    const char* why;
  } cases[] = {
      {"a value other than the one meant", [](FixPlan& plan) { plan.intended[0].text = "2"; },
       "Weight would read 1.5 where the fix means 2"},
      {"a value changed unasked",
       [](FixPlan& plan) {
         plan.mended.bytes.replace(plan.mended.bytes.find("Minsize=2"), 9, "Minsize=3");
       },
       "Minsize would read 3 where the fix means 2"},
      {"the finding still there",
       [](FixPlan& plan) {
         plan.mended.bytes = kFile;
         plan.intended.clear();
       },
       "it would still have partial-number on line 5"},
      {"a new finding on a line not touched",
       [](FixPlan& plan) {
         plan.mended.bytes.replace(plan.mended.bytes.find("Type=1"), 6, "Type=1x");
       },
       "it would have a new finding, partial-number on line 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixPlan plan = right;
    c.spoil(plan);
    why.clear();
    EXPECT_FALSE(checkMended(kTarget, kFile, before, plan, after, why));
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
