// Lines, shapes, fills, edges and pixels, with the platform's pixel rules.

#include <QPaintEngine>
#include <QPolygon>
#include <cmath>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/gdi/DcData.h"
#include "platform/gdi/RecordingPaintEngine.h"
#include "platform/gdi/SystemInfo.h"

namespace gdi {

namespace {

// The colour a binary raster operation gives for pen colour color on white: bit (P * 2 + D)
// of rop2 - 1 is the result for pen bit P and destination bit D.
QRgb Rop2OnWhite(int rop2, QRgb color) {
  // Bit 8 of the table is the result for pen bit 1 on a white pixel, and bit 2 is the result for
  // pen bit 0 on white. So the pen colour's set bits follow bit 8 and its clear bits follow bit 2.
  // For example, R2_COPYPEN (13) gives table 12, which returns color; R2_XORPEN (7) gives table 6,
  // which returns ~color, as XOR with white would.
  const int table = rop2 - 1;
  return ((table & 8) ? color : 0) | ((table & 2) ? ~color : 0) | 0xFF000000;
}

}  // namespace

bool ApplyRop2(QPainter& painter, int rop2, QRgb& color) {
  // R2_NOP draws nothing, and callers skip their drawing when this returns false.
  if (rop2 == R2_NOP) return false;
  // The PDF engine claims raster operations but draws them as plain copies. A recorded page
  // plays its operations back on the raster engine.
  const QPaintEngine::Type engine = painter.paintEngine()->type();
  // Engines that cannot read the page get the raster operation folded into the colour, drawn as a
  // plain over-paint.
  if (engine != QPaintEngine::Raster && engine != RecordingPaintEngine::kType) {
    color = Rop2OnWhite(rop2, color);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
  }
  // R2_COPYPEN and any unlisted value stay a plain source-over copy of color.
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  switch (rop2) {
    // Black and white ignore the pen colour: they replace it and keep source-over.
    case R2_BLACK:
      color = 0xFF000000;
      break;
    case R2_WHITE:
      color = 0xFFFFFFFF;
      break;
    // The destination is inverted whatever colour is passed, so callers may pass any colour with
    // R2_NOT.
    case R2_NOT:
      mode = QPainter::RasterOp_NotDestination;
      break;
    case R2_XORPEN:
      mode = QPainter::RasterOp_SourceXorDestination;
      break;
    case R2_NOTXORPEN:
      mode = QPainter::RasterOp_NotSourceXorDestination;
      break;
    case R2_MASKPEN:
      mode = QPainter::RasterOp_SourceAndDestination;
      break;
    case R2_MERGEPEN:
      mode = QPainter::RasterOp_SourceOrDestination;
      break;
    case R2_NOTCOPYPEN:
      mode = QPainter::RasterOp_NotSource;
      break;
    case R2_NOTMERGEPEN:
      mode = QPainter::RasterOp_NotSourceAndNotDestination;
      break;
    case R2_MASKNOTPEN:
      mode = QPainter::RasterOp_NotSourceAndDestination;
      break;
    case R2_NOTMASKPEN:
      mode = QPainter::RasterOp_NotSourceOrNotDestination;
      break;
    case R2_MERGENOTPEN:
      mode = QPainter::RasterOp_NotSourceOrDestination;
      break;
    case R2_MERGEPENNOT:
      mode = QPainter::RasterOp_SourceOrNotDestination;
      break;
    case R2_MASKPENNOT:
      mode = QPainter::RasterOp_SourceAndNotDestination;
      break;
    default:
      break;
  }
  // The mode is set on every call, because the painter stays open between calls and would
  // otherwise keep the previous call's mode.
  painter.setCompositionMode(mode);
  return true;
}

}  // namespace gdi

