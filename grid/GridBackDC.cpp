/*
 * Paints straight onto the target after filling the area with its background colour, saving the
 * target's state first and restoring it on destruction.
 */
#include "grid/GridBackDC.h"

CGridBackDC::CGridBackDC(CDC* target, const RECT* rect) : m_target(target) {
  CRect area;
  if (rect)
    area = *rect;
  else
    target->GetClipBox(area);
  m_savedState = target->SaveDC();
  m_bPrinting = target->IsPrinting();
  SetOutputDC(target->m_hDC);
  SetAttribDC(target->m_hAttribDC);
  FillSolidRect(area, target->GetBkColor());
}

CGridBackDC::~CGridBackDC() {
  ReleaseOutputDC();
  ReleaseAttribDC();
  m_target->RestoreDC(m_savedState);
}
