/*
 * Records painter calls as PaintStep closures appended to a vector the caller owns. begin adds a
 * step that returns playback to its starting state. updateState turns each changed part of the
 * painter's state into a step, setting the transform before any clip. Each draw call copies its
 * arguments into a step that repeats the call on the playback painter. end adds nothing, so the
 * steps of successive painters follow one another in the vector.
 */
#include "platform/gdi/RecordingPaintEngine.h"

#include <QPainterPath>
#include <QPixmap>

namespace {

template <class Shape>
std::vector<Shape> Copied(const Shape* shapes, int count) {
  // Copies the painter's array into the step, which runs after this call returns; a negative count
  // copies nothing.
  return std::vector<Shape>(shapes, shapes + std::max(0, count));
}

template <class Point>
void PlayPolygon(QPainter& painter, const std::vector<Point>& points, QPaintEngine::PolygonDrawMode mode) {
  // The mode picks the QPainter call: an open polyline, a convex polygon, or a polygon filled by
  // the winding or odd-even rule.
  const int count = int(points.size());
  switch (mode) {
    case QPaintEngine::PolylineMode:
      painter.drawPolyline(points.data(), count);
      break;
    case QPaintEngine::ConvexMode:
      painter.drawConvexPolygon(points.data(), count);
      break;
    case QPaintEngine::WindingMode:
      painter.drawPolygon(points.data(), count, Qt::WindingFill);
      break;
    case QPaintEngine::OddEvenMode:
      painter.drawPolygon(points.data(), count, Qt::OddEvenFill);
      break;
  }
}

}  // namespace

// AllFeatures keeps QPainter from emulating gradients, transforms, opacity and the like through
// simpler calls. The steps therefore carry them as given, and the playback painter repeats them.
RecordingPaintEngine::RecordingPaintEngine(std::vector<PaintStep>& steps)
    : QPaintEngine(AllFeatures), m_steps(steps) {}

// Each painter starts from the default state: so does the playback, from the state it had
// before the first step.
bool RecordingPaintEngine::begin(QPaintDevice*) {
  // restore returns to the state saved before playback, and save keeps it again for the next
  // painter, leaving the save depth unchanged.
  Add([](QPainter& painter, const QTransform&) {
    painter.restore();
    painter.save();
  });
  return true;
}

// end records nothing; the steps kept so far stay in the vector.
bool RecordingPaintEngine::end() { return true; }

// A clip is given in the coordinates of the transform in force when it was set, which the
// painter hands over with it: the transform goes first.
void RecordingPaintEngine::updateState(const QPaintEngineState& state) {
  const DirtyFlags dirty = state.state();
  // Each changed part becomes its own step holding a copy of its value, in the order below.
  if (dirty & DirtyPen) Add([pen = state.pen()](QPainter& p, const QTransform&) { p.setPen(pen); });
  if (dirty & DirtyBrush) Add([brush = state.brush()](QPainter& p, const QTransform&) { p.setBrush(brush); });
  if (dirty & DirtyBrushOrigin)
    Add([origin = state.brushOrigin()](QPainter& p, const QTransform&) { p.setBrushOrigin(origin); });
  if (dirty & DirtyFont) Add([font = state.font()](QPainter& p, const QTransform&) { p.setFont(font); });
  if (dirty & DirtyBackground)
    Add([brush = state.backgroundBrush()](QPainter& p, const QTransform&) { p.setBackground(brush); });
  if (dirty & DirtyBackgroundMode)
    Add([mode = state.backgroundMode()](QPainter& p, const QTransform&) { p.setBackgroundMode(mode); });
  if (dirty & DirtyHints)
    Add([hints = state.renderHints()](QPainter& p, const QTransform&) {
      // Clearing every hint outside the set first makes the played hints exactly the recorded
      // ones, rather than adding them to the hints of earlier steps.
      p.setRenderHints(~hints, false);
      p.setRenderHints(hints, true);
    });
  if (dirty & DirtyCompositionMode)
    Add([mode = state.compositionMode()](QPainter& p, const QTransform&) { p.setCompositionMode(mode); });
  if (dirty & DirtyOpacity)
    Add([opacity = state.opacity()](QPainter& p, const QTransform&) { p.setOpacity(opacity); });
  // The transform step is repeated before any clip change, even when the transform itself is
  // unchanged. A point maps by the recorded transform, then by base.
  if (dirty & (DirtyTransform | DirtyClipRegion | DirtyClipPath))
    Add([matrix = state.transform()](QPainter& p, const QTransform& base) {
      p.setWorldTransform(matrix * base);
    });
  if (dirty & DirtyClipRegion)
    Add([region = state.clipRegion(), operation = state.clipOperation()](QPainter& p, const QTransform&) {
      // The clip operation is kept with the region, so an intersecting clip intersects the clip
      // built by the earlier steps.
      p.setClipRegion(region, operation);
    });
  if (dirty & DirtyClipPath)
    Add([path = state.clipPath(), operation = state.clipOperation()](QPainter& p, const QTransform&) {
      p.setClipPath(path, operation);
    });
  if (dirty & DirtyClipEnabled)
    Add([enabled = state.isClipEnabled()](QPainter& p, const QTransform&) { p.setClipping(enabled); });
}

