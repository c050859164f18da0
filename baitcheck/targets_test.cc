#include "baitcheck/targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "testing/baitcheck_run.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> shownPaths(const std::vector<CheckTarget>& targets) {
  std::vector<std::string> paths;
  for (const CheckTarget& target : targets) {
    paths.push_back(target.shownPath);
  }
  return paths;
}

class Targets : public ::testing::Test {
 protected:
  ScopedTempDir dir_;
};

TEST_F(Targets, NoPathIsTheGamesBaitFolderInScanOrder) {
  for (const char* name : {"b.tkl", "A.TKL", "c.Tkl", "notes.txt", "_x.tkl"}) {
    writeFile(std::string("tackle/baits/") + name, "");
  }
  std::vector<CheckTarget> targets;
  std::string error;
  ASSERT_TRUE(listTargets({}, targets, error)) << error;
  EXPECT_EQ(shownPaths(targets),
            (std::vector<std::string>{"tackle/baits/A.TKL", "tackle/baits/b.tkl",
                                      "tackle/baits/c.Tkl", "tackle/baits/_x.tkl"}));
  EXPECT_EQ(targets[0].openPath, "tackle/baits/A.TKL");
}

// A game folder copied from Windows: the bait folder is found whatever its
// case, as banalyse finds it, and named as it is spelt on disk, so that an
// editor opens what a finding names. As spelled, it wins.
TEST_F(Targets, NoPathFindsTheBaitFolderInAnyCase) {
  writeFile("Tackle/Baits/worm.tkl", "");
  std::vector<CheckTarget> targets;
  std::string error;
  ASSERT_TRUE(listTargets({}, targets, error)) << error;
#ifdef _WIN32
  const std::string found = "tackle/baits/worm.tkl";  // the system finds it
#else
  const std::string found = "Tackle/Baits/worm.tkl";
#endif
  EXPECT_EQ(shownPaths(targets), std::vector<std::string>{found});

#ifndef _WIN32
  writeFile("tackle/baits/corn.tkl", "");
  targets.clear();
  ASSERT_TRUE(listTargets({}, targets, error)) << error;
  EXPECT_EQ(shownPaths(targets), std::vector<std::string>{"tackle/baits/corn.tkl"});
#endif
}

TEST_F(Targets, FilesAndFoldersInTheOrderGivenEachFileOnce) {
  writeFile("pack/b.tkl", "");
  writeFile("pack/a.tkl", "");
  writeFile("loose.txt", "");
  std::vector<CheckTarget> targets;
  std::string error;
  ASSERT_TRUE(listTargets({"loose.txt", "pack/", "pack/a.tkl", "pack"}, targets, error)) << error;
  EXPECT_EQ(shownPaths(targets),
            (std::vector<std::string>{"loose.txt", "pack/a.tkl", "pack/b.tkl"}));
}

