// Memory running out at every point of a baitcheck run: the real program
// (with a counting operator new, baitcheck_allocation_faults_main.cc) runs
// once per heap allocation of a run over a small game folder, that
// allocation failing. Each run must end with a status, never a signal or a
// hang, and, in the sanitizer build, leak nothing (LeakSanitizer then fails
// the run with a status of its own). What it wrote must be what the rules
// give:
//  - the status of the run without a failure: the same output byte for
//    byte, nothing on stderr, and the bait files as that run left them (a
//    failure that cost nothing);
//  - status 2 with "baitcheck: out of memory": the output is the beginning
//    of the run's without a failure. A check leaves every bait file as it
//    was; --fix leaves each either as it was or as the run without a
//    failure mended it, whole, and no other file behind.
// Never a finding made up for want of memory, never a file half written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "tests/faults/counted_run.h"

namespace {

namespace fs = std::filesystem;

// A status no run of the tool gives, for every sanitizer finding.
constexpr int kSanitizerStatus = 86;

using Files = std::map<std::string, std::string>;

// Findings of several kinds, some of them mended by --fix.
const Files kBaits = {
    {"alder.tkl", "[Header]\nName=Alder Grub\n[bait]\nWeigth=2\nHookbait=yes\n[Class]\nFat=3\n"},
    {"birch.tkl", "\xEF\xBB\xBF[Header]\r\nName=Birch Fly\r\nDesc=Soft\r\n[bait]\r\nType=300\r\n"},
    {"cedar.tkl",
     "[Header]\nName=P\xC3\xAA"
     "che\n[Bait]\nWeight=1,5\n[Bait]\nType=2\n"},
};

// A run, and the bait folder it left.
struct Ending : CountedRun {
  Files baits;  // every entry
};

Files filesIn(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFile(entry.path());
  }
  return files;
}

void makeGame(const fs::path& game) {
  fs::remove_all(game);
  fs::create_directories(game / "tackle/baits");
  for (const auto& [name, bytes] : kBaits) {
    writeFile(game / "tackle/baits" / name, bytes);
  }
}

// Runs baitcheck with `arguments` in a fresh game folder, allocation
// `failAt` failing (0: none).
Ending runFailing(const fs::path& where, unsigned long long failAt,
                  const std::vector<std::string>& arguments) {
  const fs::path game = where / "game";
  makeGame(game);
  Ending ending;
  static_cast<CountedRun&>(ending) =
      runCounted(BAITCHECK_ALLOCATION_FAULTS, game, where, failAt, arguments);
  ending.baits = filesIn(game / "tackle/baits");
  return ending;
}

bool beginsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

class BaitcheckAllocationFaults : public ::testing::TestWithParam<std::vector<std::string>> {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
      const char* earlier = std::getenv(tool);
      const std::string options = std::string(earlier != nullptr ? earlier : "") +
                                  ":exitcode=" + std::to_string(kSanitizerStatus);
      setenv(tool, options.c_str(), 1);
    }
  }
};

TEST_P(BaitcheckAllocationFaults, EachFailingAllocationEndsTheRunAsTheRulesGive) {
  const ScopedTempDir dir;
  const bool fixing = GetParam().size() == 1 && GetParam()[0] == "--fix";
  const Ending clean = runFailing(dir.path(), 0, GetParam());
  ASSERT_TRUE(clean.exited);
  ASSERT_EQ(clean.status, 1) << clean.errors;
  ASSERT_EQ(clean.errors, "");
  ASSERT_NE(clean.out, "");
  ASSERT_GT(clean.allocations, 20U);
  if (fixing) {
    ASSERT_NE(clean.baits, kBaits) << "the run without a failure mends";
  } else {
    ASSERT_EQ(clean.baits, kBaits);
  }

  std::size_t stopped = 0;
  for (unsigned long long k = 1; k <= clean.allocations; ++k) {
    SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << clean.allocations);
    const Ending ending = runFailing(dir.path(), k, GetParam());
    ASSERT_TRUE(ending.exited) << "ended by a signal";
    if (ending.status == clean.status && ending.errors.empty()) {
      EXPECT_EQ(ending.out, clean.out);
      EXPECT_EQ(ending.baits, clean.baits);
      continue;
    }
    ++stopped;
    ASSERT_EQ(ending.status, 2);
    ASSERT_EQ(ending.errors, "baitcheck: out of memory\n");
    EXPECT_TRUE(beginsWith(clean.out, ending.out)) << ending.out;
    ASSERT_EQ(ending.baits.size(), kBaits.size()) << "no file left behind";
    for (const auto& [name, bytes] : ending.baits) {
      SCOPED_TRACE(name);
      if (fixing) {
        EXPECT_TRUE(bytes == kBaits.at(name) || bytes == clean.baits.at(name)) << bytes;
      } else {
        EXPECT_EQ(bytes, kBaits.at(name));
      }
    }
  }
  EXPECT_GT(stopped, 0U) << "some failure must stop the run";
  std::cout << stopped << " of " << clean.allocations << " runs stopped: out of memory\n";
}

INSTANTIATE_TEST_SUITE_P(Runs, BaitcheckAllocationFaults,
                         ::testing::Values(std::vector<std::string>{},
                                           // One file: the export's own code, not
                                           // the check's again.
                                           std::vector<std::string>{"--format=json",
                                                                    "tackle/baits/cedar.tkl"},
                                           std::vector<std::string>{"--fix"}),
                         [](const auto& info) {
                           return info.param.empty()         ? std::string("Check")
                                  : info.param[0] == "--fix" ? std::string("Fix")
                                                             : std::string("Json");
                         });

}  // namespace
