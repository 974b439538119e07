// Device contexts: state, selections, saved states, mapping and clipping.

#include "platform/gdi/Dc.h"

#include <cassert>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/DcData.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ImageDc.h"
#include "platform/gdi/PagePicture.h"
#include "platform/gdi/SystemInfo.h"

namespace {

// One painter per image at a time: a context that starts painting on an image ends the
// painter of any other context still open on it.
std::mutex g_surfaceLock;
// Which context paints on each image now, guarded by g_surfaceLock; Painter adds or takes over an
// entry and EndPainter erases it.
std::unordered_map<const QImage*, DcData*> g_painting;

// Temporary wrappers of contexts: they never delete the context they wrap.
struct TempDcs {
  // One wrapper per handle on each thread, made by CDC::FromHandle and kept until Clear or
  // DeleteDC.
  std::unordered_map<HDC, std::unique_ptr<CDC>> map;
  void Clear() {
    // Detaching first leaves each wrapper without a handle, so clearing the map deletes only the
    // wrappers, since ~CDC deletes any context still attached.
    for (auto& [dc, wrapper] : map) wrapper->Detach();
    map.clear();
  }
  ~TempDcs() { Clear(); }
};
thread_local TempDcs t_tempDcs;

// Rounds value * num / den half away from zero, and gives 0 for a zero den. Example: 7 * 1 / 2
// gives q 3, r 1, and 2 * 1 >= 2 makes it 4; -7 * 1 / 2 gives q -3, r -1 and opposite signs, so
// -4.
LONG MulDivRound(long long value, long long num, long long den) {
  if (den == 0) return 0;
  long long p = value * num;
  long long q = p / den;
  long long r = p % den;
  if (2 * std::llabs(r) >= std::llabs(den)) q += ((p < 0) != (den < 0)) ? -1 : 1;
  return LONG(q);
}

// Orders the corners so that width and height are never negative, with right and bottom taken as
// exclusive edges: (10, 5, 2, 8) gives x 2, y 5, width 8, height 3.
QRect NormalRect(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return QRect(l, t, r - l, b - t);
}

// A deselected object that nothing else holds any more would vanish before the caller sees
// it; a temporary wrapper keeps it until the temporary objects are deleted.
HGDIOBJ KeepPrevious(HGDIOBJ old) {
  // Stock objects are skipped; a count of 1 means only this context's state still holds the
  // object.
  if (old && !old->stock && old->refs.load() == 1) CGdiObject::FromHandle(old);
  return old;
}

// One rectangle counts as a simple region, more as a complex one.
int RegionType(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// ---- DcData

DcData::DcData() {
  st.pen.reset(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  st.brush.reset(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  st.font.reset(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

// Clearing selectedIn lets the bitmap be selected into another context afterwards, since
// SelectObject and RestoreDC refuse a bitmap selected elsewhere.
DcData::~DcData() {
  // A document context deleted in the middle of a document leaves no document behind.
  if (document && inDocument) document->Abort(painter);
  EndPainter();
  if (auto* b = SurfaceBitmap(); b && b->selectedIn == this) b->selectedIn = nullptr;
}

// Documents and recordings have no image to draw on; an image context draws on the caller's image,
// a memory context on its selected bitmap's image.
QImage* DcData::Surface() const {
  if (kind == Kind::Document || kind == Kind::Recorded) return nullptr;
  if (kind == Kind::Image) return external;
  auto* b = SurfaceBitmap();
  return b ? &b->image : nullptr;
}

QRect DcData::SurfaceRect() const {
  if (kind == Kind::Document) return QRect(QPoint(0, 0), document->PageSize());
  if (kind == Kind::Recorded) return QRect(0, 0, recorder->Width(), recorder->Height());
  const QImage* image = Surface();
  return image ? image->rect() : QRect();
}

gdi::BitmapData* DcData::SurfaceBitmap() const { return static_cast<gdi::BitmapData*>(st.bitmap.get()); }

bool DcData::MonoSurface() const {
  auto* b = SurfaceBitmap();
  return kind == Kind::Memory && b && b->mono;
}

// Begins only when no painter is active, but always drops the cached font and clip, so that the
// next Painter call sets the clip again.
void DcData::OpenPainter(QPaintDevice* device) {
  if (!painter.isActive()) {
    painter.begin(device);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
  }
  painterFont = nullptr;
  painterClipValid = false;
}

QPainter& DcData::Painter() {
  if (!painter.isActive() && kind == Kind::Document) {
    // Drawing before the first page goes nowhere: a one-pixel page stands in until then.
    // Between pages the painter stays on the device (turning the page would end the
    // document), so that drawing there lands on the page just ended.
    if (!ownPage) ownPage = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    OpenPainter(ownPage.get());
  } else if (!painter.isActive() && kind == Kind::Recorded) {
    OpenPainter(&recorder->Current());
  } else if (!painter.isActive()) {
    QImage* image = Surface();
    {
      std::lock_guard guard(g_surfaceLock);
      // Only one painter may be active on an image at a time, so another context still painting on
      // it has its painter ended before this one takes the entry over.
      auto it = g_painting.find(image);
      if (it != g_painting.end() && it->second != this) {
        it->second->painter.end();
        it->second->painterFont = nullptr;
      }
      g_painting[image] = this;
    }
    OpenPainter(image);
  }
  // The clip is set on the painter only after OpenPainter or ClipChanged has marked it stale.
  if (!painterClipValid) {
    if (st.clip)
      painter.setClipRegion(*st.clip);
    else
      painter.setClipping(false);
    painterClipValid = true;
  }
  return painter;
}

// Starts the first page, or turns to the next one; false when the page cannot be opened, and
// pageOpen then holds the result of the last attempt.
bool DcData::StartDocumentPage() {
  QPagedPaintDevice& device = document->Device();
  if (painter.isActive() && painter.device() == ownPage.get()) painter.end();
  // A painter already active on the device means a page is open, so the next page comes from
  // newPage rather than a new begin.
  if (painter.isActive() && !device.newPage()) return false;
  // Begins the document on its first page; on later pages our record of the painter's state
  // is void, so that the next calls set it again.
  OpenPainter(&device);
  pageOpen = painter.isActive();
  return pageOpen;
}

// A recording gives what it already holds under the rectangle; any other context gives a fully
// transparent patch, since 0x00FFFFFF has alpha 0.
QImage DcData::PatchBeneath(const QRect& r) const {
  if (kind == Kind::Recorded) return recorder->Current().Render(r);
  QImage paper(r.size(), QImage::Format_ARGB32);
  paper.fill(0x00FFFFFF);
  return paper;
}

// Only a recording keeps the region with the patch; other contexts paint the whole patch through
// the painter at its place.
void DcData::PutPatch(const QImage& patch, QPoint at, const QRegion& region) {
  if (kind == Kind::Recorded)
    recorder->Current().AddPatch(patch, at, region);
  else
    PaintPagePicture(Painter(), QRectF(at, patch.size()), patch);
}

void DcData::EndPainter() {
  // A document's painter lasts from its first page to its end; only the stand-in page ends.
  if (kind == Kind::Document && painter.device() != ownPage.get()) return;
  // After the painter ends, the entry naming this context is erased from g_painting, so that
  // ReleaseImageSurface finds no owner for the image any more.
  if (!painter.isActive()) return;
  painter.end();
  painterFont = nullptr;
  std::lock_guard guard(g_surfaceLock);
  for (auto it = g_painting.begin(); it != g_painting.end(); ++it) {
    if (it->second == this) {
      g_painting.erase(it);
      break;
    }
  }
}

// For direct access to the pixels: this context's painter and any other painter on the image end
// first, so that all painting has reached it. Requires a surface image.
QImage& DcData::RawSurface() {
  assert(Surface());
  EndPainter();
  QImage* image = Surface();
  ReleaseImageSurface(image);
  return *image;
}

// Called before drawing: for a memory bitmap with a DIB, the painter ends and the DIB's bits are
// taken into the image.
void DcData::BeginDraw() {
  auto* b = SurfaceBitmap();
  if (kind == Kind::Memory && b && b->dib) {
    EndPainter();
    b->ImportDib();
  }
}

// Called after drawing: for a memory bitmap with a DIB or a mono one, the painter ends, a mono
// image is thresholded to its two colours and the image goes back to the DIB.
void DcData::EndDraw() {
  auto* b = SurfaceBitmap();
  if (kind != Kind::Memory || !b || (!b->dib && !b->mono)) return;
  EndPainter();
  if (b->mono) gdi::ThresholdMono(b->image);
  b->ExportDib();
}

// An active painter gets the new clip at once; otherwise it is set when the painter next opens.
void DcData::ClipChanged() {
  painterClipValid = false;
  if (painter.isActive()) Painter();
}

// The clip is kept to the surface, and no clip means the whole surface.
QRegion DcData::DeviceClip() const {
  QRegion whole(SurfaceRect());
  return st.clip ? st.clip->intersected(whole) : whole;
}

// Only MM_TEXT is the identity: there the extents play no part and only the origins shift points.
bool DcData::IsIdentityMapping() const { return st.mapMode == MM_TEXT; }

// Example: MM_LOMETRIC at 96 dpi sets window extents 254 and viewport extents (96, -96), so with
// zero origins the logical point (254, 254) maps to (96, -96).
POINT DcData::ToDevice(int x, int y) const {
  if (IsIdentityMapping())
    return POINT{x - st.windowOrg.x + st.viewportOrg.x, y - st.windowOrg.y + st.viewportOrg.y};
  return POINT{st.viewportOrg.x + MulDivRound(x - st.windowOrg.x, st.viewportExt.cx, st.windowExt.cx),
               st.viewportOrg.y + MulDivRound(y - st.windowOrg.y, st.viewportExt.cy, st.windowExt.cy)};
}

// The inverse of ToDevice; with rounding both ways a point can come back one unit off.
POINT DcData::ToLogical(int x, int y) const {
  if (IsIdentityMapping())
    return POINT{x - st.viewportOrg.x + st.windowOrg.x, y - st.viewportOrg.y + st.windowOrg.y};
  return POINT{st.windowOrg.x + MulDivRound(x - st.viewportOrg.x, st.windowExt.cx, st.viewportExt.cx),
               st.windowOrg.y + MulDivRound(y - st.viewportOrg.y, st.windowExt.cy, st.viewportExt.cy)};
}

QRect DcData::ToDeviceRect(int l, int t, int r, int b) const {
  POINT a = ToDevice(l, t);
  POINT c = ToDevice(r, b);
  return NormalRect(a.x, a.y, c.x, c.y);
}

// The absolute value keeps widths and heights positive under an upward y axis: 254 in MM_LOMETRIC
// at 96 dpi gives |-96| = 96.
int DcData::ToDeviceWidth(int w) const {
  return IsIdentityMapping() ? w : std::abs(MulDivRound(w, st.viewportExt.cx, st.windowExt.cx));
}

int DcData::ToDeviceHeight(int h) const {
  return IsIdentityMapping() ? h : std::abs(MulDivRound(h, st.viewportExt.cy, st.windowExt.cy));
}

// Signed: ScaleY is negative under an upward y axis. The extents are never zero, since SetMapMode
// sets non-zero ones and SetWindowExt and SetViewportExt refuse zero.
double DcData::ScaleX() const { return double(st.viewportExt.cx) / st.windowExt.cx; }
double DcData::ScaleY() const { return double(st.viewportExt.cy) / st.windowExt.cy; }

// The height's magnitude is converted and its sign kept. Example: -100 in MM_LOMETRIC at 96 dpi:
// MulDivRound(100, -96, 254) gives q -37, r -202, rounded to -38, so -38 device pixels.
const gdi::RealFont& DcData::RealizedFont() const {
  gdi::FontData* font = Font();
  const int h = font->log.lfHeight;
  const int device = h < 0 ? -ToDeviceHeight(-h) : ToDeviceHeight(h);
  return gdi::Realize(*font, device);
}

// ---- handle functions

HDC CreateCompatibleDC(HDC dc) {
  // A new memory context holds the stock mono bitmap until a bitmap is selected, and takes dpi and
  // screen from the given context, if any.
  auto* d = new DcData;
  d->kind = DcData::Kind::Memory;
  if (dc) {
    d->dpi = dc->dpi;
    d->screen = dc->screen;
  }
  d->st.bitmap.reset(gdi::StockMonoBitmap());
  return d;
}

BOOL DeleteDC(HDC dc) {
  if (!dc) return FALSE;
  // The thread's temporary wrapper is detached before it is erased, so that its destructor does
  // not delete the context a second time.
  if (auto it = t_tempDcs.map.find(dc); it != t_tempDcs.map.end()) {
    it->second->Detach();
    t_tempDcs.map.erase(it);
  }
  delete dc;
  return TRUE;
}

// The image stays the caller's; a printer context never counts as a screen.
HDC CreateImageDC(QImage* image, const SImageDcOptions& options) {
  if (!image || image->isNull()) return nullptr;
  auto* d = new DcData;
  d->kind = DcData::Kind::Image;
  d->external = image;
  d->dpi = options.dpi;
  d->printer = options.printer;
  d->screen = options.screen && !options.printer;
  return d;
}

// The owner is found under the lock, but EndPainter is called after the lock is released, since
// EndPainter takes g_surfaceLock itself and the mutex is not recursive.
void ReleaseImageSurface(QImage* image) {
  DcData* owner = nullptr;
  {
    std::lock_guard guard(g_surfaceLock);
    auto it = g_painting.find(image);
    if (it == g_painting.end()) return;
    owner = it->second;
  }
  owner->EndPainter();
}

// Ends the painter of the context the bitmap is selected in and takes in its DIB, so that the
// image returned holds everything drawn so far.
const QImage* GetBitmapImage(HBITMAP bitmap) {
  auto* b = gdi::Data<gdi::BitmapData>(bitmap);
  if (!b) return nullptr;
  if (b->selectedIn) b->selectedIn->EndPainter();
  b->ImportDib();
  return &b->image;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  return gdi::NewBitmap(image.convertToFormat(QImage::Format_RGB32), false);
}

namespace {

// The whole sheet in device pixels, placed so that the printable area's corner is at 0, 0.
QRect PaperRect(const DcData& dc) { return dc.document ? dc.document->Paper() : dc.SurfaceRect(); }

}  // namespace

// Page surfaces (image contexts that are not the screen, recordings and documents) report their
// own size; any other context reports the screen's.
int GetDeviceCaps(HDC dc, int index) {
  if (!dc) return 0;
  const bool page = (dc->kind == DcData::Kind::Image && !dc->screen) || dc->kind == DcData::Kind::Recorded ||
                    dc->kind == DcData::Kind::Document;
  const QRect surface = dc->SurfaceRect();
  const int width = page ? surface.width() : GetSystemMetrics(SM_CXSCREEN);
  const int height = page ? surface.height() : GetSystemMetrics(SM_CYSCREEN);
  switch (index) {
    case DRIVERVERSION:
      return 0x4000;
    case TECHNOLOGY:
      return dc->printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    case HORZSIZE:
      // Millimetres from pixels: 2480 pixels at 300 dpi give 2480 * 25.4 / 300 = 210.
      return int(std::lround(width * 25.4 / dc->dpi));
    case VERTSIZE:
      return int(std::lround(height * 25.4 / dc->dpi));
    case BITSPIXEL:
      return dc->MonoSurface() ? 1 : 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return dc->colorCount;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHDIB |
             (dc->screen && IsPaletteDisplay() ? RC_PALETTE : 0);
    case SIZEPALETTE:
      return dc->screen && IsPaletteDisplay() ? 256 : 0;
    case ASPECTX:
    case ASPECTY:
      return 36;
    case ASPECTXY:
      return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dc->dpi;
    case PHYSICALWIDTH:
      return dc->printer ? PaperRect(*dc).width() : 0;
    case PHYSICALHEIGHT:
      return dc->printer ? PaperRect(*dc).height() : 0;
    case PHYSICALOFFSETX:
      // The paper is placed with the printable corner at 0, 0, so its left edge is the negative
      // margin: a left of -50 gives an offset of 50.
      return dc->printer ? -PaperRect(*dc).left() : 0;
    case PHYSICALOFFSETY:
      return dc->printer ? -PaperRect(*dc).top() : 0;
    default:
      return 0;
  }
}

// Returns the previous object of the same kind; for a region, the region itself, whose shape is
// copied into the clip; for a palette, the default palette, with nothing kept. Null for a null
// context, a null or unknown object, or a bitmap that cannot be selected.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  DcState& st = dc->st;
  if (auto* pen = dynamic_cast<HPEN>(object)) {
    HGDIOBJ old = KeepPrevious(st.pen.get());
    st.pen.reset(pen);
    return old;
  }
  if (auto* brush = dynamic_cast<HBRUSH>(object)) {
    HGDIOBJ old = KeepPrevious(st.brush.get());
    st.brush.reset(brush);
    return old;
  }
  if (auto* font = dynamic_cast<HFONT>(object)) {
    HGDIOBJ old = KeepPrevious(st.font.get());
    st.font.reset(font);
    return old;
  }
  if (auto* bitmap = gdi::Data<gdi::BitmapData>(object)) {
    // Only memory contexts take bitmaps, and a bitmap selected in another context is refused; the
    // painter ends before the surface changes.
    if (dc->kind != DcData::Kind::Memory) return nullptr;
    if (bitmap->selectedIn && bitmap->selectedIn != dc) return nullptr;
    dc->EndPainter();
    auto* old = dc->SurfaceBitmap();
    KeepPrevious(old);
    if (old && old->selectedIn == dc) old->selectedIn = nullptr;
    st.bitmap.reset(bitmap);
    // Stock bitmaps never record a context, so they can be selected into many contexts at once.
    if (!bitmap->stock) bitmap->selectedIn = dc;
    // The new surface needs the clip set again when the painter next opens.
    dc->painterClipValid = false;
    return old;
  }
  if (auto* region = gdi::Data<gdi::RgnData>(object)) {
    st.clip = region->region;
    dc->ClipChanged();
    return object;
  }
  if (dynamic_cast<HPALETTE>(object)) return GetStockObject(DEFAULT_PALETTE);
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->st.pen.get();
    case OBJ_BRUSH:
      return dc->st.brush.get();
    case OBJ_FONT:
      return dc->st.font.get();
    case OBJ_BITMAP:
      return dc->st.bitmap.get();
    case OBJ_PAL:
      return GetStockObject(DEFAULT_PALETTE);
    default:
      return nullptr;
  }
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  // Only the low 24 bits are kept: 0x02FF0000 is stored as 0xFF0000. Returns the previous colour.
  return std::exchange(dc->st.textColor, color & 0xFFFFFF);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->st.bkColor, color & 0xFFFFFF);
}

// Any mode other than TRANSPARENT or OPAQUE is refused with 0 and leaves the mode as it was.
int SetBkMode(HDC dc, int mode) {
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->st.bkMode, mode);
}

// Pushes a copy of the whole state and returns the new depth, 1 for the first save.
int SaveDC(HDC dc) {
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  return int(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC) {
  if (!dc || savedDC == 0) return FALSE;
  const int count = int(dc->saved.size());
  // A positive number names a save counted from the first, a negative one counts back from the
  // last. Example: with 3 saves, -1 gives index 2 and 2 gives index 1.
  const int index = savedDC > 0 ? savedDC - 1 : count + savedDC;
  if (index < 0 || index >= count) return FALSE;
  auto* oldBitmap = dc->SurfaceBitmap();
  DcState restored = dc->saved[std::size_t(index)];
  auto* newBitmap = static_cast<gdi::BitmapData*>(restored.bitmap.get());
  if (newBitmap != oldBitmap) {
    // A saved bitmap that is now selected in another context makes the restore fail, with nothing
    // changed.
    if (newBitmap && newBitmap->selectedIn && newBitmap->selectedIn != dc) return FALSE;
    dc->EndPainter();
    if (oldBitmap && oldBitmap->selectedIn == dc) oldBitmap->selectedIn = nullptr;
    if (newBitmap && !newBitmap->stock) newBitmap->selectedIn = dc;
  }
  dc->st = restored;
  // The restored save and every later one are dropped: restoring 2 of 3 leaves only save 1.
  dc->saved.resize(std::size_t(index));
  dc->ClipChanged();
  return TRUE;
}

BOOL GdiFlush() { return TRUE; }

// ---- CDC: handle and state

CDC::~CDC() {
  // Temporary wrappers are detached before they are deleted, so only wrappers that own a context
  // delete it here.
  if (m_hDC) ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC dc) {
  if (!dc) return FALSE;
  m_hDC = dc;
  m_hAttribDC = dc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  m_hAttribDC = nullptr;
  return dc;
}

// The same wrapper is returned for a handle on each call on this thread; m_bPrinting is refreshed
// from the context every time.
CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  auto& slot = t_tempDcs.map[dc];
  if (!slot) {
    slot = std::make_unique<CDC>();
    slot->Attach(dc);
  }
  slot->m_bPrinting = dc->printer;
  return slot.get();
}

void CDC::DeleteTempMap() { t_tempDcs.Clear(); }

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

// The attribute context answers, when there is one.
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, index); }

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }

