#include "platform/ui/TypedPathFileDialog.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <cerrno>

#include "platform/base/SystemPath.h"
#include "platform/gdi/QtString.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FileDialogKeyboard.h"
#include "platform/ui/FileIconsByName.h"
#include "platform/ui/MessageBox.h"

namespace {

// What the system holds at a path. Only an entry known to be absent is missing: one that cannot
// be looked at (a folder on the way that this user may not search) is left to the file's open.
enum class EEntryKind { Missing, Unknown, Folder, File, NotAFile };

EEntryKind EntryKindAt(const CString& path) {
  struct stat status {};
  if (::stat(ToSystemPath(path).c_str(), &status) != 0)
    return errno == ENOENT || errno == ENOTDIR ? EEntryKind::Missing : EEntryKind::Unknown;
  if (S_ISDIR(status.st_mode)) return EEntryKind::Folder;
  return S_ISREG(status.st_mode) ? EEntryKind::File : EEntryKind::NotAFile;
}

bool IsFolderPath(const CString& path) { return EntryKindAt(path) == EEntryKind::Folder; }

// Whether no folder is at the path: nothing is there, or an entry that is not a folder.
bool IsNoFolder(const CString& path) {
  const EEntryKind kind = EntryKindAt(path);
  return kind == EEntryKind::Missing || kind == EEntryKind::File || kind == EEntryKind::NotAFile;
}

// The first folder on the way to the path (the path itself too where it names a folder) that
// is not there; empty when every one is, or cannot be looked at.
CString FirstMissingFolder(const CString& path, bool namesFolder) {
  for (int slash = path.Find(u'/', 1); slash > 0; slash = path.Find(u'/', slash + 1))
    if (IsNoFolder(path.Left(slash))) return path.Left(slash);
  return namesFolder && IsNoFolder(path) ? path : CString();
}

// Whether the typed text names a folder whatever is there: it ends with '/', or with "." or "..".
bool TypedFolderName(const QString& typed) {
  const QString last = typed.section(QChar('/'), -1);
  return last.isEmpty() || last == QStringLiteral(".") || last == QStringLiteral("..");
}

CString WithDefaultExtension(const CString& path, const CString& extension) {
  const CString name = path.Mid(path.ReverseFind(u'/') + 1);
  return extension.IsEmpty() || name.Find(u'.') >= 0 ? path : path + u"." + extension;
}

// While the dialog is up, makes the window at the top of it (the dialog, or the question over
// it) the active window when the user's keys reach it while the toolkit sees it inactive (the
// server's focus left at the pointer), before the keys are handled: the field then has the focus
// they are typed with, its completion list shows, and the buttons' shortcuts work.
class CActivateOnKeys : public QObject {
 public:
  explicit CActivateOnKeys(QWidget* dialog) : QObject(dialog) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key || !event->spontaneous() || !watched->isWidgetType()) return false;
    QWidget* top = QApplication::activeModalWidget();
    if (top && static_cast<QWidget*>(watched)->window() == top && QApplication::activeWindow() != top)
      QApplication::setActiveWindow(top);
    return false;
  }
};

}  // namespace

CTypedPathFileDialog::CTypedPathFileDialog(QWidget* parent, const SSettings& settings)
    : QFileDialog(parent, settings.title, QString(), settings.filter),
      m_defaultExt(settings.defaultExt),
      m_open(settings.open),
      m_askBeforeReplacing(settings.askBeforeReplacing) {
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Before any folder's entries reach the list, which would ask the toolkit's own provider.
  setIconProvider(new CFileIconsByName(this));
  const QFileInfo start(settings.start);
  if (!settings.start.isEmpty() && !start.isDir()) {
    setDirectory(start.absolutePath());
    selectFile(start.fileName());
  } else if (!settings.start.isEmpty()) {
    setDirectory(settings.start);
  }
  new CActivateOnKeys(this);
  m_nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (auto* buttons = findChild<QDialogButtonBox*>()) {
    for (QAbstractButton* button : buttons->buttons())
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) KeepAcceptEnabled(button);
  }
  if (auto* places = findChild<QAbstractItemView*>(QStringLiteral("sidebar"))) ShowPlaceWithFocus(places);
}

void CTypedPathFileDialog::accept() {
  const QString typed = m_nameEdit ? m_nameEdit->text() : QString();
  // With nothing typed, a folder chosen in the list is shown; nothing else is taken, so that the
  // dialog never ends with no path.
  if (typed.isEmpty()) {
    const QStringList chosen = selectedFiles();
    if (chosen.size() == 1 && QFileInfo(chosen.first()).isDir()) setDirectory(chosen.first());
    return;
  }
  const CString path =
      FileDialogChosenPath(FromQString(QDir::cleanPath(directory().absoluteFilePath(typed))));
  // A name that stands for several entries of its folder chooses none of them.
  if (path.IsEmpty()) return;
  // A path into a folder that is not there is refused here, with the path left in the field to
  // be mended: the save or open would only fail after the dialog, and a folder's name typed with
  // its '/' would otherwise become a file of that name with the default extension.
  const CString missingFolder = FirstMissingFolder(path, TypedFolderName(typed));
  if (!missingFolder.IsEmpty()) {
    Warn(u"The folder \"" + missingFolder + u"\" does not exist.\nCheck the path and try again.");
    return;
  }
  const CString target = IsFolderPath(path) ? path : WithDefaultExtension(path, m_defaultExt);
  if (IsFolderPath(target)) {
    ShowFolder(target);
    return;
  }
  if (!Confirmed(target)) return;
  m_chosen = target;
  QDialog::accept();
}

void CTypedPathFileDialog::ShowFolder(const CString& folder) {
  // As the dialog shows it: each byte of a name that is not UTF-8 as U+FFFD.
  setDirectory(QFile::decodeName(QByteArray::fromStdString(ToSystemPath(folder))));
  m_nameEdit->clear();
}

void CTypedPathFileDialog::Warn(const CString& text) {
  MessageBox(nullptr, text, FromQString(windowTitle()), MB_OK | MB_ICONWARNING);
}

bool CTypedPathFileDialog::Confirmed(const CString& path) {
  const EEntryKind kind = EntryKindAt(path);
  // A pipe, a device or a socket is neither opened nor replaced: opening, reading or writing one
  // may wait for ever.
  if (kind == EEntryKind::NotAFile) {
    Warn(path + u" is not a file.\nCheck the file name and try again.");
    return false;
  }
  if (m_open) {
    if (kind == EEntryKind::File) return true;
    Warn(path + u"\nFile not found.\nCheck the file name and try again.");
    return false;
  }
  if (!m_askBeforeReplacing || kind != EEntryKind::File) return true;
  return MessageBox(nullptr, path + u" already exists.\nDo you want to replace it?",
                    FromQString(windowTitle()), MB_YESNO | MB_ICONWARNING) == IDYES;
}
