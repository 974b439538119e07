#pragma once
// CFileReplacement: a file is written as a temporary file beside its target and takes the
// target's name only when all of it was written, so that the target holds its old content or
// the whole new one, after a failed write and after a power cut alike:
//
//   CFileReplacement replacement(target);
//   ... open a handle with replacement.OpenTemp, write the file through it and close it ...
//   if (const int error = replacement.Commit()) ... report it ...
//
// The folder may be shared with other users who can plant names in it, so nothing already
// there can stand in for the temporary file: it is created without a name where the file
// system allows it (and only linked in at the commit), otherwise under a fresh random name that
// is created exclusively and never through a link. It is reached only through its descriptor.
// A replacement that is not committed leaves no file behind. Where the file system has no
// unnamed files, a process killed while writing leaves its randomly named temporary file (as
// does one killed between the link and the rename elsewhere); the next replacement of the same
// name removes it. The replacement holds a lock on its temporary file from its creation on, so
// only a file named exactly as this name's temporary files are, a regular file of this user
// with no other name that no replacement holds, is taken for such a leftover. Files of other
// names, "NAME.saving" among them, are never touched.
//
// The data reaches the disk before the rename and the folder's new entry after it; otherwise the
// file system may keep the rename and lose the data, leaving an empty or partial file under the
// target's name.
//
// A target that is a symbolic link stays one: the file it points to (through any chain of links,
// and whether or not that file exists yet) is the one replaced, beside which the temporary file
// is written. A link is followed only where the system lets this user follow it, and in a
// folder that everybody may write (sticky or not) only a link of this user or of the folder's
// owner, so that another user's link cannot lead a save onto a file of the saver's. Only a
// regular file (or a name not there yet) is replaced; a folder, a pipe or a device is not, nor a
// file the system would not let this user write in place: in a sticky folder that everybody may
// write, a file of another user than the saver and the folder's owner. The new file takes the
// mode, the owner and the group of the file it replaces, as far as the saver may set them. Where
// the file system cannot set modes (a FAT file system mounted through FUSE), the new file keeps
// the permissions it has, unless they give others more than the old file's did: the commit
// fails then.
//
// A file the user may not write is not replaced, nor is a link that leads round in a loop or one
// not to follow: the replacement knows it from the start (GetTargetError), before anything is
// written, and Commit checks the target again before the rename, since it may have changed while
// the file was written.

#include <sys/types.h>

#include <string>

#include "platform/base/FileHandle.h"
#include "platform/base/String.h"

class CFileReplacement {
 public:
  explicit CFileReplacement(const CString& target);
  // Replaces the file of that name in the folder held open as `folderFd`, where a caller that
  // judged the way there has found it: the name is not followed, and only a regular file (or a
  // name not there yet) is replaced. `target` is the name to show the user.
  CFileReplacement(int folderFd, const std::string& name, const CString& target);
  // The same for a file that is its owner's alone whatever the file it replaces shows or the
  // umask: the new file gets `ownMode` instead of the old file's mode. Where the file system
  // cannot set modes, it keeps those it shows, as long as they give others no more than the old
  // file's did.
  CFileReplacement(int folderFd, const std::string& name, const CString& target, mode_t ownMode);
  ~CFileReplacement();
  CFileReplacement(const CFileReplacement&) = delete;
  CFileReplacement& operator=(const CFileReplacement&) = delete;

  // The path as the caller gave it, the name to show the user.
  const CString& GetTarget() const { return m_strTarget; }
  // 0, or the Windows error number that forbids replacing the target or that kept the temporary
  // file from being created.
  int GetTargetError() const { return m_nTargetError; }
  // Opens `file` on the temporary file with the access and share modes given; 0 or the Windows
  // error number.
  int OpenTemp(CFileHandle& file, DWORD access, DWORD share);
  // Puts the written temporary file in the target's place. Returns 0, or the Windows error
  // number of the step that failed; before the rename the target is then untouched.
  int Commit();
  // The errno value of the failure that GetTargetError, OpenTemp or Commit last reported, 0
  // where none did: the Windows numbers merge causes that the user is told apart, such as a
  // failed disk and a file grown too large. Also 0 where the handle refused to take the
  // temporary file over in OpenTemp: its Windows number alone tells that.
  int GetSystemError() const { return m_nSystemError; }

 private:
  int Resolve(const std::string& path);
  // Takes the entry of m_name in m_folder, not followed, as the file to replace; an errno value.
  int TakeEntry();
  int CreateTemp();
  int NameTemp();
  void RemoveTempName();
  int Rename();
  // Keeps the errno value and returns its Windows error number.
  int Failed(int errnoValue);

  CString m_strTarget;
  int m_nTargetError = 0;
  int m_nSystemError = 0;
  // The folder of the file replaced and the file's name in it, once the links are followed.
  int m_folder = -1;
  std::string m_name;
  bool m_bTargetExisted = false;
  // The mode the new file gets instead of the old file's, or kKeptMode.
  static constexpr mode_t kKeptMode = mode_t(-1);
  mode_t m_ownMode = kKeptMode;
  int m_temp = -1;
  // The temporary file's name in the folder; empty while it has none.
  std::string m_tempName;
  bool m_bCommitted = false;
};
