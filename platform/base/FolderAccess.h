#pragma once
// What this user may do in a folder, as the system decides it for the program's own user and
// groups.

#include "platform/base/String.h"

// True when the path names a folder (after its links) in which this user may make files.
bool MayWriteInFolder(const CString& path);