void RecordingPaintEngine::drawRects(const QRect* rects, int count) {
  Add([shapes = Copied(rects, count)](QPainter& p, const QTransform&) {
    p.drawRects(shapes.data(), int(shapes.size()));
  });
}

void RecordingPaintEngine::drawRects(const QRectF* rects, int count) {
  Add([shapes = Copied(rects, count)](QPainter& p, const QTransform&) {
    p.drawRects(shapes.data(), int(shapes.size()));
  });
}

void RecordingPaintEngine::drawLines(const QLine* lines, int count) {
  Add([shapes = Copied(lines, count)](QPainter& p, const QTransform&) {
    p.drawLines(shapes.data(), int(shapes.size()));
  });
}

void RecordingPaintEngine::drawLines(const QLineF* lines, int count) {
  Add([shapes = Copied(lines, count)](QPainter& p, const QTransform&) {
    p.drawLines(shapes.data(), int(shapes.size()));
  });
}

void RecordingPaintEngine::drawEllipse(const QRectF& rect) {
  Add([rect](QPainter& p, const QTransform&) { p.drawEllipse(rect); });
}

void RecordingPaintEngine::drawEllipse(const QRect& rect) {
  Add([rect](QPainter& p, const QTransform&) { p.drawEllipse(rect); });
}

void RecordingPaintEngine::drawPath(const QPainterPath& path) {
  Add([path](QPainter& p, const QTransform&) { p.drawPath(path); });
}

void RecordingPaintEngine::drawPoints(const QPointF* points, int count) {
  Add([shapes = Copied(points, count)](QPainter& p, const QTransform&) {
    p.drawPoints(shapes.data(), int(shapes.size()));
  });
}

void RecordingPaintEngine::drawPoints(const QPoint* points, int count) {
  Add([shapes = Copied(points, count)](QPainter& p, const QTransform&) {
    p.drawPoints(shapes.data(), int(shapes.size()));
  });
}

void RecordingPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  Add([shapes = Copied(points, count), mode](QPainter& p, const QTransform&) {
    PlayPolygon(p, shapes, mode);
  });
}

void RecordingPaintEngine::drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) {
  Add([shapes = Copied(points, count), mode](QPainter& p, const QTransform&) {
    PlayPolygon(p, shapes, mode);
  });
}

void RecordingPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
  // QPixmap and QImage are implicitly shared, so keeping them in the step costs a reference, not a
  // copy of the pixels.
  Add([target, pixmap, source](QPainter& p, const QTransform&) { p.drawPixmap(target, pixmap, source); });
}

void RecordingPaintEngine::drawTiledPixmap(const QRectF& target, const QPixmap& pixmap,
                                           const QPointF& offset) {
  Add([target, pixmap, offset](QPainter& p, const QTransform&) {
    p.drawTiledPixmap(target, pixmap, offset);
  });
}

void RecordingPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                                     Qt::ImageConversionFlags flags) {
  Add([target, image, source, flags](QPainter& p, const QTransform&) {
    p.drawImage(target, image, source, flags);
  });
}

// The text is laid out again in its font at the same point. The painter has already drawn
// the underline, overline and strike-out through this engine, so the font plays back without
// them.
void RecordingPaintEngine::drawTextItem(const QPointF& at, const QTextItem& item) {
  QFont font = item.font();
  font.setUnderline(false);
  font.setOverline(false);
  font.setStrikeOut(false);
  Add([at, text = item.text(), font](QPainter& p, const QTransform&) {
    // The step's font is set only where the painter's differs, and the previous font is restored
    // afterwards, so the font a DirtyFont step set stays in force for later text.
    if (p.font() == font) {
      p.drawText(at, text);
      return;
    }
    const QFont previous = p.font();
    p.setFont(font);
    p.drawText(at, text);
    p.setFont(previous);
  });
}