CPen* CDC::SelectObject(CPen* pen) {
  return pen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
  return font ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)))
                : nullptr;
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return object ? CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject)) : nullptr;
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(index)));
}
CPen* CDC::GetCurrentPen() const {
  return CPen::FromHandle(static_cast<HPEN>(GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(GetCurrentObject(m_hDC, OBJ_FONT)));
}

COLORREF CDC::GetTextColor() const { return m_hDC ? m_hDC->st.textColor : CLR_INVALID; }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return m_hDC ? m_hDC->st.bkColor : CLR_INVALID; }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
int CDC::GetBkMode() const { return m_hDC ? m_hDC->st.bkMode : 0; }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
UINT CDC::GetTextAlign() const { return m_hDC ? m_hDC->st.textAlign : 0; }
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(m_hDC->st.textAlign, flags); }
int CDC::SetROP2(int mode) {
  // Modes outside R2_BLACK..R2_WHITE are refused with 0.
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(m_hDC->st.rop2, mode);
}
int CDC::SetPolyFillMode(int mode) { return std::exchange(m_hDC->st.polyFillMode, mode); }

// ---- CDC: mapping

namespace {

// Metric modes: logical units per inch against device pixels per inch; y grows upwards.
bool MetricUnitsPerInch(int mode, int& units) {
  switch (mode) {
    case MM_LOMETRIC:
      units = 254;
      return true;
    case MM_HIMETRIC:
      units = 2540;
      return true;
    case MM_LOENGLISH:
      units = 100;
      return true;
    case MM_HIENGLISH:
      units = 1000;
      return true;
    case MM_TWIPS:
      units = 1440;
      return true;
    default:
      return false;
  }
}

// Shrinks the viewport extent on the axis with the larger scale until both scales match, keeping
// its sign. Example: window 100 x 100 and viewport 200 x -50 give scales 2 and 0.5, so the
// viewport becomes 50 x -50.
void FitIsotropic(DcState& st) {
  if (st.mapMode != MM_ISOTROPIC || st.windowExt.cx == 0 || st.windowExt.cy == 0) return;
  const double sx = std::abs(double(st.viewportExt.cx) / st.windowExt.cx);
  const double sy = std::abs(double(st.viewportExt.cy) / st.windowExt.cy);
  if (sx < sy) {
    const LONG cy = LONG(std::lround(std::abs(double(st.windowExt.cy)) * sx));
    st.viewportExt.cy = st.viewportExt.cy < 0 ? -cy : cy;
  } else if (sy < sx) {
    const LONG cx = LONG(std::lround(std::abs(double(st.windowExt.cx)) * sy));
    st.viewportExt.cx = st.viewportExt.cx < 0 ? -cx : cx;
  }
}

bool FreeExtents(int mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

}  // namespace

int CDC::GetMapMode() const { return m_hDC->st.mapMode; }

// Out of range returns 0 and changes nothing; origins are never touched. MM_TEXT resets the
// extents to 1, a metric mode sets them from the dpi with an upward y axis, and a switch into
// MM_ISOTROPIC or MM_ANISOTROPIC from the other free mode keeps the extents.
int CDC::SetMapMode(int mode) {
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DcState& st = m_hDC->st;
  const int old = st.mapMode;
  st.mapMode = mode;
  int units = 0;
  if (mode == MM_TEXT) {
    st.windowExt = SIZE{1, 1};
    st.viewportExt = SIZE{1, 1};
  } else if (MetricUnitsPerInch(mode, units)) {
    st.windowExt = SIZE{units, units};
    st.viewportExt = SIZE{m_hDC->dpi, -m_hDC->dpi};
  } else if (mode == MM_ISOTROPIC && !FreeExtents(old)) {
    // Isotropic starts from the low-metric scale.
    st.windowExt = SIZE{254, 254};
    st.viewportExt = SIZE{m_hDC->dpi, -m_hDC->dpi};
  }
  return old;
}

CPoint CDC::GetViewportOrg() const { return m_hDC->st.viewportOrg; }
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_hDC->st.viewportOrg, POINT{x, y}); }
CSize CDC::GetViewportExt() const { return m_hDC->st.viewportExt; }
// Ignored outside MM_ISOTROPIC and MM_ANISOTROPIC or for a zero extent; the old extent comes back
// either way. Fitting only ever shrinks the viewport, so under isotropic mapping the result
// depends on whether the window extent is set before or after.
CSize CDC::SetViewportExt(int cx, int cy) {
  DcState& st = m_hDC->st;
  SIZE old = st.viewportExt;
  if (!FreeExtents(st.mapMode) || cx == 0 || cy == 0) return old;
  st.viewportExt = SIZE{cx, cy};
  FitIsotropic(st);
  return old;
}
CPoint CDC::GetWindowOrg() const { return m_hDC->st.windowOrg; }
CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_hDC->st.windowOrg, POINT{x, y}); }
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  POINT old = m_hDC->st.windowOrg;
  m_hDC->st.windowOrg = POINT{old.x + dx, old.y + dy};
  return old;
}
CSize CDC::GetWindowExt() const { return m_hDC->st.windowExt; }
CSize CDC::SetWindowExt(int cx, int cy) {
  DcState& st = m_hDC->st;
  SIZE old = st.windowExt;
  if (!FreeExtents(st.mapMode) || cx == 0 || cy == 0) return old;
  st.windowExt = SIZE{cx, cy};
  FitIsotropic(st);
  return old;
}

