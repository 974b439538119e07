/*
 * Returns the backend set by SetUsbBackend, or while none is set, a libusb backend made on first
 * use and kept for the process.
 */
#include "platform/io/UsbBackend.h"

#include <atomic>

#include "platform/io/LibusbBackend.h"

namespace {

std::atomic<CUsbBackend*> g_installedUsbBackend{nullptr};

}  // namespace

CUsbBackend& GetUsbBackend() {
  static CLibusbBackend system;
  CUsbBackend* installed = g_installedUsbBackend.load();
  return installed ? *installed : system;
}

void SetUsbBackend(CUsbBackend* backend) { g_installedUsbBackend.store(backend); }
