#pragma once
// File names and command-line arguments as the system has them: bytes, kept as given. Most are
// UTF-8 and read as such; a byte of one that is not UTF-8 is carried in the CString as the lone
// low surrogate U+DC80..U+DCFF (U+DC00 plus the byte), which no UTF-8 text yields, and turns
// back into that byte on its way to the system. So every name the system gives goes back to it
// as the same bytes, and two different names never meet in one CString.
//
// Every path that enters the program (arguments, the environment, folder listings, the program's
// own location, file dialogs) is read with FromSystemPath, and every path handed to the system
// is made with ToSystemPath. Other text keeps the strict CString::FromUtf8.

#include <string>
#include <string_view>

#include "platform/base/String.h"

CString FromSystemPath(std::string_view bytes);

// The bytes of the name. A text that no name of the system reads as (a surrogate without its
// partner other than a carried byte, carried bytes that read as a character together, a zero
// unit) has no bytes: it becomes the empty path, which every call of the system refuses, so that
// no file of another name is touched in its place.
std::string ToSystemPath(const CString& path);
