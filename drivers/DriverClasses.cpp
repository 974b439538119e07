/*
 * Registers a factory function for each driver type with the device factory and reports whether
 * every registration succeeded.
 */
#include "drivers/DriverClasses.h"

#include <memory>

#include "device/DeviceFactory.h"
#include "drivers/ArmiSmartDevice.h"
#include "drivers/Calvera2Device.h"
#include "drivers/Durimo3SeDevice.h"
#include "drivers/DurimoDIDDevice.h"
#include "drivers/HallekDevice.h"
#include "drivers/HallekLiveDevice.h"
#include "drivers/HumiloDevice.h"
#include "drivers/LumovetDevice.h"
#include "drivers/OhmiraDevice.h"
#include "drivers/PaperHallekDevice.h"
#include "drivers/PlatformDevice.h"
#include "drivers/RockHallekDevice.h"
#include "drivers/SondrelLabDevice.h"
#include "drivers/TestBoxDevice.h"
#include "drivers/TintaraDevice.h"
#include "drivers/UCILiveDevice.h"
#include "drivers/UsMcDevice.h"

namespace Device {
namespace {

// Each instantiation gives a plain function pointer that creates a fresh, default-constructed
// instance of its class.
template <class T>
std::unique_ptr<CJvDevice> Make() {
  return std::make_unique<T>();
}

}  // namespace

// Types are registered in the order listed; any refusal, such as for a repeated type, is whatever
// RegisterDeviceClass reports.
bool RegisterDriverClasses() {
  bool ok = true;
  // The call comes before "&& ok", so every registration is still attempted after one fails, and
  // the result is false if any failed.
  ok = RegisterDeviceClass(eTypeDurimo3Se, &Make<CDurimo3SeDevice>) && ok;
  ok = RegisterDeviceClass(eTypeLumovet, &Make<CLumovetDevice>) && ok;
  ok = RegisterDeviceClass(eTypeHallek, &Make<CHallekDevice>) && ok;
  ok = RegisterDeviceClass(eTypeArmiSmart, &Make<CArmiSmartDevice>) && ok;
  ok = RegisterDeviceClass(eTypePaperHallek, &Make<CPaperHallekDevice>) && ok;
  ok = RegisterDeviceClass(eTypeCalvera2, &Make<CCalvera2Device>) && ok;
  ok = RegisterDeviceClass(eTypeSondrelLab, &Make<CSondrelLabDevice>) && ok;
  ok = RegisterDeviceClass(eTypeOhmira, &Make<COhmiraDevice>) && ok;
  ok = RegisterDeviceClass(eTypeTintara, &Make<CTintaraDevice>) && ok;
  ok = RegisterDeviceClass(eTypePlatform, &Make<CPlatformDevice>) && ok;
  ok = RegisterDeviceClass(eTypeTestBox, &Make<CTestBoxDevice>) && ok;
  ok = RegisterDeviceClass(eTypeRockHallek, &Make<CRockHallekDevice>) && ok;
  ok = RegisterDeviceClass(eTypeDurimoDID, &Make<CDurimoDIDDevice>) && ok;
  ok = RegisterDeviceClass(eTypeUsMc, &Make<CUsMcDevice>) && ok;
  ok = RegisterDeviceClass(eTypeHallekLive, &Make<CHallekLiveDevice>) && ok;
  ok = RegisterDeviceClass(eTypeUCILive, &Make<CUCILiveDevice>) && ok;
  ok = RegisterDeviceClass(eTypeHumilo, &Make<CHumiloDevice>) && ok;
  return ok;
}

}  // namespace Device
