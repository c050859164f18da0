#include "profile/profile_file.h"

#include <string>

#include "platform/whole_files.h"

namespace {

struct KeptFile {
  bool valid = false;
  bool lostToMemory = false;  // too large for the memory left
  std::string path;
  std::string bytes;  // read into, then handed to the document, which gives its old buffer back
  ProfileDocument document;
};

KeptFile& keptFile() {
  static KeptFile kept;
  return kept;
}

}  // namespace

const ProfileDocument& readProfileFile(std::string_view path) {
  KeptFile& kept = keptFile();
  if (!kept.valid || kept.path != path) {
    kept.valid = false;
    kept.lostToMemory = false;
    // Memory that any file needs (here its path) running out is no fault of
    // the file: std::bad_alloc goes to the caller.
    kept.path.assign(path);
    try {
      if (readRegularFile(kept.path, kept.bytes)) {
        kept.document.parse(kept.bytes);
      } else {
        kept.document.clear();
      }
    } catch (const FileTooLargeForMemory&) {
      // A file too large for the memory left has no sections: its keys take
      // their defaults, the other bait files still load, and the caller
      // learns of it from profileFileLostToMemory.
      std::string().swap(kept.bytes);
      kept.document.clear();
      kept.lostToMemory = true;
    }
    kept.valid = true;
  }
  return kept.document;
}

std::size_t readProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultText, std::string_view path, char* out,
                              std::size_t outSize) {
  return getProfileString(readProfileFile(path), section, key, defaultText, out, outSize);
}

bool profileFileLostToMemory() {
  const KeptFile& kept = keptFile();
  return kept.valid && kept.lostToMemory;
}

void releaseProfileFile() {
  KeptFile& kept = keptFile();
  kept.valid = false;
  kept.lostToMemory = false;
  kept.document.clear();
  if (kept.bytes.capacity() > kProfileBufferKept) {
    std::string().swap(kept.bytes);
  }
}
