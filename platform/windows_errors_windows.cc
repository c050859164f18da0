// The table of platform/windows_errors.h.
#include "platform/windows_errors.h"

#include <cerrno>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // the C++ headers may have set it already
#endif
#include <windows.h>

namespace {

// One Windows error code, its family and the errno it gives.
struct KnownError {
  // Kept as a DWORD, the type GetLastError returns, so the lookup compares like with like.
  DWORD code;
  WindowsErrorFamily family;
  int errnoValue;
};

// Each code appears once, so a linear scan over these nine entries finds at most one match.
constexpr KnownError kKnownErrors[] = {
    {ERROR_FILE_NOT_FOUND, WindowsErrorFamily::kMissing, ENOENT},
    {ERROR_PATH_NOT_FOUND, WindowsErrorFamily::kMissing, ENOENT},
    {ERROR_ACCESS_DENIED, WindowsErrorFamily::kDenied, EACCES},
    {ERROR_SHARING_VIOLATION, WindowsErrorFamily::kInUse, EACCES},
    {ERROR_LOCK_VIOLATION, WindowsErrorFamily::kInUse, EACCES},
    {ERROR_DISK_FULL, WindowsErrorFamily::kDiskFull, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, WindowsErrorFamily::kDiskFull, ENOSPC},
    {ERROR_NOT_ENOUGH_MEMORY, WindowsErrorFamily::kNoMemory, ENOMEM},
    {ERROR_OUTOFMEMORY, WindowsErrorFamily::kNoMemory, ENOMEM},
};

}  // namespace

int errnoOfWindowsError(unsigned long error, WindowsErrorFamilies told, int fallback) {
  for (const KnownError& known : kKnownErrors) {
    if (known.code == error) {
      // A known code whose family the caller does not tell gives the fallback, not the table's
      // errno.
      return told.contains(known.family) ? known.errnoValue : fallback;
    }
  }
  return fallback;
}

void setErrnoFromLastError(WindowsErrorFamilies told, int fallback) {
  // Must run right after the failing Windows call, before anything else can change the last error.
  errno = errnoOfWindowsError(GetLastError(), told, fallback);
}
