// How a text's bytes changed, as a list of changed stretches: what the line
// editor's edits make (line_editor.h), what a diff is written from, and how
// the changes of two rounds of edits make one list.
#pragma once

#include <cstddef>
#include <vector>

// Where the file's bytes changed: [oldBegin, oldEnd) of the old bytes became
// [newBegin, newEnd) of the new ones. Changes come in order; the bytes
// between two changes, and before the first and after the last, are equal.
struct ByteChange {
  std::size_t oldBegin = 0;
  std::size_t oldEnd = 0;
  std::size_t newBegin = 0;
  std::size_t newEnd = 0;
};

// The changes that `second`, made to a text of `middleSize` bytes, and
// `first` before it, made to one of `oldSize` bytes, make together, as one
// list in the form above.
std::vector<ByteChange> composeChanges(const std::vector<ByteChange>& first, std::size_t oldSize,
                                       const std::vector<ByteChange>& second,
                                       std::size_t middleSize);
