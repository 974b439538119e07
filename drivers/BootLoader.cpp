#include "drivers/BootLoader.h"

#include "device/JvCommands.h"
#include "drivers/DeviceInfoText.h"
#include "drivers/IdentityReply.h"
#include "drivers/InstalledContent.h"

namespace Device {

bool CBootLoader::Identify(CJvCommands* commands, BYTE deviceCode, SDeviceIdent& ident) {
  if (!commands) return false;
  CString line;
  if (CIdentityReply::Query(commands, line)) {
    OnApplicationAnswered();
    m_mode = kApplicationMode;
  } else {
    if (!QueryBootloaderIdentity(commands, line)) return false;
    m_mode = kBootLoaderMode;
  }
  const CIdentityReply reply(line);
  if (!reply.ReadLeadingFields(m_info)) return false;
  TakeIdentity(reply);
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

}  // namespace Device
