#pragma once
// CGridBackDC: the context of a grid's double-buffered paint. It draws on the target itself,
// after filling the rectangle with the target's background colour: a window's picture reaches
// the screen only when its paint has ended, so no half-drawn grid is ever seen, and no second
// picture of the window's size is made, filled and copied on each paint. The target's state
// (clip, mapping, selected objects) is as before when it goes.

#include "platform/gdi/Dc.h"

class CGridBackDC : public CDC {
 public:
  // Without a rectangle the target's clip box is taken.
  CGridBackDC(CDC* target, const RECT* rect = nullptr);
  ~CGridBackDC() override;
  CGridBackDC(const CGridBackDC&) = delete;
  CGridBackDC& operator=(const CGridBackDC&) = delete;

 private:
  CDC* m_target;
  int m_savedState = 0;
};
