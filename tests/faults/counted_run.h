// Starting a program of the allocation-failure sweeps (counting_allocator.h)
// for one run: FAIL_AT and COUNT_FILE first, then the program's own
// arguments, in a folder of its own, input from /dev/null.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// How one run ended, what it printed, and how many allocations it made.
struct CountedRun {
  bool exited = false;  // false when a signal ended it
  int status = -1;
  std::string out;
  std::string errors;
  unsigned long long allocations = 0;
};

// Runs `program` in `folder` with allocation `failAt` failing (0: none) and
// `arguments` after the two of the sweep; its output, errors and count go to
// files in `scratch`, which must lie outside `folder`.
CountedRun runCounted(const std::string& program, const std::filesystem::path& folder,
                      const std::filesystem::path& scratch, unsigned long long failAt,
                      const std::vector<std::string>& arguments = {});
