// The bait files one run checks, from the paths on its command line.
#pragma once

#include <string>
#include <vector>

#include "baitcheck/file_check.h"

// Where the game keeps its bait files, relative to the game folder: the
// folder checked when no path is given.
constexpr const char* kDefaultBaitFolder = "tackle/baits/";

// Lists into `targets` the files to check for `paths`, in order: a folder
// gives its entries whose names end in ".tkl" in any case, in banalyse's scan
// order (of any kind, as banalyse takes them), from one listing, and among
// them, in the same order, its regular files whose names look like bait
// files' but that the game never reads (unseen_files.h), with the reason;
// anything else is one bait file. No paths: kDefaultBaitFolder. Files and folders are
// compared by identity (platform/path_facts.h), not by spelling: one that
// two paths reach (two spellings, a link, a file and its folder, a folder
// named twice) is listed once, where it is first reached. Two entries of
// one folder are two targets even when one links to the other, as the game
// reads both. Every file call goes through platform/file_calls.h.
// Returns false, with a one-line message naming the path in `error`, when a
// path does not exist or cannot be looked at, a folder cannot be read to its
// end, or (when several paths are given, so that an entry might be named
// twice) an entry of a folder cannot be looked at.
bool listTargets(const std::vector<std::string>& paths, std::vector<CheckTarget>& targets,
                 std::string& error);
