/*
 * Writes the bitmap's image as a PNG file; false for a null bitmap, an empty image or a failed
 * save.
 */
#include "platform/gdi/BitmapPng.h"

#include <QImage>

#include "platform/gdi/ImageDc.h"
#include "platform/gdi/QtPath.h"

bool SaveBitmapAsPng(HBITMAP bitmap, const CString& path) {
  const QImage* image = bitmap ? GetBitmapImage(bitmap) : nullptr;
  if (!image || image->isNull()) return false;
  return image->save(ToQtPath(path), "PNG");
}
