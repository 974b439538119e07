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

namespace {

// Removes the entry of that name, held open, where it is what was judged. Another process of the
// user's that judged the same entry may have removed it meanwhile and put its own file under the
// name (its lock file, which it holds as the store's lock): a removal by name after a look would
// remove that file. So the entry is moved to a random name first and looked at there: removed
// where it is the held one, otherwise put back.
int RemoveHeld(int folderFd, const char* name, int held, const SNameStamp& judged) {
  struct stat seen {};
  if (::fstat(held, &seen) != 0) return errno;
  if (StampOfStatus(seen) != judged.name) return EAGAIN;
  const std::string aside = MoveAside(folderFd, name);
  if (aside.empty()) return errno == ENOENT ? 0 : errno;
  if (!NameHolds(folderFd, aside, held)) {
    PutBack(folderFd, aside, name);
    return EAGAIN;
  }
  if (::unlinkat(folderFd, aside.c_str(), 0) == 0) return 0;
  // A folder planted under the name goes where it is empty.
  if (errno == EISDIR && ::unlinkat(folderFd, aside.c_str(), AT_REMOVEDIR) == 0) return 0;
  const int error = errno;
  PutBack(folderFd, aside, name);
  return error;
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

}  // namespace

SNameStamp StampOfName(int folderFd, const char* name) {
  struct stat entry {};
  if (::fstatat(folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return {};
  struct stat named {};
  const bool found = S_ISLNK(entry.st_mode) && ::fstatat(folderFd, name, &named, 0) == 0;
  return NameStampOf(entry, found ? &named : nullptr);
}

CJudgedFile::CJudgedFile(int folderFd, const char* name, int access, const SAccountFiles& accounts) {
  struct stat entry {};
  if (::fstatat(folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return;
  m_there = true;
  const bool link = S_ISLNK(entry.st_mode);
  struct stat named {};
  const bool found = link && ::fstatat(folderFd, name, &named, 0) == 0;
  SetStamp(entry, found ? &named : nullptr);
  // Judged by its status first, what fails is never opened: a pipe or a device is left alone, and
  // a file of another user's is named even where the user could not open it.
  m_refusal = JudgeFile(entry, found ? &named : nullptr, {}, ::geteuid(), accounts);
  if (IsRefused() || (link && !found)) return;
  m_fd = ::openat(folderFd, name, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
  struct stat opened {};
  if (m_fd >= 0 && ::fstat(m_fd, &opened) != 0) ::close(Release());
  if (m_fd < 0) return;
  // What was opened is judged again, with its access ACL: it may not be what was looked at.
  if (link)
    Judge(entry, &opened, accounts);
  else
    Judge(opened, nullptr, accounts);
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

void CJudgedFile::Judge(const struct stat& name, const struct stat* named, const SAccountFiles& accounts) {
  SetStamp(name, named);
  std::vector<BYTE> aclBytes;
  if (const int error = ReadAccessAclBytes(m_fd, aclBytes); error != 0)
    m_refusal = "its access list cannot be read: " + std::generic_category().message(error);
  else
    m_refusal = JudgeFile(name, named, aclBytes, ::geteuid(), accounts);
  if (IsRefused()) ::close(Release());
}

int RemoveJudged(int folderFd, const char* name, const CJudgedFile& judged) {
  // Held (for its path alone: a pipe or a device is not opened) so that its inode cannot be given
  // to a file made meanwhile: while it is held, an entry with its device and inode is it. Its
  // stamp could not tell it once moved, as the move sets its status-change time.
  const int held = ::openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (held < 0) return errno == ENOENT ? EAGAIN : errno;
  const int error = RemoveHeld(folderFd, name, held, judged.Stamp());
  ::close(held);
  return error;
}
