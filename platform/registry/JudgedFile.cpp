#include "platform/registry/JudgedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/registry/AccessAcl.h"
#include "platform/registry/FileVerdict.h"

SNameStamp StampOfName(int folderFd, const char* name) {
  SNameStamp stamp;
  struct stat info {};
  if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return stamp;
  stamp.name = StampOfStatus(info);
  if (!S_ISLNK(info.st_mode))
    stamp.file = stamp.name;
  else if (::fstatat(folderFd, name, &info, 0) == 0)
    stamp.file = StampOfStatus(info);
  return stamp;
}

CJudgedFile::CJudgedFile(int folderFd, const char* name, int access, const SAccountFiles& accounts) {
  const int flags = access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  struct stat entry {};
  m_fd = ::openat(folderFd, name, flags | O_NOFOLLOW);
  if (m_fd >= 0) {
    m_there = ::fstat(m_fd, &entry) == 0;
    if (m_there) Judge(entry, nullptr, accounts);
    return;
  }
  // A link fails to open without being followed, and so does what the user may not open (a file
  // of another user's, a socket): both are judged by their status.
  if (::fstatat(folderFd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return;
  m_there = true;
  if (!S_ISLNK(entry.st_mode)) {
    Judge(entry, nullptr, accounts);
    return;
  }
  m_fd = ::openat(folderFd, name, flags);
  struct stat named {};
  const bool found = m_fd >= 0 ? ::fstat(m_fd, &named) == 0 : ::fstatat(folderFd, name, &named, 0) == 0;
  Judge(entry, found ? &named : nullptr, accounts);
}

CJudgedFile::~CJudgedFile() {
  if (m_fd >= 0) ::close(m_fd);
}

int CJudgedFile::Release() {
  const int fd = m_fd;
  m_fd = -1;
  return fd;
}

void CJudgedFile::Judge(const struct stat& name, const struct stat* named, const SAccountFiles& accounts) {
  m_stamp.name = StampOfStatus(name);
  if (!S_ISLNK(name.st_mode))
    m_stamp.file = m_stamp.name;
  else if (named)
    m_stamp.file = StampOfStatus(*named);
  const struct stat& file = named ? *named : name;
  std::vector<BYTE> aclBytes;
  if (m_fd >= 0 && S_ISREG(file.st_mode)) {
    if (const int error = ReadAccessAclBytes(m_fd, aclBytes); error != 0)
      m_refusal = "its access list cannot be read: " + std::generic_category().message(error);
  }
  if (m_refusal.empty()) m_refusal = JudgeFile(name, named, aclBytes, ::geteuid(), accounts);
  if (!m_refusal.empty() && m_fd >= 0) ::close(Release());
}

int RemoveJudged(int folderFd, const char* name, const CJudgedFile& judged) {
  if (StampOfName(folderFd, name).name != judged.Stamp().name) return EAGAIN;
  if (::unlinkat(folderFd, name, 0) == 0 || errno == ENOENT) return 0;
  // A folder planted under the name goes where it is empty.
  if (errno == EISDIR && ::unlinkat(folderFd, name, AT_REMOVEDIR) == 0) return 0;
  return errno;
}
