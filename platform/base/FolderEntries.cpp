#include "platform/base/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RandomNamePrefix(const std::string& name, std::string_view ending) {
  const std::size_t suffix = kRandomNameLength + ending.size() + 1;
  std::size_t keep = std::min(name.size(), kLongestEntryName - suffix);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep) + ".";
}

std::string RandomName(const std::string& name, std::string_view ending) {
  std::random_device random;
  std::string result = RandomNamePrefix(name, ending);
  for (std::size_t i = 0; i < kRandomNameLength; ++i)
    result += kRandomNameLetters[random() % kRandomNameLetters.size()];
  return result.append(ending);
}

bool IsRandomName(std::string_view entry, const std::string& name, std::string_view ending) {
  const std::string prefix = RandomNamePrefix(name, ending);
  if (entry.size() != prefix.size() + kRandomNameLength + ending.size()) return false;
  if (!entry.starts_with(prefix) || !entry.ends_with(ending)) return false;
  return entry.substr(prefix.size(), kRandomNameLength).find_first_not_of(kRandomNameLetters) ==
         std::string_view::npos;
}

std::vector<std::string> EntryNames(int folder) {
  std::vector<std::string> names;
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return names;
  DIR* entries = ::fdopendir(listing);
  if (!entries) {
    ::close(listing);
    return names;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(entries);
  return names;
}

bool IsOwnLoneFile(const struct stat& entry) {
  return S_ISREG(entry.st_mode) && entry.st_uid == ::geteuid() && entry.st_nlink == 1;
}

bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NameHolds(int folder, const std::string& name, int fd) {
  struct stat opened {};
  struct stat entry {};
  return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
         IsSameFile(opened, entry);
}

std::string MoveAside(int folder, const std::string& name, std::string_view ending) {
  for (;;) {
    const std::string aside = RandomName(name, ending);
    if (::renameat2(folder, name.c_str(), folder, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return {};
    // The file system cannot refuse to replace (EINVAL, as NFS), or the kernel knows no
    // renameat2: a plain rename to the random name, which nobody can foresee and which was free
    // a moment before. A link under the random name would not help: the old name would still
    // have to be removed by name, with the same race as before.
    struct stat taken {};
    if (::fstatat(folder, aside.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (errno != ENOENT) return {};
    return ::renameat(folder, name.c_str(), folder, aside.c_str()) == 0 ? aside : std::string();
  }
}

// Without the refusal to replace (see MoveAside) the name is looked at first: a file put under it
// between the look and the rename would be replaced.
void PutBack(int folder, const std::string& aside, const std::string& name) {
  if (::renameat2(folder, aside.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) return;
  struct stat taken {};
  if (::fstatat(folder, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
    ::renameat(folder, aside.c_str(), folder, name.c_str());
}

bool RemoveMovedAside(int folder, const std::string& aside) {
  return ::unlinkat(folder, aside.c_str(), 0) == 0 ||
         (errno == EISDIR && ::unlinkat(folder, aside.c_str(), AT_REMOVEDIR) == 0);
}

SSetAside SetAside(int folder, const std::string& name, int held, std::string_view ending, bool keep) {
  SSetAside result;
  const std::string aside = MoveAside(folder, name, ending);
  if (aside.empty()) {
    result.error = errno;
    return result;
  }
  if (!NameHolds(folder, aside, held)) {
    PutBack(folder, aside, name);
    result.error = EAGAIN;
    return result;
  }
  if (keep || !RemoveMovedAside(folder, aside)) result.keptAs = aside;
  return result;
}

int LockFile(int fd, short type) {
  // One byte far past the end of any file the program writes tells writers apart as a lock of
  // the whole file would, while a share that passes locks on to a server that enforces them
  // (CIFS to Windows) still lets other machines read the data as it is written.
  static_assert(sizeof(off_t) >= 8, "the locked byte at 2^62 needs a 64-bit file offset");
  constexpr off_t kLockedByte = off_t(1) << 62;
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockedByte;
  lock.l_len = 1;
  // A request that does not wait can still be interrupted where the file system asks a server
  // (NFS, CIFS): it is asked again.
  int result = 0;
  do result = ::fcntl(fd, F_OFD_SETLK, &lock);
  while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

namespace {

// NFS without its lock manager answers ENOLCK; file systems without record locks of their own
// answer EOPNOTSUPP or ENOSYS; a kernel or a file system that knows no open file description
// locks answers EINVAL to a request that is otherwise well formed.
bool NoLocksToBeHad(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

}  // namespace

bool CannotSetModes(int error) { return error == ENOSYS || error == EPERM || error == EOPNOTSUPP; }

int LockForWriting(int fd) {
  const int error = LockFile(fd, F_WRLCK);
  return NoLocksToBeHad(error) ? 0 : error;
}

bool HeldElsewhere(int error) { return error == EAGAIN || error == EACCES; }

int GiveMode(int fd, mode_t mode) {
  if (::fchmod(fd, mode) == 0) return 0;
  const int error = errno;
  struct stat now {};
  if (!CannotSetModes(error) || ::fstat(fd, &now) != 0) return error;
  constexpr mode_t kOpenToOthers = S_ISUID | S_ISGID | S_IRWXG | S_IRWXO;
  return (now.st_mode & ~mode & kOpenToOthers) == 0 ? 0 : error;
}
