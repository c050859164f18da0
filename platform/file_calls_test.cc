#include "platform/file_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/folder_lock.h"
#include "platform/whole_files.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The calls seen by the watcher, in order.
std::vector<FileCall> seenCalls;

void noteCall(FileCall call, std::string_view /*subject*/, bool /*failed*/) {
  seenCalls.push_back(call);
}

// Each test starts with every call let through, counted from 0, and watched.
class FileCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    resetFileCalls();
    seenCalls.clear();
    watchFileCalls(noteCall);
  }
  void TearDown() override {
    watchFileCalls(nullptr);
    resetFileCalls();
  }
  ScopedTempDir dir_;
};

TEST_F(FileCalls, ABaitFileCostsOpenSizeOneReadAndClose) {
  writeFile("bait.tkl", "[Header]\nName=Worm\n");
  std::string bytes = "left over";
  ASSERT_TRUE(readRegularFile("bait.tkl", bytes));
  EXPECT_EQ(bytes, "[Header]\nName=Worm\n");
  EXPECT_EQ(seenCalls, (std::vector<FileCall>{FileCall::kOpenForReading, FileCall::kSizeQuery,
                                              FileCall::kRead, FileCall::kClose}));
}

// One read gives at most about 2 GiB, so a bait file larger than that comes
// in several reads; a read short of the size the file was found to have is
// no end of the file. The seam's read limit stands in for the system's.
TEST_F(FileCalls, AReadShortOfTheFilesSizeIsFollowedByMoreUntilAllHasArrived) {
  const std::string content = "[Header]\nName=Worm\n[bait]\nAdjustsize=3\n";  // 39 bytes
  writeFile("bait.tkl", content);
  const struct {
    std::size_t limit;  // the most one read gives; 0 for no limit
    std::size_t reads;
  } cases[] = {{0, 1}, {1, 39}, {7, 6}, {20, 2}, {38, 2}, {39, 1}, {40, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    resetFileCalls();
    limitFileReads(c.limit);
    std::string bytes = "left over";
    ASSERT_TRUE(readRegularFile("bait.tkl", bytes));
    EXPECT_EQ(bytes, content);
    EXPECT_EQ(fileCallCount(FileCall::kRead), c.reads);
    EXPECT_EQ(fileCallCount(FileCall::kClose), 1U);
  }
  // A read that fails after the first part has arrived leaves nothing read.
  resetFileCalls();
  limitFileReads(20);
  failFileCall(FileCall::kRead, 2);
  std::string bytes;
  EXPECT_FALSE(readRegularFile("bait.tkl", bytes));
  EXPECT_EQ(bytes, "");
}

TEST_F(FileCalls, WhatIsNoRegularFileIsOpenedWithoutBlockingThenLeftUnread) {
  // A FIFO opened for reading the ordinary way would wait for a writer.
  ASSERT_EQ(mkfifo("pipe.tkl", 0644), 0);
  fs::create_directory("folder.tkl");
  fs::create_symlink("nowhere.tkl", "dangling.tkl");
  for (const char* name : {"pipe.tkl", "folder.tkl", "dangling.tkl", "missing.tkl"}) {
    SCOPED_TRACE(name);
    std::string bytes = "left over";
    EXPECT_FALSE(readRegularFile(name, bytes));
    EXPECT_EQ(bytes, "");
  }
  for (const FileCall call : seenCalls) {
    EXPECT_NE(call, FileCall::kRead);
  }
  // Every descriptor opened was closed.
  EXPECT_EQ(fileCallCount(FileCall::kClose), 2U);  // pipe and folder; the others never opened
}

TEST_F(FileCalls, AFailedCallOfEachReadingKindReadsNothing) {
  writeFile("bait.tkl", "[Header]\nName=Worm\n");
  for (const FileCall call : {FileCall::kOpenForReading, FileCall::kSizeQuery, FileCall::kRead}) {
    SCOPED_TRACE(static_cast<int>(call));
    resetFileCalls();
    failFileCall(call, 1);
    std::string bytes;
    EXPECT_FALSE(readRegularFile("bait.tkl", bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(fileCallCount(FileCall::kClose), call == FileCall::kOpenForReading ? 0U : 1U);
  }
}

TEST_F(FileCalls, TheNthCallOfAKindFailsAndOnlyThatOne) {
  failFileCall(FileCall::kWrite, 2);
  const int file = openForAppending("out.txt");
  ASSERT_GE(file, 0);
  EXPECT_TRUE(writeToFile(file, "one ", 4));
  EXPECT_FALSE(writeToFile(file, "two ", 4));
  EXPECT_TRUE(writeToFile(file, "three", 5));
  EXPECT_TRUE(closeFile(file));
  EXPECT_EQ(readFile("out.txt"), "one three");
  EXPECT_EQ(fileCallCount(FileCall::kWrite), 3U);
}

TEST_F(FileCalls, AFailedCloseStillReleasesTheDescriptor) {
  failFileCall(FileCall::kClose, 1);
  const int file = openForAppending("out.txt");
  ASSERT_GE(file, 0);
  EXPECT_TRUE(writeToFile(file, "kept", 4));
  EXPECT_FALSE(closeFile(file));
  EXPECT_EQ(fcntl(file, F_GETFD), -1);
  EXPECT_EQ(readFile("out.txt"), "kept");
}

TEST_F(FileCalls, AListingEndsWhereAStepFailsAndSaysSo) {
  for (const char* name : {"a", "b", "c"}) {
    writeFile(fs::path("folder") / name, "");
  }
  const struct {
    std::size_t failing;  // the list call that fails; the first is the start
    std::size_t names;
    bool failed;
  } cases[] = {{0, 3, false}, {1, 0, true}, {2, 0, true}, {3, 1, true}, {4, 2, true}, {5, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    resetFileCalls();
    failFileCall(FileCall::kList, c.failing);
    FolderListing listing;
    std::size_t names = 0;
    if (listing.start("folder")) {
      for (fs::path name; listing.next(name);) {
        ++names;
      }
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(listing.failed(), c.failed);
  }
  FolderListing missing;
  EXPECT_FALSE(missing.start("no-such-folder"));
  EXPECT_TRUE(missing.failed());
}

TEST_F(FileCalls, QueryingAPathTellsWhatItNamesAfterLinks) {
  writeFile("bait.tkl", "");
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe.tkl", 0644), 0);
  fs::create_symlink("bait.tkl", "link.tkl");
  fs::create_symlink("folder", "folder-link");
  fs::create_symlink("nowhere.tkl", "dangling.tkl");
  fs::create_symlink("loop.tkl", "loop.tkl");
  const struct {
    const char* path;
    bool found;
    PathKind kind;
  } cases[] = {
      {"bait.tkl", true, PathKind::kRegularFile},    {"link.tkl", true, PathKind::kRegularFile},
      {"folder", true, PathKind::kFolder},           {"folder/", true, PathKind::kFolder},
      {"folder-link", true, PathKind::kFolder},      {"pipe.tkl", true, PathKind::kOther},
      {"missing.tkl", false, PathKind::kNothing},    {"dangling.tkl", false, PathKind::kNothing},
      {"bait.tkl/x.tkl", false, PathKind::kNothing}, {"loop.tkl", false, PathKind::kUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PathFacts facts;
    EXPECT_EQ(queryPath(c.path, facts), c.found);
    EXPECT_EQ(facts.kind, c.kind);
    EXPECT_EQ(facts.identified, c.found);
  }
  for (const FileCall call : seenCalls) {
    EXPECT_EQ(call, FileCall::kPathQuery) << "nothing is opened, listed or read";
  }
  EXPECT_EQ(fileCallCount(FileCall::kPathQuery), std::size(cases));
}

TEST_F(FileCalls, EveryNameOfAFileGivesItsIdentityAndOnlyIts) {
  writeFile("folder/bait.tkl", "same bytes");
  writeFile("folder/other.tkl", "same bytes");
  fs::create_symlink("folder/bait.tkl", "link.tkl");
  fs::create_hard_link("folder/bait.tkl", "hard.tkl");
  const auto identityOf = [](const char* path) {
    PathFacts facts;
    EXPECT_TRUE(queryPath(path, facts)) << path;
    EXPECT_TRUE(facts.identified) << path;
    return facts.identity;
  };
  const FileIdentity bait = identityOf("folder/bait.tkl");
  for (const char* path : {"./folder/bait.tkl", "folder//bait.tkl", "folder/../folder/bait.tkl",
                           "link.tkl", "hard.tkl"}) {
    EXPECT_EQ(identityOf(path), bait) << path;
  }
  EXPECT_FALSE(identityOf("folder/other.tkl") == bait);
  EXPECT_FALSE(identityOf("folder") == bait);
  EXPECT_EQ(identityOf("folder/"), identityOf("./folder"));
}

TEST_F(FileCalls, AFailedPathQueryCannotSay) {
  writeFile("bait.tkl", "");
  failFileCall(FileCall::kPathQuery, 2);
  PathFacts facts;
  EXPECT_TRUE(queryPath("bait.tkl", facts));
  EXPECT_FALSE(queryPath("bait.tkl", facts));
  EXPECT_EQ(facts.kind, PathKind::kUnknown);
  EXPECT_FALSE(facts.identified);
  EXPECT_TRUE(queryPath("bait.tkl", facts));
  EXPECT_EQ(facts.kind, PathKind::kRegularFile);
}

// What clearOldFile leaves, for each thing an old page may be and each way
// the folder may refuse. Removal is refused through the seam, as a folder
// the player may not write to refuses it (root, who runs CI, is never
// refused by permissions).
TEST_F(FileCalls, ClearingAnOldFile) {
  const struct {
    const char* name;
    void (*make)();
    bool removable;
    bool emptiable;
    OldFile cleared;
    bool gone;
    const char* content;  // what is left at the path, for a file that stays
  } cases[] = {
      {"missing", [] {}, true, true, OldFile::kGone, true, nullptr},
      {"file", [] { writeFile("page.htm", "old\n"); }, true, true, OldFile::kGone, true, nullptr},
      {"link", [] { fs::create_symlink("target.htm", "page.htm"); }, true, true, OldFile::kGone,
       true, nullptr},
      {"undeletable file", [] { writeFile("page.htm", "old\n"); }, false, true, OldFile::kEmptied,
       false, ""},
      {"undeletable, unemptiable file", [] { writeFile("page.htm", "old\n"); }, false, false,
       OldFile::kKept, false, "old\n"},
      // Emptying never goes through a link: its target is another file.
      {"undeletable link", [] { fs::create_symlink("target.htm", "page.htm"); }, false, true,
       OldFile::kKept, false, "target\n"},
      {"directory", [] { fs::create_directory("page.htm"); }, true, true, OldFile::kKept, false,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code error;
    fs::remove_all("page.htm", error);
    writeFile("target.htm", "target\n");
    c.make();
    resetFileCalls();
    failFileCall(FileCall::kRemove, c.removable ? 0 : 1);
    failFileCall(FileCall::kOpenForEmptying, c.emptiable ? 0 : 1);
    EXPECT_EQ(clearOldFile("page.htm"), c.cleared);
    EXPECT_EQ(!fs::exists(fs::symlink_status("page.htm")), c.gone);
    if (c.content != nullptr) {
      EXPECT_EQ(readFile("page.htm"), c.content);
    }
    EXPECT_EQ(readFile("target.htm"), "target\n");
  }
  EXPECT_TRUE(fs::is_directory("page.htm")) << "a directory is never removed";
}

// Two locks of one folder exclude each other even within one process, as
// two runs' locks do; neither leaves anything in the folder.
TEST_F(FileCalls, AFolderLockIsHeldUntilReleasedThenTakenByTheOneWaiting) {
  fs::create_directory("game");
  FolderLock first;
  FolderLock second;
  ASSERT_EQ(first.tryTake("game"), FolderLock::State::kHeld);
  EXPECT_EQ(second.tryTake("game"), FolderLock::State::kBusy);
  first.release();
  EXPECT_TRUE(second.wait());
  EXPECT_EQ(first.tryTake("game"), FolderLock::State::kBusy);
  second.release();
  EXPECT_EQ(first.tryTake("game"), FolderLock::State::kHeld);
  EXPECT_TRUE(fs::is_empty("game"));
  EXPECT_EQ(fileCallCount(FileCall::kLock), 5U);
}

TEST_F(FileCalls, AFolderThatCannotBeLockedIsNoFolderTakenByAnother) {
  writeFile("file", "");
  FolderLock lock;
  for (const char* folder : {"missing", "file"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(lock.tryTake(folder), FolderLock::State::kUnavailable);
  }
  // A try that fails as the system may fail it lets go of what the lock
  // held before, and holds nothing: another takes the folder at once.
  fs::create_directory("game");
  ASSERT_EQ(lock.tryTake("game"), FolderLock::State::kHeld);
  failFileCall(FileCall::kLock, 4);
  EXPECT_EQ(lock.tryTake("game"), FolderLock::State::kUnavailable);
  FolderLock other;
  EXPECT_EQ(other.tryTake("game"), FolderLock::State::kHeld);
}

}  // namespace
