#pragma once
// The Tab key's order in a dialog (platform layer only): the dialog's controls in the order of
// its children, a dialog lying in it (a page) taking part with its own controls at its place.
// Tab stops only at a control with WS_TABSTOP that shows and is enabled; a read-only field or
// the second radio button of a group, without the style, is passed over.

class CWnd;
class QWidget;

// The first tab stop of the dialog, or null when it has none. `dialog` is the dialog's widget:
// what is visible to it counts as shown, so that a dialog not yet shown has its tab stops.
CWnd* FirstDlgTabStop(const CWnd& parent, const QWidget* dialog);
// The tab stop after `from` (before it with `previous`), going round; the first (or the last)
// one when `from` is none of the dialog's controls. A radio button of a group that has a checked
// one gives way to that one, so that Tab lands on the group's choice. Null without tab stops.
CWnd* NextDlgTabStop(const CWnd& dialog, const CWnd* from, bool previous);
