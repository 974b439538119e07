/*
 * Provides image lists. Each list is one colour strip and one mask strip, where slot i covers
 * columns i·cx to (i+1)·cx-1, and a white mask pixel means transparent. Adding pictures first
 * grows both strips through Reserve and then copies each picture with PutPicture. Drawing reads
 * the two strips and writes through the device context pixel by pixel. Every access to a strip's
 * pixels first ends any painter working on it. Icons are also drawn here, as the target ANDed with
 * the mask and then XORed with the picture.
 */
#include "platform/gdi/ImageList.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DcData.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemInfo.h"

// Every list is made by ImageList_Create, which keeps both strips the same size and at least one
// slot wide.
struct ImageListData {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  // The count is the number of slots in use. The capacity is the strip width divided by cx, and it
  // can be larger than the count.
  int count = 0;
  int grow = 1;
  COLORREF bkColor = CLR_NONE;
  HBITMAP image = nullptr;  // colour strip
  HBITMAP mask = nullptr;   // monochrome strip, white = transparent
  bool Masked() const { return flags & ILC_MASK; }
};

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// If the bitmap is selected into a device context, that context's painter is ended first. No
// painter is then active on the image while its pixels are read or replaced.
QImage& Pixels(HBITMAP bitmap) {
  auto* b = static_cast<gdi::BitmapData*>(bitmap);
  if (b->selectedIn) b->selectedIn->EndPainter();
  return b->image;
}

const QImage& SourcePixels(HBITMAP bitmap) {
  auto* b = static_cast<gdi::BitmapData*>(bitmap);
  if (b->selectedIn) b->selectedIn->EndPainter();
  // Any DIB bits are taken into the image first, so the pixels returned are the current ones.
  b->ImportDib();
  return b->image;
}

void Reserve(ImageListData& list, int count) {
  QImage& image = Pixels(list.image);
  // The code divides by cx, which ImageList_Create keeps positive.
  const int capacity = image.width() / list.cx;
  if (count <= capacity) return;
  // The strips grow by at least the list's grow step. For example, with cx 16, a width of 64
  // (capacity 4), a count of 5 and grow 4, the new capacity is max(5, 8) = 8 and the width becomes
  // 128.
  const int newCapacity = std::max(count, capacity + std::max(1, list.grow));
  QImage bigger = gdi::NewImage(newCapacity * list.cx, list.cy);
  QImage biggerMask = gdi::NewImage(newCapacity * list.cx, list.cy);
  // New slots start opaque in the mask and black in the picture.
  biggerMask.fill(kBlack);
  QPainter(&bigger).drawImage(0, 0, image);
  QPainter(&biggerMask).drawImage(0, 0, Pixels(list.mask));
  // The images are replaced inside the existing bitmaps, so handles already given out, for example
  // through ImageList_GetImageInfo, stay valid.
  image = bigger;
  Pixels(list.mask) = biggerMask;
}

// The pixels of a copied picture as 32-bit values, read row by row.
QImage RowReadable(QImage image) {
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) return image;
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Copies one picture (and its mask, or none for opaque) into slot index; color and mask are
// 32-bit images.
void PutPicture(ImageListData& list, int index, const QImage& color, int sx, const QImage* mask,
                std::optional<QRgb> maskColor) {
  QImage& image = Pixels(list.image);
  QImage& maskImage = Pixels(list.mask);
  // What stays the same for every pixel is read once, outside the loops.
  const int colorWidth = color.width();
  const int colorHeight = color.height();
  const int maskWidth = mask ? mask->width() : 0;
  const int maskHeight = mask ? mask->height() : 0;
  const bool masked = list.Masked();
  for (int y = 0; y < list.cy; ++y) {
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y)) + index * list.cx;
    auto* dstMask = reinterpret_cast<QRgb*>(maskImage.scanLine(y)) + index * list.cx;
    // Rows beyond the picture's height have no source row and come out black and opaque.
    const auto* src = y < colorHeight ? reinterpret_cast<const QRgb*>(color.constScanLine(y)) : nullptr;
    const auto* srcMask = y < maskHeight ? reinterpret_cast<const QRgb*>(mask->constScanLine(y)) : nullptr;
    for (int x = 0; x < list.cx; ++x) {
      const bool inside = src && sx + x < colorWidth;
      QRgb c = inside ? (src[sx + x] | 0xFF000000) : kBlack;
      bool transparent = false;
      if (masked) {
        if (mask)
          transparent = inside && srcMask && x + sx < maskWidth && gdi::IsWhiteish(srcMask[sx + x]);
        else if (maskColor)
          transparent = inside && (c & 0xFFFFFF) == (*maskColor & 0xFFFFFF);
      }
      // Masked pixels are black in the picture, as the platform keeps them.
      if (transparent && maskColor) c = kBlack;
      dst[x] = c;
      dstMask[x] = transparent ? kWhite : kBlack;
    }
  }
}

