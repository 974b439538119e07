#pragma once
// The icons and type names of a file dialog's list, known from each entry's name and kind alone
// (platform layer only), as the platform's dialogs know a file's type by its extension. The
// toolkit's own provider reads a file's content to guess its type where the name does not tell
// it, on the user-interface thread: a listed file whose read never returns (/proc/kmsg, a file
// on a mount whose server has gone) would hang the dialog and the program with it.

#include <QFileIconProvider>
#include <QObject>

// A child of the dialog, so that it outlives the dialog's file model: the model is made with
// the dialog and goes before its later children.
class CFileIconsByName : public QObject, public QFileIconProvider {
 public:
  explicit CFileIconsByName(QObject* dialog) : QObject(dialog) {}

  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};
