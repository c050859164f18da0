/*
 * Forks a child that runs `program` with `failAt` and the count file's path ahead of its own
 * arguments, inside `folder`. In the child, standard input comes from /dev/null, and output and
 * errors go to files in `scratch`. The parent waits for the child, then reads both streams and the
 * allocation count back into a CountedRun. If the fork or the wait fails, the defaults are
 * returned.
 */
#include "tests/faults/counted_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "testing/temp_dir.h"

CountedRun runCounted(const std::string& program, const std::filesystem::path& folder,
                      const std::filesystem::path& scratch, unsigned long long failAt,
                      const std::vector<std::string>& arguments) {
  const std::filesystem::path out = scratch / "out.txt";
  const std::filesystem::path errors = scratch / "errors.txt";
  const std::filesystem::path count = scratch / "count.txt";
  std::vector<std::string> words = {program, std::to_string(failAt), count.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // Each pointer aims into a string of `words`, so `words` must outlive execv. The trailing null
  // ends the list, as execv requires.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || outFile < 0 || errFile < 0 || dup2(in, STDIN_FILENO) < 0 ||
        dup2(outFile, STDOUT_FILENO) < 0 || dup2(errFile, STDERR_FILENO) < 0 ||
        chdir(folder.c_str()) != 0) {
      // 126 means the streams or the folder could not be set up, and 127 means execv itself
      // returned. This lets a caller tell the two apart in `status`.
      _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  CountedRun run;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    return run;
  }
  run.exited = WIFEXITED(status);
  // A run ended by a signal keeps status -1.
  run.status = run.exited ? WEXITSTATUS(status) : -1;
  run.out = readFile(out);
  run.errors = readFile(errors);
  // Empty or non-numeric text yields 0 allocations.
  run.allocations = std::strtoull(readFile(count).c_str(), nullptr, 10);
  return run;
}
