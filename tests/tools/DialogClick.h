#pragma once
// A click on a dialog's button as the button reports it to the dialog.

#include "platform/ui/WinUser.h"
#include "platform/ui/Wnd.h"

inline void Click(CWnd& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
