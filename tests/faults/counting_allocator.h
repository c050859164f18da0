// A replaced operator new that counts the heap allocations of a run and makes
// one of them fail, as exhausted memory fails it, for the allocation-failure
// sweeps (allocation_faults_main.cc, baitcheck_allocation_faults_main.cc).
// Every allocation of the tool, the C++ library and the tests' own code goes
// through operator new; the sanitizers still see each block, through malloc.
#pragma once

// From now on, counts allocations, the `failAt`-th (1 for the first) failing;
// 0 fails none.
void startCountingAllocations(unsigned long long failAt);

// Stops counting; returns how many allocations were counted.
unsigned long long stopCountingAllocations();

// Writes `count` and a line end to the file `path`; false when it cannot.
bool writeAllocationCount(const char* path, unsigned long long count);
