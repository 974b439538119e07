#include "platform/ui/PendingPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ui/WindowSystemGeometry.h"
#include "platform/ui/WndWidget.h"

namespace {

// The window system shows what the program draws into an uncovered area only once it has
// taken the window that covered it off the screen, and a window manager removes its frame a
// moment after the window went, later on a busy machine: an uncovered area is painted again,
// after gaps that double from kFirstGapMs, until it is painted kSettleMs or more after it was
// uncovered. Real time, since it is about the window system and not about the program's clock.
constexpr qint64 kFirstGapMs = 50;
constexpr qint64 kSettleMs = 3000;

struct SUncovered {
  QPointer<QWidget> window;
  QRegion area;  // widget coordinates
  QElapsedTimer since;
  QElapsedTimer painted;  // invalid until painted
  qint64 gap = kFirstGapMs;
};

std::vector<SUncovered> g_uncovered;

WndWidget* HostOf(QWidget* widget) { return dynamic_cast<WndWidget*>(widget); }

// The list's entry of the window, made when it has none.
SUncovered& EntryOf(QWidget* window) {
  auto entry = std::find_if(g_uncovered.begin(), g_uncovered.end(),
                            [window](const SUncovered& u) { return u.window == window; });
  if (entry != g_uncovered.end()) return *entry;
  g_uncovered.push_back(SUncovered{window, {}, {}, {}, kFirstGapMs});
  return g_uncovered.back();
}

void NoteUncovered(const QWidget* gone) {
  const QRect rect = gone->frameGeometry();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == gone || !top->isVisible() || !WndWidget::WndOf(top)) continue;
    const QRegion area = QRegion(rect.translated(-top->geometry().topLeft())) & top->rect();
    if (area.isEmpty()) continue;
    SUncovered& entry = EntryOf(top);
    entry.area += area;
    entry.since.start();
    entry.painted.invalidate();
    entry.gap = kFirstGapMs;
  }
}

class UncoverWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Hide && object->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(object);
      if (widget->isWindow()) NoteUncovered(widget);
    }
    return false;
  }
};

// The size the window system gave each shown top-level window when it was last asked.
struct SSeenSize {
  QPointer<QWidget> window;
  QSize size;
};

std::vector<SSeenSize> g_seenSizes;

// Whether the window system changed the window's size by itself since it was last asked. A
// size that differs from the toolkit's only because a window manager has not yet carried out
// the program's own resize is no such change: taken in, it would undo that resize. So only a
// change between two looks counts, the first look being the base.
bool ResizedByWindowSystem(QWidget* top, QSize actual) {
  std::erase_if(g_seenSizes, [](const SSeenSize& seen) { return !seen.window; });
  auto seen = std::find_if(g_seenSizes.begin(), g_seenSizes.end(),
                           [top](const SSeenSize& s) { return s.window == top; });
  if (seen == g_seenSizes.end()) {
    g_seenSizes.push_back(SSeenSize{top, actual});
    return false;
  }
  const bool changed = seen->size != actual;
  seen->size = actual;
  return changed && actual != top->size();
}

// The window system resizes a window at once (the user drags its border, a window manager
// maximises it), and shows the area the resize adds black until the program paints it. The
// toolkit hears of the new size only in its event loop: each shown window that the window
// system resized is given its new size here, so that it lays itself out anew (WM_SIZE), and is
// painted whole, as an uncovered one.
void TakeInResizes() {
  std::vector<QPointer<QWidget>> shown;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && WndWidget::WndOf(top)) shown.emplace_back(top);
  for (const QPointer<QWidget>& top : shown) {
    // Laying out one window may have destroyed or hidden another.
    if (!top || !top->isVisible() || !WndWidget::WndOf(top)) continue;
    const std::optional<QRect> actual = WindowSystemGeometry(top);
    if (!actual || !ResizedByWindowSystem(top, actual->size())) continue;
    top->setGeometry(*actual);
    if (!top || !WndWidget::WndOf(top)) continue;
    SUncovered& entry = EntryOf(top);
    entry.area += top->rect();
    entry.since.start();
    entry.painted.invalidate();
    entry.gap = kFirstGapMs;
  }
}

void PaintUncovered() {
  // Painting may destroy windows and hide others, which adds to the list: the list is taken.
  std::vector<SUncovered> uncovered;
  uncovered.swap(g_uncovered);
  for (SUncovered& entry : uncovered) {
    if (!entry.window || !entry.window->isVisible() || !WndWidget::WndOf(entry.window)) continue;
    const bool due = !entry.painted.isValid() || entry.painted.hasExpired(entry.gap);
    if (due) {
      HostOf(entry.window)->ShowOnScreenNow(entry.area);
      if (entry.painted.isValid()) entry.gap *= 2;
      entry.painted.start();
    }
    // Done once painted after the window system has settled.
    if ((due && entry.since.hasExpired(kSettleMs)) || !entry.window) continue;
    // What the painting uncovered meanwhile is newer and keeps its own times.
    SUncovered& kept = EntryOf(entry.window);
    if (!kept.since.isValid())
      kept = std::move(entry);
    else
      kept.area += entry.area;
  }
}

void PaintInvalidated() {
  std::vector<QPointer<QWidget>> shown;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    shown.emplace_back(top);
    for (QWidget* child : top->findChildren<QWidget*>())
      if (child->isVisible()) shown.emplace_back(child);
  }
  for (const QPointer<QWidget>& widget : shown) {
    // The paint of a window before may have destroyed or hidden this one.
    if (!widget || !widget->isVisible() || !WndWidget::WndOf(widget)) continue;
    WndWidget* host = HostOf(widget);
    if (!host->IsToolkitControl() && !host->InvalidRegion().isEmpty()) host->UpdateNow();
  }
}

}  // namespace

void WatchUncoveredWindows() {
  g_uncovered.clear();
  g_seenSizes.clear();
  // Made a child of the application, which it goes with.
  qApp->installEventFilter(new UncoverWatch(qApp));
}

void PaintPendingWindows() {
  TakeInResizes();
  PaintUncovered();
  PaintInvalidated();
}
