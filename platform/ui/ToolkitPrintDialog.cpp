#include "platform/ui/ToolkitPrintDialog.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>

#include "platform/base/SystemPath.h"
#include "platform/gdi/QtString.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TypedPathFileDialog.h"

namespace {

// The toolkit dialog's own answer to its Print button, which opens the output file.
constexpr char kToolkitChecks[] = "_q_checkFields";

// Whether something is at the path that is neither a file nor a folder. Looking at it never
// waits on what it is, unlike opening it.
bool IsThereButNoFile(const QString& path) {
  struct stat status {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0) return false;
  return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

}  // namespace

CToolkitPrintDialog::CToolkitPrintDialog(QPrinter* printer) : QPrintDialog(printer) {
  m_outputFile = findChild<QLineEdit*>(QStringLiteral("filename"));
  if (auto* chooser = findChild<QAbstractButton*>(QStringLiteral("fileBrowser"))) {
    // The toolkit's own answer to the button is dropped for the platform's file dialog.
    QObject::disconnect(chooser, &QAbstractButton::clicked, nullptr, nullptr);
    connect(chooser, &QAbstractButton::clicked, this, &CToolkitPrintDialog::ChooseOutputFile);
  }
  // The Print button comes to our check first, which hands it on to the toolkit's own.
  auto* buttons = findChild<QDialogButtonBox*>();
  if (buttons && metaObject()->indexOfSlot((kToolkitChecks + QByteArray("()")).constData()) >= 0) {
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolkitPrintDialog::CheckOutputFile);
  }
}

void CToolkitPrintDialog::CheckOutputFile() {
  if (m_outputFile && m_outputFile->isEnabled() && IsThereButNoFile(m_outputFile->text())) {
    MessageBox(nullptr,
               FromQString(m_outputFile->text()) + u" is not a file.\nCheck the file name and try again.",
               u"Print", MB_OK | MB_ICONWARNING);
    return;
  }
  QMetaObject::invokeMethod(this, kToolkitChecks);
}

void CToolkitPrintDialog::ChooseOutputFile() {
  if (!m_outputFile) return;
  CTypedPathFileDialog::SSettings settings;
  settings.open = false;
  settings.title = QStringLiteral("Print to File");
  settings.start = m_outputFile->text();
  settings.filter = QStringLiteral("All Files (*)");
  // The print dialog asks itself before its file is replaced.
  settings.askBeforeReplacing = false;
  // A child of the print dialog: the keyboard goes back to the print dialog when it ends, as
  // after the print dialog's own boxes.
  CTypedPathFileDialog chooser(this, settings);
  if (chooser.exec() != QDialog::Accepted) return;
  m_outputFile->setText(QFile::decodeName(QByteArray::fromStdString(ToSystemPath(chooser.ChosenPath()))));
}
