// The yardstick of the start-up benchmark: a bare toolkit program that opens one empty window
// and, like the program under ZD_FIRST_PAINT_PROBE, prints "first-paint" when the window is
// first painted. The window has the size the program's main window takes on a first start
// (half the screen's width and nine tenths of its height, less the 2 pixels it is placed in
// by), so that both paint as many pixels.

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Reported once the first paint is done, as the program does.
      QMetaObject::invokeMethod(
          this,
          [] {
            std::printf("first-paint\n");
            std::fflush(stdout);
          },
          Qt::QueuedConnection);
      watched->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  FirstPaint probe;
  window.installEventFilter(&probe);
  window.setWindowTitle("Bare window");
  const QSize screen = QGuiApplication::primaryScreen()->size();
  window.resize(int(screen.width() * 0.5) - 2, int(screen.height() * 0.9) - 2);
  window.show();
  return application.exec();
}
