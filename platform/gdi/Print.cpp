// Printer contexts and the document and page calls of CDC.

#include <QPrinterInfo>

#include "platform/gdi/ChosenPrinter.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/DcData.h"
#include "platform/gdi/GuiApplication.h"
#include "platform/gdi/PdfDocument.h"
#include "platform/gdi/PrintTarget.h"
#include "platform/gdi/PrinterDocument.h"
#include "platform/gdi/QtString.h"

namespace {

// Pages go to a PageRecorder of the page size. With a null sink it keeps them; otherwise it hands
// each one to sink.
HDC CreateRecordingDC(int pageWidth, int pageHeight, int dpi, IPrintedPageSink* sink) {
  if (pageWidth <= 0 || pageHeight <= 0 || dpi <= 0) return nullptr;
  // The HDC is the DcData itself, since CDC's methods read it through m_hDC; DeleteDC releases it.
  auto* d = new DcData;
  d->kind = DcData::Kind::Recorded;
  d->dpi = dpi;
  d->printer = true;
  d->screen = false;
  d->recorder = std::make_unique<PageRecorder>(pageWidth, pageHeight, sink);
  return d;
}

// A document context whose document failed tells its notice why, once per document.
int DocumentFailed(DcData& d) {
  // StartDoc clears failureNoticed, so a notice hears of each document at most once. The call
  // returns SP_ERROR either way.
  if (d.failureNotice && !d.failureNoticed) {
    d.failureNoticed = true;
    d.failureNotice(FromQString(d.document->FailureText()));
  }
  return SP_ERROR;
}

HDC CreateDocumentDC(std::unique_ptr<IPrintDocument> document, int dpi) {
  auto* d = new DcData;
  d->kind = DcData::Kind::Document;
  d->dpi = dpi;
  d->printer = true;
  d->screen = false;
  d->document = std::move(document);
  return d;
}

}  // namespace

void SetPrintFailureNotice(HDC dc, std::function<void(const CString& text)> notice) {
  // Only document contexts keep the notice; for a null or recording context the notice is dropped.
  if (dc && dc->document) dc->failureNotice = std::move(notice);
}

HDC CreatePdfDC(const CString& path, int pageWidth, int pageHeight, int dpi) {
  if (pageWidth <= 0 || pageHeight <= 0 || dpi <= 0) return nullptr;
  EnsureGuiApplication();
  // The PDF file is not touched here: a path that cannot be written fails at StartDoc, when the
  // document opens.
  return CreateDocumentDC(std::make_unique<PdfDocument>(path, pageWidth, pageHeight, dpi), dpi);
}

std::vector<CString> GetPrinterNames() {
  EnsureGuiApplication();
  std::vector<CString> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(FromQString(name));
  return names;
}

HDC CreatePrinterDC(const CString& printerName) {
  EnsureGuiApplication();
  const QPrinterInfo info = printerName.IsEmpty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(ToQString(printerName));
  if (info.isNull()) return nullptr;
  auto document = std::make_unique<PrinterDocument>(info);
  if (!document->Valid()) return nullptr;
  const int dpi = document->Device().logicalDpiY();
  return CreateDocumentDC(std::move(document), dpi);
}

HDC CreateChosenPrinterDC(const QPrinter& chosen) {
  EnsureGuiApplication();
  auto document = std::make_unique<PrinterDocument>(chosen);
  if (!document->Valid()) return nullptr;
  const int dpi = document->Device().logicalDpiY();
  return CreateDocumentDC(std::move(document), dpi);
}

HDC CreateMemoryPrinterDC(int pageWidth, int pageHeight, int dpi, IPrintedPageSink& sink) {
  return CreateRecordingDC(pageWidth, pageHeight, dpi, &sink);
}

HDC CreateMemoryPrinterDC(int pageWidth, int pageHeight, int dpi) {
  return CreateRecordingDC(pageWidth, pageHeight, dpi, nullptr);
}

