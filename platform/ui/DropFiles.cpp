/*
 * Connects the toolkit's drag and drop of local files to WM_DROPFILES. An event filter on a
 * window's widget accepts drags that carry local file URLs. On a drop it sends WM_DROPFILES with a
 * heap DropData of the paths as the HDROP. DragQueryFile reads that data and DragFinish deletes
 * it, so the receiver of the message owns it. DragAcceptFiles installs or removes the filter by
 * object name, and SimulateDropFiles sends a made-up enter and drop through the same filter.
 */
#include "platform/ui/DropFiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/base/SystemPath.h"
#include "platform/kernel/ThreadHandOver.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndWidget.h"

// What an HDROP points at: the dropped paths in the order the drag gave them.
struct DropData {
  std::vector<CString> paths;
};

namespace {

// A file's URL carries the bytes of its name percent-encoded, also those that are not UTF-8,
// which the URL's own local file name would turn into U+FFFD.
CString PathOfFileUrl(const QUrl& url) {
  return FromSystemPath(
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
}

QUrl FileUrlOf(const CString& path) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(ToSystemPath(path)).toPercentEncoding("/"));
}

// Turns the toolkit's drops of local files into WM_DROPFILES for the window.
class DropFilter : public QObject {
 public:
  DropFilter(QObject* parent, CWnd* window) : QObject(parent), m_window(window) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The filter sees the window's events first, also the messages other threads post to it.
    MarkTakenOver(event);
    // A drag is always consumed here. It is accepted only when at least one URL is a local file,
    // and only then may a drop follow.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      if (!LocalFiles(drag->mimeData()).empty()) drag->acceptProposedAction();
      return true;
    }
    if (event->type() != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    auto files = LocalFiles(drop->mimeData());
    // With no local files, or with the window destroyed while the drag went on, the drop is
    // swallowed without being accepted.
    if (files.empty() || !CWnd::IsWindowHandle(m_window)) return true;
    drop->acceptProposedAction();
    // Ownership passes with the message: the handler frees this with DragFinish.
    auto* data = new DropData{std::move(files)};
    m_window->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(data), 0);
    return true;
  }

 private:
  static std::vector<CString> LocalFiles(const QMimeData* mime) {
    std::vector<CString> files;
    if (!mime) return files;
    for (const QUrl& url : mime->urls())
      if (url.isLocalFile() && url.host().isEmpty()) files.push_back(PathOfFileUrl(url));
    return files;
  }

  CWnd* m_window;
};

constexpr const char* kFilterName = "zd-drop-files";

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  if (!CWnd::IsWindowHandle(window) || !window->GetWidget()) return;
  QWidget* widget = window->GetWidget()->Widget();
  // The filter is found again by its name, so repeated calls install at most one. Deleting it also
  // takes it off the widget.
  QObject* existing = widget->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly);
  widget->setAcceptDrops(accept);
  if (accept && !existing) {
    auto* filter = new DropFilter(widget, window);
    filter->setObjectName(kFilterName);
    widget->installEventFilter(filter);
  } else if (!accept && existing) {
    delete existing;
  }
}

UINT DragQueryFile(HDROP drop, UINT index, CString& path) {
  if (!drop) return 0;
  // 0xFFFFFFFF asks for the count. Otherwise the result is the path's length, or 0 for an index
  // past the end, which leaves `path` unchanged.
  if (index == 0xFFFFFFFF) return UINT(drop->paths.size());
  if (index >= drop->paths.size()) return 0;
  path = drop->paths[index];
  return UINT(path.GetLength());
}

void DragFinish(HDROP drop) { delete drop; }

void SimulateDropFiles(HWND window, const std::vector<CString>& paths) {
  if (!CWnd::IsWindowHandle(window) || !window->GetWidget()) return;
  QWidget* widget = window->GetWidget()->Widget();
  QMimeData mime;
  QList<QUrl> urls;
  for (const CString& path : paths) urls.append(FileUrlOf(path));
  mime.setUrls(urls);
  // The drop lands at the widget's centre: (100, 50) for a 200×100 widget.
  const QPointF where(widget->width() / 2.0, widget->height() / 2.0);
  QDragEnterEvent enter(where.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &enter);
  // When none of the paths gives a local file URL, the filter refuses the enter and no drop is
  // sent.
  if (!enter.isAccepted()) return;
  QDropEvent drop(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &drop);
}
