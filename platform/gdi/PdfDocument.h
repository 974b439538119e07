#pragma once
// A document written to a PDF file. The file is replaced as a save replaces its file: the pages
// go to a temporary file beside it, which takes its name only when the document is finished.
// Only a regular file (or a new name) is replaced, and links are followed only where they may
// be (CFileReplacement); a target it may not replace fails the document's start.

#include <QPdfWriter>
#include <memory>

#include "platform/base/FileReplacement.h"
#include "platform/base/String.h"
#include "platform/gdi/FileHandleDevice.h"
#include "platform/gdi/PrintDocument.h"

class PdfDocument : public IPrintDocument {
 public:
  // A page of width x height device pixels at dpi, without margins.
  PdfDocument(const CString& path, int width, int height, int dpi);

  QPagedPaintDevice& Device() override { return *m_writer; }
  // The size asked for: the writer's own page size is rounded to whole points.
  QSize PageSize() const override { return m_size; }
  QRect Paper() const override { return QRect(QPoint(0, 0), m_size); }
  bool Open(const QString& title) override;
  bool Finish() override;
  void Abort(QPainter& painter) override;
  QString FailureText() const override;

 private:
  CString m_strPath;
  std::unique_ptr<CFileReplacement> m_replacement;
  FileHandleDevice m_file;
  std::unique_ptr<QPdfWriter> m_writer;
  QSize m_size;
  // The Windows error number of the step that failed the document.
  int m_nError = 0;
};