HDC CreateTwoColorMemoryPrinterDC(int pageWidth, int pageHeight, int dpi) {
  HDC dc = CreateMemoryPrinterDC(pageWidth, pageHeight, dpi);
  if (dc) dc->colorCount = 2;
  return dc;
}

int GetPrintedPageCount(HDC dc) { return dc && dc->recorder ? dc->recorder->KeptPageCount() : 0; }

HBITMAP GetPrintedPage(HDC dc, int index) {
  // A context that hands its pages to a sink, like any context that does not record, has no kept
  // pages and gives null.
  if (!dc || !dc->recorder || index < 0 || index >= GetPrintedPageCount(dc)) return nullptr;
  return dc->recorder->KeptPage(index).CreateBitmap();
}

std::vector<SPrintedText> GetPrintedTexts(HDC dc, int index) {
  if (!dc || !dc->recorder || index < 0 || index >= GetPrintedPageCount(dc)) return {};
  return dc->recorder->KeptPage(index).GetTexts();
}

namespace {

// Document contexts track the open page in DcData, and recording contexts in their recorder.
bool PageOpen(const DcData& d) { return d.document ? d.pageOpen : d.recorder->PageOpen(); }

}  // namespace

int CDC::StartDoc(DOCINFO* info) { return StartDoc(info && info->lpszDocName ? info->lpszDocName : u""); }

int CDC::StartDoc(LPCTSTR docName) {
  DcData* d = m_hDC;
  // Only printing contexts start documents, and only one document at a time.
  if (!d || (!d->recorder && !d->document) || d->inDocument) return SP_ERROR;
  if (d->document) {
    d->failureNoticed = false;
    if (!d->document->Open(QString::fromUtf16(docName))) return DocumentFailed(*d);
  }
  if (d->recorder) d->recorder->StartDoc();
  d->inDocument = true;
  return 1;
}

int CDC::StartPage() {
  DcData* d = m_hDC;
  if (!d || !d->inDocument || PageOpen(*d)) return SP_ERROR;
  // For documents, starting the page is DcData's task; if it fails, the notice gets the document's
  // reason.
  if (d->document) return d->StartDocumentPage() ? 1 : DocumentFailed(*d);
  d->EndPainter();
  d->recorder->StartPage();
  return 1;
}

int CDC::EndPage() {
  DcData* d = m_hDC;
  if (!d || !d->inDocument || !PageOpen(*d)) return SP_ERROR;
  if (d->document) {
    // A document's page ends without ending the painter, which paints on the device from the first
    // page to the end of the document.
    d->pageOpen = false;
    return 1;
  }
  d->EndPainter();
  // The recorder's EndPage fails when its sink refuses the page.
  return d->recorder->EndPage() ? 1 : SP_ERROR;
}

int CDC::EndDoc() {
  DcData* d = m_hDC;
  if (!d || !d->inDocument) return SP_ERROR;
  // A page that is still open is ended first. Its result decides EndDoc only for recording
  // contexts, because a document's result comes from Finish.
  const bool lastPageEnded = !PageOpen(*d) || EndPage() > 0;
  // The document ends here even when Finish fails, so the context can start another document.
  d->inDocument = false;
  if (!d->document) return lastPageEnded ? 1 : SP_ERROR;
  // Finish must run after the painter has ended.
  if (d->painter.isActive()) d->painter.end();
  return d->document->Finish() ? 1 : DocumentFailed(*d);
}

int CDC::AbortDoc() {
  DcData* d = m_hDC;
  if (!d || !d->inDocument) return SP_ERROR;
  d->inDocument = false;
  if (d->document) {
    d->pageOpen = false;
    // Abort receives the painter because it may still be active on the device.
    d->document->Abort(d->painter);
    return 1;
  }
  d->EndPainter();
  d->recorder->AbortDoc();
  return 1;
}
