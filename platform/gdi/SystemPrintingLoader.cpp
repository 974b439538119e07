#include <dlfcn.h>

#include "platform/gdi/SystemPrinting.h"

namespace {

const SSystemPrinting* LoadSystemPrinting() {
  // The module stays loaded for the rest of the process: the documents it made may live as long.
  void* module = dlopen(ZD_PRINT_SUPPORT_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (!module) return nullptr;
  auto entries = reinterpret_cast<const SSystemPrinting* (*)()>(dlsym(module, ZD_SYSTEM_PRINTING_ENTRY));
  return entries ? entries() : nullptr;
}

}  // namespace

const SSystemPrinting* SystemPrinting() {
  static const SSystemPrinting* const printing = LoadSystemPrinting();
  return printing;
}
