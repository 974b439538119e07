#include "platform/base/FolderEntries.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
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

bool IsSameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NameHolds(int folder, const std::string& name, int fd) {
  struct stat opened {};
  struct stat entry {};
  return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
         IsSameFile(opened, entry);
}

int LockFile(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}
