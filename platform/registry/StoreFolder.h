#pragma once
// The settings folder, held open for one read or change of the settings store, so that its
// check and every file operation after it meet the same folder, even where others may rename the
// folders above it. The store is used only in a folder of the user's own that nobody else may
// write: whoever may put names there could point the store's file at files of the user's, or
// hand the program settings of their choosing.

#include <string>

#include "platform/base/String.h"
#include "platform/registry/FolderVerdict.h"

class CStoreFolder {
 public:
  explicit CStoreFolder(const std::string& path);
  ~CStoreFolder();
  CStoreFolder(const CStoreFolder&) = delete;
  CStoreFolder& operator=(const CStoreFolder&) = delete;

  bool IsTrusted() const { return m_fd >= 0 && m_verdict.IsTrusted(); }
  // The folder is there, but the store may not use it.
  bool IsRefused() const { return !m_verdict.IsTrusted(); }
  // What the user is told of a refused folder: its name and what is wrong with it.
  CString RefusalText() const;
  int Fd() const { return m_fd; }
  // The file's path through this very folder, for what takes a path.
  std::string PathOf(const char* name) const;

 private:
  std::string m_path;
  int m_fd = -1;
  SFolderVerdict m_verdict;
};
