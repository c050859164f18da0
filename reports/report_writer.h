// The appending writer through which every byte of both reports is written,
// with the decimal and weight texts the reports are made of. Each fragment
// is written by its own open, append and close: no handle is held between
// fragments, so an interrupted run leaves every finished fragment on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Names for appendText's last argument at the call site.
constexpr bool kLineEnd = true;
constexpr bool kNoLineEnd = false;

// Appends `text` and, when `lineEnd` is set, one "\n" to the report
// `fileName`, that is to its file (reportFile), opened for appending (created when missing; on
// Windows in text mode, so the line end widens to CR LF). Returns 1 when the file was opened, 0
// when it could not be, in which case nothing is written. A fragment that could not be opened,
// written or closed is counted as lost in the file's tally.
std::int16_t appendText(const char* fileName, std::string_view text, bool lineEnd);

// Finds the file of each report of `fileNames` in the working directory as
// the platform finds names (platform/any_case.h), once for the run: an
// existing file whose name differs only in the case of its letters
// ("Banalyse.TXT") is the report's file, and is appended to under its own
// name, so that no second spelling is made beside it. One listing of the
// folder for all reports; reports named later in the run keep their names.
void findReportFiles(std::span<const char* const> fileNames);

// The file that the report `fileName` is written to in this run: what
// findReportFiles or setReportFile set since the last reset, else `fileName`.
std::string reportFile(const char* fileName);

// Makes `file` the file of the report `fileName` from here on in this run.
void setReportFile(const char* fileName, std::string file);

// Writes nothing more to `fileName` in this run: each later appendText naming
// it counts its fragment as lost without opening the file. For an old report
// that must not be appended to and could not be cleared.
void giveUpReport(const char* fileName);

// Appends `value` in decimal ("-" for negatives, no leading zeros) through
// appendText, and returns its result. The digits are formed in numberBuffer.
std::int16_t appendNumber(const char* fileName, std::int32_t value, bool lineEnd);

// Digits of the last appendNumber; valid until its next call.
extern char numberBuffer[12];

// The weight `drams` (a whole number) as "P lb, O oz, D dr", each part
// truncated toward zero, so the parts of a negative weight are 0 or negative.
// Returns weightBuffer, valid until the next call.
const char* formatWeight(double drams);

// Text of the last formatWeight.
extern char weightBuffer[80];

// What became of one report's fragments in this run.
struct ReportTally {
  std::string fileName;       // the report's own name, which its lines show
  std::size_t fragments = 0;  // appendText calls naming the file
  std::size_t lost = 0;       // of those, the ones not wholly written
  bool givenUp = false;       // giveUpReport: no more opens of the file
  std::string file;           // the file written (reportFile)
};

// One tally per report named since the last reset, in order of first use
// (findReportFiles counts as a use).
const std::vector<ReportTally>& reportTallies();
// Forgets every tally and every file set for a report.
void resetReportTallies();
