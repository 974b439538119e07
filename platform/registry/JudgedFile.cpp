#include "platform/registry/JudgedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/FolderEntries.h"
#include "platform/registry/AccessAcl.h"
#include "platform/registry/FileVerdict.h"
#include "platform/registry/ShownModes.h"

namespace {

// The ending of the name beside it that a refused file of the user's own is kept under.
constexpr std::string_view kRefusedEnding = ".refused";

// Frees the name of the entry held open, where it is what was judged. Another process of the
// user's that judged the same entry may have removed it meanwhile and put its own file under the
// name (its lock file, which it holds as the store's lock): a removal by name after a look would
// remove that file, so the entry is set aside (FolderEntries.h), which moves it to a random name
// and looks at it there.
SSetAside SetAsideHeld(int folderFd, const char* name, int held, const SNameStamp& judged, bool keptOnly) {
  struct stat seen {};
  if (::fstat(held, &seen) != 0) return {errno, {}};
  if (StampOfStatus(seen) != judged.name) return {EAGAIN, {}};
  const bool usersOwn = IsOwnLoneFile(seen);
  if (keptOnly && !usersOwn) return {};
  SSetAside result = SetAside(folderFd, name, held, usersOwn ? kRefusedEnding : kGoneEnding, usersOwn);
  if (result.error == ENOENT) result.error = 0;
  return result;
}

// The stamp of an entry of the status given and, for a link, of the file it names (null where
// it names nothing).
SNameStamp NameStampOf(const struct stat& name, const struct stat* named) {
  SNameStamp stamp;
  stamp.name = StampOfStatus(name);
  if (!S_ISLNK(name.st_mode))
    stamp.file = stamp.name;
  else if (named)
    stamp.file = StampOfStatus(*named);
  return stamp;
}

// Whether the mode of the file of that status, the name itself in the settings folder, is all
// that keeps it from passing, and may say nothing (ShownModes.h): the folder lets nobody else in.
// Then whether it says nothing, as its file system keeps no modes, is `saysNothing`; the errno
// value of why that cannot be told (no file can be made in the folder to learn it), or 0, is
// returned. Looked at only for such a file, as the look makes a file.
int ModeSaysNothing(int folderFd, const struct stat& file, const SAccountFiles& accounts, bool& saysNothing) {
  const uid_t user = ::geteuid();
  int unmadeError = 0;
  saysNothing = S_ISREG(file.st_mode) && !JudgeFile(file, nullptr, {}, user, accounts).empty() &&
                JudgeFile(WithoutOthersBits(file), nullptr, {}, user, accounts).empty() &&
                FolderLetsNobodyElseIn(folderFd) && FileSystemKeepsNoModes(folderFd, unmadeError);
  return unmadeError;
}

}  // namespace

SNameStamp StampOfName(int folderFd, const char* name) {
  struct stat entry {};
  if (::fstatat(folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return {};
  struct stat named {};
  const bool found = S_ISLNK(entry.st_mode) && ::fstatat(folderFd, name, &named, 0) == 0;
  return NameStampOf(entry, found ? &named : nullptr);
}

CJudgedFile::CJudgedFile(int folderFd, const char* name, int access, const SAccountFiles& accounts,
                         const char* lockName)
    : m_way(folderFd, name, accounts) {
  if (!m_way.IsThere()) return;
  m_there = true;
  const struct stat& entry = m_way.NameStatus();
  const bool link = S_ISLNK(entry.st_mode);
  const struct stat* named = link ? m_way.FileStatus() : nullptr;
  SetStamp(entry, named);
  if (!link) m_modeUnjudged = ModeSaysNothing(folderFd, entry, accounts, m_modeSaysNothing);
  // Judged by its status first, what fails is never opened: a pipe or a device is left alone, and
  // a file of another user's is named even where the user could not open it.
  m_refusal = JudgeFile(Judged(entry), named, {}, ::geteuid(), accounts);
  if (!IsRefused()) m_refusal = m_way.Refusal();
  if (!IsRefused() && link && named) RefuseLockFile(folderFd, lockName, *named);
  if (IsRefused() || !m_way.FileStatus()) return;
  // A mode that may only be shown is not judged, nor the file read, while no file can be made to
  // tell: the file is neither read nor moved aside for that mode, and why no file can be made is
  // what keeps it from being opened.
  if (m_modeUnjudged != 0) {
    m_openError = m_modeUnjudged;
    return;
  }
  m_fd = ::openat(m_way.FolderFd(), m_way.FileName().c_str(),
                  access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  struct stat opened {};
  if (m_fd < 0 || ::fstat(m_fd, &opened) != 0) {
    m_openError = errno;
    if (m_fd >= 0) ::close(Release());
    return;
  }
  // What was opened is judged again, with its access ACL: it may not be what was looked at.
  if (link)
    Judge(entry, &opened, accounts);
  else
    Judge(opened, nullptr, accounts);
  if (link && !IsRefused()) {
    RefuseLockFile(folderFd, lockName, opened);
    if (IsRefused()) ::close(Release());
  }
}

CJudgedFile::~CJudgedFile() {
  if (m_fd >= 0) ::close(m_fd);
}

int CJudgedFile::Release() {
  const int fd = m_fd;
  m_fd = -1;
  return fd;
}

void CJudgedFile::SetStamp(const struct stat& name, const struct stat* named) {
  m_stamp = NameStampOf(name, named);
}

struct stat CJudgedFile::Judged(const struct stat& status) const {
  return m_modeSaysNothing || m_modeUnjudged != 0 ? WithoutOthersBits(status) : status;
}

void CJudgedFile::Judge(const struct stat& name, const struct stat* named, const SAccountFiles& accounts) {
  SetStamp(name, named);
  std::vector<BYTE> aclBytes;
  if (const int error = ReadAccessAclBytes(m_fd, aclBytes); error != 0)
    m_refusal = "its access list cannot be read: " + std::generic_category().message(error);
  else
    m_refusal = JudgeFile(Judged(name), named, aclBytes, ::geteuid(), accounts);
  if (IsRefused()) ::close(Release());
}

void CJudgedFile::RefuseLockFile(int folderFd, const char* lockName, const struct stat& file) {
  struct stat lock {};
  if (lockName && ::fstatat(folderFd, lockName, &lock, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(lock, file))
    m_refusal = std::string("it is a link to ") + lockName + ", the settings store's lock file";
}

SSetAside SetAsideJudged(int folderFd, const char* name, const CJudgedFile& judged, bool keptOnly) {
  // Held (for its path alone: a pipe or a device is not opened) so that its inode cannot be given
  // to a file made meanwhile: while it is held, an entry with its device and inode is it. Its
  // stamp could not tell it once moved, as the move sets its status-change time.
  const int held = ::openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (held < 0) return {errno == ENOENT ? EAGAIN : errno, {}};
  SSetAside result = SetAsideHeld(folderFd, name, held, judged.Stamp(), keptOnly);
  ::close(held);
  return result;
}
