/*
 * Converts paths between CString and the QStrings that Qt's file functions take.
 */
#include "platform/gdi/QtPath.h"

#include <QByteArray>
#include <QFile>
#include <string>

#include "platform/base/SystemPath.h"

QString ToQtPath(const CString& path) {
  const std::string bytes = ToSystemPath(path);
  const QString named = QFile::decodeName(QByteArray::fromStdString(bytes));
  // The decoded name counts only if it encodes back to the same bytes.
  return QFile::encodeName(named).toStdString() == bytes ? named : QString();
}

CString FromQtPath(const QString& path) { return FromSystemPath(QFile::encodeName(path).toStdString()); }
