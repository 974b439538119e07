/*
 * A correction probe device whose settings are fixed in the record its constructor passes; Create
 * makes a fresh instance.
 */
#include "drivers/HallekLiveDevice.h"

namespace Device {

CHallekLiveDevice::CHallekLiveDevice()
    : CCorrectionProbeDevice({eTypeHallekLive, u"Hallek Live", eCodeHallekLive, 115200, u"BBoEx",
                              u"HL20-000-0000", false, true}) {}

std::unique_ptr<CJvDevice> CHallekLiveDevice::Create() const { return std::make_unique<CHallekLiveDevice>(); }

}  // namespace Device
