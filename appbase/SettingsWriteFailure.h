#pragma once

#include "platform/base/String.h"

// The report of a settings write that failed, followed, where the settings folder was refused at
// the last use of the store or the last change could not be saved there, by a blank line and the
// text that names the folder and what is wrong: a user who closed the box that told it first has
// no other way to learn why.
CString WithSettingsFolderRefusal(const CString& report);
