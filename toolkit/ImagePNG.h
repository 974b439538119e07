#pragma once
// CImagePNG: writes the picture as PNG through libpng, through the PNG row writer.

#include "toolkit/ImageObj.h"

class CImagePNG : public CImageObj {
 public:
  CImagePNG() : CImageObj(IMAGE_TYPE_PNG) {}
  BOOL Encode(CImageFile* file);
};
