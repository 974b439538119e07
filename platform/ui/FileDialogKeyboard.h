#pragma once
// What the toolkit's file dialog needs so that the keyboard reaches every control in it, as in
// the platform's dialogs (platform layer only).

class QAbstractButton;
class QAbstractItemView;

// Keeps the accept button enabled whatever is typed, also with nothing typed, so that Tab
// reaches it: the toolkit's dialog disables it for an empty field and for some paths it cannot
// read back (a full path to a file that exists). The focus that the disabling moved on to the
// next control is given back, so that a press that shows a folder leaves the focus on the button
// instead of on Cancel.
void KeepAcceptEnabled(QAbstractButton* accept);

// Shows where the focus is in the side bar of places: the toolkit's side bar takes the focus
// with no current place, so that nothing showed it, and loses its current place each time it
// shows a folder, so that the arrows only ever reached the first place. While it has the focus,
// the place of the folder shown, else the first, is made current before it takes the focus and
// before each key, without going there; the arrows then go from it.
void ShowPlaceWithFocus(QAbstractItemView* places);
