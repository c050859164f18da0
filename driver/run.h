// The run sequence of banalyse: banner, page head, catalogue load, page rows
// and foot, release; plus every line the tool prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Where the bait definition files are searched, relative to the working
// directory, and the ending their names must have (any ASCII case).
constexpr const char* kBaitDirectory = "tackle/baits/";
constexpr const char* kBaitSuffix = ".tkl";

// Replaces the catalogue by one record per bait file found, loading each and
// printing its path on `console` (each control byte of it shown as "?");
// then sorts the catalogue and prints
// "SORTING" and "WRITING HTM". Entries are taken in a fixed order: by name
// with ASCII letters folded to upper case, ties broken by the raw bytes. An
// entry whose record cannot be allocated is skipped without a console line;
// that, and what a record lost when memory ran out (driver/memory_losses.h),
// is said on standard error. Returns 1.
// The folder is found as the platform finds names (platform/any_case.h): in
// a game folder copied from Windows it may be "Tackle/Baits"; the progress
// lines show it as kBaitDirectory all the same, as on Windows.
std::int16_t loadBaits(std::FILE* console);

// What one load of the catalogue found and lost.
struct BaitFilesLoaded {
  std::size_t found = 0;  // entries the scan found, the skipped ones included
  std::size_t lost = 0;   // bait files that lost something to memory running out
};

// loadBaits, saying on `errors` what memory running out took from the
// catalogue.
BaitFilesLoaded loadBaitFiles(std::FILE* console, std::FILE* errors);

// One whole run in the working directory, the game folder. One run at a
// time works in a folder: a run that finds another working there says so on
// `errors` and waits for its end, then makes its whole run; the lock is held
// from before the old page is removed to the end (platform/folder_lock.h's
// FolderLock). The reports are found in any case, once for the run
// (findReportFiles). Progress goes to `console`; a report that lost
// fragments gets one line on `errors`, and so do a run that found no bait
// file and each thing a bait lost when memory ran out
// (driver/memory_losses.h). Returns the exit status: 0, or 1 when any report
// fragment could not be written or any bait lost something. Throws
// std::bad_alloc when memory runs out where no rule gives a result (the
// catalogue is released on the way out).
int runBanalyse(std::FILE* console, std::FILE* errors);

// The program: prepares the standard streams (platform/native.h) and runs in
// the working directory, printing to standard output. Exhausted memory ends
// the run at once with "banalyse: out of memory" on standard error and
// status 1; no exception leaves it. On a console window made for this run
// alone (platform/console_window.h) it then asks on standard error for Enter
// and waits for it; otherwise it ends at once.
int runProgram();
