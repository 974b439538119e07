#pragma once
// A finished page of a memory printer context (see PrintTarget.h): its texts, and its pixels,
// which are made when they are asked for, a band of rows at a time or as one bitmap.

#include <functional>
#include <vector>

#include "platform/base/String.h"
#include "platform/gdi/GdiTypes.h"

class PageRecording;

// One text drawn on a page of a memory printer context, at the device position of the top left
// corner of its line.
struct SPrintedText {
  CString text;
  int x = 0;
  int y = 0;
};

// Rows top to top + height - 1 of a page: the pixel at (x, top + i) is pixels[i * stride + x],
// as 0xFFRRGGBB.
struct SPrintedRows {
  int top = 0;
  int width = 0;
  int height = 0;
  int stride = 0;
  const DWORD* pixels = nullptr;
};

class CPrintedPage {
 public:
  // Borrows the drawing and the texts, which must outlive it.
  CPrintedPage(int index, const PageRecording& drawing, const std::vector<SPrintedText>& texts)
      : m_index(index), m_drawing(drawing), m_texts(texts) {}

  // The page's place in its document, from 0.
  int GetIndex() const { return m_index; }
  int GetWidth() const;
  int GetHeight() const;
  // The texts in the order they were drawn.
  const std::vector<SPrintedText>& GetTexts() const { return m_texts; }
  // Makes the pixels in bands of rows from the top, each of at most 8 MB, and hands each band
  // to fn while the band lasts. Stops when fn returns false, and then returns false.
  bool ForEachBand(const std::function<bool(const SPrintedRows&)>& fn) const;
  // The whole page as a bitmap, for the caller to delete.
  HBITMAP CreateBitmap() const;

 private:
  int m_index;
  const PageRecording& m_drawing;
  const std::vector<SPrintedText>& m_texts;
};