// The rectangle forms read left, top and right, bottom as two points.
void CDC::LPtoDP(LPPOINT points, int count) const {
  for (int i = 0; i < count; ++i) points[i] = m_hDC->ToDevice(points[i].x, points[i].y);
}
void CDC::LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(LPPOINT points, int count) const {
  for (int i = 0; i < count; ++i) points[i] = m_hDC->ToLogical(points[i].x, points[i].y);
}
void CDC::DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }
// Sizes ignore the origins and use the extents' magnitudes, so they stay positive: 96 pixels in
// MM_LOMETRIC at 96 dpi give 254.
void CDC::DPtoLP(LPSIZE size) const {
  const DcState& st = m_hDC->st;
  size->cx = MulDivRound(size->cx, std::abs(st.windowExt.cx), std::abs(st.viewportExt.cx));
  size->cy = MulDivRound(size->cy, std::abs(st.windowExt.cy), std::abs(st.viewportExt.cy));
}

// ---- CDC: clipping

// The device box's corners in logical units: with an upward y axis the top stays the
// corner that is on top on the device.
int CDC::GetClipBox(LPRECT rect) const {
  QRegion clip = m_hDC->DeviceClip();
  QRect box = clip.boundingRect();
  POINT a = m_hDC->ToLogical(box.left(), box.top());
  POINT b = m_hDC->ToLogical(box.left() + box.width(), box.top() + box.height());
  // An empty clip gives an empty rectangle at 0, 0.
  if (clip.isEmpty()) a = b = POINT{0, 0};
  if (rect) *rect = RECT{a.x, a.y, b.x, b.y};
  return RegionType(clip);
}

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

