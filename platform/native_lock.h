// The lock by which one process at a time works in a folder, as the system
// keeps it; platform/folder_lock.h's FolderLock is what the tool uses. POSIX
// systems: a `flock` on the folder itself, opened for reading. Windows: a
// named mutex of the session whose name comes from the folder's full path
// (a mutex name cannot hold a "\"). Neither leaves anything in the folder,
// and the system lets go of either when the process ends, however it ends.
// native_lock_posix.cc and native_lock_windows.cc implement it; the build
// picks one.
#pragma once

#include <string>

class NativeFolderLock {
 public:
  enum class Outcome {
    kTaken,   // the lock is held
    kBusy,    // another process holds it; wait() takes it when that one lets go
    kFailed,  // the folder cannot be locked at all; errno says why
  };

  NativeFolderLock() = default;
  ~NativeFolderLock() { release(); }
  NativeFolderLock(const NativeFolderLock&) = delete;
  NativeFolderLock& operator=(const NativeFolderLock&) = delete;

  // Takes the lock of `folder` (open form) when no other process holds it,
  // without waiting. Releases first whatever this object held before.
  Outcome tryTake(const std::string& folder);

  // After kBusy: waits until the other process lets go, then takes the lock.
  // False, with errno set, when the wait failed; nothing is held then.
  bool wait();

  // Lets go of the lock, when held, and of everything taken for it.
  void release() noexcept;

 private:
#ifdef _WIN32
  void* mutex_ = nullptr;  // the mutex's handle
  bool held_ = false;      // the mutex is ours, to be let go
#else
  int folder_ = -1;  // the folder, open for reading; its lock ends with it
#endif
};
