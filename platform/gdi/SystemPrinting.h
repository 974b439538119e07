#pragma once
// The system's printers, reached through a module of the program's that the drawing layer loads
// when it first asks for them. Linked into the program, the toolkit's print support and the
// libraries it brings cost its start more than anything its first frame shows, and most runs
// never print.

#include <QSizeF>
#include <QString>
#include <QStringList>

#include "platform/gdi/PrintDocument.h"

// What the user chose in the system's print dialog.
struct SSystemPrintChoice {
  bool accepted = false;
  bool selectionOnly = false;
  // Printing to a file: a PDF file of that name, on paper of that size.
  bool pdfFile = false;
  QString outputFile;
  QSizeF paperMillimetres;
  // Printing on a printer: its name.
  QString printerName;
};

// The module's entries, which take and give the toolkit's types only.
struct SSystemPrinting {
  QStringList (*printerNames)();
  // A document on the named printer, or on the default printer for an empty name, at the
  // printer's own resolution; null where there is no such printer. The caller deletes it.
  IPrintDocument* (*newPrinterDocument)(const QString& printerName);
  // Runs the system's print dialog, offering a choice of the selection where allowed.
  SSystemPrintChoice (*showPrintDialog)(bool offerSelection);
};

// The name by which the loader finds the entries in the module.
#define ZD_SYSTEM_PRINTING_ENTRY "ZdSystemPrinting"

// The module's entries, loaded at the first call; null where the module cannot be loaded, which
// then counts as a machine without a print system.
const SSystemPrinting* SystemPrinting();
