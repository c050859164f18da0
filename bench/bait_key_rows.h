// The key table's rows as the bench programs name them: by the key's name,
// looked up in the table (catalogue/bait_keys.h) while compiling, so that a
// name the table lacks stops the compiler and a reordered table changes
// nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "catalogue/bait_keys.h"

// One row of the key table, named by its key exactly as the table spells it.
class BaitKeyRow {
 public:
  consteval explicit BaitKeyRow(std::string_view key) : index_(baitKeyIndex(key)) {}
  // The row `index` (below kBaitKeyCount) of the table, for code that walks
  // rows in order, such as the profile keys from kFirstProfileKey on.
  static constexpr BaitKeyRow at(std::size_t index) { return BaitKeyRow(index); }

  constexpr std::size_t index() const { return index_; }
  // The table's own row, whose `key` is the name written to a file.
  constexpr const BaitKey& entry() const { return kBaitKeys[index_]; }

 private:
  constexpr explicit BaitKeyRow(std::size_t index) : index_(index) {}

  std::size_t index_;
};