// A file or folder that two paths reach is one target, at its first
// mention, however it is spelt or linked; entries of one folder are each
// a target, as the game reads each of them.
TEST_F(Targets, WhatTwoPathsReachIsListedOnce) {
  writeFile("baits/alder.tkl", "");
  writeFile("baits/birch.tkl", "");
  writeFile("more/cedar.tkl", "");
  writeFile("pack/old.tkl/inner.tkl", "");
  fs::create_symlink("baits/alder.tkl", "link.tkl");
  fs::create_hard_link("baits/birch.tkl", "hard.tkl");
  fs::create_symlink("baits", "linked-baits");
  fs::create_symlink("../baits/alder.tkl", "more/also-alder.tkl");
  using Paths = std::vector<std::string>;
  const struct {
    const char* name;
    Paths paths;
    Paths expected;
  } cases[] = {
      {"two spellings", {"baits/alder.tkl", "./baits/alder.tkl"}, {"baits/alder.tkl"}},
      {"the same spelling", {"baits/alder.tkl", "baits/alder.tkl"}, {"baits/alder.tkl"}},
      {"a link", {"link.tkl", "baits/alder.tkl"}, {"link.tkl"}},
      {"a hard link", {"baits/birch.tkl", "hard.tkl"}, {"baits/birch.tkl"}},
      {"a folder twice",
       {"baits", "./baits/", "linked-baits"},
       {"baits/alder.tkl", "baits/birch.tkl"}},
      {"a file, then its folder",
       {"baits/birch.tkl", "baits"},
       {"baits/birch.tkl", "baits/alder.tkl"}},
      {"a folder, then its file and a link to it",
       {"baits", "baits/birch.tkl", "link.tkl"},
       {"baits/alder.tkl", "baits/birch.tkl"}},
      {"a link in another folder",
       {"baits", "more"},
       {"baits/alder.tkl", "baits/birch.tkl", "more/cedar.tkl"}},
      {"a link in one folder", {"more"}, {"more/also-alder.tkl", "more/cedar.tkl"}},
      // A folder named like a bait file: an entry of its folder, and a
      // folder to list when named itself.
      {"a folder as an entry, then named",
       {"pack", "pack/old.tkl"},
       {"pack/old.tkl", "pack/old.tkl/inner.tkl"}},
      {"a folder named, then as an entry",
       {"pack/old.tkl", "pack"},
       {"pack/old.tkl/inner.tkl", "pack/old.tkl"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CheckTarget> targets;
    std::string error;
    ASSERT_TRUE(listTargets(c.paths, targets, error)) << error;
    EXPECT_EQ(shownPaths(targets), c.expected);
  }
}

TEST_F(Targets, TheSameFileNamedTwiceIsCheckedOnceAndIsNoDuplicateOfItself) {
  writeFile("tackle/baits/alder.tkl",
            "[Header]\nName=Alder Grub\nRef=AG\n[bait]\n[Class]\nFat=1\n");
  fs::create_symlink("tackle/baits/alder.tkl", "alder-link.tkl");
  const CapturedRun run = runCaptured({"tackle/baits/alder.tkl", "./tackle/baits/alder.tkl",
                                       "alder-link.tkl", "tackle/baits", "tackle//baits/"});
  EXPECT_EQ(run.out, "1 file, 0 with findings, 0 findings\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.status, 0);
}

// A folder is listed once: one that cannot be listed to its end, or an
// entry that cannot be looked at, ends the run before any check, with the
// path named and status 2, never as a folder with fewer files.
TEST_F(Targets, AFolderThatCannotBeReadEndsTheRun) {
  writeFile("tackle/baits/alder.tkl", "[Header]\nName=A\n[bait]\n[Class]\nFat=1\n");
  writeFile("tackle/baits/birch.tkl", "[Header]\nName=B\n[bait]\n[Class]\nFat=1\n");
  writeFile("loose.tkl", "[Header]\nName=C\n[bait]\n[Class]\nFat=1\n");
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    FileCall call;
    std::size_t ordinal;
    const char* errors;
  } cases[] = {
      {"the folder", {}, FileCall::kList, 1, "baitcheck: tackle/baits/: cannot read the folder\n"},
      {"part-way", {}, FileCall::kList, 2, "baitcheck: tackle/baits/: cannot read the folder\n"},
      {"at its end", {}, FileCall::kList, 4, "baitcheck: tackle/baits/: cannot read the folder\n"},
      {"the folder's path",
       {},
       FileCall::kPathQuery,
       1,
       "baitcheck: tackle/baits/: cannot be reached\n"},
      {"a named folder",
       {"loose.tkl", "tackle/baits"},
       FileCall::kList,
       1,
       "baitcheck: tackle/baits: cannot read the folder\n"},
      {"an entry",
       {"loose.tkl", "tackle/baits"},
       FileCall::kPathQuery,
       4,
       "baitcheck: tackle/baits/birch.tkl: cannot be reached\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetFileCalls();
    failFileCall(c.call, c.ordinal);
    const CapturedRun run = runCaptured(c.arguments);
    resetFileCalls();
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
  }
}

TEST_F(Targets, AMissingPathIsAUsageError) {
  std::vector<CheckTarget> targets;
  std::string error;
  EXPECT_FALSE(listTargets({}, targets, error));
  EXPECT_EQ(error,
            "tackle/baits/: no such folder; run baitcheck in the game folder, or name bait files "
            "or folders");
  writeFile("here.tkl", "");
  EXPECT_FALSE(listTargets({"here.tkl", "gone\x1b.tkl"}, targets, error));
  EXPECT_EQ(error, "gone?.tkl: no such file or folder");
}

}  // namespace
