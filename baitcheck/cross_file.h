// The checks across the files of one run: duplicate-name (names equal but
// for the case of their ASCII letters, as the catalogue sorts them) and
// duplicate-ref (references equal byte for byte).
// Files come one at a time, so a finding goes to the later file of a pair,
// naming the earlier one, and output can follow each file at once.
#pragma once

#include <string>
#include <unordered_map>

#include "baitcheck/finding.h"

class CrossFileChecks {
 public:
  // Adds to `report` the findings of a Name or Ref that an earlier file
  // already had, then remembers both. A Name or Ref that took its default is
  // not compared: missing-name already tells; nor is an empty one, which
  // empty-text names.
  void check(FileReport& report);

 private:
  // The first file of a Name: its shown path, and the Name as written there.
  struct Earlier {
    std::string shownPath;
    std::string value;
  };
  std::unordered_map<std::string, Earlier> names_;     // folded Name -> its first file
  std::unordered_map<std::string, std::string> refs_;  // Ref -> shown path of its first file
};
