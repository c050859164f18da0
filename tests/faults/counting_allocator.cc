/*
 * Replaces the global operator new and delete so that, between start and stop, each allocation is
 * counted and the `failAt`-th one fails. The throwing forms report that failure as bad_alloc and
 * the nothrow forms as null. Every block comes from malloc and goes back through free. The three
 * file-level variables are the state shared by allocate and the start and stop functions.
 */
#include "tests/faults/counting_allocator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

bool counting = false;
unsigned long long allocations = 0;
unsigned long long failAt = 0;

void* allocate(std::size_t size) noexcept {
  // With failAt 0 the pre-incremented count never equals it, so nothing fails. With failAt 3, only
  // the third counted allocation fails.
  if (counting && ++allocations == failAt) {
    return nullptr;
  }
  // A zero size becomes 1 so that new(0) still gets a distinct non-null block.
  return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
  void* block = allocate(size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return block;
}

}  // namespace

void startCountingAllocations(unsigned long long fail) {
  failAt = fail;
  // The count is reset before counting is switched on.
  allocations = 0;
  counting = true;
}

unsigned long long stopCountingAllocations() {
  counting = false;
  return allocations;
}

bool writeAllocationCount(const char* path, unsigned long long count) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%llu\n", count);
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) {
    return false;
  }
  // A short write counts as failure. The file is closed either way.
  const bool written = length > 0 && write(file, text, static_cast<std::size_t>(length)) == length;
  return close(file) == 0 && written;
}

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
