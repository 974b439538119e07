#pragma once
// The toolkit's own file dialog as the platform's file dialogs show it (platform layer only). It
// saves or opens where the name or path typed into its file-name field points, full or relative
// to the folder it shows, with Return as with its button: a folder is shown in the dialog, a name
// without an extension gets the default one, an existing file is replaced only after a question,
// and an open dialog takes only a file that is there. A path into a folder that is not there, and
// a path to what is not a file (a pipe, a device, a socket), are refused with a message and leave
// the dialog open with the path typed.
//
// The toolkit's dialog reads a typed path back by itself only while its field has the keyboard
// focus as the toolkit sees it, and a window manager whose focus follows the pointer leaves the
// server's focus at the pointer, with no window active for the toolkit although the keys reach
// the dialog: the dialog then took the entry its list shows for a path for the user's choice (a
// bare name) and went elsewhere with it. So the dialog, and a question over it, take the
// activation themselves when the user's keys reach them, and the dialog decides on the typed
// text itself.

#include <QFileDialog>
#include <QPointer>

#include "platform/base/String.h"

class QLineEdit;

class CTypedPathFileDialog : public QFileDialog {
 public:
  struct SSettings {
    bool open = true;  // false: a save dialog
    QString title;
    // The folder shown first, or a path whose folder is shown with its name in the field.
    QString start;
    QString filter;  // in the toolkit's form (FileDialogFilterText)
    CString defaultExt;
    bool askBeforeReplacing = true;
  };

  CTypedPathFileDialog(QWidget* parent, const SSettings& settings);

  // The path the user chose, with the system's bytes; empty unless the dialog was accepted.
  const CString& ChosenPath() const { return m_chosen; }

 protected:
  void accept() override;

 private:
  void ShowFolder(const CString& folder);
  // A warning over the dialog, which stays as it is.
  void Warn(const CString& text);
  // Whether the user wants the file at the path: for a save dialog one that is not there or may
  // be replaced, for an open dialog one that is there; never what is there but is not a file.
  bool Confirmed(const CString& path);

  CString m_defaultExt;
  bool m_open;
  bool m_askBeforeReplacing;
  QPointer<QLineEdit> m_nameEdit;
  CString m_chosen;
};
