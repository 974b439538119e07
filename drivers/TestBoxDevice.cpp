/*
 * Drives a serial instrument that shares its identification and update path with the other
 * switched-boot-loader instrument, through m_loader. Most methods forward to m_loader, and
 * Identify has to have filled its Info() first. The update switches with request 206, erases under
 * a 35-second time-out, writes S-records on the second stream and leaves the boot loader at the
 * end. WriteNameCode also uses binary request 206, with a payload that begins with 0x10.
 */
#include "drivers/TestBoxDevice.h"

#include <vector>

#include "device/DeviceAbort.h"
#include "device/JvCommands.h"
#include "device/UpdateErrorCode.h"
#include "drivers/IdentityReply.h"
#include "drivers/SRecordPart.h"

namespace Device {
namespace {

// Passed to Init as the request that sends the application to its boot loader.
constexpr BYTE kTestBoxBootLoaderRequest = 206;
constexpr BYTE kNameCodeRequest = 206;
// First payload byte of the name-code request.
constexpr BYTE kNameCodeStart = 0x10;
// Longer names are cut to 13 characters and longer codes to 2.
constexpr int kNameLength = 13;
constexpr int kCodeLength = 2;
constexpr int kTestBoxRequestTimeoutMs = 3000;
// Used as both stream time-outs while the erase echo is awaited.
constexpr int kTestBoxEraseTimeoutMs = 35000;

}  // namespace

CTestBoxDevice::CTestBoxDevice() : CJvDevice(eTypeTestBox, u"TestBox", ePortSerial, eCodeTestBox) {
  m_serialSettings.baud = 115200;
  m_serialSettings.readTimeout = 1500;
  m_serialSettings.writeTimeout = 50;
}

std::unique_ptr<CJvDevice> CTestBoxDevice::Create() const { return std::make_unique<CTestBoxDevice>(); }

bool CTestBoxDevice::Identify(SDeviceIdent& ident) {
  if (!GetStream() || !GetStream()->IsOpen()) return false;
  return m_loader.Identify(Commands(), GetExpectedDeviceCode(), ident);
}

CString CTestBoxDevice::GetInfoText() { return m_loader.InfoText(); }

const CString& CTestBoxDevice::GetSerialNumber() { return m_loader.Info().serialNumber; }

bool CTestBoxDevice::FillFirmwareList(CContents& contents) {
  SDeviceIdent ident;
  // Identifies only when no signature is known; the local ident is discarded.
  if (m_loader.Info().signature.IsEmpty() && !Identify(ident)) return false;
  m_loader.FillFirmwareList(contents);
  return true;
}

bool CTestBoxDevice::QueryId(SDeviceIdent& ident) {
  if (!Commands()) return false;
  // Falls back to a full Identify when the application's id query fails.
  return m_loader.QueryApplicationId(Commands(), ident) || Identify(ident);
}

int CTestBoxDevice::GetDeviceCode() {
  SDeviceIdent ident;
  // Returns 0 when not attached, when identification fails or when the signature cannot be read.
  if (!Commands() || !Identify(ident)) return 0;
  DWORD signature = 0;
  return CIdentityReply::ReadSignature(m_loader.Info().signature, signature) ? int(signature) : 0;
}

int CTestBoxDevice::UpdateInit(const CPackageHeader& header) {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  // Any base failure is reported as not attached.
  if (CJvDevice::UpdateInit(header) != eUpdateOk) return eUpdateNotAttached;
  return m_loader.Init(*this, Commands(), Callback(), kTestBoxBootLoaderRequest, kTestBoxEraseTimeoutMs);
}

int CTestBoxDevice::UpdateSetMode(const CPackageHeader&, const SBlockRecord& record) {
  return m_loader.SwitchState(Commands(), Callback(), GetStepSuffix(), record);
}

int CTestBoxDevice::UpdateWriteData(const SBlockRecord& record) {
  return CSRecordPart::Write(Commands(), SecondStream(), record, Callback(), GetStepSuffix());
}

// Nothing to do, since UpdateWriteData already sent each record.
int CTestBoxDevice::UpdateWriteDataBlock(const SBlockRecord&) { return eUpdateOk; }

int CTestBoxDevice::UpdateSetRunMode(const CPackageHeader&, const SBlockRecord&) { return eUpdateOk; }

int CTestBoxDevice::UpdateFinish() {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  if (!Commands()) return eUpdateNotAttached;
  // The base finish runs only after the boot loader accepted the leave string.
  return m_loader.Leave(Commands()) ? CJvDevice::UpdateFinish() : int(eUpdateCommunication);
}

bool CTestBoxDevice::QueryBootloaderIdentity(CString& text) {
  return m_loader.QueryBootloaderIdentity(Commands(), text);
}

bool CTestBoxDevice::EnterBootloaderState() { return m_loader.EnterBootloaderState(Commands()); }

bool CTestBoxDevice::GetDeviceInfo(STestBoxInfo& info) {
  // Only the SDeviceInfo part is copied; the signature value is added next.
  static_cast<SDeviceInfo&>(info) = m_loader.Info();
  info.signatureValue = m_loader.SignatureValue();
  return true;
}

// The third argument is ignored. Example: name "ABC" and code "12345" give {0x10, 'A', 'B', 'C',
// ';', '1', '2'}, length 7.
bool CTestBoxDevice::WriteNameCode(const CString& name, const CString& code, const CString&) {
  std::vector<BYTE> payload{kNameCodeStart};
  for (char ch : name.Left(kNameLength).ToAnsi()) payload.push_back(BYTE(ch));
  // The ';' separates name and code, and nothing ends the payload after the code.
  payload.push_back(';');
  for (char ch : code.Left(kCodeLength).ToAnsi()) payload.push_back(BYTE(ch));
  const int length = int(payload.size());
  // Success means a result below kFirstStatus.
  return BinaryRequest(kNameCodeRequest, length, payload.data(), length, kTestBoxRequestTimeoutMs) <
         CJvCommands::kFirstStatus;
}

}  // namespace Device
