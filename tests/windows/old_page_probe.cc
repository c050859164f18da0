// Clears each old file named on the command line as a run clears its old
// page where the folder refuses to delete it: the removal is refused through
// the file-call seam, so clearOldFile goes on to empty what stands there.
// Prints one line per name, "NAME: emptied" or "NAME: kept", then what the
// system shows at NAME when opened without following a reparse point: its
// attributes in hexadecimal, "reparse point" among them where it says so.
// tests/windows/old-page-under-wine.sh runs it under Wine and looks at the
// files it leaves.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/file_calls.h"
#include "platform/native.h"
#include "platform/whole_files.h"

namespace {

std::string shown(DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return "none";
  }
  char text[16];
  (void)std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(attributes));
  std::string line = text;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    line += ", reparse point";
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const DWORD attributes = GetFileAttributesW(nativePath(argv[i]).c_str());
    resetFileCalls();
    failFileCall(FileCall::kRemove, 1);
    const bool emptied = clearOldFile(argv[i]) == OldFile::kEmptied;
    std::printf("%s: %s (%s)\n", argv[i], emptied ? "emptied" : "kept", shown(attributes).c_str());
  }
  return 0;
}
