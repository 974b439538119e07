#pragma once
// A paint engine that draws nothing: it keeps every painter call it receives, with the painter
// state in force, as a step that repeats the call on another painter. Played back on an image
// painter, the steps give the pixels the calls would have given on that image, so that a page
// can be drawn once and turned into pixels later, a few rows at a time.

#include <QPaintEngine>
#include <QTransform>
#include <functional>
#include <vector>

// One kept painter call. `base` places the page on the painter's device: states that set a
// transform set it on top of base.
using PaintStep = std::function<void(QPainter& painter, const QTransform& base)>;

class RecordingPaintEngine : public QPaintEngine {
 public:
  // The engine's type, which no engine of Qt's uses: it combines with what is drawn, as the
  // raster engine it plays back on does.
  static constexpr Type kType = Type(User + 1);

  explicit RecordingPaintEngine(std::vector<PaintStep>& steps);

  bool begin(QPaintDevice* device) override;
  bool end() override;
  Type type() const override { return kType; }
  void updateState(const QPaintEngineState& state) override;

  void drawRects(const QRect* rects, int count) override;
  void drawRects(const QRectF* rects, int count) override;
  void drawLines(const QLine* lines, int count) override;
  void drawLines(const QLineF* lines, int count) override;
  void drawEllipse(const QRectF& rect) override;
  void drawEllipse(const QRect& rect) override;
  void drawPath(const QPainterPath& path) override;
  void drawPoints(const QPointF* points, int count) override;
  void drawPoints(const QPoint* points, int count) override;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override;
  void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
  void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap, const QPointF& offset) override;
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override;
  void drawTextItem(const QPointF& at, const QTextItem& item) override;

 private:
  void Add(PaintStep step) { m_steps.push_back(std::move(step)); }

  std::vector<PaintStep>& m_steps;
};
