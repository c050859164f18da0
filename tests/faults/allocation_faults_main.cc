// The program with every heap allocation of its run counted, one of them
// made to fail, for the allocation-failure sweep:
//
//   banalyse_allocation_faults FAIL_AT COUNT_FILE
//
// runs banalyse in the working directory exactly as its main does, with the
// FAIL_AT-th allocation (counted from the start of the run, 1 for the first)
// failing as exhausted memory fails it; 0 fails none. Then writes the number
// of allocations the run made to COUNT_FILE, and exits with the run's status.
#include <cstdio>
#include <cstdlib>

#include "driver/run.h"
#include "tests/faults/counting_allocator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    (void)std::fputs("usage: banalyse_allocation_faults FAIL_AT COUNT_FILE\n", stderr);
    return 2;
  }
  startCountingAllocations(std::strtoull(argv[1], nullptr, 10));
  const int status = runProgram();
  return writeAllocationCount(argv[2], stopCountingAllocations()) ? status : 2;
}
