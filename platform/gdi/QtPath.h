#pragma once
// Paths between CString and Qt's file functions, for the platform layer only. Qt hands a path to
// the system as its UTF-8 and reads the system's names as UTF-8, each byte that is not UTF-8
// becoming U+FFFD: a name that is not UTF-8 has no QString that reaches it.

#include <QString>

#include "platform/base/String.h"

// The QString under which Qt's file functions reach the file; empty, which they refuse, where
// the name has none, so that no file of another name is written in its place.
QString ToQtPath(const CString& path);

// The name that Qt's file functions reach under the QString.
CString FromQtPath(const QString& path);
