// errno for a failed Windows call: the one table by which the Windows forms
// of platform/ (native_windows.cc, native_lock_windows.cc) turn the reason
// GetLastError gives into the errno the rest of the tool reports. Only the
// Windows build compiles it, and only *_windows.cc files include it; taking
// the code as `unsigned long` (a DWORD) keeps <windows.h> out of this header.
//
// The table knows these codes, in families:
//   kMissing   ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND        ENOENT
//   kDenied    ERROR_ACCESS_DENIED                               EACCES
//   kInUse     ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION     EACCES
//   kDiskFull  ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL           ENOSPC
//   kNoMemory  ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY        ENOMEM
// much as the C run-time sets errno for the same failures. Any other code
// gives the caller's fallback.
//
// Not every caller tells every family apart: a failed search, for one, is
// "no entry" unless memory ran out. So a caller names the families it tells
// (`told`) and the errno for everything else (`fallback`): a code outside the
// told families, or one the table does not know, gives `fallback`. A meaning
// only one caller gives a code (a path the system cannot follow being
// "nothing there" to a query) is that caller's, decided before it asks here.
#pragma once

#include <initializer_list>

// The families of Windows error codes the table tells apart (see above).
enum class WindowsErrorFamily : unsigned {
  kMissing = 1U << 0,
  kDenied = 1U << 1,
  kInUse = 1U << 2,
  kDiskFull = 1U << 3,
  kNoMemory = 1U << 4,
};

// A set of families: those a caller tells apart. Empty, every code gives the
// caller's fallback.
class WindowsErrorFamilies {
 public:
  constexpr WindowsErrorFamilies() = default;
  constexpr WindowsErrorFamilies(std::initializer_list<WindowsErrorFamily> families) {
    for (const WindowsErrorFamily family : families) {
      bits_ |= static_cast<unsigned>(family);
    }
  }
  constexpr bool contains(WindowsErrorFamily family) const {
    return (bits_ & static_cast<unsigned>(family)) != 0;
  }

 private:
  unsigned bits_ = 0;
};

// No family: every code gives the fallback, for a caller whose failure has
// one meaning whatever reason the system gives.
inline constexpr WindowsErrorFamilies kNoWindowsErrorFamily{};

// Every family: the C run-time's own reading of a failure.
inline constexpr WindowsErrorFamilies kEveryWindowsErrorFamily{
    WindowsErrorFamily::kMissing, WindowsErrorFamily::kDenied, WindowsErrorFamily::kInUse,
    WindowsErrorFamily::kDiskFull, WindowsErrorFamily::kNoMemory};

// The errno for the Windows error code `error`: the table's, when `error` is
// in one of the `told` families; `fallback` otherwise.
int errnoOfWindowsError(unsigned long error, WindowsErrorFamilies told, int fallback);

// Sets errno to errnoOfWindowsError(GetLastError(), told, fallback), for the
// Windows call that just failed.
void setErrnoFromLastError(WindowsErrorFamilies told, int fallback);
