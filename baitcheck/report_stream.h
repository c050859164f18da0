// A run's report written on its output in the chosen format, file by file
// as each is checked, the same for a check and for --fix: the opening (the
// CSV's header, JSON's "["), one part per file, and the closing (the text's
// summary line, JSON's "]").
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "baitcheck/finding.h"
#include "baitcheck/options.h"

// Writes `text` on `stream`; false once the stream has failed, as a closed
// pipe or a full disk makes it, which ends the run.
bool writeText(std::FILE* stream, std::string_view text);

// What opens the report in `format`.
std::string reportOpening(OutputFormat format);

// Appends to `out` the part of the `index`-th file (0 for the first).
void appendFileReport(const FileReport& report, std::size_t index, OutputFormat format,
                      std::string& out);

// What closes the report in `format`: `summary` (with its line end) for the
// text format.
std::string reportClosing(OutputFormat format, std::string summary);
