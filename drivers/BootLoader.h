#pragma once
// What the plain and the switched boot loader share: an application that answers "@ID@" and,
// behind it on the same port, a boot loader that answers an identity string of its own. The
// identity comes from the application or, when only the boot loader answers, from the boot
// loader; the firmware list holds the application's version. A firmware update starts by
// sending the application into its boot loader.

#include "device/Contents.h"
#include "device/DeviceIdent.h"
#include "platform/base/String.h"
#include "platform/base/WinTypes.h"

namespace Device {

class CCallback;
class CIdentityReply;
class CJvCommands;
class CJvDevice;

class CBootLoader {
 public:
  static constexpr BYTE kApplicationMode = 8;
  static constexpr BYTE kBootLoaderMode = 3;

  CBootLoader() = default;
  CBootLoader(const CBootLoader&) = delete;
  CBootLoader& operator=(const CBootLoader&) = delete;
  virtual ~CBootLoader() = default;

  bool Identify(CJvCommands* commands, BYTE deviceCode, SDeviceIdent& ident);
  // The "ID" query; true moves to the application mode.
  bool QueryApplicationId(CJvCommands* commands, SDeviceIdent& ident);
  CString InfoText() const;
  void FillFirmwareList(CContents& contents) const;
  virtual bool QueryBootloaderIdentity(CJvCommands* commands, CString& text) = 0;

  SDeviceInfo& Info() { return m_info; }
  DWORD SignatureValue() const { return m_signatureValue; }
  BYTE Mode() const { return m_mode; }

 protected:
  // How the application is sent into its boot loader: the binary request, with one argument
  // byte or none, then a burst of entry strings.
  struct SBootLoaderEntry {
    BYTE request;
    bool withArgument;
    BYTE argument;
    int entryStrings;
  };

  // The first update step up to the erase: raises the stream's time-outs to the update's
  // least, sends the application into its boot loader unless that runs already, and announces
  // the erase. Answers an update result code.
  int StartUpdate(CJvDevice& device, CJvCommands* commands, CCallback* callback,
                  const SBootLoaderEntry& entry);

  // The application answered; called before the mode moves to the application's.
  virtual void OnApplicationAnswered() {}
  // The application went into its boot loader; called before the mode moves to the boot
  // loader's.
  virtual void OnBootLoaderStarted() {}
  // Takes what the loader keeps of an identity line beyond its five leading fields, which are
  // in the record already.
  virtual void TakeIdentity(const CIdentityReply& reply) = 0;

  SDeviceInfo m_info;
  DWORD m_signatureValue = 0;
  BYTE m_mode = kApplicationMode;
};

}  // namespace Device
