#pragma once
// What the TestBox and the Sondrel Lab share: an application and a boot loader on one port,
// the boot loader with a state that "SC030202F8" turns to 2 and "SC030200FA" back to 0. The
// identity comes from the application's "@ID@" or, when only the boot loader answers, from its
// identity string; the firmware update switches to the boot loader, erases and programs it.
// Each of the two classes keeps one of these and forwards to it.

#include "drivers/BootLoader.h"
#include "platform/base/String.h"
#include "platform/base/WinTypes.h"

namespace Device {

class CCallback;
class CJvDevice;
struct SBlockRecord;

class CSwitchedBootLoader : public CBootLoader {
 public:
  static constexpr BYTE kStateOff = 0;
  static constexpr BYTE kStateTwo = 2;

  // `sixthField`: the identity carries a sixth field that is kept.
  explicit CSwitchedBootLoader(bool sixthField) : m_sixthField(sixthField) {}

  bool QueryBootloaderIdentity(CJvCommands* commands, CString& text) override;
  bool EnterBootloaderState(CJvCommands* commands);

  // Update steps; `switchRequest` is the request code that sends the application to its boot
  // loader and `eraseTimeoutMs` the time the erase may take.
  int Init(CJvDevice& device, CJvCommands* commands, CCallback* callback, BYTE switchRequest,
           int eraseTimeoutMs);
  int SwitchState(CJvCommands* commands, CCallback* callback, const CString& stepSuffix,
                  const SBlockRecord& record);
  // True when the boot loader left for the application.
  bool Leave(CJvCommands* commands);

  const CString& SixthField() const { return m_sixth; }
  BYTE State() const { return m_state; }

 protected:
  // The running application has its boot loader's state at two.
  void OnApplicationAnswered() override;
  // The boot loader starts with its state off.
  void OnBootLoaderStarted() override;
  void TakeIdentity(const CIdentityReply& reply) override;

 private:
  bool m_sixthField;
  CString m_sixth;
  BYTE m_state = kStateOff;
};

}  // namespace Device
