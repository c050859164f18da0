/*
 * Tests replaceFileContent on a real folder: SetUp makes baits/worm.tkl holding kOld, and each
 * test swaps it for kNew and then checks the file's bytes, mode and the names left in the folder.
 * watchFileCalls installs a callback that sees each file call the replacement makes, here to
 * record or disturb them, and failFileCall makes a chosen call fail, so the order of steps and
 * each failure path can be checked. These hooks and seenCalls are shared by every test, so SetUp
 * and TearDown reset the hooks, and each test that reads seenCalls clears it first.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Both texts have the same length and CRLF line ends and differ in one byte; the "changed" case
// below passes an LF-only form of kOld as what the caller read, so a difference in line ends alone
// counts as a change.
constexpr const char* kOld = "[bait]\r\nWeight=1,5\r\n";
constexpr const char* kNew = "[bait]\r\nWeight=1.5\r\n";

// The calls of a run, in order, as the watcher saw them.
std::vector<FileCall> seenCalls;
// Keeps only the kind of call, in the order the calls arrive, so tests can compare positions.
void noteCall(FileCall call, std::string_view /*subject*/, bool /*failed*/) {
  seenCalls.push_back(call);
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Masking with 07777 drops the file-type bits, so the result compares directly with a value such
// as 0640.
mode_t modeOf(const char* path) {
  struct stat status {};
  EXPECT_EQ(stat(path, &status), 0);
  return status.st_mode & 07777;
}

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hooks outlive a test, so a failure armed by an earlier test must not reach this one's
    // files.
    resetFileCalls();
    fs::create_directory("baits");
    writeFile("baits/worm.tkl", kOld);
  }
  void TearDown() override {
    // Unhooks the callback so this file's watchers never run during a later test.
    watchFileCalls(nullptr);
    resetFileCalls();
  }
  ScopedTempDir dir_;
};

TEST_F(ReplaceFile, PutsTheNewContentInPlaceKeepingThePermissions) {
  ASSERT_EQ(chmod("baits/worm.tkl", 0640), 0);
  std::string why;
  EXPECT_TRUE(replaceFileContent("baits/worm.tkl", kOld, kNew, why)) << why;
  EXPECT_EQ(why, "");
  EXPECT_EQ(readFile("baits/worm.tkl"), kNew);
  EXPECT_EQ(modeOf("baits/worm.tkl"), 0640U);
  // No temporary file is left beside the replaced one.
  EXPECT_EQ(namesIn("baits"), (std::set<std::string>{"worm.tkl"}));
}

TEST_F(ReplaceFile, FlushesTheNewFileBeforeItTakesThePlace) {
  seenCalls.clear();
  watchFileCalls(noteCall);
  std::string why;
  ASSERT_TRUE(replaceFileContent("baits/worm.tkl", kOld, kNew, why)) << why;
  // Index of the first call of a kind, or seenCalls.size() when that kind never happened, so a
  // missing call makes the comparison after it fail.
  const auto at = [](FileCall call) {
    for (std::size_t i = 0; i < seenCalls.size(); ++i) {
      if (seenCalls[i] == call) {
        return i;
      }
    }
    return seenCalls.size();
  };
  EXPECT_LT(at(FileCall::kCreateNew), at(FileCall::kWrite));
  EXPECT_LT(at(FileCall::kWrite), at(FileCall::kSync));
  EXPECT_LT(at(FileCall::kSync), at(FileCall::kReplace));
  // Proves the replacement itself was seen, since `at` returns the size for a missing call.
  EXPECT_LT(at(FileCall::kReplace), seenCalls.size());
}

