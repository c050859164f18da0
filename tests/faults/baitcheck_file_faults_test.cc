// Every file call of a baitcheck run failing in turn. A run over a small
// game folder, named by several paths that reach the same files, is first
// watched through the file-call seam (platform/file_calls.h); then for each
// kind of call and each of its calls in that run, the run is made again with
// that one call failing. A failure is never reported as success; it ends
// the run in one of two ways, whichever the call decides:
//  - while the files to check are listed (a path that cannot be looked at,
//    a folder that cannot be read to its end, an entry that cannot be told
//    apart from the files of the other paths): nothing is checked, one line
//    on standard error names the path, status 2;
//  - while a file is checked (it cannot be opened, sized or read, or what it
//    is cannot be said): that file gives the one finding `unreadable`, with
//    every value its default, and every other file its findings as before.
// A failed close of a file that was only read loses nothing, and the run is
// the clean one. Always: the bait files are unchanged and no descriptor is
// left open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "baitcheck/text_output.h"
#include "platform/file_calls.h"
#include "testing/baitcheck_run.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The bait files, each with a Name of its own (no file is another's
// duplicate, even with a file that took its defaults) and a profile that is
// not empty (so that values fallen back to their defaults show in the text
// too); birch and loose have findings, alder has none.
const std::map<std::string, std::string> kBaits = {
    {"tackle/baits/alder.tkl", "[Header]\nName=Alder Grub\n[bait]\nType=2\n[Class]\nFat=3\n"},
    {"tackle/baits/birch.tkl", "[Header]\nName=Birch Fly\nColour=red\n[bait]\n[Class]\nFat=1\n"},
    {"loose.tkl", "[Header]\r\nName=Loose Worm\r\n[bait]\r\nWeight=1,5\r\n[Class]\r\nFat=2\r\n"},
};
// A folder named like a bait file, which cannot be read in a clean run too.
constexpr const char* kFolderEntry = "tackle/baits/old.tkl";

void makeGame() {
  for (const auto& [path, bytes] : kBaits) {
    writeFile(path, bytes);
  }
  fs::create_directories(kFolderEntry);
  fs::create_symlink("tackle/baits/alder.tkl", "alder-link.tkl");
}

// The game folder, then a file in it by another spelling and by a link, a
// file outside and the game folder again: four targets in all.
const std::vector<std::string> kArguments = {"tackle/baits", "./tackle/baits/alder.tkl",
                                             "alder-link.tkl", "loose.tkl", "tackle/baits/"};
// The targets in the order they are checked.
const std::vector<std::string> kTargets = {"tackle/baits/alder.tkl", "tackle/baits/birch.tkl",
                                           kFolderEntry, "loose.tkl"};

std::vector<std::string> asCsv(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--format=csv");
  return arguments;
}

// The CSV with the row of `path` replaced by `row` (paths here need no
// quotes, so a row starts with its path and a comma).
std::string csvWithRow(const std::string& csv, const std::string& path, const std::string& row) {
  const std::size_t at = csv.find("\r\n" + path + ",") + 2;
  const std::size_t end = csv.find("\r\n", at) + 2;
  return csv.substr(0, at) + row + csv.substr(end);
}

std::string csvRowOf(const std::string& csv, const std::string& path) {
  const std::size_t at = csv.find("\r\n" + path + ",") + 2;
  return csv.substr(at, csv.find("\r\n", at) + 2 - at);
}

std::size_t openDescriptors() {
  std::size_t count = 0;
  for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) {
    ++count;
  }
  return count;
}

// The calls of a run, as the watcher saw them.
struct SeenCall {
  FileCall call;
  std::string subject;
};
std::vector<SeenCall> seenCalls;

void noteCall(FileCall call, std::string_view subject, bool /*failed*/) {
  seenCalls.push_back(SeenCall{call, std::string(subject)});
}

std::string unreadableLine(const std::string& path, const std::string& why) {
  return path + ": warning: the file cannot be read (" + why +
         "), so the game reads every value as its default [unreadable]\n";
}

class BaitcheckFileFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    const ScopedTempDir dir;
    makeGame();
    resetFileCalls();
    seenCalls.clear();
    watchFileCalls(noteCall);
    clean_ = runCaptured(kArguments);
    watchFileCalls(nullptr);
    trace_ = seenCalls;
    cleanCsv_ = runCaptured(asCsv(kArguments));
    ASSERT_EQ(cleanCsv_.status, 1);
    // The row of a file that could not be read: every value its default.
    unreadableRow_ = csvRowOf(cleanCsv_.out, kFolderEntry).substr(std::string(kFolderEntry).size());
    ASSERT_EQ(unreadableRow_.substr(0, 22), ",Unknown bait,DEFBAIT,");
    ASSERT_EQ(unreadableRow_.substr(unreadableRow_.size() - 4), ",1\r\n");
    ASSERT_EQ(clean_.status, 1);
    ASSERT_EQ(clean_.errors, "");
    // The clean output, split by file: each line of a finding starts with
    // its file's path and a colon.
    for (std::size_t begin = 0, end; begin < clean_.out.size(); begin = end + 1) {
      end = clean_.out.find('\n', begin);
      const std::string line = clean_.out.substr(begin, end - begin + 1);
      const std::string path = line.substr(0, line.find(':'));
      if (std::find(kTargets.begin(), kTargets.end(), path) != kTargets.end()) {
        lines_[path] += line;
      }
    }
    ASSERT_EQ(outputWith(kTargets.front(), lines_[kTargets.front()]), clean_.out);
    ASSERT_EQ(lines_[kFolderEntry], unreadableLine(kFolderEntry, "it is a folder"));
    ASSERT_EQ(lines_[kTargets.front()], "") << "alder has no finding";
  }
  void TearDown() override { resetFileCalls(); }

  // The output of a run in which `path` gave `lines` and every other file
  // what it gave in the clean run.
  std::string outputWith(const std::string& path, const std::string& lines) const {
    std::string out;
    std::size_t withFindings = 0;
    std::size_t findings = 0;
    for (const std::string& target : kTargets) {
      const std::string& block = target == path ? lines : lines_.at(target);
      out += block;
      withFindings += block.empty() ? 0 : 1;
      findings += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
    }
    return out + summaryLine(kTargets.size(), withFindings, findings);
  }

  // The run with the `ordinal`th call of kind `call` failing, checked to
  // leave the bait files and the process's descriptors as they were.
  CapturedRun runFailing(FileCall call, std::size_t ordinal,
                         const std::vector<std::string>& arguments = kArguments) {
    const ScopedTempDir dir;
    makeGame();
    const std::size_t descriptors = openDescriptors();
    resetFileCalls();
    failFileCall(call, ordinal);
    const CapturedRun run = runCaptured(arguments);
    resetFileCalls();
    EXPECT_EQ(openDescriptors(), descriptors) << "a descriptor was left open";
    for (const auto& [path, bytes] : kBaits) {
      EXPECT_EQ(readFile(path), bytes) << path;
    }
    return run;
  }

  // The position in the trace of the `ordinal`th call of kind `call`.
  std::size_t positionOf(FileCall call, std::size_t ordinal) const {
    for (std::size_t i = 0; i < trace_.size(); ++i) {
      if (trace_[i].call == call && --ordinal == 0) {
        return i;
      }
    }
    return trace_.size();
  }

  // The file whose check made the call at `at`: the path of the nearest
  // open before it, or of the query itself.
  std::string fileAt(std::size_t at) const {
    for (std::size_t i = at + 1; i-- > 0;) {
      if (trace_[i].call == FileCall::kOpenForReading ||
          (i == at && trace_[i].call == FileCall::kPathQuery)) {
        return trace_[i].subject;
      }
    }
    return "";
  }

  // True when the call at `at` comes before the first file is read: it
  // lists the files to check.
  bool listsTargets(std::size_t at) const { return at < positionOf(FileCall::kOpenForReading, 1); }

  std::size_t callsOf(FileCall call) const {
    return static_cast<std::size_t>(std::count_if(
        trace_.begin(), trace_.end(), [call](const SeenCall& seen) { return seen.call == call; }));
  }

  CapturedRun clean_;
  CapturedRun cleanCsv_;
  std::string unreadableRow_;  // after the path
  std::vector<SeenCall> trace_;
  std::map<std::string, std::string> lines_;  // per target, its clean finding lines
};

void expectSame(const CapturedRun& run, const CapturedRun& expected) {
  EXPECT_EQ(run.status, expected.status);
  EXPECT_EQ(run.out, expected.out);
  EXPECT_EQ(run.errors, expected.errors);
}

