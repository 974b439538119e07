#include "platform/registry/ShownModes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/base/FolderEntries.h"
#include "platform/registry/AccessAcl.h"
#include "platform/registry/FileVerdict.h"

namespace {

constexpr std::string_view kProbeEnding = ".probe";

// A file of the user's alone made in the folder and open, without a name (one it had is gone
// already); -1 where none can be made.
int MakeProbe(int folderFd) {
  const int unnamed = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return unnamed;
  for (;;) {
    const std::string name = RandomName("registry", kProbeEnding);
    const int fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0) ::unlinkat(folderFd, name.c_str(), 0);
    return fd;
  }
}

// The status of a file made in the folder for the user alone, as its file system shows it; false
// where none can be made.
bool ShownStatusOfNewFile(int folderFd, struct stat& shown) {
  const int probe = MakeProbe(folderFd);
  if (probe < 0) return false;
  const bool seen = ::fstat(probe, &shown) == 0;
  ::close(probe);
  return seen;
}

}  // namespace

bool FileSystemKeepsNoModes(int folderFd) {
  struct stat shown {};
  return ShownStatusOfNewFile(folderFd, shown) && (shown.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

bool FolderLetsNobodyElseIn(int folderFd) {
  struct stat folder {};
  std::vector<BYTE> aclBytes;
  SAccessAcl acl;
  if (::fstat(folderFd, &folder) != 0 || ReadAccessAclBytes(folderFd, aclBytes) != 0 ||
      !ParseAccessAcl(aclBytes, acl))
    return false;
  return folder.st_uid == ::geteuid() && (folder.st_mode & (S_IXGRP | S_IXOTH)) == 0 && !acl.IsExtended();
}

struct stat WithoutOthersBits(const struct stat& status) {
  struct stat without = status;
  without.st_mode &= ~mode_t(S_IRWXG | S_IRWXO);
  return without;
}

std::string WhyNewFilesWouldBeRefused(int folderFd, const SAccountFiles& accounts) {
  struct stat shown {};
  if (FolderLetsNobodyElseIn(folderFd) || !ShownStatusOfNewFile(folderFd, shown) ||
      (shown.st_mode & (S_IRWXG | S_IRWXO)) == 0)
    return {};
  const std::string refusal = JudgeFile(shown, nullptr, {}, ::geteuid(), accounts);
  if (refusal.empty()) return {};
  return "its file system keeps no modes and shows every new file so (" + refusal +
         "), and other users may enter the folder";
}
