/*
 * Prints a document context's pages on a high-resolution QPrinter, built from a printer's info or
 * from the printer chosen in the print dialog, and reports sizes in that printer's device pixels.
 */
#include "platform/gdi/PrinterDocument.h"

#include <QPageLayout>

PrinterDocument::PrinterDocument(const QPrinterInfo& printer)
    : m_printer(printer, QPrinter::HighResolution) {}

PrinterDocument::PrinterDocument(const QPrinter& chosen)
    : m_printer(QPrinterInfo::printerInfo(chosen.printerName()), QPrinter::HighResolution) {
  m_printer.setPageLayout(chosen.pageLayout());
  m_printer.setCopyCount(chosen.copyCount());
  m_printer.setCollateCopies(chosen.collateCopies());
  m_printer.setDuplex(chosen.duplex());
  m_printer.setColorMode(chosen.colorMode());
  m_printer.setPageOrder(chosen.pageOrder());
}

QSize PrinterDocument::PageSize() const {
  return m_printer.pageLayout().paintRectPixels(m_printer.resolution()).size();
}

// The full sheet is shifted by the printable area's corner: a paint rect starting at (50, 60) puts
// the sheet's corner at (-50, -60).
QRect PrinterDocument::Paper() const {
  const QPageLayout layout = m_printer.pageLayout();
  const QRect paint = layout.paintRectPixels(m_printer.resolution());
  return layout.fullRectPixels(m_printer.resolution()).translated(-paint.topLeft());
}

bool PrinterDocument::Open(const QString& title) {
  m_printer.setDocName(title);
  return m_printer.isValid();
}

QString PrinterDocument::FailureText() const {
  return QStringLiteral("The document could not be printed on the printer %1.").arg(m_printer.printerName());
}

void PrinterDocument::Abort(QPainter& painter) {
  // The job is aborted only while painting is under way; the painter is then ended if it is still
  // active after the abort.
  if (painter.isActive()) m_printer.abort();
  if (painter.isActive()) painter.end();
}
