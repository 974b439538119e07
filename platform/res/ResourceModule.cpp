/*
 * Gives a loaded module's stored path, or for none the running program's own from /proc/self/exe.
 */
#include "platform/res/ResourceModule.h"

#include <filesystem>
#include <system_error>

#include "platform/base/SystemPath.h"

CString GetModuleFileName(HMODULE module) {
  if (module) return module->path;
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return CString();
  return FromSystemPath(path.string());
}
