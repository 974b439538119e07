#pragma once
// What the Ohmira and the Tintara share: an application that answers "@ID@" and, behind it on
// the same port, a boot loader without states that answers its identity string after
// "SC030102F9". The firmware update switches to the boot loader, erases and programs it. Each
// of the two classes keeps one of these and forwards to it.

#include "drivers/BootLoader.h"
#include "platform/base/String.h"
#include "platform/base/WinTypes.h"

namespace Device {

class CCallback;
class CJvDevice;

class CPlainBootLoader : public CBootLoader {
 public:
  // `defaultSerial`: the serial number that stands for one the instrument reports as "-".
  explicit CPlainBootLoader(const char16_t* defaultSerial) : m_defaultSerial(defaultSerial) {}

  bool QueryBootloaderIdentity(CJvCommands* commands, CString& text) override;

  // Update steps.
  int Init(CJvDevice& device, CJvCommands* commands, CCallback* callback);
  // True when the boot loader left for the application.
  bool Leave(CJvCommands* commands);

 protected:
  void TakeIdentity(const CIdentityReply& reply) override;

 private:
  CString m_defaultSerial;
};

}  // namespace Device
