/*
 * Encodes the picture as PNG by running a PNG row writer over the whole image.
 */
#include "toolkit/ImagePNG.h"

#include "toolkit/PngRowWriter.h"

BOOL CImagePNG::Encode(CImageFile* file) {
  CPngRowWriter writer;
  return EncodeWith(writer, file);
}