namespace {

// On/off run lengths of the styled one-pixel pens.
std::vector<DWORD> StylePattern(const gdi::PenData& pen) {
  // Runs alternate on, off, on, and so on, starting with on. An empty pattern means a solid line.
  // PS_USERSTYLE returns the pen's own runs.
  switch (pen.style) {
    case PS_DASH:
      return {18, 6};
    case PS_DOT:
      return {3, 3};
    case PS_DASHDOT:
      return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
      return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE:
      return {1, 1};
    case PS_USERSTYLE:
      return pen.userStyle;
    default:
      return {};
  }
}

// 0 means no outline at all. Logical widths 0 and 1 always give one device pixel whatever the
// scale; wider pens are scaled but never drop below 1.
int DevicePenWidth(const DcData& d) {
  const gdi::PenData* pen = d.Pen();
  if (pen->style == PS_NULL) return 0;
  if (pen->width <= 1) return 1;
  return std::max(1, d.ToDeviceWidth(pen->width));
}

// The pixels of a line from a to b, without b.
void LinePixels(QPoint a, QPoint b, std::vector<QPoint>& out) {
  // Bresenham's walk. Example from (0,0) to (3,1): dx=3, dy=1, err=2, giving the points (0,0),
  // (1,0), (2,1). The loop stops on reaching b, so b itself is never emitted.
  int x = a.x(), y = a.y();
  const int dx = std::abs(b.x() - x), dy = std::abs(b.y() - y);
  const int sx = x < b.x() ? 1 : -1, sy = y < b.y() ? 1 : -1;
  int err = dx - dy;
  while (x != b.x() || y != b.y()) {
    out.emplace_back(x, y);
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// The pixels of a horizontal or vertical line from a to b, without b.
QRect StraightSpan(QPoint a, QPoint b) {
  // Going backwards, the span starts one past b and ends at a. Example: a=(5,2), b=(2,2) gives
  // QRect(3,2,3,1), which covers x 3..5. Callers make sure a != b and that the line is
  // axis-aligned.
  if (a.y() == b.y()) {
    return b.x() > a.x() ? QRect(a.x(), a.y(), b.x() - a.x(), 1) : QRect(b.x() + 1, a.y(), a.x() - b.x(), 1);
  }
  return b.y() > a.y() ? QRect(a.x(), a.y(), 1, b.y() - a.y()) : QRect(a.x(), b.y() + 1, 1, a.y() - b.y());
}

// The pattern position (m_index, m_run) lives in the stroker. A Polyline or Polygon uses one
// stroker, so its dashes continue across segments; each LineTo builds a new one, so its pattern
// restarts.
class Stroker {
 public:
  explicit Stroker(DcData& d)
      : m_d(d), m_pen(*d.Pen()), m_width(DevicePenWidth(d)), m_pattern(StylePattern(m_pen)) {
    // Wide pens draw every style as solid.
    if (m_width > 1) m_pattern.clear();
  }

  bool Visible() const { return m_width > 0 && m_d.st.rop2 != R2_NOP; }

  // Each segment excludes its end point, so joined segments never paint a shared pixel twice. That
  // matters for XOR-like operations.
  void Segment(QPoint a, QPoint b) {
    if (!Visible() || a == b) return;
    QPainter& p = m_d.Painter();
    QRgb color = gdi::ToRgb(m_pen.color);
    // ApplyRop2 may rewrite color and always sets the painter's composition mode for what follows.
    if (!gdi::ApplyRop2(p, m_d.st.rop2, color)) return;
    if (m_width > 1) {
      QPen pen{QColor(color), qreal(m_width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawLine(a, b);
      return;
    }
    // An unstyled one-pixel axis-aligned line is filled as a rectangle, which is cheaper than a
    // point list.
    if (m_pattern.empty() && (a.x() == b.x() || a.y() == b.y())) {
      p.fillRect(StraightSpan(a, b), QColor(color));
      return;
    }
    if (!m_d.HasPixels()) {
      DrawVectorLine(p, a, b, color);
      return;
    }
    // m_points is reused between segments to avoid allocating a new vector for each one.
    m_points.clear();
    LinePixels(a, b, m_points);
    if (m_pattern.empty()) {
      p.setPen(QPen(QColor(color), 1));
      p.drawPoints(m_points.data(), int(m_points.size()));
      return;
    }
    // Each pixel uses up one unit of the current run, in line order from a. Pattern {3,3}: pixels
    // 0-2 are on, 3-5 off, then the pattern repeats.
    std::vector<QPoint> on, off;
    for (const QPoint& pt : m_points) {
      (PatternOn() ? on : off).push_back(pt);
      Advance();
    }
    p.setPen(QPen(QColor(color), 1));
    p.drawPoints(on.data(), int(on.size()));
    // Off pixels are painted only when the background mode is OPAQUE, in bkColor passed through
    // the same raster operation.
    if (m_d.st.bkMode == OPAQUE && !off.empty()) {
      QRgb gap = gdi::ToRgb(m_d.st.bkColor);
      gdi::ApplyRop2(p, m_d.st.rop2, gap);
      p.setPen(QPen(QColor(gap), 1));
      p.drawPoints(off.data(), int(off.size()));
    }
  }

 private:
  // A page without pixels takes the one-pixel line as a line through the pixel centres, its
  // style as a dash pattern (which restarts with every segment).
  void DrawVectorLine(QPainter& p, QPoint a, QPoint b, QRgb color) {
    // The half-pixel shift puts the line through the pixel centres, so a one-pixel pen covers
    // whole pixels.
    const QLineF line(QPointF(a) + QPointF(0.5, 0.5), QPointF(b) + QPointF(0.5, 0.5));
    QPen pen(QColor(color), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setBrush(Qt::NoBrush);
    // The gap colour is drawn first along the full line, then the dashes are drawn over it, so the
    // gaps show bkColor.
    if (!m_pattern.empty() && m_d.st.bkMode == OPAQUE) {
      QRgb gap = gdi::ToRgb(m_d.st.bkColor);
      gdi::ApplyRop2(p, m_d.st.rop2, gap);
      p.setPen(QPen(QColor(gap), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      p.drawLine(line);
    }
    if (!m_pattern.empty()) {
      QList<qreal> dashes;
      // Zero-length runs become 1. An odd run list is doubled, for example {3,3,3} becomes six
      // entries, so that on and off keep alternating.
      for (DWORD run : m_pattern) dashes << qreal(std::max<DWORD>(1, run));
      if (dashes.size() % 2) dashes << dashes;
      pen.setDashPattern(dashes);
    }
    p.setPen(pen);
    p.drawLine(line);
  }

  // Even indices are on runs, odd indices are off runs.
  bool PatternOn() const { return m_index % 2 == 0; }
  void Advance() {
    // A zero run still lasts one pixel, so Advance always moves forward and the index wraps to the
    // start.
    if (++m_run >= std::max<DWORD>(1, m_pattern[m_index])) {
      m_run = 0;
      m_index = (m_index + 1) % m_pattern.size();
    }
  }

  DcData& m_d;
  // A reference to the selected pen's data; the pen must stay selected while the stroker is alive.
  const gdi::PenData& m_pen;
  int m_width;
  std::vector<DWORD> m_pattern;
  std::vector<QPoint> m_points;
  std::size_t m_index = 0;
  DWORD m_run = 0;
};

// The selected brush as a painter brush: a hatch becomes a texture tile laid from the device
// origin; no brush for a null brush.
QBrush PainterBrush(const DcData& d, const gdi::BrushData& brush, QRgb solid) {
  // solid is taken as a separate argument so that callers can pass the colour after ApplyRop2 has
  // changed it. Hatched tiles ignore it.
  if (brush.style == BS_NULL) return QBrush(Qt::NoBrush);
  if (brush.style == BS_SOLID) return QBrush(QColor(solid));
  QImage tile(8, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tile.setPixel(x, y, gdi::BrushPixel(brush, x, y, d.st.bkColor, d.st.bkMode));
  return QBrush(tile);
}

QPoint Dev(const DcData& d, int x, int y) {
  POINT p = d.ToDevice(x, y);
  return QPoint(p.x, p.y);
}

// Fills device rectangle r with the selected brush (or the given brush), honouring the clip.
void FillDeviceRect(DcData& d, const QRect& r, const gdi::BrushData& brush, bool useRop2) {
  // Only solid brushes go through the painter and the binary raster operation. Other styles are
  // written pixel by pixel, skipping pixels whose brush colour has zero alpha, and they ignore
  // rop2.
  if (r.isEmpty() || brush.style == BS_NULL) return;
  if (brush.style == BS_SOLID) {
    QPainter& p = d.Painter();
    QRgb color = gdi::ToRgb(brush.color);
    if (useRop2) {
      if (!gdi::ApplyRop2(p, d.st.rop2, color)) return;
    } else {
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.fillRect(r, QColor(color));
    return;
  }
  d.ForEachPixel(r, [&](int x, int y, QRgb& pixel) {
    QRgb c = gdi::BrushPixel(brush, x, y, d.st.bkColor, d.st.bkMode);
    if (qAlpha(c)) pixel = c;
  });
}

void FillSolid(DcData& d, const QRect& r, COLORREF color) {
  // Always a plain copy: rop2 is ignored here.
  if (r.isEmpty()) return;
  QPainter& p = d.Painter();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.fillRect(r, QColor(gdi::ToRgb(color)));
}

}  // namespace

CPoint CDC::GetCurrentPosition() const { return m_hDC->st.position; }

// Returns the previous position. Nothing is drawn.
CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_hDC->st.position, POINT{x, y}); }

// The position is stored in logical units after the line is drawn. The end pixel stays undrawn, so
// the next LineTo can start there.
BOOL CDC::LineTo(int x, int y) {
  DcData& d = *m_hDC;
  d.BeginDraw();
  Stroker(d).Segment(Dev(d, d.st.position.x, d.st.position.y), Dev(d, x, y));
  d.st.position = POINT{x, y};
  d.EndDraw();
  return TRUE;
}

// The current position is neither read nor changed.
BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  DcData& d = *m_hDC;
  d.BeginDraw();
  Stroker stroker(d);
  for (int i = 1; i < count; ++i)
    stroker.Segment(Dev(d, points[i - 1].x, points[i - 1].y), Dev(d, points[i].x, points[i].y));
  d.EndDraw();
  return TRUE;
}

// The fill comes first and the outline second, so the pen covers the fill's edge. (i + 1) % count
// closes the shape back to the first point.
BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  DcData& d = *m_hDC;
  d.BeginDraw();
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << Dev(d, points[i].x, points[i].y);
  const gdi::BrushData& brush = *d.Brush();
  if (brush.style != BS_NULL) {
    QPainter& p = d.Painter();
    QRgb color = gdi::ToRgb(brush.color);
    if (gdi::ApplyRop2(p, d.st.rop2, color)) {
      p.setPen(Qt::NoPen);
      p.setBrush(PainterBrush(d, brush, color));
      p.drawPolygon(polygon, d.st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
      p.setBrush(Qt::NoBrush);
    }
  }
  Stroker stroker(d);
  for (int i = 0; i < count; ++i) stroker.Segment(polygon[i], polygon[(i + 1) % count]);
  d.EndDraw();
  return TRUE;
}

// For a 10x10 device rectangle and a 2-pixel pen, the inside is (2,2,6,6).
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  DcData& d = *m_hDC;
  QRect r = d.ToDeviceRect(left, top, right, bottom);
  if (r.isEmpty()) return TRUE;
  d.BeginDraw();
  const int w = DevicePenWidth(d);
  // Without a pen the platform fills one pixel less to the right and below.
  QRect inside = w == 0 ? r.adjusted(0, 0, -1, -1) : r.adjusted(w, w, -w, -w);
  FillDeviceRect(d, inside, *d.Brush(), true);
  if (w > 0 && d.st.rop2 != R2_NOP) {
    const QPoint tl = r.topLeft();
    const QPoint br(r.left() + r.width() - 1, r.top() + r.height() - 1);
    // A styled thin pen walks the four sides with one stroker. Each side ends where the next one
    // begins, so every corner is drawn exactly once.
    if (w == 1 && !StylePattern(*d.Pen()).empty()) {
      Stroker s(d);
      s.Segment(tl, QPoint(br.x(), tl.y()));
      s.Segment(QPoint(br.x(), tl.y()), br);
      s.Segment(br, QPoint(tl.x(), br.y()));
      s.Segment(QPoint(tl.x(), br.y()), tl);
    } else {
      QPainter& p = d.Painter();
      QRgb color = gdi::ToRgb(d.Pen()->color);
      // The return value can be ignored here, because R2_NOP was ruled out above.
      gdi::ApplyRop2(p, d.st.rop2, color);
      // The top and bottom strips take full rows; the side strips take only the rows between them,
      // so no pixel is painted twice. When the rectangle is no taller than the pen, only the top
      // strip is drawn.
      const int bw = std::min(w, r.width());
      const int bh = std::min(w, r.height());
      p.fillRect(QRect(r.left(), r.top(), r.width(), bh), QColor(color));
      if (r.height() > bh) p.fillRect(QRect(r.left(), r.bottom() - bh + 1, r.width(), bh), QColor(color));
      const int midH = r.height() - 2 * bh;
      if (midH > 0) {
        p.fillRect(QRect(r.left(), r.top() + bh, bw, midH), QColor(color));
        if (r.width() > bw) p.fillRect(QRect(r.right() - bw + 1, r.top() + bh, bw, midH), QColor(color));
      }
    }
  }
  d.EndDraw();
  return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  DcData& d = *m_hDC;
  QRect r = d.ToDeviceRect(left, top, right, bottom);
  // Anything narrower or shorter than 2 device pixels draws nothing and still reports success.
  if (r.width() < 2 || r.height() < 2) return TRUE;
  d.BeginDraw();
  QPainter& p = d.Painter();
  // Unlike Rectangle, round rectangles and ellipses ignore rop2 and always paint over.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const gdi::BrushData& brush = *d.Brush();
  p.setBrush(PainterBrush(d, brush, gdi::ToRgb(brush.color)));
  const int w = DevicePenWidth(d);
  p.setPen(w > 0 ? QPen(QColor(gdi::ToRgb(d.Pen()->color)), w) : QPen(Qt::NoPen));
  // The box is one pixel smaller so that the outline stays inside the exclusive right and bottom.
  // The corner sizes are diameters, halved here into radii.
  p.drawRoundedRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1), d.ToDeviceWidth(width) / 2.0,
                    d.ToDeviceHeight(height) / 2.0);
  p.setBrush(Qt::NoBrush);
  d.EndDraw();
  return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  DcData& d = *m_hDC;
  QRect r = d.ToDeviceRect(left, top, right, bottom);
  if (r.width() < 2 || r.height() < 2) return TRUE;
  d.BeginDraw();
  QPainter& p = d.Painter();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const gdi::BrushData& brush = *d.Brush();
  const int w = DevicePenWidth(d);
  const QRect box(r.left(), r.top(), r.width() - 1, r.height() - 1);
  if (brush.style != BS_NULL) {
    p.setPen(Qt::NoPen);
    p.setBrush(PainterBrush(d, brush, gdi::ToRgb(brush.color)));
    p.drawEllipse(box);
    p.setBrush(Qt::NoBrush);
  }
  if (w > 0) {
    // A one-pixel pen becomes Qt's cosmetic zero-width pen, which stays one pixel wide under any
    // transform.
    p.setPen(QPen(QColor(gdi::ToRgb(d.Pen()->color)), w == 1 ? 0 : w));
    p.drawEllipse(box);
  }
  d.EndDraw();
  return TRUE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush) return;
  DcData& d = *m_hDC;
  auto* data = gdi::Data<gdi::BrushData>(brush->m_hObject);
  if (!data) return;
  d.BeginDraw();
  // The brush is used as given, not through the selected brush or rop2.
  FillDeviceRect(d, d.ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom), *data, false);
  d.EndDraw();
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush) return;
  DcData& d = *m_hDC;
  auto* data = gdi::Data<gdi::BrushData>(brush->m_hObject);
  QRect r = d.ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
  if (!data || r.isEmpty()) return;
  d.BeginDraw();
  // Four one-pixel strips along the inclusive edges. The corners are painted twice, which is
  // harmless because FillDeviceRect is called with useRop2 false, so solid strips draw as a plain
  // copy and other brush styles write their brush colour.
  FillDeviceRect(d, QRect(r.left(), r.top(), r.width(), 1), *data, false);
  FillDeviceRect(d, QRect(r.left(), r.bottom(), r.width(), 1), *data, false);
  FillDeviceRect(d, QRect(r.left(), r.top(), 1, r.height()), *data, false);
  FillDeviceRect(d, QRect(r.right(), r.top(), 1, r.height()), *data, false);
  d.EndDraw();
}

