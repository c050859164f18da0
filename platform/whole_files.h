// Whole-file reads and the clearing of an old file, the only places where
// the tool touches a file by a name that players control. Nothing here
// blocks: a name that is not a readable regular file simply yields nothing.
#pragma once

#include <cstddef>
#include <new>
#include <string>

// Thrown when the bytes of a file (or a text made from them, as long as the
// file) do not fit in the memory left: that one file cannot be held, as
// opposed to memory that reading any file needs.
class FileTooLargeForMemory : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "file too large for the memory left"; }
};

// Replaces `bytes` with the whole content of `path` and returns true, when
// `path` names a regular file (after following links) that could be opened
// and read to its end. Otherwise returns false with `bytes` empty. The file
// is opened without blocking and only then looked at, so a FIFO, device,
// directory or dangling link, even one swapped in for a file a moment ago,
// is never read. A file costs one open, one size query, one read and one
// close; more reads only when it is larger than one read gives (about
// 2 GiB) or grows meanwhile. A file that shrank meanwhile gives what it
// still holds. `bytes` keeps its capacity between calls. Throws
// FileTooLargeForMemory when the file's bytes do not fit in the memory
// left, std::bad_alloc when memory runs out for anything else.
bool readRegularFile(const std::string& path, std::string& bytes);

// How many regular files readRegularFile has opened in this process; the
// seam through which tests check that each bait file is read once.
std::size_t regularFileOpenCount();

// What clearOldFile did with an old file.
enum class OldFile {
  kGone,     // removed, or nothing was there: a new file is made at `path`
  kEmptied,  // could not be removed, and was emptied: it stays, empty
  kKept,     // could be neither: an old file, link or directory keeps its
             // content
};

// Clears the way for a new file at `path`: removes what is there (a file or
// a link, the link itself), or when it cannot be removed (a folder the
// player may not write to), empties it, which works only for a regular file
// itself, never through a link.
OldFile clearOldFile(const char* path);
