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

}  // namespace

CStoreFolder::CStoreFolder(const std::string& path) : m_path(path) {
  m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_fd < 0) return;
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
  m_verdict = JudgeFolder(info, aclBytes, ::geteuid(), SAccountFiles::System());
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

std::string CStoreFolder::PathOf(const char* name) const {
  if (::access("/proc/self/fd", X_OK) != 0) return m_path + "/" + name;
  return "/proc/self/fd/" + std::to_string(m_fd) + "/" + name;
}