// Regions are in device units. A null region only removes the clip, with RGN_COPY; the other modes
// combine with the current device clip, or with the whole surface when there is none. An unknown
// mode returns ERROR with the clip unchanged.
int CDC::SelectClipRgn(CRgn* region, int mode) {
  DcState& st = m_hDC->st;
  auto* r = region ? gdi::Data<gdi::RgnData>(region->m_hObject) : nullptr;
  if (!r && mode != RGN_COPY) return ERROR;
  switch (mode) {
    case RGN_COPY:
      if (r)
        st.clip = r->region;
      else
        st.clip.reset();
      break;
    case RGN_AND:
      st.clip = m_hDC->DeviceClip().intersected(r->region);
      break;
    case RGN_OR:
      st.clip = m_hDC->DeviceClip().united(r->region);
      break;
    case RGN_XOR:
      st.clip = m_hDC->DeviceClip().xored(r->region);
      break;
    case RGN_DIFF:
      st.clip = m_hDC->DeviceClip().subtracted(r->region);
      break;
    default:
      return ERROR;
  }
  m_hDC->ClipChanged();
  return RegionType(m_hDC->DeviceClip());
}

// The rectangle is converted to device units and ordered first, so that an upward y axis still
// gives a proper rectangle.
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  m_hDC->st.clip = m_hDC->DeviceClip().intersected(m_hDC->ToDeviceRect(left, top, right, bottom));
  m_hDC->ClipChanged();
  return RegionType(*m_hDC->st.clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  m_hDC->st.clip = m_hDC->DeviceClip().subtracted(m_hDC->ToDeviceRect(left, top, right, bottom));
  m_hDC->ClipChanged();
  return RegionType(*m_hDC->st.clip);
}

// True when the point, in device units, falls inside the clip or, without one, on the surface.
BOOL CDC::PtVisible(int x, int y) const {
  POINT p = m_hDC->ToDevice(x, y);
  return m_hDC->DeviceClip().contains(QPoint(p.x, p.y));
}

BOOL CDC::RectVisible(LPCRECT rect) const {
  return m_hDC->DeviceClip().intersects(
      m_hDC->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom));
}
