/*
 * Lists the paths of attached USB hosts and HID probes for the configured vendor and product ids,
 * turning the backend's system paths into CStrings.
 */
#include "device/streamio/UsbDevices.h"

#include <string>

#include "platform/base/SystemPath.h"
#include "platform/io/HidBackend.h"
#include "platform/io/PortSettings.h"
#include "platform/io/UsbBackend.h"

namespace StreamIO {

namespace {

// The list is emptied first, so a failed listing returns false with no paths.
bool ToPaths(int error, const std::vector<std::string>& found, std::vector<CString>& paths) {
  paths.clear();
  if (error != 0) return false;
  for (const auto& path : found) paths.push_back(FromSystemPath(path));
  return true;
}

}  // namespace

bool ListUsbHostDevices(std::vector<CString>& paths) {
  std::vector<std::string> found;
  const int error = GetUsbBackend().List(GetUsbHostVendorId(), GetUsbHostProductId(), found);
  return ToPaths(error, found, paths);
}

bool ListHidProbes(std::vector<CString>& paths) {
  std::vector<std::string> found;
  const int error = GetHidBackend().List(GetHidProbeVendorId(), found);
  return ToPaths(error, found, paths);
}

}  // namespace StreamIO
