#pragma once
// Access keys in a dialog (platform layer only): Alt with the character after a single '&' in
// a button's text (as in menu texts, MenuMnemonic.h) presses the button. The buttons of the
// dialogs lying in the dialog (a page) take part.

class CWnd;

// Presses the first button of the dialog that shows, is enabled and has the access key (in
// either case): a push button is clicked, a check box or radio button takes the focus and is
// clicked. False when no button has it.
bool PressAccessKey(const CWnd& dialog, char16_t key);
