/*
 * Makes a relative path full from the current folder, read with getcwd into a buffer that doubles
 * while it is too small, with each step of the path appended behind a single slash and empty and
 * "." steps left out.
 */
#include "platform/base/FullPath.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/base/SystemPath.h"

namespace {

// The current folder as the system's bytes; empty when it cannot be had.
std::string CurrentFolder() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

CString FullPathOf(const CString& path) {
  if (path.IsEmpty() || path[0] == u'/') return path;
  const std::string folder = CurrentFolder();
  if (folder.empty()) return path;
  CString full = FromSystemPath(folder);
  int start = 0;
  // After the last step start is GetLength() + 1, which ends the loop; so "a//./b" gives the steps
  // a, empty, "." and b, of which only a and b are appended.
  while (start <= path.GetLength()) {
    int end = path.Find(u'/', start);
    if (end < 0) end = path.GetLength();
    const CString step = path.Mid(start, end - start);
    if (!step.IsEmpty() && step != u".") {
      if (full.IsEmpty() || full[full.GetLength() - 1] != u'/') full += u'/';
      full += step;
    }
    start = end + 1;
  }
  return full;
}
