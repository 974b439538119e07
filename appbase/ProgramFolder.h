#pragma once
// The folder of the running program and its temporary-log folder, which the application object
// sets at its start: the services below the main frame (the connection wizard's help, reports,
// the calibration logs and results) find their files there without reaching up to the
// application object.

#include "platform/base/String.h"

// Empty until the application object has set it.
const CString& GetProgramFolder();
void SetProgramFolder(const CString& folder);
// Ends with "/"; empty when no folder for the logs could be made.
const CString& GetTempLogFolder();
void SetTempLogFolder(const CString& folder);
// Why a file that belongs in the temporary-log folder is not written, for the user, where that
// folder is empty. Such a file is written nowhere else: a bare name would put it into the
// working folder, over whatever file of that name another program or the user keeps there.
inline constexpr char16_t kNoTempLogFolder[] =
    u"no folder for the temporary logs could be made, in the program folder or in the user's data folder";

// Makes the folder for the temporary logs where it is missing and returns it, ending with "/":
// "TempLog" in the program folder where this user may write there, otherwise "ZD-Zedo/TempLog"
// in the user's data folder (given without a trailing "/", empty when the user has none); empty
// when neither can be had. An installed program's folder, or a "TempLog" that root or another
// user made in it, is no place for this user's logs.
CString MakeTempLogFolder(const CString& programFolder, const CString& userDataFolder);
