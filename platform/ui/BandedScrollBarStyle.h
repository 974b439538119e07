#pragma once
// The style of the program's scroll bars: the toolkit's own, drawing a long bar one band at a
// time. The raster engine hands a blend of many runs of pixels (a long line drawn pixel by
// pixel) to its thread pool and waits for it; a bar's long lines are such blends. Each band is
// drawn whole into a picture under a clip of the system, which the style draws under exactly as
// under none (a clip of the painter changes its pixels), and the picture is copied band by band:
// the pixels are those of the bar drawn at once, and every blend stays on the thread that paints.

class QStyle;

// The style to set on each scroll bar the program makes; the application owns it.
QStyle* BandedScrollBarStyle();
