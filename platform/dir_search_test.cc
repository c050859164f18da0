/*
 * Tests findFilesWithSuffix and listFilesWithSuffix on real entries made in a temporary working
 * directory. The tests cover which entries match, the order they come in, and what a missing
 * folder or a failing listing step gives. failFileCall makes a numbered listing call fail, so a
 * failure part-way can be tested.
 */
#include "platform/dir_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "testing/temp_dir.h"

namespace {

using Names = std::vector<std::string>;

Names shownNames(const std::vector<FoundFile>& found) {
  Names names;
  for (const FoundFile& file : found) {
    names.push_back(file.shownName);
  }
  return names;
}

TEST(DirSearch, FindsEveryKindOfEntryWithTheSuffixInAnyCase) {
  const ScopedTempDir dir;
  // ".tkl" matches, since its whole name is the suffix, while "tkl" and "x.tkl.bak" do not.
  for (const char* name : {"b.tkl", "A.TKL", "c.Tkl", "notes.txt", "x.tkl.bak", ".tkl", "tkl"}) {
    writeFile(std::string("baits/") + name, "");
  }
  // A folder and a dangling link match as well: only names are compared, not kinds or targets.
  std::filesystem::create_directory("baits/folder.tkl");
  std::filesystem::create_symlink("nowhere", "baits/dangling.tkl");
  // "." (46) sorts before the letters, then the names order as folded: "A.TKL", "B.TKL", "C.TKL",
  // "DANGLING.TKL", "FOLDER.TKL".
  EXPECT_EQ(shownNames(findFilesWithSuffix("baits/", ".tkl")),
            (Names{".tkl", "A.TKL", "b.tkl", "c.Tkl", "dangling.tkl", "folder.tkl"}));
}

TEST(DirSearch, NonAsciiNamesAreFoundAsTheirBytes) {
  // On POSIX systems a name is its bytes, whatever their encoding: shown and
  // opened as they are, ordered by them.
  const ScopedTempDir dir;
  // The ".txt" name shares its first bytes with a match, so it shows that only the suffix decides.
  const Names names = {
      "p\xC3\xAA"
      "che.tkl",
      "\xC3\xA4sche.tkl", "\xE9t\xE9.tkl", "\xE9\xAF\x89.tkl", "\xE9\xAF\x89.txt"};
  for (const std::string& name : names) {
    writeFile("baits/" + name, "[Header]\n");
  }
  const std::vector<FoundFile> found = findFilesWithSuffix("baits/", ".tkl");
  // Order of folded bytes: 'P' (0x50) before 0xC3 before 0xE9, and after 0xE9, 'T' (0x54) before
  // 0xAF.
  EXPECT_EQ(shownNames(found), (Names{"p\xC3\xAA"
                                      "che.tkl",
                                      "\xC3\xA4sche.tkl", "\xE9t\xE9.tkl", "\xE9\xAF\x89.tkl"}));
  for (const FoundFile& file : found) {
    EXPECT_EQ(file.openName, file.shownName);
  }
}

TEST(DirSearch, MissingFolderGivesNothing) {
  const ScopedTempDir dir;
  EXPECT_TRUE(findFilesWithSuffix("tackle/baits/", ".tkl").empty());
  // A file where the folder should be gives nothing, the same as no entry at all.
  writeFile("tackle/baits", "a file, not a folder");
  EXPECT_TRUE(findFilesWithSuffix("tackle/baits/", ".tkl").empty());
}

TEST(DirSearch, AListingThatFailsSaysSoAndKeepsWhatItFound) {
  const ScopedTempDir dir;
  for (const char* name : {"a.tkl", "b.tkl", "c.tkl"}) {
    writeFile(std::string("baits/") + name, "");
  }
  std::vector<FoundFile> found;
  EXPECT_TRUE(listFilesWithSuffix("baits/", ".tkl", found));
  EXPECT_EQ(shownNames(found), (Names{"a.tkl", "b.tkl", "c.tkl"}));
  // The call clears `found` first, so the three entries from before are gone.
  EXPECT_FALSE(listFilesWithSuffix("missing/", ".tkl", found));
  EXPECT_TRUE(found.empty());
  // The start, then a step per entry: the fourth call fails after two entries.
  resetFileCalls();
  failFileCall(FileCall::kList, 4);
  EXPECT_FALSE(listFilesWithSuffix("baits/", ".tkl", found));
  resetFileCalls();
  EXPECT_EQ(found.size(), 2U);
  EXPECT_TRUE(
      std::is_sorted(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        return scanOrderLess(a.shownName, b.shownName);
      }));
}

TEST(DirSearch, ScanOrderFoldsToUpperCaseThenRawBytes) {
  // Folded to upper case, "_" (95) sorts after the letters (65 to 90);
  // names equal when folded are ordered by their raw bytes; high bytes are
  // unsigned and come last.
  Names names = {"worm.tkl",      "_x.tkl",   "Worm.tkl", "apple.tkl",
                 "\xE9t\xE9.tkl", "WORM.tkl", "b.tkl"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return scanOrderLess(a, b); });
  // "WORM", "Worm" and "worm" tie when folded; their first raw difference, 'O' (79) against 'o'
  // (111) or 'W' (87) against 'w' (119), puts capitals first.
  EXPECT_EQ(names, (Names{"apple.tkl", "b.tkl", "WORM.tkl", "Worm.tkl", "worm.tkl", "_x.tkl",
                          "\xE9t\xE9.tkl"}));
}

}  // namespace
