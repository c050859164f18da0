// The CSV format, the sheet in which modders balance their baits: a header
// row, then per bait file its path, the 38 values as the game uses them
// (defaults, corrections and narrowing applied, the profile scaled) in the
// loader's order, and its number of findings. A file, not a terminal: texts
// are given whole, as the game shows them (shown_text.h, cellText), tabs and
// line breaks and all. RFC 4180: fields quoted when they hold a comma, a
// quote or a control character such as a tab or a line end (or begin or end
// in a space), records ended by CR LF. UTF-8, starting with its mark.
#pragma once

#include <string>

#include "baitcheck/finding.h"

// The UTF-8 mark and the header row: "path", the 38 key names, "findings".
std::string csvHeader();

// Appends `report`'s row to `out`; nothing for a file the game never reads
// (FileReport::readByGame), which has no values: it is no bait of the game.
void appendCsvRow(const FileReport& report, std::string& out);
