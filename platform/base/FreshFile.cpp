#include "platform/base/FreshFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/FolderEntries.h"

namespace {

// Random names beside the new file's, under which a fresh file is made to replace an earlier one.
constexpr std::string_view kFreshEnding = ".new";
// How often a name that others keep changing is tried before the creation gives up.
constexpr int kAttempts = 8;

// A descriptor closed on every way out, keeping errno as it was.
class CDescriptor {
 public:
  explicit CDescriptor(int fd) : m_fd(fd) {}
  ~CDescriptor() {
    if (m_fd < 0) return;
    const int error = errno;
    ::close(m_fd);
    errno = error;
  }
  CDescriptor(const CDescriptor&) = delete;
  CDescriptor& operator=(const CDescriptor&) = delete;

  int Get() const { return m_fd; }
  int Release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

int Failed(int error) {
  errno = error;
  return -1;
}

int CreateExclusive(int folder, const std::string& name, int access) {
  return ::openat(folder, name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
}

// Removes the folder's entry of that name where it is still the file made here, not one put
// under the name since; keeps errno as it was. Another writer may rename a file of its own
// under the name at any moment (taking the file made here for an earlier one), and a removal
// by name after a look at it would then remove the other's file. So the entry is moved to a
// name of this writer's own first, and what was moved is looked at there: removed where it is
// the file made here, otherwise put back. The system has no call that removes an entry only
// while it holds a given file, so this is the best to be had: another writer's file is gone
// from its name for that moment, and where a third file took the name meanwhile it stays under
// the random name, its data kept but out of the way.
void RemoveIfStillMade(int folder, const std::string& name, int made) {
  const int error = errno;
  if (NameHolds(folder, name, made)) {
    const std::string aside = MoveAside(folder, name);
    if (!aside.empty() && NameHolds(folder, aside, made))
      ::unlinkat(folder, aside.c_str(), 0);
    else if (!aside.empty())
      PutBack(folder, aside, name);
  }
  errno = error;
}

// Gives the fresh file, created under a random name in the folder, the name of the file it
// replaces; false with errno set. Only the file made here is removed again.
bool Rename(int folder, int fresh, const std::string& temp, const std::string& name) {
  if (::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
    const int error = errno;
    RemoveIfStillMade(folder, temp, fresh);
    // In a sticky folder the name may have become another user's meanwhile.
    errno = error == EPERM ? EACCES : error;
    return false;
  }
  // Somebody who may write the folder can change its entries at any time; the file is the log
  // only while the name holds it.
  if (NameHolds(folder, name, fresh)) return true;
  errno = EACCES;
  return false;
}

// Gives the name, held by a regular file of this user, to a fresh file; its descriptor, or -1
// with errno set.
int ReplaceOwnFile(int folder, const std::string& name, int access) {
  struct stat entry {};
  if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (!S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid()) return Failed(EACCES);
  // Opened only for its lock, which tells whether another writer holds the file; nothing is
  // read or written through it. A file the user may not write is no more replaced than it
  // would be emptied.
  const CDescriptor old(
      ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // A link or a pipe put under the name since is no more this user's than it was.
  if (old.Get() < 0) return errno == ELOOP || errno == ENXIO ? Failed(EACCES) : -1;
  struct stat opened {};
  if (::fstat(old.Get(), &opened) != 0) return -1;
  if (!IsSameFile(opened, entry)) return Failed(EACCES);
  if (const int locked = LockForWriting(old.Get())) return Failed(HeldElsewhere(locked) ? EACCES : locked);
  // Another writer that replaced the file meanwhile holds the name now.
  struct stat still {};
  if (::fstatat(folder, name.c_str(), &still, AT_SYMLINK_NOFOLLOW) != 0 || !IsSameFile(still, entry))
    return Failed(EACCES);
  std::string temp;
  int fd = -1;
  do {
    temp = RandomName(name, kFreshEnding);
    fd = CreateExclusive(folder, temp, access);
  } while (fd < 0 && errno == EEXIST);
  CDescriptor fresh(fd);
  if (fresh.Get() < 0) return -1;
  // The fresh file keeps the permissions of the one it replaces, as a file emptied in place
  // would. It is locked before it takes the name, so that no other writer finds it unlocked.
  int error = GiveMode(fresh.Get(), entry.st_mode & 0777);
  if (error == 0) error = LockForWriting(fresh.Get());
  if (error != 0) {
    RemoveIfStillMade(folder, temp, fresh.Get());
    return Failed(error);
  }
  if (!Rename(folder, fresh.Get(), temp, name)) return -1;
  return fresh.Release();
}

// Locks the file just created under the name; false with errno set, where it no longer holds
// the name or another writer holds it. A file that failed to lock otherwise goes.
bool LockCreated(int folder, const std::string& name, int created) {
  const int locked = LockForWriting(created);
  // Another writer that found the new file before it was locked, and took it for an earlier
  // one, holds its lock or has given its name to a file of its own: the name is that writer's
  // now, and so is what stands under it.
  if (HeldElsewhere(locked) || !NameHolds(folder, name, created)) {
    errno = EACCES;
    return false;
  }
  if (locked == 0) return true;
  errno = locked;
  RemoveIfStillMade(folder, name, created);
  return false;
}

}  // namespace

int CreateFreshFile(const char* path, NFreshAccess access) {
  const std::string name = NameOf(path);
  const CDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return -1;
  const int openFor = access == NFreshAccess::ReadWrite ? O_RDWR : O_WRONLY;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    CDescriptor created(CreateExclusive(folder.Get(), name, openFor));
    if (created.Get() >= 0) return LockCreated(folder.Get(), name, created.Get()) ? created.Release() : -1;
    if (errno != EEXIST) return -1;
    const int replaced = ReplaceOwnFile(folder.Get(), name, openFor);
    // What stood under the name went meanwhile: the name may be free now.
    if (replaced >= 0 || errno != ENOENT) return replaced;
  }
  return Failed(EACCES);
}