// One picture is added for every whole cx columns of the bitmap, and at least one. For example, a
// width of 40 with cx 16 adds 2 pictures and drops 8 columns, while a width of 10 adds 1 picture
// whose last 6 columns are black. The index of the first new slot is returned.
int AddStrip(HIMAGELIST list, HBITMAP image, QRgb maskColor) {
  if (!list || !gdi::Data<gdi::BitmapData>(image)) return -1;
  // The copy keeps the source pixels apart from the list's own strip, which Reserve may replace.
  const QImage color = RowReadable(SourcePixels(image).copy());
  const int pictures = std::max(1, color.width() / list->cx);
  const int first = list->count;
  Reserve(*list, first + pictures);
  for (int i = 0; i < pictures; ++i) PutPicture(*list, first + i, color, i * list->cx, nullptr, maskColor);
  list->count += pictures;
  return first;
}

// Each channel is a weighted average of the two colours. For example, reds 200 and 0 at 25 percent
// give (200·75 + 0)/100 = 150.
QRgb Mix(QRgb a, QRgb b, int percentB) {
  auto mix = [&](int x, int y) { return (x * (100 - percentB) + y * percentB) / 100; };
  return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

}  // namespace

// A size of zero or less gives no list. At least one slot is allocated, and the grow step is at
// least 1. The mask starts all black, so every pixel is opaque.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto* list = new ImageListData;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  list->grow = std::max(1, grow);
  const int capacity = std::max(1, initial);
  list->image = gdi::NewBitmap(gdi::NewImage(capacity * cx, cy), false);
  QImage mask = gdi::NewImage(capacity * cx, cy);
  mask.fill(kBlack);
  list->mask = gdi::NewBitmap(mask, true);
  return list;
}

// Both strip bitmaps are freed together with the list.
BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!list) return FALSE;
  DeleteObject(list->image);
  DeleteObject(list->mask);
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) { return list ? list->count : 0; }

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
  return AddStrip(list, image, gdi::ToRgb(mask));
}

// An index of -1 appends a new slot. The icon is scaled to the slot size.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  if (!list || !icon || index < -1 || index >= list->count) return -1;
  const QImage color = RowReadable(icon->color.scaled(list->cx, list->cy));
  const QImage mask = RowReadable(icon->mask.scaled(list->cx, list->cy));
  if (index == -1) {
    Reserve(*list, list->count + 1);
    index = list->count++;
  }
  const UINT flags = list->flags;
  // For this call the list counts as masked, so the icon's mask is stored even in a list made
  // without ILC_MASK. The list's own flags are restored afterwards.
  list->flags |= ILC_MASK;
  PutPicture(*list, index, color, 0, &mask, std::nullopt);
  list->flags = flags;
  return index;
}

// The slot's pixels are copied into a new icon. For an unmasked list, the mask copied is all
// black.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
  if (!list || index < 0 || index >= list->count) return nullptr;
  auto* icon = new IconData;
  icon->color = SourcePixels(list->image).copy(index * list->cx, 0, list->cx, list->cy);
  icon->mask = SourcePixels(list->mask).copy(index * list->cx, 0, list->cx, list->cy);
  return icon;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info) {
  if (!list || !info || index < 0 || index >= list->count) return FALSE;
  info->hbmImage = list->image;
  info->hbmMask = list->Masked() ? list->mask : nullptr;
  info->Unused1 = info->Unused2 = 0;
  // The rectangle is the slot's area within the shared strip, from column index·cx across and row
  // 0 down.
  info->rcImage = RECT{index * list->cx, 0, (index + 1) * list->cx, list->cy};
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

// A dx or dy of zero or less draws the whole slot, and a larger one is cut to the slot size. A
// CLR_DEFAULT background means the list's own bkColor. Masked pixels are skipped when the
// background is CLR_NONE or ILD_TRANSPARENT is set, and are otherwise painted in the background
// colour. ILD_BLEND50 wins over ILD_BLEND25. A default or CLR_NONE foreground blends with the
// highlight colour.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style) {
  if (!list || !dc || index < 0 || index >= list->count) return FALSE;
  const int w = dx > 0 ? std::min(dx, list->cx) : list->cx;
  const int h = dy > 0 ? std::min(dy, list->cy) : list->cy;
  const QImage image = RowReadable(SourcePixels(list->image));
  const QImage mask = RowReadable(SourcePixels(list->mask));
  const COLORREF bk = background == CLR_DEFAULT ? list->bkColor : background;
  const bool transparent = list->Masked() && (bk == CLR_NONE || (style & ILD_TRANSPARENT));
  int blend = 0;
  if (style & ILD_BLEND50)
    blend = 50;
  else if (style & ILD_BLEND25)
    blend = 25;
  const QRgb blendColor = gdi::ToRgb(
      foreground == CLR_DEFAULT || foreground == CLR_NONE ? GetSysColor(COLOR_HIGHLIGHT) : foreground);
  // What stays the same for every pixel is read once: the lists' rows are found from their first
  // rows and strides.
  const bool listMasked = list->Masked();
  const QRgb maskedColor = gdi::ToRgb(bk);
  const uchar* const imageBits = image.constBits();
  const uchar* const maskBits = mask.constBits();
  const qsizetype imageStride = image.bytesPerLine();
  const qsizetype maskStride = mask.bytesPerLine();
  dc->BeginDraw();
  const POINT origin = dc->ToDevice(x, y);
  // The callback receives device coordinates inside the rectangle. They are turned back into a row
  // of the slot and a column of the strip.
  dc->ForEachPixel(QRect(origin.x, origin.y, w, h), [&](int px, int py, QRgb& pixel) {
    const int sy = py - origin.y;
    const int sx = index * list->cx + px - origin.x;
    const bool masked =
        listMasked && gdi::IsWhiteish(reinterpret_cast<const QRgb*>(maskBits + sy * maskStride)[sx]);
    // ILD_MASK draws the mask itself, as white for transparent and black for opaque.
    if (style & ILD_MASK) {
      pixel = masked ? kWhite : kBlack;
      return;
    }
    if (masked && transparent) return;
    QRgb c =
        masked ? maskedColor : (reinterpret_cast<const QRgb*>(imageBits + sy * imageStride)[sx] | 0xFF000000);
    // Blending applies only to picture pixels, never to pixels drawn in the background colour.
    if (blend && !masked) c = Mix(c, blendColor, blend);
    pixel = c;
  });
  dc->EndDraw();
  return TRUE;
}

