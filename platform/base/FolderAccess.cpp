/*
 * Checks, for the effective user and groups, that a path leads through its links to a folder this
 * user may write and search.
 */
#include "platform/base/FolderAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/SystemPath.h"

bool MayWriteInFolder(const CString& path) {
  const std::string folder = ToSystemPath(path);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
