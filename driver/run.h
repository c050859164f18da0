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
// entry whose record cannot be allocated is skipped without a line. Returns 1.
// The folder is found as the platform finds names (platform/any_case.h): in
// a game folder copied from Windows it may be "Tackle/Baits"; the progress
// lines show it as kBaitDirectory all the same, as on Windows.
std::int16_t loadBaits(std::FILE* console);

// loadBaits, returning how many entries the scan found, the skipped ones
// included: 0 for an empty or missing bait folder.
std::size_t loadBaitFiles(std::FILE* console);

// One whole run in the working directory, the game folder. One run at a
// time works in a folder: a run that finds another working there says so on
// `errors` and waits for its end, then makes its whole run; the lock is held
// from before the old page is removed to the end (platform/file_ops.h's
// FolderLock). The reports are found in any case, once for the run
// (findReportFiles). Progress goes to `console`; a report that lost
// fragments gets one line on `errors`, and so does a run that found no bait
// file. Returns the exit
// status: 0, or 1 when any report fragment could not be written. Throws
// std::bad_alloc when memory runs out where no rule gives a result (the
// catalogue is released on the way out).
int runBanalyse(std::FILE* console, std::FILE* errors);

// The program: prepares the standard streams (platform/native.h) and runs in
// the working directory, printing to standard output. Exhausted memory ends
// the run at once with "banalyse: out of memory" on standard error and
// status 1; no exception leaves it.
int runProgram();
