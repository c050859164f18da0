// baitcheck with every heap allocation of its run counted, one of them made
// to fail, for the allocation-failure sweep:
//
//   baitcheck_allocation_faults FAIL_AT COUNT_FILE [ARGUMENT...]
//
// runs baitcheck with the ARGUMENTs in the working directory exactly as its
// main does, the FAIL_AT-th allocation (1 for the first) failing; 0 fails
// none. Then writes the number of allocations the run made to COUNT_FILE,
// and exits with the run's status.
#include <cstdio>
#include <cstdlib>

#include "baitcheck/run.h"
#include "tests/faults/counting_allocator.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    (void)std::fputs("usage: baitcheck_allocation_faults FAIL_AT COUNT_FILE [ARGUMENT...]\n",
                     stderr);
    return 2;
  }
  const char* countFile = argv[2];
  argv[2] = argv[0];  // baitcheck's own arguments follow its name
  startCountingAllocations(std::strtoull(argv[1], nullptr, 10));
  const int status = runBaitcheckProgram(argc - 2, argv + 2);
  return writeAllocationCount(countFile, stopCountingAllocations()) ? status : 2;
}
