#include "platform/any_case.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// Makes each of `entries` in the working directory: a name ending in "/" as
// a folder, one ending in "@" as a link to nowhere (without the "@"), any
// other as an empty file.
void makeEntries(const Names& entries) {
  for (const std::string& entry : entries) {
    if (entry.back() == '/') {
      fs::create_directories(entry);
    } else if (entry.back() == '@') {
      fs::create_symlink("nowhere", entry.substr(0, entry.size() - 1));
    } else {
      writeFile(entry, "");
    }
  }
}

Names findNames(const std::string& folder, const std::vector<std::string_view>& names) {
  Names found(names.size());
  findNamesInFolder(folder, names, found);
  return found;
}

TEST(AnyCase, ANameIsFoundExactlyElseInAnotherCaseElseItIsItsOwnAnswer) {
  const struct {
    const char* what;
    Names entries;
    const char* wanted;
    const char* found;
  } cases[] = {
      {"the exact name", {"baithook.htm", "other.htm"}, "baithook.htm", "baithook.htm"},
      {"another case", {"BaitHook.htm", "other.htm"}, "baithook.htm", "BaitHook.htm"},
      {"the exact name before every other case",
       {"Tackle/", "TACKLE/", "tackle/", "TACKLe/"},
       "tackle",
       "tackle"},
      {"of several other cases, the first in scan order: capitals first",
       {"Tackle/", "tACKLE/", "TACKLE/", "TaCkLe/"},
       "tackle",
       "TACKLE"},
      {"a folder", {"Banalyse.TXT/"}, "banalyse.txt", "Banalyse.TXT"},
      {"a link to nowhere", {"BANALYSE.TXT@"}, "banalyse.txt", "BANALYSE.TXT"},
      {"nothing of that name",
       {"banalyse.txt.bak", "banalyse.tx", "notes.txt"},
       "banalyse.txt",
       "banalyse.txt"},
      // Only ASCII letters have a case here: "\xC9" is a capital e-acute in
      // Latin-1, "\xE9" its small letter.
      {"no case but ASCII", {"CAF\xC9"}, "caf\xE9", "caf\xE9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedTempDir dir;
    makeEntries(c.entries);
    EXPECT_EQ(findNames(".", {c.wanted}), (Names{c.found}));
  }
}

TEST(AnyCase, OneListingAnswersEveryName) {
  const ScopedTempDir dir;
  makeEntries({"Tackle/", "BaitHook.htm", "banalyse.txt", "readme.txt"});
  resetFileCalls();
  EXPECT_EQ(findNames(".", {"baithook.htm", "banalyse.txt", "tackle", "setup.exe"}),
            (Names{"BaitHook.htm", "banalyse.txt", "Tackle", "setup.exe"}));
  // The start, a step per entry and the step to the end.
  EXPECT_EQ(fileCallCount(FileCall::kList), 6U);
}

TEST(AnyCase, TheListingEndsOnceEveryNameWasFoundExactly) {
  const ScopedTempDir dir;
  makeEntries({"baithook.htm"});
  for (int i = 0; i < 50; ++i) {
    makeEntries({"file" + std::to_string(i)});
  }
  resetFileCalls();
  EXPECT_EQ(findNames(".", {"baithook.htm"}), (Names{"baithook.htm"}));
  EXPECT_LE(fileCallCount(FileCall::kList), 52U);
  // All of the folder is looked at while a name is still missing.
  resetFileCalls();
  EXPECT_EQ(findNames(".", {"baithook.htm", "banalyse.txt"}),
            (Names{"baithook.htm", "banalyse.txt"}));
  EXPECT_EQ(fileCallCount(FileCall::kList), 53U);
}

TEST(AnyCase, AFolderThatCannotBeListedAnswersEachNameWithItself) {
  const ScopedTempDir dir;
  makeEntries({"BaitHook.htm"});
  EXPECT_EQ(findNames("missing", {"baithook.htm"}), (Names{"baithook.htm"}));
  resetFileCalls();
  failFileCall(FileCall::kList, 1);
  EXPECT_EQ(findNames(".", {"baithook.htm"}), (Names{"baithook.htm"}));
  // A step that fails ends the listing with what was found before it: the
  // entry's spelling, when the last step (the end) fails.
  resetFileCalls();
  EXPECT_EQ(findNames(".", {"baithook.htm"}), (Names{"BaitHook.htm"}));
  const std::size_t steps = fileCallCount(FileCall::kList);
  ASSERT_GE(steps, 3U);  // the start, the entry, the end
  resetFileCalls();
  failFileCall(FileCall::kList, steps);
  EXPECT_EQ(findNames(".", {"baithook.htm"}), (Names{"BaitHook.htm"}));
  resetFileCalls();
}

// How many listings were started while countListings watched.
std::size_t listingStarts = 0;

void countListings(FileCall call, std::string_view subject, bool /*failed*/) {
  // Only the start of a listing names its folder.
  if (call == FileCall::kList && !subject.empty()) {
    ++listingStarts;
  }
}

TEST(AnyCase, APathIsFoundPartByPart) {
  const struct {
    const char* what;
    Names entries;
    const char* found;
    std::size_t listings;
  } cases[] = {
      {"exact", {"tackle/baits/"}, "tackle/baits/", 2},
      {"both parts in another case", {"Tackle/Baits/"}, "Tackle/Baits/", 2},
      {"the first part only", {"TACKLE/baits/"}, "TACKLE/baits/", 2},
      {"the exact folder beside another case",
       {"tackle/baits/", "Tackle/Baits/"},
       "tackle/baits/",
       2},
      {"the exact folder, though the other holds the second part",
       {"tackle/", "Tackle/baits/"},
       "tackle/baits/",
       2},
      {"a first part that is not there at all ends the lookup", {"baits/"}, "tackle/baits/", 1},
      {"a second part that is not there", {"Tackle/bait/"}, "Tackle/baits/", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedTempDir dir;
    makeEntries(c.entries);
    listingStarts = 0;
    watchFileCalls(countListings);
    EXPECT_EQ(findPath("tackle/baits/"), c.found);
    watchFileCalls(nullptr);
    EXPECT_EQ(listingStarts, c.listings);
  }
  const ScopedTempDir dir;
  makeEntries({"Tackle/Baits/"});
  EXPECT_EQ(findPath("tackle/baits"), "Tackle/Baits") << "no \"/\" is added";
}

}  // namespace