TEST_F(BaitcheckFileFaults, TheCleanRunListsEachFileOnceAndLooksBeforeItReads) {
  // One listing of the folder named twice: its start, a step per entry and
  // the step to the end.
  EXPECT_EQ(callsOf(FileCall::kList), 5U);
  // Before the first file is read: a query per path and per entry (the
  // paths could name an entry again).
  const std::size_t firstOpen = positionOf(FileCall::kOpenForReading, 1);
  EXPECT_LT(positionOf(FileCall::kPathQuery, kArguments.size() + 3), firstOpen);
  EXPECT_GT(positionOf(FileCall::kPathQuery, kArguments.size() + 3 + 1), firstOpen);
  EXPECT_TRUE(listsTargets(positionOf(FileCall::kList, 5)));
  EXPECT_EQ(clean_.out.find("duplicate"), std::string::npos) << clean_.out;
}

TEST_F(BaitcheckFileFaults, AFailedListingEndsTheRunNamingTheFolder) {
  for (std::size_t k = 1; k <= callsOf(FileCall::kList); ++k) {
    SCOPED_TRACE(testing::Message() << "list call " << k);
    expectSame(runFailing(FileCall::kList, k),
               CapturedRun{2, "", "baitcheck: tackle/baits: cannot read the folder\n"});
  }
}

TEST_F(BaitcheckFileFaults, EachFailedQueryEndsTheRunOrMakesItsFileUnreadable) {
  const std::size_t calls = callsOf(FileCall::kPathQuery);
  for (std::size_t k = 1; k <= calls; ++k) {
    const std::size_t at = positionOf(FileCall::kPathQuery, k);
    const std::string& path = trace_[at].subject;
    SCOPED_TRACE(testing::Message() << "query " << k << " of " << path);
    CapturedRun expected{2, "", "baitcheck: " + path + ": cannot be reached\n"};
    if (!listsTargets(at)) {
      expected = CapturedRun{1, outputWith(path, unreadableLine(path, "it cannot be reached")), ""};
    }
    expectSame(runFailing(FileCall::kPathQuery, k), expected);
  }
}

TEST_F(BaitcheckFileFaults, AFileThatCannotBeOpenedSizedOrReadIsUnreadable) {
  // Values and findings must come from one read of a file. Where a file is
  // read twice (by the loader for its values, then again for its lines), a
  // failure of either read leaves the other's content beside it: a file
  // then shows its values with `unreadable`, or every default with the
  // findings of its lines. That is a fault this sweep is there to catch:
  // each file is read once.
  std::map<std::string, std::size_t> opens;
  for (const SeenCall& seen : trace_) {
    opens[seen.subject] += seen.call == FileCall::kOpenForReading ? 1 : 0;
  }
  for (const auto& [path, count] : opens) {
    ASSERT_LE(count, 1U) << path << " is read " << count
                         << " times in one run, so a failure of one read goes unseen by the other";
  }
  for (const FileCall call : {FileCall::kOpenForReading, FileCall::kSizeQuery, FileCall::kRead}) {
    const std::size_t calls = callsOf(call);
    ASSERT_GE(calls, kTargets.size() - (call == FileCall::kRead ? 1 : 0));
    for (std::size_t k = 1; k <= calls; ++k) {
      const std::string path = fileAt(positionOf(call, k));
      SCOPED_TRACE(testing::Message()
                   << "call kind " << static_cast<int>(call) << ", call " << k << " for " << path);
      // What could not be read at all stays so, for its own reason.
      const std::string why = path == kFolderEntry ? "it is a folder" : "it cannot be opened";
      expectSame(runFailing(call, k),
                 CapturedRun{1, outputWith(path, unreadableLine(path, why)), ""});
      // The same call in a CSV run, whose calls are the same: the file's row
      // holds the defaults and its one finding.
      expectSame(runFailing(call, k, asCsv(kArguments)),
                 CapturedRun{1, csvWithRow(cleanCsv_.out, path, path + unreadableRow_), ""});
    }
  }
}

TEST_F(BaitcheckFileFaults, AFailedCloseOfAFileOnlyReadLosesNothing) {
  const std::size_t calls = callsOf(FileCall::kClose);
  ASSERT_GE(calls, kTargets.size());
  for (std::size_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE(testing::Message() << "close " << k);
    expectSame(runFailing(FileCall::kClose, k), clean_);
  }
}

TEST_F(BaitcheckFileFaults, NoOtherKindOfCallIsMade) {
  for (const SeenCall& seen : trace_) {
    EXPECT_TRUE(seen.call == FileCall::kPathQuery || seen.call == FileCall::kList ||
                seen.call == FileCall::kOpenForReading || seen.call == FileCall::kSizeQuery ||
                seen.call == FileCall::kRead || seen.call == FileCall::kClose)
        << static_cast<int>(seen.call) << " " << seen.subject;
  }
}

}  // namespace
