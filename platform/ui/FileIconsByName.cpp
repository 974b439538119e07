/*
 * Gives icons and type names from a file's info alone. Roots, folders and other entries get the
 * generic drive, folder and file icons. A file's type comes from the MIME patterns of its name, or
 * else from its extension.
 */
#include "platform/ui/FileIconsByName.h"

#include <QFileInfo>
#include <QMimeDatabase>

QIcon CFileIconsByName::icon(const QFileInfo& info) const {
  if (info.isRoot()) return icon(QAbstractFileIconProvider::Drive);
  return icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

QString CFileIconsByName::type(const QFileInfo& info) const {
  if (info.isRoot()) return QStringLiteral("Drive");
  if (info.isDir()) return QStringLiteral("Folder");
  // Matched against the name's patterns only: nothing of the file is opened.
  const QList<QMimeType> byName = QMimeDatabase().mimeTypesForFileName(info.fileName());
  if (!byName.isEmpty()) return byName.first().comment();
  const QString extension = info.suffix();
  // Without a matching pattern, "notes.xyz" is "XYZ File", and a name without a suffix is "File".
  return extension.isEmpty() ? QStringLiteral("File") : extension.toUpper() + QStringLiteral(" File");
}
