#pragma once
// Printer contexts: a PDF file, one of the system's printers, or pages kept in memory.

#include <functional>
#include <vector>

#include "platform/base/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PrintedPage.h"
#include "platform/gdi/PrintedPageSink.h"

// A printer context that writes its document to a PDF file at path, with pages of
// pageWidth x pageHeight device pixels at dpi (LOGPIXELSX/Y) and no margins. Drawing is kept
// as vector graphics and text. The file appears at EndDoc; AbortDoc leaves none. Delete with
// DeleteDC; null for a size or resolution that is not positive.
HDC CreatePdfDC(const CString& path, int pageWidth, int pageHeight, int dpi);

// Has the PDF or printer context tell the user why its document failed: the notice gets the
// system's reason, once per document, when StartDoc, StartPage or EndDoc fails to open, fill
// or finish the file or print job. Other contexts ignore it.
void SetPrintFailureNotice(HDC dc, std::function<void(const CString& text)> notice);

// The names of the system's printers; empty where there is no print system.
std::vector<CString> GetPrinterNames();
// A printer context for the named printer, or the default printer for an empty name, at the
// printer's own resolution; null where there is no such printer. Delete with DeleteDC.
HDC CreatePrinterDC(const CString& printerName);

// Memory printers: printer contexts that draw pages as pictures of pageWidth x pageHeight device
// pixels at dpi. A page is kept as its drawing while it is open, and becomes pixels only when
// they are read, a band of rows at a time, so that printing holds one page in memory whatever
// the page count and the resolution. Null for a size or resolution that is not positive.
//
// A memory printer that hands each finished page to sink at EndPage and keeps none; the sink
// must outlive the context. AbortDoc drops the open page; the pages handed over stay the
// sink's.
HDC CreateMemoryPrinterDC(int pageWidth, int pageHeight, int dpi, IPrintedPageSink& sink);
// A memory printer that keeps its finished pages readable as bitmaps.
HDC CreateMemoryPrinterDC(int pageWidth, int pageHeight, int dpi);
// The same for a printer of two colours (black on white): NUMCOLORS reports 2.
HDC CreateTwoColorMemoryPrinterDC(int pageWidth, int pageHeight, int dpi);
// The pages a memory printer has kept (0 for any other context), and page index as a bitmap
// (for the caller to delete).
int GetPrintedPageCount(HDC dc);
HBITMAP GetPrintedPage(HDC dc, int index);
// The texts of a kept page in the order they were drawn; empty for an index out of range or
// another kind of context.
std::vector<SPrintedText> GetPrintedTexts(HDC dc, int index);
