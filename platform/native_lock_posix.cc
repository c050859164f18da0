// POSIX form of platform/native_lock.h: flock on the folder itself. The lock
// belongs to the open folder, so it ends with its descriptor, at the latest
// when the process ends; a file system that keeps no such locks (some
// network shares) refuses it, and the caller goes on without.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/native_lock.h"

NativeFolderLock::Outcome NativeFolderLock::tryTake(const std::string& folder) {
  release();
  folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (folder_ < 0) {
    return Outcome::kFailed;
  }
  if (flock(folder_, LOCK_EX | LOCK_NB) == 0) {
    return Outcome::kTaken;
  }
  if (errno == EWOULDBLOCK) {
    return Outcome::kBusy;
  }
  release();
  return Outcome::kFailed;
}

bool NativeFolderLock::wait() {
  int result = -1;
  do {
    result = flock(folder_, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    release();
    return false;
  }
  return true;
}

void NativeFolderLock::release() noexcept {
  // Closing the only descriptor of the open folder ends its lock.
  if (folder_ >= 0) {
    const int reason = errno;
    (void)close(folder_);
    errno = reason;
    folder_ = -1;
  }
}