// What is refused leaves the file byte for byte and no new file behind.
TEST_F(ReplaceFile, RefusesWhatItMustNotReplace) {
  // Each case is set up by `make`; `expected` is what the caller claims it read, and `why` is the
  // exact reason that must come back.
  const struct {
    const char* name;
    void (*make)();
    const char* expected;  // what the caller read
    const char* why;
  } cases[] = {
      {"read-only", [] { ASSERT_EQ(chmod("baits/worm.tkl", 0444), 0); }, kOld, "it is read-only"},
      {"changed", [] {}, "[bait]\nWeight=1,5\n", "it changed since it was read"},
      {"grown", [] { writeFile("baits/worm.tkl", std::string(kOld) + "Multi=1\r\n"); }, kOld,
       "it changed since it was read"},
      {"link",
       [] {
         // The file moves out of baits and a relative link takes its name; "../" resolves from
         // inside baits.
         fs::rename("baits/worm.tkl", "worm-target.tkl");
         fs::create_symlink("../worm-target.tkl", "baits/worm.tkl");
       },
       kOld, "it is a link; mend the file it leads to"},
      {"two names", [] { fs::create_hard_link("baits/worm.tkl", "worm-copy.tkl"); }, kOld,
       "it has more than one name (hard links), which a new file would part"},
      {"missing", [] { fs::remove("baits/worm.tkl"); }, kOld,
       "it cannot be opened again (No such file or directory)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over, because the one before may have changed the mode, removed the file or
    // left a link or a second name outside baits.
    fs::remove_all("baits");
    fs::remove_all("worm-target.tkl");
    fs::remove_all("worm-copy.tkl");
    fs::create_directory("baits");
    writeFile("baits/worm.tkl", kOld);
    c.make();
    // The snapshot is taken after `make`, so the check is that a refusal leaves the state the case
    // set up, not the original file.
    const std::string before = readFile("baits/worm.tkl");
    const std::set<std::string> names = namesIn("baits");
    std::string why;
    EXPECT_FALSE(replaceFileContent("baits/worm.tkl", c.expected, kNew, why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(readFile("baits/worm.tkl"), before);
    EXPECT_EQ(namesIn("baits"), names);
  }
}

// An editor saving the file while the new one is written: the old one's
// identity, size or time of change differ just before the replacement.
void saveMeanwhile(FileCall call, std::string_view /*subject*/, bool /*failed*/) {
  // kSync comes after the new content is written and before kReplace, so the old file changes size
  // and content at the last moment.
  if (call == FileCall::kSync) {
    writeFile("baits/worm.tkl", "[bait]\r\nWeight=2\r\n");
  }
}

TEST_F(ReplaceFile, RefusesAFileSavedWhileTheNewOneIsWritten) {
  watchFileCalls(saveMeanwhile);
  std::string why;
  EXPECT_FALSE(replaceFileContent("baits/worm.tkl", kOld, kNew, why));
  EXPECT_EQ(why, "it changed while it was being mended");
  // The other writer's content survives, and the check at 141 shows no new file is left.
  EXPECT_EQ(readFile("baits/worm.tkl"), "[bait]\r\nWeight=2\r\n");
  EXPECT_EQ(namesIn("baits"), (std::set<std::string>{"worm.tkl"}));
}

// When the new file cannot take the old one's place, nor be removed, the
// reason says where it is left.
TEST_F(ReplaceFile, SaysWhereANewFileThatCannotBeRemovedIsLeft) {
  // Fails the first call of each kind; injected failures report "Input/output error".
  failFileCall(FileCall::kReplace, 1);
  failFileCall(FileCall::kRemove, 1);
  std::string why;
  EXPECT_FALSE(replaceFileContent("baits/worm.tkl", kOld, kNew, why));
  EXPECT_EQ(why,
            "the new file cannot take its place (Input/output error); the new file "
            "baits/worm.tkl.baitcheck-new could not be removed");
  EXPECT_EQ(readFile("baits/worm.tkl"), kOld);
  // The new file is left at the named path with the full new content.
  EXPECT_EQ(readFile("baits/worm.tkl.baitcheck-new"), kNew);
}

TEST_F(ReplaceFile, TakesAnotherNameWhenTheNewFilesNameIsTaken) {
  // Occupies the name the new file would take; it must come through untouched.
  writeFile("baits/worm.tkl.baitcheck-new", "a file of its own\n");
  std::string why;
  EXPECT_TRUE(replaceFileContent("baits/worm.tkl", kOld, kNew, why)) << why;
  EXPECT_EQ(readFile("baits/worm.tkl"), kNew);
  EXPECT_EQ(readFile("baits/worm.tkl.baitcheck-new"), "a file of its own\n");
  EXPECT_EQ(namesIn("baits"), (std::set<std::string>{"worm.tkl", "worm.tkl.baitcheck-new"}));
}

// Every call of a replacement failing in turn: the file is replaced whole or
// left byte for byte, with a reason, and no new file is left behind. Only a
// failed close of the file read (which loses nothing) lets it succeed.
TEST_F(ReplaceFile, EveryFailingCallLeavesTheOldFileOrTheNewOne) {
  // A successful run is recorded first to learn the full list of calls to fail one by one.
  seenCalls.clear();
  watchFileCalls(noteCall);
  std::string why;
  ASSERT_TRUE(replaceFileContent("baits/worm.tkl", kOld, kNew, why));
  watchFileCalls(nullptr);
  const std::vector<FileCall> calls = seenCalls;
  ASSERT_GE(calls.size(), 12U);
  std::size_t failures = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // How many calls of this kind come up to and including i, so failFileCall hits exactly call i;
    // for kWrite, kSync, kWrite, call 2 gets ordinal 2.
    std::size_t ordinal = 0;
    for (std::size_t j = 0; j <= i; ++j) {
      ordinal += calls[j] == calls[i] ? 1 : 0;
    }
    SCOPED_TRACE("call " + std::to_string(i) + ", kind " +
                 std::to_string(static_cast<int>(calls[i])) + " #" + std::to_string(ordinal));
    // An earlier iteration may have replaced the file, so kOld is written back.
    writeFile("baits/worm.tkl", kOld);
    resetFileCalls();
    failFileCall(calls[i], ordinal);
    why.clear();
    const bool replaced = replaceFileContent("baits/worm.tkl", kOld, kNew, why);
    // Disarms a failure that was never hit, so the checks below run without it.
    resetFileCalls();
    EXPECT_EQ(namesIn("baits"), (std::set<std::string>{"worm.tkl"}));
    if (replaced) {
      // Only a failed close may still end in success.
      EXPECT_EQ(calls[i], FileCall::kClose);
      EXPECT_EQ(readFile("baits/worm.tkl"), kNew);
    } else {
      ++failures;
      EXPECT_NE(why, "");
      EXPECT_NE(why.find("(Input/output error)"), std::string::npos) << why;
      EXPECT_EQ(readFile("baits/worm.tkl"), kOld);
    }
  }
  // At most two of the calls may fail and still let the replacement succeed.
  EXPECT_GE(failures, calls.size() - 2);
}

}  // namespace
