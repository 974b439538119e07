/*
 * Encodes the picture as a BMP file through EncodeWith and the BMP row writer.
 */
#include "toolkit/ImageBMP.h"

#include "toolkit/BmpRowWriter.h"

BOOL CImageBMP::Encode(CImageFile* file) {
  CBmpRowWriter writer;
  return EncodeWith(writer, file);
}
