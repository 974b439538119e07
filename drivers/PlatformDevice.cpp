/*
 * Connects to the Platform over USB or IP and reads its identity from the "@ID@" reply into
 * m_info. m_info then feeds the info text, the serial number, the firmware list and the info
 * copies. Login and logout, connection checks and the power state query also go through the same
 * command link. File-stream exceptions from the link are caught and turned into a false result.
 * Identification is repeated lazily wherever the OS version is still empty.
 */
#include "drivers/PlatformDevice.h"

#include "device/JvCommands.h"
#include "drivers/IdentityReply.h"
#include "drivers/InstalledContent.h"
#include "drivers/ProfileLogin.h"
#include "platform/base/Clock.h"
#include "platform/base/FileException.h"
#include "platform/res/StringTable.h"
#include "resources/ResourceIds.h"

namespace Device {
namespace {

// Field positions in the identity reply beyond the ones CIdentityReply names.
enum : int {
  kOsVersion = 5,
  kBootloaderVersion = 6,
  kMultimediaVersion = 7,
  kLocalization = 8,
  kTimeZoneId = 9
};

constexpr char16_t kEchoedCommand[] = u"@ID@";
// QueryPowerState needs at least this many fields, and each of them must be non-empty.
constexpr int kPowerFieldCount = 7;

// Connection checks: the identify-and-login check, and the kind the Platform does not know.
constexpr int kCheckIdentify = 1;
constexpr int kCheckUnsupported = 2;
constexpr int kCheckUnsupportedValue = 70000;
constexpr DWORD kIdentifyRetryMs = 10000;

}  // namespace

CPlatformDevice::CPlatformDevice()
    : CJvDevice(eTypePlatform, u"Platform", ePortUsb | ePortIp, eCodePlatform) {
  // Only the baud rate is set, while the ports the class accepts are USB and IP.
  m_serialSettings.baud = 19200;
}

std::unique_ptr<CJvDevice> CPlatformDevice::Create() const { return std::make_unique<CPlatformDevice>(); }

bool CPlatformDevice::IsConnected() {
  try {
    // A stream error while checking counts as not connected.
    return GetStream() && GetStream()->IsOpen() && Commands();
  } catch (const CFileException&) {
    return false;
  }
}

bool CPlatformDevice::Identify(SDeviceIdent& ident) {
  if (!IsConnected()) return false;
  try {
    return IdentifyOnline(ident);
  } catch (const CFileException&) {
    return false;
  }
}

bool CPlatformDevice::IdentifyOnline(SDeviceIdent& ident) {
  // An instrument left in echo mode is switched back; a failed probe is tried once more, and
  // either way the identity query follows.
  if (!Commands()->SetTextMode(false, true)) Commands()->SetTextMode(false, true);
  CString line;
  if (!CIdentityReply::Query(Commands(), line)) return false;
  // The reply may begin with the echoed query, and those four characters are cut off.
  if (line.Left(4) == CString(kEchoedCommand)) line = line.Mid(4);
  const CIdentityReply reply(line);
  // At least nine fields, up to the localization, are required. The time zone is not among the
  // fields checked below.
  if (!reply.HasFields(kLocalization + 1)) return false;
  m_info.deviceName = reply.Field(CIdentityReply::kName);
  m_info.hardwareRevision = reply.Field(CIdentityReply::kHardware);
  m_info.serialNumber = reply.Field(CIdentityReply::kSerial);
  m_info.signature = reply.Field(CIdentityReply::kSignature);
  m_info.appVersion = reply.Field(CIdentityReply::kAppVersion);
  m_info.osVersion = reply.Field(kOsVersion);
  m_info.bootloaderVersion = reply.Field(kBootloaderVersion);
  m_info.multimediaVersion = reply.Field(kMultimediaVersion);
  m_info.localization = reply.Field(kLocalization);
  m_info.timeZoneId = reply.Field(kTimeZoneId);
  // ident receives the info before the checks below, so it is filled even when the call then
  // returns false.
  ident = m_info;
  if (!CIdentityReply::ReadSignature(m_info.signature, m_info.signatureValue)) return false;
  for (const CString* field : {&m_info.deviceName, &m_info.appVersion, &m_info.serialNumber,
                               &m_info.hardwareRevision, &m_info.signature, &m_info.osVersion,
                               &m_info.bootloaderVersion, &m_info.multimediaVersion, &m_info.localization})
    if (field->IsEmpty()) return false;
  // Succeeds only when the parsed signature carries the expected device code.
  return CIdentityReply::CarriesDeviceCode(m_info.signatureValue, GetExpectedDeviceCode());
}

CString CPlatformDevice::GetInfoText() {
  CString text;
  text.Format(ResString(IDS_DEVICE_INFO_PLATFORM), m_info.deviceName.GetString(),
              m_info.serialNumber.GetString(), m_info.appVersion.GetString(),
              m_info.hardwareRevision.GetString(), m_info.osVersion.GetString(),
              m_info.bootloaderVersion.GetString(), m_info.multimediaVersion.GetString(),
              m_info.localization.GetString(), m_info.timeZoneId.GetString(), m_info.signature.GetString());
  return text;
}

const CString& CPlatformDevice::GetSerialNumber() { return m_info.serialNumber; }

bool CPlatformDevice::FillFirmwareList(CContents& contents) {
  SDeviceIdent ident;
  if (m_info.osVersion.IsEmpty() && !Identify(ident)) return false;
  // The list is rebuilt rather than appended to, and a multimedia version of "-" becomes 0.0.0.0.
  contents.m_entries.clear();
  contents.m_entries.push_back(InstalledContent(2, 2, m_info.osVersion));
  contents.m_entries.push_back(InstalledContent(1, 1, m_info.appVersion));
  SContentEntry multimedia;
  multimedia.contentType = 8;
  multimedia.flags = 1;
  multimedia.version =
      CVersion(m_info.multimediaVersion == CString(u"-") ? CString(u"0.0.0.0") : m_info.multimediaVersion);
  contents.m_entries.push_back(multimedia);
  return true;
}

bool CPlatformDevice::QueryCapability() { return true; }

bool CPlatformDevice::RemoteLogin(SDeviceLogin& login) {
  if (!IsConnected()) return false;
  if (!CProfileLogin::Send(*Commands(), login, QueryLoginCapability())) return false;
  // The login is kept even when IsLoggedIn then reports false.
  KeepLogin(login);
  return CProfileLogin::IsLoggedIn(login);
}

bool CPlatformDevice::RemoteLogout() {
  // The base logout runs even when no link is open.
  CJvDevice::RemoteLogout();
  return IsConnected() && Commands()->LogoutRemote();
}

bool CPlatformDevice::CheckConnection(SDeviceIdent& ident, int kind, int& value) {
  value = 0;
  // Kind 2 always fails with value 70000. Kinds other than 1 and 2 succeed without touching the
  // link. Kind 1 identifies, retrying once after ten seconds, and then logs in again.
  if (kind == kCheckUnsupported) {
    value = kCheckUnsupportedValue;
    return false;
  }
  if (kind != kCheckIdentify) return true;
  if (!IsConnected()) return false;
  try {
    if (!IdentifyOnline(ident)) {
      // The instrument may be restarting; it gets time to come back once.
      Sleep(kIdentifyRetryMs);
      if (!IdentifyOnline(ident)) return false;
    }
    // After identification the stored login is sent again, and its outcome is the result.
    SDeviceLogin login = GetLogin();
    return RemoteLogin(login);
  } catch (const CFileException&) {
    return false;
  }
}

bool CPlatformDevice::QueryPowerState(SPowerState& state) {
  if (!IsConnected()) return false;
  CString answer;
  if (!Commands()->QueryPower(answer)) return false;
  const CIdentityReply reply(answer);
  if (!reply.HasFields(kPowerFieldCount)) return false;
  for (int i = 0; i < kPowerFieldCount; ++i) {
    // The fields are copied in order and the copy stops at the first empty one, so state may be
    // partly filled on failure.
    state.fields[i] = reply.Field(i);
    if (state.fields[i].IsEmpty()) return false;
  }
  return true;
}

bool CPlatformDevice::CopyDeviceInfo(SPlatformInfo& info) { return GetDeviceInfo(info); }

bool CPlatformDevice::GetDeviceInfo(SPlatformInfo& info) {
  // The guard skips self-assignment when the caller passes m_info itself.
  if (&info != &m_info) info = m_info;
  return true;
}

}  // namespace Device
