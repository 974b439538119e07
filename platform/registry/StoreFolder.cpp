#include "platform/registry/StoreFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/base/SystemPath.h"
#include "platform/registry/AccessAcl.h"

namespace {

std::string SystemErrorText(int error) { return std::generic_category().message(error); }

// A relative path would be taken from wherever the program was started.
bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The folder and those above it that are missing, made for the user alone; 0, or the errno of
// the step that failed.
int MakeFolders(const std::string& path) {
  for (std::size_t end = 1; end <= path.size(); ++end) {
    if (end != path.size() && path[end] != '/') continue;
    if (::mkdir(path.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

// What keeps the folder that could not be opened from being used, as a phrase for the user,
// found from what is there; empty where nothing is there and nothing failed to make it.
std::string WhyNotOpened(const std::string& path, int openError, int makeError, uid_t user) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return SystemErrorText(errno);
    return makeError != 0 ? SystemErrorText(makeError) : std::string();
  }
  if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? "it is a link to nothing" : SystemErrorText(errno);
  if (!S_ISDIR(info.st_mode)) return "it is not a folder";
  if (info.st_uid != user) return "it belongs to " + UserName(info.st_uid, SAccountFiles::System());
  return SystemErrorText(openError);
}

}  // namespace

CStoreFolder CStoreFolder::Made(const std::string& path, CFolderVerdictCache& verdicts) {
  // A path that is refused gets no folder made: the user would find it in the working folder.
  return CStoreFolder(path, verdicts, IsAbsolute(path) ? MakeFolders(path) : 0);
}

CStoreFolder::CStoreFolder(const std::string& path, CFolderVerdictCache& verdicts, int makeError)
    : m_path(path) {
  if (!IsAbsolute(path)) {
    m_verdict.unusable = "it is no absolute path, for no home folder is known for the account";
    return;
  }
  m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_fd < 0) {
    m_verdict.unusable = WhyNotOpened(path, errno, makeError, ::geteuid());
    return;
  }
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) {
    m_verdict.unusable = SystemErrorText(errno);
    return;
  }
  std::vector<BYTE> aclBytes;
  if (const int error = ReadAccessAclBytes(m_fd, aclBytes); error != 0) {
    m_verdict.unusable = "its access list cannot be read: " + SystemErrorText(error);
    return;
  }
  m_verdict = verdicts.Judge(info, aclBytes, ::geteuid());
  // A folder the user may not search holds nothing the store could open, its settings file
  // included.
  if (m_verdict.IsTrusted() && ::faccessat(m_fd, ".", X_OK, AT_EACCESS) != 0)
    m_verdict.unusable = "nothing in it can be opened: " + SystemErrorText(errno);
}

CStoreFolder::~CStoreFolder() {
  if (m_fd >= 0) ::close(m_fd);
}

CString CStoreFolder::RefusalText() const {
  CString text;
  if (!m_verdict.otherWriters.empty())
    text.Format(
        u"The settings folder %s can be written by other users (%s), so no settings are read from it or "
        u"saved in it.",
        FromSystemPath(m_path), FromSystemPath(m_verdict.otherWriters));
  else
    text.Format(
        u"The settings folder %s cannot be used (%s), so no settings are read from it or saved in it.",
        FromSystemPath(m_path), FromSystemPath(m_verdict.unusable));
  return text;
}

CString CStoreFolder::NotSavedText(const std::string& what, const std::string& reason) const {
  CString text;
  text.Format(u"The settings cannot be saved in the folder %s (%s: %s).", FromSystemPath(m_path),
              FromSystemPath(what), FromSystemPath(reason));
  return text;
}

CString CStoreFolder::FileRefusalText(const char* name, const std::string& reason) const {
  CString text;
  text.Format(
      u"The settings file %s cannot be used (%s), so no settings are read from it; the next setting saved "
      u"replaces it.",
      FromSystemPath(m_path + "/" + name), FromSystemPath(reason));
  return text;
}

CString CStoreFolder::FileKeptText(const char* name, const std::string& reason,
                                   const std::string& keptAs) const {
  CString text;
  text.Format(
      u"The settings file %s cannot be used (%s), so no settings are read from it; it is kept as %s, and the "
      u"next setting saved starts a new settings file.",
      FromSystemPath(m_path + "/" + name), FromSystemPath(reason), FromSystemPath(m_path + "/" + keptAs));
  return text;
}

CString CStoreFolder::UnreadableText(const char* name, const std::string& reason) const {
  CString text;
  text.Format(
      u"The settings file %s cannot be read (%s), so no settings are read from it, and none are saved "
      u"until it can be read.",
      FromSystemPath(m_path + "/" + name), FromSystemPath(reason));
  return text;
}

CString CStoreFolder::SavedWithoutLockText(const char* lockName, const std::string& reason) const {
  CString text;
  text.Format(
      u"The settings are saved in the folder %s without a lock, since its file system grants none (%s "
      u"cannot be locked: %s): a setting that another running copy of the program changes at the same "
      u"time may be lost.",
      FromSystemPath(m_path), FromSystemPath(lockName), FromSystemPath(reason));
  return text;
}

std::string CStoreFolder::PathOf(const char* name) const { return m_path + "/" + name; }
