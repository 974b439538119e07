#include "platform/registry/StoreFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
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

// Whether the lock file of that status may be opened for reading, as the lock needs: a file of
// the user's that its owner may not read (chmod 000, or made under a umask that takes that right)
// would refuse every open, for good.
bool OwnerMayRead(const struct stat& entry) { return (entry.st_mode & S_IRUSR) != 0; }

// Takes the lock of the open lock file, asking again where a signal interrupted the wait, within
// the bound; 0, or the errno value of the refusal.
int Lock(int fd) {
  for (int interruptions = 0;; ++interruptions) {
    if (::flock(fd, LOCK_EX) == 0) return 0;
    if (errno != EINTR || interruptions == kInterruptionsBorne) return errno;
  }
}

// Waits until no process holds the lock of the store's lock file that left the lock's name for
// the random name `aside`: a process that took its lock while the file held the name goes on as
// the holder of the store's lock. 0, or the errno value of the failure.
int WaitOutHolder(int folderFd, const std::string& aside) {
  struct stat entry {};
  if (::fstatat(folderFd, aside.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !IsOwnLoneFile(entry)) return 0;
  // Its holder may have opened it before its owner lost the right to read it, or made it so: the
  // right is given back to wait for that holder. Only the user's processes change the names in the
  // user's own folder, and none but this one knows the random name.
  if (!OwnerMayRead(entry) && ::fchmodat(folderFd, aside.c_str(), (entry.st_mode & 07777) | S_IRUSR, 0) != 0)
    return errno;
  const int fd = ::openat(folderFd, aside.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = Lock(fd);
  ::close(fd);
  return FileSystemGrantsNoLocks(error) ? 0 : error;
}

// What became of the entry under the lock's name that is not the store's lock file.
struct SCleared {
  bool changed = false;  // the name holds another entry now, or none
  int lockFd = -1;       // the store's own lock file under the name, locked already; or -1
  int error = 0;         // the errno value of the failure, else 0
};

// Puts a lock file of the store's own, locked already, under the name in the place of the entry
// there, the two exchanged, and removes what the exchange took off the name. The name is never
// free on the way: were the entry moved off it first, another process could make its own lock
// file there and lock it meanwhile, while what was moved off is the lock file that yet another
// process holds (the entry that was looked at may have gone since, and that process's lock file
// taken its place). Such a lock file goes only once its holder let go. `cleared.error` is EINVAL
// or ENOSYS where the file system or the kernel cannot exchange two entries.
SCleared ExchangeForOwnLockFile(int folderFd, const char* name) {
  SCleared cleared;
  std::string aside;
  int fd = -1;
  while (fd < 0) {
    aside = RandomName(name, kGoneEnding);
    fd = ::openat(folderFd, aside.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) {
      cleared.error = errno;
      return cleared;
    }
  }
  // Nobody else knows the new file yet: its lock is had at once, unless the file system has none.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && !FileSystemGrantsNoLocks(errno)) cleared.error = errno;
  if (cleared.error == 0 && ::renameat2(folderFd, aside.c_str(), folderFd, name, RENAME_EXCHANGE) != 0) {
    // ENOENT: another process removed the entry meanwhile.
    cleared.error = errno == ENOENT ? 0 : errno;
    cleared.changed = cleared.error == 0;
  }
  if (cleared.error != 0 || cleared.changed) {
    ::unlinkat(folderFd, aside.c_str(), 0);
    ::close(fd);
    return cleared;
  }
  cleared.lockFd = fd;
  cleared.error = WaitOutHolder(folderFd, aside);
  // What cannot be removed (a folder that holds entries) stays under the random name rather than
  // block the lock's name.
  RemoveMovedAside(folderFd, aside);
  return cleared;
}

// Clears the name of the entry held by its path alone (a pipe is not opened, a link not followed)
// where it may not serve as the lock file (nor where its owner may not read it), as ExchangeForOwnLockFile
// does. Where the file system cannot exchange two entries it is moved aside, where it is looked at again and
// removed.
SCleared ClearUnlessLockFile(int folderFd, const char* name, int held) {
  struct stat entry {};
  if (::fstat(held, &entry) == 0 && IsOwnLoneFile(entry) && OwnerMayRead(entry)) return {};
  SCleared cleared = ExchangeForOwnLockFile(folderFd, name);
  if (cleared.error != EINVAL && cleared.error != ENOSYS) return cleared;
  const int error = SetAside(folderFd, name, held, kGoneEnding, false).error;
  return {true, -1, error == EAGAIN || error == ENOENT ? 0 : error};
}

}  // namespace

CStoreFileLock::CStoreFileLock(int folderFd, const char* name) {
  for (int turn = 0; turn < kLockTurns; ++turn) {
    const int held = ::openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0 && errno != ENOENT) {
      Fail(name, "cannot be opened", ReasonOf(errno));
      return;
    }
    int fd = -1;
    if (held >= 0) {
      const SCleared cleared = ClearUnlessLockFile(folderFd, name, held);
      ::close(held);
      if (cleared.error != 0) {
        if (cleared.lockFd >= 0) ::close(cleared.lockFd);
        Fail(name, "cannot be moved aside", ReasonOf(cleared.error));
        return;
      }
      if (cleared.changed) continue;
      fd = cleared.lockFd;
    }
    if (fd < 0)
      fd =
          ::openat(folderFd, name, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == ELOOP || errno == EISDIR || errno == ENXIO))
      continue;  // it changed since the look
    if (fd < 0) {
      Fail(name, "cannot be opened", ReasonOf(errno));
      return;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !IsOwnLoneFile(opened)) {
      ::close(fd);
      continue;
    }
    if (const int error = Lock(fd)) {
      ::close(fd);
      if (FileSystemGrantsNoLocks(error))
        m_noLockReason = ReasonOf(error);
      else
        Fail(name, "cannot be locked", ReasonOf(error));
      return;
    }
    // A lock taken of a file that left the name meanwhile keeps nobody out.
    if (NameHolds(folderFd, name, fd)) {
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
