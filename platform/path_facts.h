// What a path names and which file it is: the answer of queryPath
// (file_calls.h), which tells a file from a folder without opening it for
// reading, and tells two names of one file apart from two files.
#pragma once

#include <cstdint>

// Which file a path reaches, the same through every spelling and link that
// reaches it: on POSIX systems its device and inode number, on Windows its
// volume serial number and file index.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a path names once links are followed.
enum class PathKind : std::uint8_t {
  kNothing,      // no such file or folder, a link to nothing included
  kFolder,       //
  kRegularFile,  //
  kOther,        // a FIFO, a device, a socket
  kUnknown,      // the system could not say: no permission on the way, a
                 // link that loops, a failing disk
};

struct PathFacts {
  PathKind kind = PathKind::kUnknown;
  bool identified = false;  // `identity` holds; false for kNothing and kUnknown
  FileIdentity identity;
};
