/*
 * A correction probe device whose settings are fixed in the record its constructor passes; Create
 * makes a fresh instance.
 */
#include "drivers/DurimoDIDDevice.h"

namespace Device {

CDurimoDIDDevice::CDurimoDIDDevice()
    : CCorrectionProbeDevice({eTypeDurimoDID, u"Durimo Live Leeb Probe", eCodeDurimoDID, 19200, u"BBE",
                              u"LP17-000-0000", true, false}) {}

std::unique_ptr<CJvDevice> CDurimoDIDDevice::Create() const { return std::make_unique<CDurimoDIDDevice>(); }

}  // namespace Device
