/*
 * Encodes the picture through EncodeWith and the JPEG row writer.
 */
#include "toolkit/ImageJPG.h"

#include "toolkit/JpegRowWriter.h"

BOOL CImageJPG::Encode(CImageFile* file) {
  CJpegRowWriter writer;
  return EncodeWith(writer, file);
}
