#include "platform/registry/StoreFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/base/FolderEntries.h"

namespace {

// How many times the lock file is made, opened and locked before the lock is given up: each time
// but the last found something else under its name, or found it gone from the name once locked.
// Only other processes of the user's change the name; so many turns they never take.
constexpr int kLockTurns = 32;
// How many interruptions by a signal a wait for the lock bears before it is given up: a file
// system that answers every request so would otherwise hold the change for ever, while a signal
// that merely comes often during a long wait is far from so many.
constexpr int kInterruptionsBorne = 1000;

std::string ReasonOf(int error) { return std::generic_category().message(error); }

// NFS without its lock manager answers ENOLCK; file systems without locks of their own answer
// EOPNOTSUPP or ENOSYS.
bool FileSystemGrantsNoLocks(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

// Whether what has the status may serve as the store's lock file.
bool IsStoresLockFile(const struct stat& entry) {
  return S_ISREG(entry.st_mode) && entry.st_uid == ::geteuid() && entry.st_nlink == 1;
}

// Takes the lock of the open lock file, asking again where a signal interrupted the wait, within
// the bound; 0, or the errno value of the refusal.
int Lock(int fd) {
  for (int interruptions = 0;; ++interruptions) {
    if (::flock(fd, LOCK_EX) == 0) return 0;
    if (errno != EINTR || interruptions == kInterruptionsBorne) return errno;
  }
}

// Whether the folder's entry of that name, not followed, is the open file.
bool NameHoldsLock(int folderFd, const char* name, int fd) {
  struct stat entry {};
  struct stat opened {};
  return ::fstatat(folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0 &&
         entry.st_dev == opened.st_dev && entry.st_ino == opened.st_ino;
}

// Moves the entry under the name, held by its path alone (a pipe is not opened, a link not
// followed), aside where it may not serve as the lock file, so that what is moved is what was
// looked at; 0 where it may serve or was moved, or where the name changed meanwhile, else the
// errno value of the failure. `setAside` tells whether it was to be moved.
int SetAsideUnlessLockFile(int folderFd, const char* name, int held, bool& setAside) {
  struct stat entry {};
  setAside = ::fstat(held, &entry) != 0 || !IsStoresLockFile(entry);
  if (!setAside) return 0;
  const int error = SetAside(folderFd, name, held, kGoneEnding, false).error;
  return error == EAGAIN || error == ENOENT ? 0 : error;
}

}  // namespace

CStoreFileLock::CStoreFileLock(int folderFd, const char* name) {
  for (int turn = 0; turn < kLockTurns; ++turn) {
    const int held = ::openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0 && errno != ENOENT) {
      Fail(name, "cannot be opened", ReasonOf(errno));
      return;
    }
    if (held >= 0) {
      bool setAside = false;
      const int error = SetAsideUnlessLockFile(folderFd, name, held, setAside);
      ::close(held);
      if (error != 0) {
        Fail(name, "cannot be moved aside", ReasonOf(error));
        return;
      }
      if (setAside) continue;
    }
    const int fd =
        ::openat(folderFd, name, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == ELOOP || errno == EISDIR || errno == ENXIO))
      continue;  // it changed since the look
    if (fd < 0) {
      Fail(name, "cannot be opened", ReasonOf(errno));
      return;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !IsStoresLockFile(opened)) {
      ::close(fd);
      continue;
    }
    if (const int error = Lock(fd)) {
      ::close(fd);
      if (!FileSystemGrantsNoLocks(error)) Fail(name, "cannot be locked", ReasonOf(error));
      return;
    }
    if (NameHoldsLock(folderFd, name, fd)) {
      m_fd = fd;
      return;
    }
    ::close(fd);
  }
  Fail(name, "cannot be locked", "other processes replaced it each time it was locked");
}

CStoreFileLock::~CStoreFileLock() {
  if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
}

void CStoreFileLock::Fail(const char* name, const char* step, const std::string& reason) {
  m_step = std::string(name) + " " + step;
  m_reason = reason;
}
