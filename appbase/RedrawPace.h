#pragma once
// The pace of the redraws that follow a stream of changes, such as the download's progress or
// the status texts of a long fill: at most one redraw at once in a frame of the screen. A
// change that comes within the frame of the last redraw is drawn when the frame is over, so
// that a burst of changes costs one redraw and the user-interface thread stays free for the
// rest. Frames run on the layer's clock.

#include "platform/base/WinTypes.h"

class CRedrawPace {
 public:
  // A frame of a 60 Hz screen, rounded up to whole milliseconds.
  static constexpr ULONGLONG kFrameMs = 17;

  // True when no redraw was done at once within the last frame.
  bool IsDue() const;
  // Notes a redraw done now.
  void Redrawn();
  // The milliseconds left until the frame of the last redraw is over; at least 1.
  UINT RestOfFrameMs() const;

 private:
  bool m_redrawn = false;
  ULONGLONG m_lastRedrawTick = 0;
};
