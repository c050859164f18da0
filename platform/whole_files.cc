#include "platform/whole_files.h"

#include <cerrno>
#include <cstdint>
#include <new>

#include "platform/file_calls.h"

namespace {

std::size_t openCount = 0;

// Closes a file that was only read: a failed close loses nothing.
class ReadFile {
 public:
  explicit ReadFile(int file) : file_(file) {}
  ~ReadFile() {
    if (file_ >= 0) {
      (void)closeFile(file_);
    }
  }
  ReadFile(const ReadFile&) = delete;
  ReadFile& operator=(const ReadFile&) = delete;
  int get() const { return file_; }

 private:
  int file_;
};

// Resizes `bytes` to `size` for a file's content: no room for them is a
// file too large for the memory left.
void makeRoom(std::string& bytes, std::size_t size) {
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    bytes.clear();
    throw FileTooLargeForMemory();
  }
}

}  // namespace

bool readRegularFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  const ReadFile file(openForReading(path));
  std::uint64_t size = 0;
  if (file.get() < 0 || !fileSizeIfRegular(file.get(), size) || size >= bytes.max_size()) {
    return false;
  }
  ++openCount;
  // The spare byte lets the read that brings the last of the file show that
  // the file has not grown since its size was taken. One call gives at most
  // about 2 GiB, so a read short of that size is no end: the reads go on
  // until the size has arrived, or a read finds the end (a file that shrank).
  const std::size_t expected = static_cast<std::size_t>(size);
  makeRoom(bytes, expected + 1);
  std::size_t have = 0;
  for (;;) {
    const long long got = readFromFile(file.get(), bytes.data() + have, bytes.size() - have);
    if (got < 0) {
      bytes.clear();
      return false;
    }
    have += static_cast<std::size_t>(got);
    if (got == 0 || (have >= expected && have < bytes.size())) {
      break;
    }
    if (have == bytes.size()) {
      makeRoom(bytes, bytes.size() * 2);  // it grew: read on to its new end
    }
  }
  bytes.resize(have);
  return true;
}

std::size_t regularFileOpenCount() { return openCount; }

OldFile clearOldFile(const char* path) {
  if (removeFile(path) || errno == ENOENT) {
    return OldFile::kGone;
  }
  const int file = openForEmptying(path);
  if (file < 0) {
    return OldFile::kKept;
  }
  // Emptied by the open itself; a failed close takes nothing back.
  (void)closeFile(file);
  return OldFile::kEmptied;
}