// The hotspot is put at the icon's centre. The two bitmaps hold copies of the icon's pixels and
// are new objects for the caller.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  if (!icon || !info) return FALSE;
  info->fIcon = TRUE;
  info->xHotspot = DWORD(icon->color.width() / 2);
  info->yHotspot = DWORD(icon->color.height() / 2);
  info->hbmColor = gdi::NewBitmap(icon->color.copy(), false);
  info->hbmMask = gdi::NewBitmap(icon->mask.copy(), true);
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  // A shared icon is left in place, and the call still reports success.
  if (!icon->shared) delete icon;
  return TRUE;
}

// An icon is drawn as (target AND mask) XOR picture.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
  if (!dc || !icon) return FALSE;
  const int w = width > 0 ? width : icon->color.width();
  const int h = height > 0 ? height : icon->color.height();
  const QImage color = icon->color.scaled(w, h);
  const QImage mask = icon->mask.scaled(w, h);
  dc->BeginDraw();
  const POINT origin = dc->ToDevice(x, y);
  // A context without readable pixels is treated as white paper underneath.
  const bool paper = !dc->HasPixels();
  dc->ForEachPixel(QRect(origin.x, origin.y, w, h), [&](int px, int py, QRgb& pixel) {
    const QRgb m = mask.pixel(px - origin.x, py - origin.y) | 0xFF000000;
    const QRgb c = color.pixel(px - origin.x, py - origin.y) & 0x00FFFFFF;
    // On a page that cannot be read back, the icon's see-through pixels (mask white, picture
    // black) leave the page as it is.
    if (paper && (flags & DI_MASK) && m == kWhite && c == 0) return;
    QRgb d = paper ? kWhite : pixel;
    if (flags & DI_MASK) d &= m;
    if (flags & DI_IMAGE) d = (flags & DI_MASK) ? (d ^ c) : (c | 0xFF000000);
    pixel = d | 0xFF000000;
  });
  dc->EndDraw();
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

// The list takes its height from the bitmap and starts with one slot for each cx columns. For
// example, a bitmap 160 wide with cx 16 gives 10 slots. The bitmap can be deleted afterwards
// because its pixels have been copied into the strip.
BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  HBITMAP bitmap = ::LoadBitmap(bitmapId);
  if (!bitmap) return FALSE;
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  BOOL ok =
      Create(cx, bm.bmHeight, ILC_COLORDDB | ILC_MASK, std::max(1, int(bm.bmWidth) / std::max(1, cx)), grow);
  if (ok) ok = ImageList_AddMasked(m_hImageList, bitmap, mask) >= 0;
  DeleteObject(bitmap);
  return ok;
}

// The handle is detached before it is destroyed, so this object no longer refers to the list.
BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  return ImageList_Destroy(Detach());
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (!list) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() { return std::exchange(m_hImageList, nullptr); }

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }

int CImageList::Add(CBitmap* image, COLORREF mask) {
  return image ? ImageList_AddMasked(m_hImageList, *image, mask) : -1;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style) {
  return dc ? ImageList_Draw(m_hImageList, index, dc->m_hDC, point.x, point.y, style) : FALSE;
}
