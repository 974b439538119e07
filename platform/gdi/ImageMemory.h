#pragma once
// The memory of large pictures. A large image's memory comes fresh from the system, which hands
// each of its pages over at the first write to it, one fault at a time. Rows that are about to
// be written whole can be asked for in one step instead: filling a window-sized picture then
// takes well under half as long, most of all at start-up, when every window's picture is new.

#include <QImage>

// Asks the system for the memory of rows top to bottom of `image`, where there is enough of it
// for one request to pay; the pixels are left as they are.
void PrefaultImageRows(QImage& image, int top, int bottom);
