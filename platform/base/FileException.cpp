#include "platform/base/FileException.h"

#include <sys/stat.h>

#include <string>

#include "platform/base/ErrorCodes.h"
#include "platform/base/SystemPath.h"

namespace {

// Whether the name holds something that is not a regular file (a folder, a FIFO, a device),
// which the file code refuses as access denied. The name is looked at, not opened, so nothing
// under it is waited on.
bool NamesNoFile(const CString& fileName) {
  const std::string name = ToSystemPath(fileName);
  struct stat entry {};
  return !name.empty() && ::stat(name.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode);
}

}  // namespace

CString CFileException::GetErrorMessage() const {
  CString text;
  if (m_lOsError == ERROR_ACCESS_DENIED && NamesNoFile(m_strFileName))
    text.Format(u"A file error occurred while accessing %s: it is not a file (error %d).", m_strFileName,
                m_lOsError);
  else
    text.Format(u"A file error occurred while accessing %s (error %d).", m_strFileName, m_lOsError);
  return text;
}

void ThrowFileException(int osError, const CString& fileName) { throw CFileException(osError, fileName); }
