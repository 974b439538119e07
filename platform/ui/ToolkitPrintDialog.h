#pragma once
// The toolkit's print dialog as the platform's print dialog shows it (platform layer only), with
// nothing the user names for the output file opened in a way that can wait for ever:
// - On the Print button the toolkit's dialog opens the output file to see that it can be
//   written, on the user-interface thread; a pipe with no reader would hold that open, and the
//   program with it, until a reader comes. A path to what is there but is neither a file nor a
//   folder (a pipe, a device, a socket) is refused here with a message instead, and the dialog
//   stays open with the path typed.
// - The button beside the output file's field chose the file with the toolkit's own file dialog,
//   which reads the files it lists to tell their types, on the user-interface thread: a folder
//   holding a file whose read never returns (/proc/kmsg) hung the program. The platform's own
//   file dialog, which knows the types by the names, chooses it instead.

#include <QPointer>
#include <QPrintDialog>

class QLineEdit;

class CToolkitPrintDialog : public QPrintDialog {
 public:
  explicit CToolkitPrintDialog(QPrinter* printer);

 private:
  // The Print button: the toolkit's checks of the output file, after ours.
  void CheckOutputFile();
  void ChooseOutputFile();

  QPointer<QLineEdit> m_outputFile;
};
