#pragma once
// Files for the file replacement's tests: written plainly, or into a replacement's temporary
// file as the program's savers write it.

#include <fstream>
#include <string>

#include "platform/base/FileHandle.h"
#include "platform/base/FileReplacement.h"

// 0, or the Windows error number of the step that failed.
inline int WriteTemp(CFileReplacement& replacement, const std::string& bytes) {
  CFileHandle file;
  if (const int error = replacement.OpenTemp(file, CFileHandle::ACCESS_WRITE, 0)) return error;
  int done = 0;
  if (const int error = file.Write(bytes.data(), int(bytes.size()), done)) return error;
  return file.Close();
}

inline void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline CString Wide(const std::string& path) { return CString::FromUtf8(path); }
