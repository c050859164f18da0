// Every file call of a `baitcheck --fix` run failing in turn, through the
// file-call seam, on three of the before files of tests/baitcheck/fixes
// (each run flushes every file it mends to the disk, which takes its time). A run is
// first watched; then for each call of each kind it made, the run is made
// again with that one call failing. Always: each bait file holds what it
// held before or what --fix makes of it, byte for byte, and no other file
// is left in the folder. A file left as it was is named on standard error
// with why, and the run exits with 2; a run that exits otherwise has
// mended every file and said nothing on standard error. A call that tells
// which files to check (a listing, a path's facts) may also end the run
// before it mends anything, with 2 and a line that says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "testing/baitcheck_run.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixes = fs::path(BAITCHECK_FIXES_DIR);
constexpr const char* kBaits = "tackle/baits";

const char* const kSwept[] = {"misplaced-key.tkl", "partial-number.tkl", "utf16.tkl"};

std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFile(entry.path());
  }
  return files;
}

std::map<std::string, std::string> sweptIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const char* name : kSwept) {
    files[name] = readFile(folder / name);
  }
  return files;
}

std::vector<FileCall> calls;
void noteCall(FileCall call, std::string_view /*subject*/, bool /*failed*/) {
  calls.push_back(call);
}

class FixFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = sweptIn(kFixes / "before" / kBaits);
    after_ = sweptIn(kFixes / "after" / kBaits);
    resetFileCalls();
  }
  void TearDown() override {
    watchFileCalls(nullptr);
    resetFileCalls();
  }
  void restore() const {
    fs::remove_all("tackle");
    fs::create_directories(kBaits);
    for (const auto& [name, bytes] : before_) {
      writeFile(fs::path(kBaits) / name, bytes);
    }
  }
  ScopedTempDir dir_;
  std::map<std::string, std::string> before_;
  std::map<std::string, std::string> after_;
};

// The number of findings fixed that the summary line of `out` gives;
// kNoSummary when it has none.
constexpr std::size_t kNoSummary = static_cast<std::size_t>(-1);
std::size_t fixedCount(const std::string& out) {
  std::smatch match;
  const std::regex summary(", ([0-9]+) fixed, [0-9]+ left\n$");
  return std::regex_search(out, match, summary) ? std::stoul(match[1]) : kNoSummary;
}

TEST_F(FixFaults, EveryFileCallFailingInTurnLeavesEachFileWholeAndSaysSo) {
  restore();
  calls.clear();
  watchFileCalls(noteCall);
  const CapturedRun clean = runCaptured({"--fix"});
  watchFileCalls(nullptr);
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(filesIn(kBaits), after_);
  ASSERT_NE(fixedCount(clean.out), kNoSummary) << clean.out;
  std::map<FileCall, std::size_t> made;
  for (const FileCall call : calls) {
    ++made[call];
  }
  ASSERT_GT(made[FileCall::kReplace], 0U);
  std::size_t failedRuns = 0;
  for (const auto& [call, count] : made) {
    for (std::size_t ordinal = 1; ordinal <= count; ++ordinal) {
      SCOPED_TRACE("call kind " + std::to_string(static_cast<int>(call)) + ", #" +
                   std::to_string(ordinal));
      restore();
      resetFileCalls();
      failFileCall(call, ordinal);
      const CapturedRun run = runCaptured({"--fix"});
      resetFileCalls();
      const std::map<std::string, std::string> now = filesIn(kBaits);
      ASSERT_EQ(now.size(), before_.size()) << "a file is left behind or lost";
      if (now == before_ && run.status == 2 && !run.errors.empty() &&
          run.errors.find("left as it is") == std::string::npos) {
        ++failedRuns;  // the run ended before it mended anything, and said why
        EXPECT_EQ(run.out, "") << "nothing reported as checked or fixed";
        continue;
      }
      bool anyLeft = false;
      for (const auto& [name, bytes] : now) {
        SCOPED_TRACE(name);
        const bool mended = bytes == after_.at(name);
        EXPECT_TRUE(mended || bytes == before_.at(name));
        const bool named = run.errors.find("baitcheck: tackle/baits/" + name +
                                           ": left as it is: ") != std::string::npos;
        EXPECT_EQ(named, !mended) << run.errors;
        anyLeft = anyLeft || !mended;
      }
      EXPECT_EQ(run.status, anyLeft ? 2 : 0) << run.errors;
      if (!anyLeft) {
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.out, clean.out);
      } else {
        // A file left as it is counts none of its findings as fixed.
        EXPECT_LT(fixedCount(run.out), fixedCount(clean.out)) << run.out;
      }
      failedRuns += anyLeft ? 1 : 0;
    }
  }
  // Nearly every call matters: all but the closes of files only read.
  EXPECT_GT(failedRuns, calls.size() / 2);
}

}  // namespace
