// Several runs at once in one game folder, as when a player double-clicks
// twice or a mod manager starts the tool while it runs: the runs take turns.
// Each does its whole run alone, so the page is byte for byte one run's page
// and the log holds each run's blocks whole, one run after another; each run
// prints what it would print alone, and exits with 0. A run that had to wait
// says so on standard error, with one line, and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Enough bait files that six runs' many small writes overlap for long; the
// tool runs several times slower with sanitizers, so fewer there.
#if BANALYSE_SANITIZED
constexpr int kBaitFiles = 1000;
#else
constexpr int kBaitFiles = 3000;
#endif
constexpr int kRuns = 6;
constexpr std::string_view kWaitLine =
    "banalyse: another run is working in this folder; waiting for it to end\n";

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A game folder of kBaitFiles bait files of 1 to 5 sizes, of the three
// kinds the sort looks at and of every class.
void makeGame(const fs::path& game) {
  for (int i = 0; i < kBaitFiles; ++i) {
    const std::string n = std::to_string(i);
    writeFile(game / "tackle/baits" / ("bait" + n + ".tkl"),
              "[Header]\nName=Bait " + std::to_string(i * 7919 % kBaitFiles) + "\n[bait]\nType=" +
                  std::to_string(1 + i % 3) + "\nAdjustsize=" + std::to_string(1 + i % 5) +
                  "\nWeight=" + std::to_string(i % 9) +
                  "\n[Class]\nClassType=" + std::to_string(1 + i % 10) + "\n");
  }
}

// The runs of the tool started together in one game folder, each with its
// own console and error files beside the folder.
class Runs {
 public:
  // Starts `count` runs in `game`, held at a gate until all are forked, so
  // that they start at the same moment.
  Runs(const fs::path& game, int count) : game_(game) {
    int gate[2] = {-1, -1};
    if (pipe(gate) != 0) {
      return;
    }
    for (int i = 0; i < count; ++i) {
      const std::string console = outputOf(i, "console");
      const std::string errors = outputOf(i, "errors");
      const pid_t child = fork();
      if (child == 0) {
        close(gate[1]);
        char byte = 0;
        (void)read(gate[0], &byte, 1);  // returns when the gate closes
        const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
            chdir(game.c_str()) != 0) {
          _exit(126);
        }
        execl(BANALYSE_EXE, BANALYSE_EXE, static_cast<char*>(nullptr));
        _exit(127);
      }
      children_.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate
  }
  Runs(const Runs&) = delete;
  Runs& operator=(const Runs&) = delete;
  ~Runs() { (void)wait(); }

  // Waits for every run; their exit statuses (-1 for a run a signal ended).
  std::vector<int> wait() {
    std::vector<int> statuses;
    for (const pid_t child : children_) {
      int status = 0;
      const bool exited = waitpid(child, &status, 0) == child && WIFEXITED(status);
      statuses.push_back(exited ? WEXITSTATUS(status) : -1);
    }
    children_.clear();
    return statuses;
  }

  std::string console(int run) const { return contentOf(outputOf(run, "console")); }
  std::string errors(int run) const { return contentOf(outputOf(run, "errors")); }
  std::size_t count() const { return children_.size(); }

 private:
  std::string outputOf(int run, const char* what) const {
    return (game_.parent_path() / (std::string(what) + std::to_string(run) + ".out")).string();
  }

  fs::path game_;
  std::vector<pid_t> children_;
};

// What one run alone prints and writes in a copy of `game`.
struct Alone {
  std::string console;
  std::string page;
  std::string log;
};

Alone runAlone(const fs::path& game) {
  const fs::path copy = game.parent_path() / "alone";
  fs::copy(game, copy, fs::copy_options::recursive);
  Runs run(copy, 1);
  EXPECT_EQ(run.wait(), std::vector<int>{0});
  EXPECT_EQ(run.errors(0), "");
  return Alone{run.console(0), contentOf(copy / "baithook.htm"), contentOf(copy / "banalyse.txt")};
}

// Whether `got` is `expected`, byte for byte; where not, says where they
// part (a comparison of texts this long line by line would take too long).
testing::AssertionResult sameBytes(const std::string& got, const std::string& expected) {
  if (got == expected) {
    return testing::AssertionSuccess();
  }
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) {
    ++at;
  }
  return testing::AssertionFailure() << got.size() << " bytes where " << expected.size()
                                     << " were expected, first differing at byte " << at;
}

// Checks what `runs`, all ended, left in `game` against a run alone.
void expectTurnsTaken(const Runs& runs, const fs::path& game, const Alone& alone) {
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE(testing::Message() << "run " << i);
    EXPECT_TRUE(sameBytes(runs.console(i), alone.console)) << "the console";
    const std::string errors = runs.errors(i);
    EXPECT_TRUE(errors.empty() || errors == kWaitLine) << errors;
  }
  EXPECT_TRUE(sameBytes(contentOf(game / "baithook.htm"), alone.page)) << "the page";
  std::string logs;
  for (int i = 0; i < kRuns; ++i) {
    logs += alone.log;
  }
  EXPECT_TRUE(sameBytes(contentOf(game / "banalyse.txt"), logs)) << "the log";
}

TEST(RunsAtOnce, SixRunsStartedTogetherTakeTurns) {
  const ScopedTempDir dir;
  const fs::path game = dir.path() / "game";
  makeGame(game);
  const Alone alone = runAlone(game);

  Runs runs(game, kRuns);
  ASSERT_EQ(runs.count(), static_cast<std::size_t>(kRuns));
  EXPECT_EQ(runs.wait(), std::vector<int>(kRuns, 0));
  expectTurnsTaken(runs, game, alone);
}

// Here the folder is held by the test itself, as a run holds it, while the
// six start: each must find it taken, say so, and touch nothing until it is
// let go.
TEST(RunsAtOnce, RunsThatFindTheFolderTakenSaySoAndWait) {
  const ScopedTempDir dir;
  const fs::path game = dir.path() / "game";
  makeGame(game);
  const Alone alone = runAlone(game);

  const int folder = open(game.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  Runs runs(game, kRuns);
  ASSERT_EQ(runs.count(), static_cast<std::size_t>(kRuns));
  // Every run says it waits; a bound only against a hang, not a timing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int i = 0; i < kRuns;) {
    if (runs.errors(i) == kWaitLine) {
      ++i;
    } else if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "run " << i << " never said it waits: " << runs.errors(i);
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_TRUE(runs.console(i).empty()) << "run " << i << " began before its turn";
  }
  EXPECT_FALSE(fs::exists(game / "baithook.htm"));
  EXPECT_FALSE(fs::exists(game / "banalyse.txt"));
  close(folder);  // lets go

  EXPECT_EQ(runs.wait(), std::vector<int>(kRuns, 0));
  expectTurnsTaken(runs, game, alone);
  for (int i = 0; i < kRuns; ++i) {
    EXPECT_EQ(runs.errors(i), kWaitLine) << "run " << i;
  }
}

}  // namespace
