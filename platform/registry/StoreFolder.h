#pragma once
// The settings folder, held open for one read or change of the settings store, so that its
// check and every file operation after it meet the same folder, even where others may rename the
// folders above it. The store is used only in a folder of the user's own that nobody else may
// write: whoever may put names there could point the store's file at files of the user's, or
// hand the program settings of their choosing. A folder that is there but cannot be opened (one
// of another user's that the user may not read, a link to nothing, a file) or searched is refused
// too, so that the user learns what is wrong with it, as is a path that is not absolute.

#include <string>

#include "platform/base/String.h"
#include "platform/registry/FolderVerdict.h"
#include "platform/registry/FolderVerdictCache.h"

class CStoreFolder {
 public:
  // Opens the folder for a read: a folder that is not there holds no settings, and is no fault.
  // The folder is judged through `verdicts`.
  CStoreFolder(const std::string& path, CFolderVerdictCache& verdicts) : CStoreFolder(path, verdicts, 0) {}
  // Makes the folder and those above it where they are missing, for the user alone, and opens
  // it, for a change: a folder that cannot be made is refused, with the reason. A path that is not
  // absolute is refused before anything is made.
  static CStoreFolder Made(const std::string& path, CFolderVerdictCache& verdicts);
  ~CStoreFolder();
  CStoreFolder(const CStoreFolder&) = delete;
  CStoreFolder& operator=(const CStoreFolder&) = delete;

  bool IsTrusted() const { return m_fd >= 0 && m_verdict.IsTrusted(); }
  // The folder is there, or was to be made, but the store may not use it.
  bool IsRefused() const { return !m_verdict.IsTrusted(); }
  // What the user is told of a refused folder: its name and what is wrong with it.
  CString RefusalText() const;
  // What the user is told of a change that could not be saved in the folder: its name, what
  // failed there ("registry.txt cannot be replaced") and the system's reason.
  CString NotSavedText(const std::string& what, const std::string& reason) const;
  // What the user is told of a file of the folder that is not read (JudgedFile.h): its name and
  // the reason given.
  CString FileRefusalText(const char* name, const std::string& reason) const;
  // The same, for a file that was moved aside and is kept under the name `keptAs` of the folder.
  CString FileKeptText(const char* name, const std::string& reason, const std::string& keptAs) const;
  // What the user is told of a file of the folder that passed its judgement but cannot be read
  // whole: its name and the system's reason.
  CString UnreadableText(const char* name, const std::string& reason) const;
  // What the user is told of a change saved without the lock file's lock, since the file system
  // grants none: the folder, the lock file and the system's reason.
  CString SavedWithoutLockText(const char* lockName, const std::string& reason) const;
  int Fd() const { return m_fd; }
  // The path of the folder's file of that name, to show the user.
  std::string PathOf(const char* name) const;

 private:
  // `makeError` is the errno of a failed attempt to make the folder, 0 where none failed.
  CStoreFolder(const std::string& path, CFolderVerdictCache& verdicts, int makeError);

  std::string m_path;
  int m_fd = -1;
  SFolderVerdict m_verdict;
};
