// The module of the system's printers: the toolkit's printer, printer list and print dialog,
// offered to the drawing layer through the entries of SSystemPrinting.

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/gdi/SystemPrinting.h"

namespace {

// A document printed on one of the system's printers.
class CPrinterDocument : public IPrintDocument {
 public:
  // HighResolution makes the printer paint at the device's own resolution, so the pixel sizes
  // below are device pixels.
  explicit CPrinterDocument(const QPrinterInfo& printer) : m_printer(printer, QPrinter::HighResolution) {}

  bool Valid() const { return m_printer.isValid(); }
  QPagedPaintDevice& Device() override { return m_printer; }
  QSize PageSize() const override {
    return m_printer.pageLayout().paintRectPixels(m_printer.resolution()).size();
  }
  QRect Paper() const override {
    const QPageLayout layout = m_printer.pageLayout();
    const QRect paint = layout.paintRectPixels(m_printer.resolution());
    // The whole sheet, in coordinates whose origin is the printable area's top-left corner: with
    // the printable area starting at (100, 120), the paper starts at (-100, -120).
    return layout.fullRectPixels(m_printer.resolution()).translated(-paint.topLeft());
  }
  bool Open(const QString& title) override {
    m_printer.setDocName(title);
    // Open only names the job and reports whether the printer is still usable.
    return m_printer.isValid();
  }
  bool Finish() override { return true; }
  void Abort(QPainter& painter) override {
    if (painter.isActive()) m_printer.abort();
    // Checked again, so end is called only on a painter that is still active after the abort.
    if (painter.isActive()) painter.end();
  }

 private:
  QPrinter m_printer;
};

QStringList PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

IPrintDocument* NewPrinterDocument(const QString& printerName) {
  // An empty name selects the system's default printer.
  const QPrinterInfo info =
      printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) return nullptr;
  auto* document = new CPrinterDocument(info);
  // The caller owns a returned document; a printer that cannot be used is freed here and yields
  // null.
  if (document->Valid()) return document;
  delete document;
  return nullptr;
}

SSystemPrintChoice ShowPrintDialog(bool offerSelection) {
  QPrinter printer;
  QPrintDialog dialog(&printer);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, offerSelection);
  SSystemPrintChoice choice;
  // A cancelled dialog yields the default choice, whose accepted is false.
  if (dialog.exec() != QDialog::Accepted) return choice;
  choice.accepted = true;
  choice.selectionOnly = dialog.printRange() == QAbstractPrintDialog::Selection;
  choice.pdfFile = printer.outputFormat() == QPrinter::PdfFormat;
  choice.outputFile = printer.outputFileName();
  // The full sheet, margins included, in millimetres.
  choice.paperMillimetres = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
  choice.printerName = printer.printerName();
  return choice;
}

const SSystemPrinting kEntries = {&PrinterNames, &NewPrinterDocument, &ShowPrintDialog};

}  // namespace

// C linkage and default visibility let the loader find this entry by name; the returned table is
// static and stays valid while the module is loaded.
extern "C" __attribute__((visibility("default"))) const SSystemPrinting* ZdSystemPrinting() {
  return &kEntries;
}
