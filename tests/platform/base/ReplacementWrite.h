#pragma once
// Files for the file replacement's tests: written plainly, or into a replacement's temporary
// file as the program's savers write it, and the folders that hold them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/FileHandle.h"
#include "platform/base/FileReplacement.h"
#include "tests/support/TestEnvironment.h"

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

// A fresh folder inside the test's own, which holds files of the test environment too.
inline std::string Folder(const std::string& name) {
  std::filesystem::create_directory(TestPath(name));
  return TestPath(name);
}

// The names in the folder, sorted.
inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}
