// The names the tool uses, found as the platform finds names: whatever the
// case of their ASCII letters. Windows finds "tackle\baits" in a folder that
// holds "Tackle\Baits", and so does the game; POSIX file systems mostly
// compare names byte for byte, and a game folder copied from Windows, or
// written by a Windows program under a compatibility layer, keeps the
// Windows spellings. So on POSIX systems the tool looks the names up itself.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Finds each of `names` (bare names, open form) among the entries of
// `folder` (open form; "." for the working directory), and puts in found[i]
// the name under which names[i] is reached there:
//  1. the entry of exactly that name, where there is one;
//  2. otherwise an entry of any kind (file, folder, link) whose name differs
//     from it only in the case of ASCII letters; where several do, the first
//     of them in the scan order (scanOrderLess, platform/dir_search.h, which
//     here puts capitals first: "TACKLE" before "Tackle" before "tackle");
//  3. otherwise names[i] itself, the name a new file takes.
// POSIX systems: one listing of `folder` answers every name; it ends early
// once each name was found by rule 1. A folder that cannot be listed, or a
// listing that fails part-way, answers from the entries listed before.
// Windows finds names whatever their case by itself: there each name is its
// own answer and no call is made. `found` has as many elements as `names`.
void findNamesInFolder(const std::string& folder, std::span<const std::string_view> names,
                       std::span<std::string> found);

// `path`, relative to the working directory, in the open form, with parts
// separated by "/" and perhaps a "/" at the end (kept), with each part found
// by findNamesInFolder in the folder that the parts before it name: one
// listing per part. The parts after one that is not there at all are left
// as they are, without listing.
std::string findPath(std::string_view path);
