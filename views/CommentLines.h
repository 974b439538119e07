#pragma once
// Placing a comment on the lines of the detail row: the tokens of the comment, measured with
// the context's current font, go onto lines of a given width one after the other.

#include <functional>

#include "platform/base/String.h"
#include "platform/gdi/Dc.h"

// What PlaceCommentLines hands over for each token or piece: its offset from the lines' left
// edge, its line's distance below the first line, and its text.
using CommentPiecePlacer = std::function<void(int offset, int lineY, const CString& piece)>;

// A line feed starts a new line; a token that does not fit behind what the line holds starts
// the next line; a token at least as wide as a line is broken between characters, none of them
// lost. Returns the distance of the last line below the first.
int PlaceCommentLines(CDC* dc, const CString& text, int lineWidth, const CommentPiecePlacer& place);
