// Making the mends that --fix applies in a file's bytes: the edits of each
// finding's mend (finding.h), as its check stated them, made in the file's
// lines (text/line_editor.h), every byte the edits do not touch kept.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "baitcheck/finding.h"
#include "text/line_editor.h"

// The mends made in one round.
struct Mending {
  // The findings mended, as they were found (views into the report given),
  // and for each its line in the mended text (1-based; 0: the whole file):
  // where it stood, or where its line was moved.
  std::vector<const Finding*> mended;
  std::vector<std::size_t> mendedLine;
  std::vector<IntendedValue> intended;  // of every mend made
  TextEdits::Result text;               // the mended bytes and where they changed
  // For each line of the mended text (1-based, index 0 unused), the line of
  // the old text it came from; 0 for a line the edits wrote.
  std::vector<std::size_t> oldLine;
  bool markRemoved = false;
};

// Makes in `bytes`, the file that `report` was checked from with
// KeptFindings::kAll, the mend of each finding that --fix applies
// (appliedByFix). A mend that would touch a line an earlier one touches, or
// mean a value an earlier one means, waits for the next round, when its
// finding is made anew from the mended text; one whose line has no form to
// be written back (a UTF-16 line with a lone surrogate) is not made. An
// empty `mended` when nothing was made.
Mending applyMends(std::string_view bytes, const FileReport& report);

// Every finding of `report`, listed or not, the notes on those not listed
// left out, in line order.
std::vector<const Finding*> everyFinding(const FileReport& report);
