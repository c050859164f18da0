#include "platform/replace_file.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/console_text.h"
#include "platform/file_calls.h"

namespace {

constexpr const char* kNewSuffix = ".baitcheck-new";
// Names tried for the new file when earlier ones are taken (by a run that
// was killed, say).
constexpr int kNewNames = 10;

// `what` and the system's reason for the last failure.
std::string failed(const char* what) {
  const int reason = errno;
  return std::string(what) + " (" + std::generic_category().message(reason) + ")";
}

// A descriptor closed on every path; a failed close of a file only read
// loses nothing.
class OpenFile {
 public:
  explicit OpenFile(int file) : file_(file) {}
  ~OpenFile() {
    if (file_ >= 0) {
      (void)closeFile(file_);
    }
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int get() const { return file_; }
  // Closes now; false when the close failed.
  bool close() {
    if (file_ < 0) {
      return true;
    }
    const int file = file_;
    file_ = -1;
    return closeFile(file);
  }

 private:
  int file_;
};

// Whether the open file holds exactly `expected`, read to its end.
bool holds(int file, std::string_view expected, std::string& why) {
  std::string bytes(expected.size() + 1, '\0');
  std::size_t have = 0;
  for (;;) {
    const long long got = readFromFile(file, bytes.data() + have, bytes.size() - have);
    if (got < 0) {
      why = failed("it cannot be read again");
      return false;
    }
    if (got == 0) {
      break;
    }
    have += static_cast<std::size_t>(got);
    if (have == bytes.size()) {
      why = "it changed since it was read";
      return false;  // longer than expected
    }
  }
  if (std::string_view(bytes.data(), have) != expected) {
    why = "it changed since it was read";
    return false;
  }
  return true;
}

// The facts of the file at `path` now, with why they could not be had.
bool factsOf(const std::string& path, FileFacts& facts, std::string& why) {
  const OpenFile file(openForReading(path));
  if (file.get() < 0) {
    why = failed("it cannot be opened again");
    return false;
  }
  if (!fileFacts(file.get(), path, facts)) {
    why = failed("it cannot be looked at");
    return false;
  }
  return true;
}

// Opens the file at `path`, checks that it may be replaced and that it holds
// `expected`; fills `facts`.
bool mayReplace(const std::string& path, std::string_view expected, FileFacts& facts,
                std::string& why) {
  OpenFile file(openForReading(path));
  if (file.get() < 0) {
    why = failed("it cannot be opened again");
    return false;
  }
  if (!fileFacts(file.get(), path, facts)) {
    why = failed("it cannot be looked at");
    return false;
  }
  if (!facts.regular) {
    why = "it is no longer a regular file";
  } else if (facts.link) {
    why = "it is a link; mend the file it leads to";
  } else if (facts.links > 1) {
    why = "it has more than one name (hard links), which a new file would part";
  } else if (!facts.writable) {
    why = "it is read-only";
  } else {
    return holds(file.get(), expected, why);
  }
  return false;
}

bool sameFile(const FileFacts& a, const FileFacts& b) {
  return a.identity == b.identity && a.size == b.size && a.modified == b.modified;
}

// Creates the new file beside `path`; its name in `newPath`.
int createBeside(const std::string& path, std::string& newPath, std::string& why) {
  for (int attempt = 0; attempt < kNewNames; ++attempt) {
    newPath = path + kNewSuffix + (attempt == 0 ? std::string() : std::to_string(attempt));
    const int file = createNewFile(newPath);
    if (file >= 0) {
      return file;
    }
    if (errno != EEXIST) {
      break;
    }
  }
  why = failed("no new file can be made beside it");
  return -1;
}

// Writes, sets the permissions of, flushes and closes the new file.
bool fillNewFile(OpenFile& file, std::string_view content, const FileFacts& like,
                 std::string& why) {
  if (!writeToFile(file.get(), content.data(), content.size())) {
    why = failed("the new file cannot be written");
  } else if (!setFilePermissions(file.get(), like)) {
    why = failed("the new file cannot be given the old one's permissions");
  } else if (!syncFile(file.get())) {
    why = failed("the new file cannot be flushed to the disk");
  } else if (!file.close()) {
    why = failed("the new file cannot be closed");
  } else {
    return true;
  }
  return false;
}

}  // namespace

bool replaceFileContent(const std::string& path, std::string_view expected,
                        std::string_view content, std::string& why) {
  FileFacts before;
  if (!mayReplace(path, expected, before, why)) {
    return false;
  }
  std::string newPath;
  OpenFile file(createBeside(path, newPath, why));
  if (file.get() < 0) {
    return false;
  }
  bool replaced = false;
  if (fillNewFile(file, content, before, why)) {
    FileFacts now;
    if (!factsOf(path, now, why)) {
      // why says it
    } else if (!sameFile(before, now)) {
      why = "it changed while it was being mended";
    } else if (!replaceFile(newPath, path)) {
      why = failed("the new file cannot take its place");
    } else {
      replaced = true;
    }
  }
  if (!replaced) {
    (void)file.close();  // a new file is removed closed: Windows removes no open file
    if (!removeFile(newPath.c_str())) {
      why += "; the new file ";
      appendShowable(newPath, why);
      why += " could not be removed";
    }
  }
  return replaced;
}
