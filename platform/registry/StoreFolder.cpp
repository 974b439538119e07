#include "platform/registry/StoreFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/SystemPath.h"
#include "platform/registry/FolderWriters.h"

CStoreFolder::CStoreFolder(const std::string& path) : m_path(path) {
  m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat info {};
  if (m_fd < 0 || ::fstat(m_fd, &info) != 0) return;
  m_otherWriters = OtherWritersOf(info, ::geteuid(), SAccountFiles::System());
  m_trusted = m_otherWriters.empty();
}

CStoreFolder::~CStoreFolder() {
  if (m_fd >= 0) ::close(m_fd);
}

CString CStoreFolder::RefusalText() const {
  CString text;
  text.Format(
      u"The settings folder %s can be written by other users (%s), so no settings are read from it or "
      u"saved in it.",
      FromSystemPath(m_path), FromSystemPath(m_otherWriters));
  return text;
}

std::string CStoreFolder::PathOf(const char* name) const {
  if (::access("/proc/self/fd", X_OK) != 0) return m_path + "/" + name;
  return "/proc/self/fd/" + std::to_string(m_fd) + "/" + name;
}
