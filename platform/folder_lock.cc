#include "platform/folder_lock.h"

#include "platform/file_call_seam.h"

FolderLock::State FolderLock::tryTake(const std::string& folder) {
  // A lock that fails as the system may fail it leaves the folder unlocked.
  NativeFolderLock::Outcome outcome = NativeFolderLock::Outcome::kFailed;
  if (fileCallFailsNow(FileCall::kLock)) {
    lock_.release();
  } else {
    outcome = lock_.tryTake(folder);
  }
  tellFileCall(FileCall::kLock, folder, outcome == NativeFolderLock::Outcome::kFailed);
  switch (outcome) {
    case NativeFolderLock::Outcome::kTaken:
      return State::kHeld;
    case NativeFolderLock::Outcome::kBusy:
      return State::kBusy;
    case NativeFolderLock::Outcome::kFailed:
      break;
  }
  return State::kUnavailable;
}

bool FolderLock::wait() {
  bool taken = false;
  if (fileCallFailsNow(FileCall::kLock)) {
    lock_.release();
  } else {
    taken = lock_.wait();
  }
  tellFileCall(FileCall::kLock, {}, !taken);
  return taken;
}