void CDC::InvertRect(LPCRECT rect) {
  if (!rect) return;
  DcData& d = *m_hDC;
  d.BeginDraw();
  QPainter& p = d.Painter();
  QRgb color = 0xFF000000;
  // The colour does not matter under R2_NOT. Source-over is restored afterwards so that later
  // fills are not inverted.
  gdi::ApplyRop2(p, R2_NOT, color);
  p.fillRect(d.ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom), QColor(color));
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  d.EndDraw();
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (!rect) return;
  DcData& d = *m_hDC;
  // Setting the background colour is a side effect that callers depend on. DrawEdge saves it and
  // restores it around its fills.
  d.st.bkColor = color & 0xFFFFFF;
  d.BeginDraw();
  FillSolid(d, d.ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom), color);
  d.EndDraw();
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // Negative sizes lean on ToDeviceRect normalising. For x=0 and cx=10, the right edge becomes
  // column 9 over the full height, while the top row covers only x 0..8. The bottom-right colour
  // is drawn last, so it owns the shared corners.
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) {
  if (!rect) return FALSE;
  CRect r(*rect);
  struct Ring {
    UINT raised, sunken;
    int raisedTL, raisedBR, sunkenTL, sunkenBR;
  };
  const Ring rings[2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW,
                          COLOR_BTNHIGHLIGHT},
                         {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                          COLOR_3DDKSHADOW, COLOR_3DLIGHT}};
  // The outer ring is drawn first, then the inner ring. Each ring is one pixel wide, and after
  // each ring the rectangle shrinks on the sides it drew.
  for (const Ring& ring : rings) {
    const bool raised = edge & ring.raised;
    const bool sunken = edge & ring.sunken;
    if (!raised && !sunken) continue;
    COLORREF tl = GetSysColor(raised ? ring.raisedTL : ring.sunkenTL);
    COLORREF br = GetSysColor(raised ? ring.raisedBR : ring.sunkenBR);
    if (flags & BF_MONO) tl = br = GetSysColor(COLOR_WINDOWFRAME);
    // BF_FLAT is tested after BF_MONO, so it wins when both are set.
    if (flags & BF_FLAT) tl = br = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF keepBk = GetBkColor();
    // The top and left lines stop one pixel short when the opposite side is drawn, so the
    // bottom-right colour owns those corners.
    if (flags & BF_TOP) FillSolidRect(r.left, r.top, r.Width() - ((flags & BF_RIGHT) ? 1 : 0), 1, tl);
    if (flags & BF_LEFT) FillSolidRect(r.left, r.top, 1, r.Height() - ((flags & BF_BOTTOM) ? 1 : 0), tl);
    if (flags & BF_RIGHT) FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
    if (flags & BF_BOTTOM) FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
    SetBkColor(keepBk);
    r.DeflateRect((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? 1 : 0,
                  (flags & BF_BOTTOM) ? 1 : 0);
  }
  if (flags & BF_MIDDLE) {
    const COLORREF keepBk = GetBkColor();
    FillSolidRect(r, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    SetBkColor(keepBk);
  }
  // With BF_ADJUST the caller gets back the rectangle inside the drawn rings.
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

// A pixel set on a page without a surface image has the colour asked for: such a page is in
// full colour.
COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  if (!SetPixelV(x, y, color)) return CLR_INVALID;
  // With a surface, the pixel is read back so that the result shows what was actually stored, such
  // as a monochrome or palette conversion.
  return m_hDC->Surface() ? GetPixel(x, y) : color & 0xFFFFFF;
}

namespace {

// The row of a DIB section's own memory that holds image row y.
BYTE* DibRow(const gdi::BitmapData& b, int y) {
  // A positive biHeight means a bottom-up section, so the rows are reversed. With a height of 100,
  // y=0 is memory row 99.
  const int row = b.dib->header.biHeight > 0 ? b.image.height() - 1 - y : y;
  return b.dib->bits + std::size_t(row) * std::size_t(b.dib->stride);
}

}  // namespace

// Pixels of DIB sections are read and written in the section's memory directly, which is
// what the next drawing call reads in.
BOOL CDC::SetPixelV(int x, int y, COLORREF color) {
  // The clip test uses device coordinates, after mapping, and stops any write outside the clip or
  // the surface.
  DcData& d = *m_hDC;
  POINT p = d.ToDevice(x, y);
  if (!d.DeviceClip().contains(QPoint(p.x, p.y))) return FALSE;
  QRgb value = gdi::ToRgb(color);
  gdi::BitmapData* b = d.SurfaceBitmap();
  // A DIB section's memory is written directly, without BeginDraw and EndDraw, because the next
  // drawing call reads that memory in.
  if (d.kind == DcData::Kind::Memory && b && b->dib) {
    gdi::WriteDibPixel(DibRow(*b, p.y), p.x, b->dib->header.biBitCount, b->dib->table, value);
    return TRUE;
  }
  if (!d.Surface()) {
    QPainter& painter = d.Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRect(p.x, p.y, 1, 1), QColor(value));
    return TRUE;
  }
  QImage& image = d.RawSurface();
  // A monochrome surface stores only pure black or pure white, chosen by IsWhiteish.
  if (d.MonoSurface()) value = gdi::IsWhiteish(value) ? 0xFFFFFFFF : 0xFF000000;
  reinterpret_cast<QRgb*>(image.scanLine(p.y))[p.x] = value;
  return TRUE;
}

// The checks run in this order: clip, DIB section memory, pages that cannot be read, recorded
// pages played back, then the surface image itself.
COLORREF CDC::GetPixel(int x, int y) const {
  DcData& d = *m_hDC;
  POINT p = d.ToDevice(x, y);
  if (!d.DeviceClip().contains(QPoint(p.x, p.y))) return CLR_INVALID;
  gdi::BitmapData* b = d.SurfaceBitmap();
  if (d.kind == DcData::Kind::Memory && b && b->dib)
    return gdi::ToColorRef(gdi::ReadDibPixel(DibRow(*b, p.y), p.x, b->dib->header.biBitCount, b->dib->table));
  // What lies on a PDF's or printer's page cannot be read back; a recorded page's drawing is
  // played back for it.
  if (!d.HasPixels()) return CLR_INVALID;
  if (d.kind == DcData::Kind::Recorded)
    return gdi::ToColorRef(d.recorder->Current().PixelAt(QPoint(p.x, p.y)));
  const QImage& image = d.RawSurface();
  return gdi::ToColorRef(reinterpret_cast<const QRgb*>(image.constScanLine(p.y))[p.x]);
}
