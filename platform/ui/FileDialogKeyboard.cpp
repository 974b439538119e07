/*
 * Two event filters adapt the toolkit's file dialog to the keyboard, each a child of the widget it
 * watches so that it goes with it. One enables the accept button again each time the dialog
 * disables it, and gives back the focus the disabling moved away. The other gives the side bar a
 * current place on focus-in and on each key.
 */
#include "platform/ui/FileDialogKeyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QSignalBlocker>

namespace {

class CAcceptKeptEnabled : public QObject {
 public:
  explicit CAcceptKeptEnabled(QAbstractButton* accept) : QObject(accept), m_accept(accept) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The toolkit hands the focus on before it tells of the change.
    if (event->type() == QEvent::FocusOut && !m_accept->isEnabled()) m_focusTaken = true;
    if (event->type() != QEvent::EnabledChange || m_accept->isEnabled()) return false;
    // The button is enabled again from inside the event that reports its disabling. False is still
    // returned, so the event goes on to the button.
    m_accept->setEnabled(true);
    if (m_focusTaken) m_accept->setFocus(Qt::OtherFocusReason);
    m_focusTaken = false;
    return false;
  }

 private:
  QAbstractButton* m_accept;
  bool m_focusTaken = false;
};

class CPlaceWithFocus : public QObject {
 public:
  explicit CPlaceWithFocus(QAbstractItemView* places) : QObject(places), m_places(places) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress) MakePlaceCurrent();
    return false;
  }

 private:
  void MakePlaceCurrent() {
    QItemSelectionModel* selection = m_places->selectionModel();
    if (!selection || selection->currentIndex().isValid() || !m_places->model()) return;
    const QModelIndexList shown = selection->selectedIndexes();
    // The selected place, which is the folder shown, comes first; with nothing selected, the first
    // row.
    const QModelIndex place = shown.isEmpty() ? m_places->model()->index(0, 0) : shown.first();
    if (!place.isValid()) return;
    // The side bar goes to a place that becomes current; this one is only shown so.
    const QSignalBlocker quiet(selection);
    // NoUpdate moves only the current index and leaves the selection as it is.
    selection->setCurrentIndex(place, QItemSelectionModel::NoUpdate);
    m_places->viewport()->update();
  }

  QAbstractItemView* m_places;
};

}  // namespace

void KeepAcceptEnabled(QAbstractButton* accept) {
  accept->installEventFilter(new CAcceptKeptEnabled(accept));
  // Also enabled at once, since the filter only reacts to later changes.
  accept->setEnabled(true);
}

void ShowPlaceWithFocus(QAbstractItemView* places) { places->installEventFilter(new CPlaceWithFocus(places)); }
