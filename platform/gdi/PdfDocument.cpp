#include "platform/gdi/PdfDocument.h"

#include <QPageLayout>
#include <QPageSize>

#include "platform/base/FileException.h"
#include "platform/gdi/QtString.h"

PdfDocument::PdfDocument(const CString& path, int width, int height, int dpi)
    : m_strPath(path), m_writer(std::make_unique<QPdfWriter>(&m_file)), m_size(width, height) {
  m_writer->setCreator(QStringLiteral("ZD-Zedo"));
  m_writer->setResolution(dpi);
  // Inches keep the page exact; points would round it to whole points.
  const QPageSize size(QSizeF(double(width) / dpi, double(height) / dpi), QPageSize::Inch);
  m_writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
}

bool PdfDocument::Open(const QString& title) {
  m_writer->setTitle(title);
  m_replacement = std::make_unique<CFileReplacement>(m_strPath);
  m_nError = m_replacement->OpenTemp(m_file.Handle(), CFileHandle::ACCESS_WRITE, 0);
  if (m_nError == 0) m_file.open(QIODevice::WriteOnly);
  return m_nError == 0;
}

bool PdfDocument::Finish() {
  m_file.close();
  m_nError = m_file.WriteError();
  const int closeError = m_file.Handle().Close();
  if (m_nError == 0) m_nError = closeError;
  if (m_nError == 0) m_nError = m_replacement->Commit();
  m_replacement.reset();
  return m_nError == 0;
}

QString PdfDocument::FailureText() const {
  return QStringLiteral("The document could not be printed to the file %1:\n%2")
      .arg(ToQString(m_strPath), ToQString(CFileException(m_nError, m_strPath).GetErrorMessage()));
}

void PdfDocument::Abort(QPainter& painter) {
  if (painter.isActive()) painter.end();
  m_file.close();
  // Nothing of a dropped document is kept: how its file closes does not matter, and the
  // temporary file goes with the replacement.
  m_file.Handle().Close();
  m_replacement.reset();
}
