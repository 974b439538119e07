#include "platform/base/FreshFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <utility>

namespace {

// The longest name a folder entry takes on the file systems the program meets.
constexpr std::size_t kLongestEntryName = 255;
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

bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool LockForWriting(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// A name beside the file's own that nobody can foresee: the name, shortened where it must be
// (never inside a UTF-8 character), with random letters and ".new".
std::string RandomName(const std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string suffix = ".";
  for (int i = 0; i < 10; ++i) suffix += kLetters[random() % (sizeof kLetters - 1)];
  suffix += ".new";
  std::size_t keep = std::min(name.size(), kLongestEntryName - suffix.size());
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep) + suffix;
}

int CreateExclusive(int folder, const std::string& name, int access) {
  return ::openat(folder, name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
}

// Gives the fresh file, created under a random name in the folder, the name of the file it
// replaces; false with errno set. Only the file made here is removed again.
bool Rename(int folder, int fresh, const std::string& temp, const std::string& name) {
  if (::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) {
    const int error = errno;
    struct stat made {};
    struct stat entry {};
    if (::fstat(fresh, &made) == 0 && ::fstatat(folder, temp.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        IsSameFile(made, entry))
      ::unlinkat(folder, temp.c_str(), 0);
    // In a sticky folder the name may have become another user's meanwhile.
    errno = error == EPERM ? EACCES : error;
    return false;
  }
  // Somebody who may write the folder can change its entries at any time; the file is the log
  // only while the name holds it.
  struct stat made {};
  struct stat entry {};
  if (::fstat(fresh, &made) != 0 || ::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
  errno = EACCES;
  return IsSameFile(made, entry);
}

// Gives the name, held by a regular file of this user, to a fresh file; its descriptor, or -1
// with errno set.
int ReplaceOwnFile(int folder, const std::string& name, int access, bool denyWriters) {
  struct stat entry {};
  if (::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (!S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid()) return Failed(EACCES);
  // Opened only for its lock, which tells whether another writer holds the file; nothing is
  // read or written through it. A file the user may not write is no more replaced than it
  // would be emptied.
  const CDescriptor old(::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // A link or a pipe put under the name since is no more this user's than it was.
  if (old.Get() < 0) return errno == ELOOP || errno == ENXIO ? Failed(EACCES) : -1;
  struct stat opened {};
  if (::fstat(old.Get(), &opened) != 0 || !IsSameFile(opened, entry) || !LockForWriting(old.Get()))
    return Failed(EACCES);
  // Another writer that replaced the file meanwhile holds the name now.
  struct stat still {};
  if (::fstatat(folder, name.c_str(), &still, AT_SYMLINK_NOFOLLOW) != 0 || !IsSameFile(still, entry))
    return Failed(EACCES);
  std::string temp;
  int fd = -1;
  do {
    temp = RandomName(name);
    fd = CreateExclusive(folder, temp, access);
  } while (fd < 0 && errno == EEXIST);
  CDescriptor fresh(fd);
  if (fresh.Get() < 0) return -1;
  // The fresh file keeps the permissions of the one it replaces, as a file emptied in place
  // would. It is locked before it takes the name, so that no other writer finds it unlocked.
  if (::fchmod(fresh.Get(), entry.st_mode & 0777) != 0 || (denyWriters && !LockForWriting(fresh.Get()))) {
    const int error = errno;
    ::unlinkat(folder, temp.c_str(), 0);
    return Failed(error);
  }
  if (!Rename(folder, fresh.Get(), temp, name)) return -1;
  return fresh.Release();
}

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int CreateFreshFile(const char* path, bool readable, bool denyWriters) {
  const std::string name = NamePart(path);
  const CDescriptor folder(::open(FolderPart(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return -1;
  const int access = readable ? O_RDWR : O_WRONLY;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    CDescriptor created(CreateExclusive(folder.Get(), name, access));
    if (created.Get() >= 0) {
      // Another writer that took the new file's lock first holds the name now.
      if (denyWriters && !LockForWriting(created.Get())) return Failed(EACCES);
      return created.Release();
    }
    if (errno != EEXIST) return -1;
    const int replaced = ReplaceOwnFile(folder.Get(), name, access, denyWriters);
    // What stood under the name went meanwhile: the name may be free now.
    if (replaced >= 0 || errno != ENOENT) return replaced;
  }
  return Failed(EACCES);
}
