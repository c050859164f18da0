// Memory running out at every point of a run: the real program (with a
// counting operator new, tests/faults/allocation_faults_main.cc) runs once
// per heap allocation of a run over a small game folder, that allocation
// failing. Each run must end with status 0 or 1, never a signal or a hang;
// leave the bait files unchanged; and, in the sanitizer build, leak nothing
// (LeakSanitizer then fails the run with a status of its own). What it wrote
// must be what the rules give:
//  - status 0: the console, the page and the log byte for byte those of the
//    run without a failure (a failure that cost nothing);
//  - status 1 with "banalyse: out of memory": the run stopped; what it wrote
//    until then is the beginning of what the run without a failure writes;
//  - status 1 with one line saying what a bait lost ("the bait is left out",
//    "loaded with default values", "its name is left empty", ...): the run
//    went on and wrote exactly what a run without a failure writes on the
//    game folder in which that loss stands written (the bait file gone,
//    empty, or its Name empty).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "testing/temp_dir.h"
#include "tests/faults/counted_run.h"

namespace {

namespace fs = std::filesystem;

// A status no run of the tool gives, for every sanitizer finding.
constexpr int kSanitizerStatus = 86;

using Baits = std::map<std::string, std::string>;

const Baits kBaits = {
    // Saved with a UTF-8 mark: the reader copies the text after it.
    {"alder.tkl",
     "\xEF\xBB\xBF[Header]\nName=Alder Grub\nDesc=Soft\n[Class]\nClassType=2\nProtein=3\n"},
    {"birch.tkl", "[Header]\nName=Birch Fly\n[bait]\nAdjustsize=2\nHookbait=0\n"},
    {"cedar.tkl", "[Header]\r\nName=Cedar Moth\r\n[Bait]\r\nhooksize=8\r\n"},
};

// A run, and the reports it left.
struct Ending : CountedRun {
  std::string page;
  std::string log;
};

// Runs the program in `game` with allocation `failAt` failing (0: none),
// after removing the reports of an earlier run.
Ending runFailing(const fs::path& game, unsigned long long failAt) {
  fs::remove(game / "baithook.htm");
  fs::remove(game / "banalyse.txt");
  Ending ending;
  static_cast<CountedRun&>(ending) =
      runCounted(BANALYSE_ALLOCATION_FAULTS, game, game.parent_path(), failAt);
  ending.page = readFile(game / "baithook.htm");
  ending.log = readFile(game / "banalyse.txt");
  return ending;
}

void makeGame(const fs::path& game, const Baits& baits) {
  fs::remove_all(game);
  fs::create_directories(game / "tackle/baits");
  for (const auto& [name, bytes] : baits) {
    writeFile(game / "tackle/baits" / name, bytes);
  }
}

// The run without a failure in a fresh game folder holding `baits`.
Ending cleanRunOf(const fs::path& where, const Baits& baits) {
  const fs::path game = where / "expected-game";
  makeGame(game, baits);
  return runFailing(game, 0);
}

// The line a run prints for a bait that lost something to memory, its
// bait file's name and what was lost.
const std::regex kLossLine(
    "banalyse: tackle/baits/([a-z]+\\.tkl): out of memory; (the bait is left out|loaded with "
    "default values|its (name|description|picture|large picture|path) is left empty)\n");

// The game folder in which the loss named by `what` stands written in
// `file`, for a run without failures to show what the run with it must show.
Baits folderWithLoss(const std::string& file, const std::string& what) {
  Baits baits = kBaits;
  if (what == "the bait is left out") {
    baits.erase(file);
  } else if (what == "loaded with default values") {
    baits[file] = "";
  } else if (what == "its name is left empty") {
    baits[file] = std::regex_replace(baits[file], std::regex("Name=[^\r\n]*"), "Name=");
  }  // the other texts show in neither report
  return baits;
}

void expectSameReports(const Ending& ending, const Ending& expected) {
  EXPECT_EQ(ending.out, expected.out);
  EXPECT_EQ(ending.page, expected.page);
  EXPECT_EQ(ending.log, expected.log);
}

bool beginsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

TEST(AllocationFaults, EachFailingAllocationEndsTheRunAsTheRulesGive) {
  for (const char* tool : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* earlier = std::getenv(tool);
    const std::string options = std::string(earlier != nullptr ? earlier : "") +
                                ":exitcode=" + std::to_string(kSanitizerStatus);
    setenv(tool, options.c_str(), 1);
  }
  const ScopedTempDir dir;
  const fs::path game = dir.path() / "game";
  makeGame(game, kBaits);

  const Ending clean = runFailing(game, 0);
  ASSERT_TRUE(clean.exited);
  ASSERT_EQ(clean.status, 0) << clean.errors;
  ASSERT_EQ(clean.errors, "");
  ASSERT_GT(clean.allocations, 20U);
  ASSERT_NE(clean.page, "");
  ASSERT_NE(clean.log, "");

  std::map<std::string, Ending> expectedRuns;  // by the loss line
  std::map<std::string, int> endings;
  for (unsigned long long k = 1; k <= clean.allocations; ++k) {
    SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << clean.allocations);
    const Ending ending = runFailing(game, k);
    ASSERT_TRUE(ending.exited) << "ended by a signal";
    for (const auto& [name, bytes] : kBaits) {
      ASSERT_EQ(readFile(game / "tackle/baits" / name), bytes) << name;
    }
    std::smatch loss;
    if (ending.status == 0) {
      EXPECT_EQ(ending.errors, "");
      expectSameReports(ending, clean);
    } else if (ending.status == 1 && ending.errors == "banalyse: out of memory\n") {
      EXPECT_TRUE(beginsWith(clean.out, ending.out)) << ending.out;
      EXPECT_TRUE(beginsWith(clean.page, ending.page)) << ending.page;
      EXPECT_TRUE(beginsWith(clean.log, ending.log)) << ending.log;
    } else if (ending.status == 1 && std::regex_match(ending.errors, loss, kLossLine)) {
      auto known = expectedRuns.find(ending.errors);
      if (known == expectedRuns.end()) {
        const Ending expected = cleanRunOf(dir.path(), folderWithLoss(loss[1], loss[2]));
        ASSERT_EQ(expected.status, 0) << expected.errors;
        known = expectedRuns.emplace(ending.errors, expected).first;
      }
      expectSameReports(ending, known->second);
    } else {
      ADD_FAILURE() << "status " << ending.status << " with errors \"" << ending.errors << "\"";
    }
    ++endings[ending.status == 0 ? "done\n" : ending.errors];
  }
  for (const auto& [ending, runs] : endings) {
    std::cout << runs << " runs: " << ending;
  }
  // The run goes on after each kind of loss: were it to stop instead, every
  // run above would still pass as "out of memory".
  for (const char* loss :
       {"the bait is left out", "loaded with default values", "its name is left empty"}) {
    const bool met = std::any_of(endings.begin(), endings.end(), [loss](const auto& ending) {
      return ending.first.find(loss) != std::string::npos;
    });
    EXPECT_TRUE(met) << "no run went on with \"" << loss << "\"";
  }
}

}  // namespace
