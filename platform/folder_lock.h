// The lock of a game folder as the tool takes it: the system's lock
// (platform/native_lock.h), taken and waited for as file calls are made, so
// that the tests can count, fail and watch it as any other
// (platform/file_calls.h, FileCall::kLock).
#pragma once

#include <string>

#include "platform/native_lock.h"

// The lock by which runs in one game folder take turns, so that each writes
// its reports whole (platform/native_lock.h). Held until released or
// destroyed; nothing is left in the folder.
class FolderLock {
 public:
  enum class State {
    kHeld,         // taken: no other run works in the folder until released
    kBusy,         // another run holds it: wait() waits for its end
    kUnavailable,  // the folder cannot be locked (a file system without
                   // locks, a folder that cannot be opened): runs go on
                   // without taking turns, as they must
  };

  // Takes the lock of `folder` (open form) without waiting, when free.
  State tryTake(const std::string& folder);

  // After kBusy: waits until the run that holds the lock ends, then takes
  // it. False when waiting failed; the lock is then not held.
  bool wait();

  void release() noexcept { lock_.release(); }

 private:
  NativeFolderLock lock_;
};
