// The system's printers come from a module loaded on first use: it loads, once, and the printer
// contexts list and open what it offers.

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/GuiApplication.h"
#include "platform/gdi/PrintTarget.h"
#include "platform/gdi/SystemPrinting.h"

TEST(SystemPrinting, TheModuleLoadsOnceAndThePrinterContextsUseItsPrinters) {
  EnsureGuiApplication();
  const SSystemPrinting* printing = SystemPrinting();
  ASSERT_NE(printing, nullptr) << "the module of the system's printers did not load";
  EXPECT_EQ(SystemPrinting(), printing);
  EXPECT_EQ(GetPrinterNames().size(), std::size_t(printing->printerNames().size()));
  const std::unique_ptr<IPrintDocument> unknown(
      printing->newPrinterDocument(QStringLiteral("No printer of this name")));
  EXPECT_EQ(unknown, nullptr);
}
