#pragma once
// The activation and the keyboard given back to one of the toolkit's own dialogs (the print
// dialog) when a box that the dialog brought up by itself goes (platform layer only): its
// warning that an output file cannot be written, its question before replacing one, its
// properties dialog. The program's own boxes do so through CActivationReturn; these are run by
// the toolkit, which leaves the server's focus with no window, or at the root window, once they
// have gone, so that the dialog took no more keys, not even Escape.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

class CActivationReturn;

class CToolkitBoxesReturn : public QObject {
 public:
  // Watches the boxes over `dialog` while it lives.
  explicit CToolkitBoxesReturn(QWidget* dialog);
  ~CToolkitBoxesReturn() override;
  CToolkitBoxesReturn(const CToolkitBoxesReturn&) = delete;
  CToolkitBoxesReturn& operator=(const CToolkitBoxesReturn&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> m_dialog;
  // What each box that is up goes back to.
  std::map<const QObject*, std::unique_ptr<CActivationReturn>> m_returns;
};
