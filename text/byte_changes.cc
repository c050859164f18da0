#include "text/byte_changes.h"

#include <algorithm>

namespace {

// A stretch of bytes that a change list leaves as it was: `length` bytes at
// `oldBegin` stand at `newBegin` after.
struct Unchanged {
  std::size_t oldBegin;
  std::size_t newBegin;
  std::size_t length;
};

std::vector<Unchanged> unchangedOf(const std::vector<ByteChange>& changes, std::size_t oldSize) {
  std::vector<Unchanged> runs;
  std::size_t oldAt = 0;
  std::size_t newAt = 0;
  for (const ByteChange& change : changes) {
    runs.push_back(Unchanged{oldAt, newAt, change.oldBegin - oldAt});
    oldAt = change.oldEnd;
    newAt = change.newEnd;
  }
  runs.push_back(Unchanged{oldAt, newAt, oldSize - oldAt});
  return runs;
}

}  // namespace

std::vector<ByteChange> composeChanges(const std::vector<ByteChange>& first, std::size_t oldSize,
                                       const std::vector<ByteChange>& second,
                                       std::size_t middleSize) {
  const std::vector<Unchanged> a = unchangedOf(first, oldSize);      // old to middle
  const std::vector<Unchanged> b = unchangedOf(second, middleSize);  // middle to new
  std::size_t newSize = middleSize;
  for (const ByteChange& change : second) {
    newSize = newSize - (change.oldEnd - change.oldBegin) + (change.newEnd - change.newBegin);
  }
  // The stretches unchanged by both: where those of `a` and `b` meet in
  // the middle text. Both lists run forward there.
  std::vector<Unchanged> both;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    const std::size_t begin = std::max(a[i].newBegin, b[j].oldBegin);
    const std::size_t aEnd = a[i].newBegin + a[i].length;
    const std::size_t bEnd = b[j].oldBegin + b[j].length;
    const std::size_t end = std::min(aEnd, bEnd);
    if (begin < end) {
      both.push_back(Unchanged{a[i].oldBegin + (begin - a[i].newBegin),
                               b[j].newBegin + (begin - b[j].oldBegin), end - begin});
    }
    if (aEnd < bEnd || (aEnd == bEnd && i + 1 < a.size())) {
      ++i;
    } else {
      ++j;
    }
  }
  std::vector<ByteChange> changes;
  std::size_t oldAt = 0;
  std::size_t newAt = 0;
  const auto gapTo = [&](std::size_t oldBegin, std::size_t newBegin) {
    if (oldBegin > oldAt || newBegin > newAt) {
      changes.push_back(ByteChange{oldAt, oldBegin, newAt, newBegin});
    }
  };
  for (const Unchanged& run : both) {
    if (run.length == 0) {
      continue;
    }
    gapTo(run.oldBegin, run.newBegin);
    oldAt = run.oldBegin + run.length;
    newAt = run.newBegin + run.length;
  }
  gapTo(oldSize, newSize);
  return changes;
}
