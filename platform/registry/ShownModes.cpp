#include "platform/registry/ShownModes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/base/FolderEntries.h"
#include "platform/registry/AccessAcl.h"
#include "platform/registry/FileVerdict.h"

namespace {

constexpr char kProbeName[] = "registry";
constexpr std::string_view kProbeEnding = ".probe";

// How many interruptions by a signal a wait for the folder's lock bears: far more than a signal
// that merely comes often during the short wait brings.
constexpr int kGuardInterruptionsBorne = 1000;

// Whether the folder's entry of that name is a probe's file: the random name of one, a regular
// file of the user's with no other name.
bool IsProbeFile(int folderFd, const std::string& name) {
  struct stat entry {};
  return IsRandomName(name, kProbeName, kProbeEnding) &&
         ::fstatat(folderFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && IsOwnLoneFile(entry);
}

// Removes the probes' files left in the folder by processes killed while they probed. Called
// with the folder's lock held alone: no other process is probing there then.
void RemoveLeftoverProbes(int folderFd) {
  for (const std::string& name : EntryNames(folderFd))
    if (IsProbeFile(folderFd, name)) ::unlinkat(folderFd, name.c_str(), 0);
}

// Opens the folder and takes its lock, which every process holds, shared, while its probe's
// file has a name there: where this one gets it alone first, no probe of another process is under
// way, and the files of probes there are leftovers, which go before the lock is shared. The open
// folder, its lock held (it goes with its closing); -1 where the file system grants no locks,
// where nothing is removed and the probe goes on without.
int GuardProbes(int folderFd) {
  const int guard = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (guard < 0) return -1;
  if (::flock(guard, LOCK_EX | LOCK_NB) == 0) {
    RemoveLeftoverProbes(folderFd);
  } else if (errno != EWOULDBLOCK) {
    ::close(guard);
    return -1;
  }
  // Held alone, the lock is shared now; held by others, it is shared with them, or had once
  // another process is done removing leftovers, which takes it a moment.
  for (int interruptions = 0; interruptions <= kGuardInterruptionsBorne; ++interruptions) {
    if (::flock(guard, LOCK_SH) == 0) return guard;
    if (errno != EINTR) break;
  }
  ::close(guard);
  return -1;
}

// A file of the user's alone made in the folder and open, without a name (one it had is gone
// already); -1 with errno set where none can be made.
int MakeProbe(int folderFd) {
  const int unnamed = ::openat(folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return unnamed;
  const int guard = GuardProbes(folderFd);
  int fd = -1;
  for (;;) {
    const std::string name = RandomName(kProbeName, kProbeEnding);
    fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0) ::unlinkat(folderFd, name.c_str(), 0);
    break;
  }
  const int error = errno;
  if (guard >= 0) ::close(guard);
  errno = error;
  return fd;
}

// The status of a file made in the folder for the user alone, as its file system shows it; 0, or
// the errno value of why none can be made.
int ShownStatusOfNewFile(int folderFd, struct stat& shown) {
  const int probe = MakeProbe(folderFd);
  if (probe < 0) return errno;
  const int error = ::fstat(probe, &shown) == 0 ? 0 : errno;
  ::close(probe);
  return error;
}

}  // namespace

bool FileSystemKeepsNoModes(int folderFd, int& unmadeError) {
  struct stat shown {};
  unmadeError = ShownStatusOfNewFile(folderFd, shown);
  return unmadeError == 0 && (shown.st_mode & (S_IRWXG | S_IRWXO)) != 0;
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
  if (FolderLetsNobodyElseIn(folderFd) || ShownStatusOfNewFile(folderFd, shown) != 0 ||
      (shown.st_mode & (S_IRWXG | S_IRWXO)) == 0)
    return {};
  const std::string refusal = JudgeFile(shown, nullptr, {}, ::geteuid(), accounts);
  if (refusal.empty()) return {};
  return "its file system keeps no modes and shows every new file so (" + refusal +
         "), and other users may enter the folder";
}
