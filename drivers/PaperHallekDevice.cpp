/*
 * Declares the PaperHallek as a CHallekDevice with its own type, name, serial port kind and code,
 * and creates new instances of it.
 */
#include "drivers/PaperHallekDevice.h"

namespace Device {

CPaperHallekDevice::CPaperHallekDevice()
    : CHallekDevice(eTypePaperHallek, u"PaperHallek", ePortSerial, eCodePaperHallek) {}

std::unique_ptr<CJvDevice> CPaperHallekDevice::Create() const {
  return std::make_unique<CPaperHallekDevice>();
}

}  // namespace Device
