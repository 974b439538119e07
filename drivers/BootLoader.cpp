/*
 * Implements the identification and update start that the boot-loader drivers share. Identify asks
 * the application first and falls back to the subclass's own boot-loader query. It records which
 * one answered in m_mode and lets the subclass take further fields through TakeIdentity.
 * StartUpdate reads m_mode to decide whether the application still has to be switched. The two
 * hooks run before each change of mode, so a subclass still sees the old one.
 */
#include "drivers/BootLoader.h"

#include "device/Callback.h"
#include "device/JvCommands.h"
#include "device/JvDevice.h"
#include "device/UpdateErrorCode.h"
#include "device/streamio/IoStream.h"
#include "drivers/DeviceInfoText.h"
#include "drivers/IdentityReply.h"
#include "drivers/InstalledContent.h"
#include "drivers/ServiceStrings.h"
#include "drivers/UpdateProgress.h"
#include "drivers/UpdateTimeouts.h"
#include "drivers/UpdateTiming.h"
#include "platform/base/Clock.h"
#include "platform/res/StringTable.h"
#include "resources/ResourceIds.h"

namespace Device {

bool CBootLoader::Identify(CJvCommands* commands, BYTE deviceCode, SDeviceIdent& ident) {
  if (!commands) return false;
  CString line;
  if (CIdentityReply::Query(commands, line)) {
    OnApplicationAnswered();
    m_mode = kApplicationMode;
  } else {
    // The boot loader is asked only when the application stays silent; if both fail, m_mode is
    // left unchanged.
    if (!QueryBootloaderIdentity(commands, line)) return false;
    m_mode = kBootLoaderMode;
  }
  const CIdentityReply reply(line);
  if (!reply.ReadLeadingFields(m_info)) return false;
  TakeIdentity(reply);
  // The caller's record is filled before the signature is checked, so it holds the fields even
  // when the result is false.
  ident = m_info;
  DWORD signature = 0;
  if (!CIdentityReply::ReadSignature(m_info.signature, signature)) return false;
  m_signatureValue = signature;
  return CIdentityReply::HasLeadingTexts(m_info) && CIdentityReply::CarriesDeviceCode(signature, deviceCode);
}

bool CBootLoader::QueryApplicationId(CJvCommands* commands, SDeviceIdent& ident) {
  if (!commands || !commands->QueryId(ident)) return false;
  OnApplicationAnswered();
  m_mode = kApplicationMode;
  return true;
}

CString CBootLoader::InfoText() const { return DeviceInfoText(m_info); }

void CBootLoader::FillFirmwareList(CContents& contents) const {
  contents.m_entries.clear();
  contents.m_entries.push_back(InstalledContent(1, 1, m_info.appVersion));
}

int CBootLoader::StartUpdate(CJvDevice& device, CJvCommands* commands, CCallback* callback,
                             const SBootLoaderEntry& entry) {
  StreamIO::CIoStream* stream = commands ? commands->GetStream() : nullptr;
  if (!stream) return eUpdateNotAttached;
  if (!RaiseToUpdateTimeouts(*stream)) return eUpdateCommunication;
  if (m_mode != kBootLoaderMode) {
    BYTE buffer[1] = {entry.argument};
    // A status at or above CJvCommands::kFirstStatus counts as a refusal; otherwise each entry
    // string follows after its own pause.
    if (device.BinaryRequest(entry.request, entry.withArgument ? 1 : 0, buffer, sizeof buffer,
                             kBootLoaderSwitchTimeoutMs) >= CJvCommands::kFirstStatus)
      return eUpdateModeChange;
    for (int i = 0; i < entry.entryStrings; ++i) {
      Sleep(kBootLoaderEntryPauseMs);
      if (!CServiceStrings::Send(commands, CServiceStrings::kEnterBootLoader, CServiceStrings::kNoEcho))
        return eUpdateModeChange;
    }
    OnBootLoaderStarted();
    m_mode = kBootLoaderMode;
  }
  if (callback) callback->OnStatusText(ResString(IDS_ERASE_MEMORY) + device.GetStepSuffix());
  ReportEraseProgress(callback, 0);
  return eUpdateOk;
}

}  // namespace Device
