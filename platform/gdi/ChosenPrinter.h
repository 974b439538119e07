#pragma once
// Printer contexts for what the user chose in the system's print dialog (platform layer only).

#include <QPrinter>

#include "platform/gdi/GdiTypes.h"

// A context for the chosen printer with the settings chosen for it (paper, orientation,
// copies, duplex, colour), at the printer's own resolution; null where the printer cannot be
// opened. Delete with DeleteDC.
HDC CreateChosenPrinterDC(const QPrinter& chosen);
