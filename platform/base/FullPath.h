#pragma once
// A file name as the user gave it, made full: a relative name is read from the process's
// current folder, which is where the system looks for it. Names that the program shows and
// stores (a project's title, the folder remembered for the next dialog) then say where the file
// is wherever the program goes on to run.

#include "platform/base/String.h"

// The full path of `path`: a path beginning with '/' as it is; a relative one behind the current
// folder, without its "." steps and doubled separators. ".." steps are kept, since a folder
// reached through a link has another parent than the name shows. An empty path, or one that
// cannot be made full (the current folder is gone), is returned as it is.
CString FullPathOf(const CString& path);
