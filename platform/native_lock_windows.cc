// Windows form of platform/native_lock.h: a named mutex in the session's own
// namespace ("Local\"), named from the folder's full path. The path is the
// one the file system itself gives for the open folder, so every spelling of
// one folder (another case of its letters, a short 8.3 name, a relative path)
// names one mutex; uppercased, for a path the system could only spell out;
// and hashed, since a mutex name cannot hold a "\" and is limited in length.
// A mutex whose holder ended without letting go (a run that crashed) is
// taken as free: the old run is over, and the new run rebuilds the page.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <string>

#include "platform/native.h"
#include "platform/native_lock.h"
#include "platform/windows_errors.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX  // the C++ headers may have set it already
#endif
#include <windows.h>

namespace {

// The path the file system gives for the open folder `folder`; empty when
// it gives none.
std::wstring finalPath(const std::filesystem::path& folder) {
  std::wstring path;
  const HANDLE handle =
      CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return path;
  }
  const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
  if (needed > 0) {
    path.resize(needed);
    const DWORD got = GetFinalPathNameByHandleW(handle, path.data(), needed, FILE_NAME_NORMALIZED);
    path.resize(got < needed ? got : 0);
  }
  (void)CloseHandle(handle);
  return path;
}

// The full path of `folder` as the working directory makes it; empty when
// the system cannot make one.
std::wstring fullPath(const std::filesystem::path& folder) {
  std::wstring path;
  const DWORD needed = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
  if (needed > 0) {
    path.resize(needed);
    const DWORD got = GetFullPathNameW(folder.c_str(), needed, path.data(), nullptr);
    path.resize(got < needed ? got : 0);
  }
  return path;
}

// The mutex's name for `folder`: "Local\banalyse-" and 16 hexadecimal digits
// of the 64-bit FNV-1a hash of its uppercased path. Empty when the folder
// has no path.
std::wstring mutexName(const std::string& folder) {
  const std::filesystem::path native = nativePath(folder);
  std::wstring path = finalPath(native);
  if (path.empty()) {
    path = fullPath(native);
  }
  if (path.empty()) {
    return path;
  }
  if (path.size() <= INT_MAX) {
    // In place, as the platform allows for a change of case alone.
    const int length = static_cast<int>(path.size());
    (void)LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, path.data(), length, path.data(),
                        length, nullptr, nullptr, 0);
  }
  std::uint64_t hash = 14695981039346656037ULL;
  for (const wchar_t unit : path) {
    hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ULL;
  }
  std::wstring name = L"Local\\banalyse-";
  for (int shift = 60; shift >= 0; shift -= 4) {
    name.push_back(L"0123456789abcdef"[(hash >> shift) & 0xF]);
  }
  return name;
}

// Whether a wait on the mutex made it ours.
bool owned(DWORD waited) { return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED; }

}  // namespace

NativeFolderLock::Outcome NativeFolderLock::tryTake(const std::string& folder) {
  release();
  const std::wstring name = mutexName(folder);
  if (name.empty()) {
    // The system could not give the folder a full path: to the lock it
    // names no folder, whatever the reason.
    setErrnoFromLastError(kNoWindowsErrorFamily, ENOENT);
    return Outcome::kFailed;
  }
  mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex_ == nullptr) {
    // A mutex refused, for whatever reason, is a folder we may not lock.
    setErrnoFromLastError(kNoWindowsErrorFamily, EACCES);
    return Outcome::kFailed;
  }
  const DWORD waited = WaitForSingleObject(mutex_, 0);
  if (owned(waited)) {
    held_ = true;
    return Outcome::kTaken;
  }
  if (waited == WAIT_TIMEOUT) {
    return Outcome::kBusy;
  }
  // The wait failed (WAIT_FAILED): read before release() makes calls of its own.
  setErrnoFromLastError(kNoWindowsErrorFamily, EIO);
  release();
  return Outcome::kFailed;
}

bool NativeFolderLock::wait() {
  if (mutex_ == nullptr || !owned(WaitForSingleObject(mutex_, INFINITE))) {
    // No mutex to wait on, or the wait failed: EIO either way, so the reason
    // the system gives (none for a missing mutex) changes nothing.
    setErrnoFromLastError(kNoWindowsErrorFamily, EIO);
    release();
    return false;
  }
  held_ = true;
  return true;
}

void NativeFolderLock::release() noexcept {
  if (held_) {
    (void)ReleaseMutex(mutex_);
    held_ = false;
  }
  if (mutex_ != nullptr) {
    (void)CloseHandle(mutex_);
    mutex_ = nullptr;
  }
}
