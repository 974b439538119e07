/*
 * Keeps the program folder and the temporary-log folder in function-local statics, each empty
 * until it is set. It also makes the log folder in the first place this user may write to.
 */
#include "appbase/ProgramFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/base/FolderAccess.h"
#include "platform/base/SystemPath.h"

namespace {

CString& Folder() {
  static CString folder;
  return folder;
}

CString& TempLogFolder() {
  static CString folder;
  return folder;
}

// Makes the folder with any folders above it that are missing; true when this user may write
// there.
bool MakeWritableFolder(const CString& path) {
  std::error_code error;
  // The error code is ignored. A folder that already exists, or could not be made, is judged by
  // MayWriteInFolder alone.
  std::filesystem::create_directories(std::filesystem::path(ToSystemPath(path)), error);
  return MayWriteInFolder(path);
}

}  // namespace

const CString& GetProgramFolder() { return Folder(); }

void SetProgramFolder(const CString& folder) { Folder() = folder; }

const CString& GetTempLogFolder() { return TempLogFolder(); }

void SetTempLogFolder(const CString& folder) { TempLogFolder() = folder; }

CString MakeTempLogFolder(const CString& programFolder, const CString& userDataFolder) {
  const CString inProgramFolder = programFolder + u"/TempLog/";
  // For example, a program folder "/opt/zd" gives "/opt/zd/TempLog/", which is used only when this
  // user may write there.
  if (MakeWritableFolder(inProgramFolder)) return inProgramFolder;
  // Without a user data folder there is no second place to try, so the empty result means there is
  // no log folder.
  if (userDataFolder.IsEmpty()) return CString();
  const CString inUserData = userDataFolder + u"/ZD-Zedo/TempLog/";
  return MakeWritableFolder(inUserData) ? inUserData : CString();
}
