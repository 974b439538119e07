#pragma once
// The entities that keep a text on one line and free of double quotes: the comments of the
// text exports and the quoted texts (comment, object name) of the Armivue data file. The
// entities carry no closing semicolon.

#include "platform/base/String.h"

// Makes a comment safe for texts without line breaks, tabs or double quotes (escape true), or
// turns such a text back (escape false). A line break always comes back as "\r\n".
CString EscapeMarkup(const CString& text, bool escape);
// The escaped form of the text written onto the end of `out`, in one pass.
void AppendEscapedMarkup(CString& out, const CString& text);
