#include "baitcheck/unified_diff.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace {

// The one change between `a` and `b`: what lies between their common start
// and their common end.
std::vector<ByteChange> oneChange(const std::string& a, const std::string& b) {
  std::size_t begin = 0;
  while (begin < a.size() && begin < b.size() && a[begin] == b[begin]) {
    ++begin;
  }
  std::size_t tail = 0;
  while (tail < a.size() - begin && tail < b.size() - begin &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  if (begin == a.size() && begin == b.size()) {
    return {};
  }
  return {ByteChange{begin, a.size() - tail, begin, b.size() - tail}};
}

std::string numbered(int from, int to, const char* end = "\n") {
  std::string text;
  for (int i = from; i <= to; ++i) {
    text += "line" + std::to_string(i) + end;
  }
  return text;
}

struct DiffCase {
  const char* name;
  std::string path;
  std::string before;
  std::string after;
  std::vector<ByteChange> changes;  // empty: oneChange
  std::string diff;
};

std::vector<DiffCase> cases() {
  const std::string ten = numbered(1, 10);
  std::string changedFive = ten;
  changedFive.replace(changedFive.find("line5"), 5, "LINE5");
  std::string twoChanges = numbered(1, 20);
  twoChanges.replace(twoChanges.find("line3\n"), 5, "LINE3");
  const std::size_t farAt = twoChanges.find("line11\n");
  twoChanges.replace(farAt, 6, "LINE11");
  std::string nearChanges = numbered(1, 20);
  nearChanges.replace(nearChanges.find("line3\n"), 5, "LINE3");
  nearChanges.replace(nearChanges.find("line10\n"), 6, "LINE10");
  const std::string base = numbered(1, 20);
  const auto at = [&](const std::string& text, const char* what) { return text.find(what); };
  return {
      {"a line in the middle",
       "tackle/baits/worm.tkl",
       ten,
       changedFive,
       {},
       "--- a/tackle/baits/worm.tkl\n+++ b/tackle/baits/worm.tkl\n@@ -2,7 +2,7 @@\n"
       " line2\n line3\n line4\n-line5\n+LINE5\n line6\n line7\n line8\n"},
      {"the first line, and a last line without a line feed",
       "w.tkl",
       "a\r\nb\r\nc",
       "A\r\nb\r\nC",
       {},
       "--- a/w.tkl\n+++ b/w.tkl\n@@ -1,3 +1,3 @@\n-a\r\n-b\r\n-c\n\\ No newline at end of file\n"
       "+A\r\n+b\r\n+C\n\\ No newline at end of file\n"},
      {"changes far apart are two hunks",
       "w.tkl",
       base,
       twoChanges,
       {ByteChange{at(base, "line3\n"), at(base, "line3\n") + 5, at(twoChanges, "LINE3"),
                   at(twoChanges, "LINE3") + 5},
        ByteChange{at(base, "line11\n"), at(base, "line11\n") + 6, at(twoChanges, "LINE11"),
                   at(twoChanges, "LINE11") + 6}},
       "--- a/w.tkl\n+++ b/w.tkl\n@@ -1,6 +1,6 @@\n line1\n line2\n-line3\n+LINE3\n line4\n"
       " line5\n line6\n@@ -8,7 +8,7 @@\n line8\n line9\n line10\n-line11\n+LINE11\n line12\n"
       " line13\n line14\n"},
      {"changes six lines apart share one",
       "w.tkl",
       base,
       nearChanges,
       {ByteChange{at(base, "line3\n"), at(base, "line3\n") + 5, at(nearChanges, "LINE3"),
                   at(nearChanges, "LINE3") + 5},
        ByteChange{at(base, "line10\n"), at(base, "line10\n") + 6, at(nearChanges, "LINE10"),
                   at(nearChanges, "LINE10") + 6}},
       "--- a/w.tkl\n+++ b/w.tkl\n@@ -1,13 +1,13 @@\n line1\n line2\n-line3\n+LINE3\n line4\n"
       " line5\n line6\n line7\n line8\n line9\n-line10\n+LINE10\n line11\n line12\n line13\n"},
      {"a line inserted",
       "w.tkl",
       "[bait]\nType=3 ; was 2\n",
       "[bait]\n; was 2\nType=3\n",
       {},
       "--- a/w.tkl\n+++ b/w.tkl\n@@ -1,2 +1,3 @@\n [bait]\n-Type=3 ; was 2\n+; was 2\n"
       "+Type=3\n"},
      {"a line removed",
       "w.tkl",
       "a\nb\nc\n",
       "a\nc\n",
       {},
       "--- a/w.tkl\n+++ b/w.tkl\n@@ -1,3 +1,2 @@\n a\n-b\n c\n"},
      {"into an empty file",
       "w.tkl",
       "",
       "x\n",
       {},
       "--- a/w.tkl\n+++ b/w.tkl\n@@ -0,0 +1 @@\n+x\n"},
      {"a mark dropped",
       "w.tkl",
       "\xEF\xBB\xBF[Header]\nName=A\n",
       "[Header]\nName=A\n",
       {},
       "--- a/w.tkl\n+++ b/w.tkl\n@@ -1,2 +1,2 @@\n-\xEF\xBB\xBF[Header]\n+[Header]\n Name=A\n"},
      {"a name to quote",
       "my baits/p\xC3\xAA"
       "che \"1\".tkl",
       "a\n",
       "b\n",
       {},
       "--- \"a/my baits/p\\303\\252che \\\"1\\\".tkl\"\n"
       "+++ \"b/my baits/p\\303\\252che \\\"1\\\".tkl\"\n@@ -1 +1 @@\n-a\n+b\n"},
      {"nothing changed", "w.tkl", "a\n", "a\n", {}, ""},
  };
}

TEST(UnifiedDiff, HunksWithThreeLinesOfContext) {
  for (const DiffCase& c : cases()) {
    SCOPED_TRACE(c.name);
    const std::vector<ByteChange> changes =
        c.changes.empty() ? oneChange(c.before, c.after) : c.changes;
    EXPECT_EQ(unifiedDiff(c.path, c.before, c.after, changes), c.diff);
  }
}

// patch itself, given each diff, makes the file that was meant.
TEST(UnifiedDiff, PatchMakesTheNewFile) {
  const ScopedTempDir dir;
  for (const DiffCase& c : cases()) {
    if (c.diff.empty()) {
      continue;
    }
    SCOPED_TRACE(c.name);
    writeFile(c.path, c.before);
    writeFile("change.diff", c.diff);
    const int status = std::system("patch -s -p1 <change.diff >patch.out 2>&1");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile("patch.out");
    EXPECT_EQ(readFile(c.path), c.after);
  }
}

}  // namespace
