/*
 * Gives every caller the HID backend installed by SetHidBackend, or otherwise a hidraw backend
 * made at first use; installing null returns to that backend.
 */
#include "platform/io/HidBackend.h"

#include <atomic>

#include "platform/io/HidrawBackend.h"

namespace {

std::atomic<CHidBackend*> g_installedHidBackend{nullptr};

}  // namespace

CHidBackend& GetHidBackend() {
  static CHidrawBackend system;
  CHidBackend* installed = g_installedHidBackend.load();
  return installed ? *installed : system;
}

void SetHidBackend(CHidBackend* backend) { g_installedHidBackend.store(backend); }
