/*
 * Runs the file dialog through the user-answer sink. CFileDialog::DoModal packs its settings into
 * a request, and the request's show callback opens the toolkit's dialog; on the UI thread the sink
 * either calls it or answers from a script. A chosen name without an extension then gets the
 * default one. The free helpers turn the pipe-separated filter into the toolkit's form, and map a
 * path shown with U+FFFD back to the bytes of the folder entries it names.
 */
#include "platform/ui/FileDialog.h"

#include <dirent.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include "platform/base/SystemPath.h"
#include "platform/gdi/QtPath.h"
#include "platform/gdi/QtString.h"
#include "platform/ui/ActivationReturn.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TypedPathFileDialog.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/UserAnswers.h"
#include "platform/ui/WindowTitle.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndWidget.h"

namespace {

QWidget* WidgetOf(CWnd* window) {
  if (!CWnd::IsWindowHandle(window) || !window->GetWidget()) return nullptr;
  return window->GetWidget()->Widget();
}

// The index just past the last '/', or 0 when there is none: 3 for "/a/b.txt".
int NameStart(const CString& path) { return path.ReverseFind(u'/') + 1; }

// The path as the dialog shows it: each byte of a name that is not UTF-8 as U+FFFD.
QString ShownPath(const CString& path) {
  return QFile::decodeName(QByteArray::fromStdString(ToSystemPath(path)));
}

// The entry of the folder shown as `shown`; false when that is not known.
bool FindShownEntry(const QByteArray& folder, const QString& shown, QByteArray& entry) {
  // The part's own bytes as the toolkit encodes them; an entry with exactly these bytes wins
  // outright.
  const QByteArray own = QFile::encodeName(shown);
  QByteArray found;
  int matches = 0;
  // An empty folder is the root: it is what an absolute path gives before its first '/'.
  if (DIR* listing = ::opendir(folder.isEmpty() ? "/" : folder.constData())) {
    while (const dirent* item = ::readdir(listing)) {
      const QByteArray name(item->d_name);
      if (name == own) {
        found = own;
        matches = 1;
        break;
      }
      // Other entries that decode to the same text are counted, and only the first is kept. A
      // second one makes the answer unknown unless an exact match comes later.
      if (QFile::decodeName(name) == shown && matches++ == 0) found = name;
    }
    ::closedir(listing);
  }
  if (matches > 1) return false;
  // When no entry is shown so, a new name typed in keeps its own encoded bytes.
  entry = matches == 1 ? found : own;
  return true;
}

}  // namespace

CString FileDialogChosenPath(const CString& shown) {
  const QString chosen = ToQString(shown);
  // A path without the replacement character holds no undecodable bytes and is converted directly.
  if (!chosen.contains(QChar(0xFFFD))) return FromQtPath(chosen);
  QByteArray path;
  const QStringList parts = chosen.split(QChar('/'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    QByteArray part = QFile::encodeName(parts[i]);
    // Only parts shown with U+FFFD are looked up, in the folder built so far. An ambiguous part
    // makes the whole result empty.
    if (parts[i].contains(QChar(0xFFFD)) && !FindShownEntry(path, parts[i], part)) return CString();
    if (i > 0) path += '/';
    path += part;
  }
  return FromSystemPath(path.toStdString());
}

CString FileDialogFilterText(const CString& filter) {
  QStringList parts = ToQString(filter).split(QChar('|'));
  QStringList entries;
  // Names and patterns come in pairs, and the empty name before the closing "||" ends the list:
  // "Projects (*.jvd)|*.jvd|All Files (*.*)|*.*||" gives "Projects (*.jvd);;All Files (*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(QChar(';'), QChar(' '));
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    QString name = parts[i];
    const qsizetype open = name.lastIndexOf(QChar('('));
    // The pattern list in brackets after a name is dropped and rebuilt from the patterns, in the
    // toolkit's space-separated form.
    if (open >= 0) name = name.left(open).trimmed();
    entries << name + QStringLiteral(" (") + patterns + QChar(')');
  }
  return FromQString(entries.join(QStringLiteral(";;")));
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd* parent)
    : m_bOpen(openFileDialog != FALSE),
      m_strDefaultExt(defaultExt),
      m_strFileName(fileName),
      m_strFilter(filter),
      m_pParent(parent) {
  m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
  SFileDialogRequest request;
  request.open = m_bOpen;
  request.title = CString(m_ofn.lpstrTitle);
  request.initialDir = CString(m_ofn.lpstrInitialDir);
  request.fileName = m_strFileName;
  request.defaultExt = m_strDefaultExt;
  request.filter = m_strFilter;
  request.flags = m_ofn.Flags;
  // The callback holds the local request by reference, so it is valid only while DoModal runs.
  request.show = [this, &request](CString& path) {
    QString start = ShownPath(request.initialDir);
    // A proposed name that is only a pattern ("*.jvd") is left to the filter.
    if (!request.fileName.IsEmpty() && request.fileName.FindOneOf(u"*?") < 0)
      start =
          start.isEmpty() ? ShownPath(request.fileName) : start + QChar('/') + ShownPath(request.fileName);
    CTypedPathFileDialog::SSettings settings;
    settings.open = request.open;
    settings.title = ToWindowTitle(request.title);
    settings.start = start;
    settings.filter = ToQString(FileDialogFilterText(request.filter));
    settings.defaultExt = request.defaultExt;
    settings.askBeforeReplacing = (request.flags & OFN_OVERWRITEPROMPT) != 0;
    const CActivationReturn activationReturn(m_pParent);
    CTypedPathFileDialog dialog(WidgetOf(m_pParent), settings);
    if (dialog.exec() != QDialog::Accepted) return false;
    path = dialog.ChosenPath();
    // An accepted dialog that gives an empty path counts as not chosen.
    return !path.IsEmpty();
  };
  CString path;
  bool chosen = false;
  // The sink is asked on the UI thread even when DoModal runs on a worker thread, which waits for
  // the answer.
  RunOnUiThreadAndWait([&] { chosen = GetUserAnswerSink().OnFileDialog(request, path); });
  if (!chosen || path.IsEmpty()) return IDCANCEL;
  const CString name = path.Mid(NameStart(path));
  // The extension is added only when the name after the last '/' has no '.': with "jvd",
  // "/p.d/plan" becomes "/p.d/plan.jvd", while "/p/plan.v1" stays as it is.
  if (!m_strDefaultExt.IsEmpty() && name.Find(u'.') < 0) path += u"." + m_strDefaultExt;
  m_strPath = path;
  return IDOK;
}

CString CFileDialog::GetFileName() const { return m_strPath.Mid(NameStart(m_strPath)); }
