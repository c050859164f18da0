// The checks on the values the loader read: each value against what was
// written, and the file's values as a whole.
#pragma once

#include <array>

#include "baitcheck/checked_file.h"
#include "baitcheck/finding_list.h"

// The checks on the values read: partial-number, value-does-not-fit,
// corrected-value, flag-value, cut-value, missing-name, missing-section (with
// `nearMisses` from the line checks), class-out-of-range, empty-profile,
// utf8-name, and those of checkText on each text.
void checkValues(const CheckedFile& file, const std::array<HeaderAt, kReadSectionCount>& nearMisses,
                 FindingList& findings);
