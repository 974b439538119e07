/*
 * Drives one serial instrument by handing identification, the firmware list, the device code and
 * most update steps to m_loader, a switched boot loader, and adds a few raw binary requests of its
 * own. Identify has to fill m_loader.Info() before the serial number, info text or device code
 * mean anything, and FillFirmwareList identifies on demand when no signature is known yet. An
 * update runs Init (switch with request 1, then erase), SwitchState for each record, S-record
 * writes on the second stream and finally Leave. Request 11 writes three identity texts one part
 * at a time, and request 7 either runs a self-check or, with code 4, only starts something.
 */
#include "drivers/SondrelLabDevice.h"

#include <utility>
#include <vector>

#include "device/DeviceAbort.h"
#include "device/JvCommands.h"
#include "device/UpdateErrorCode.h"
#include "drivers/IdentityReply.h"
#include "drivers/SRecordPart.h"

namespace Device {
namespace {

// Passed to Init as the request that sends the running application to its boot loader.
constexpr BYTE kBootLoaderRequest = 1;
constexpr BYTE kIdentityTextsRequest = 11;
constexpr BYTE kSelfCheckRequest = 7;
// First byte of the request 7 buffer; it selects the self-check and must come back as reply[0].
constexpr BYTE kSelfCheckStart = 0xFF;
constexpr BYTE kRequest7Code4 = 0x04;
constexpr int kRequestTimeoutMs = 3000;
constexpr int kSelfCheckTimeoutMs = 80000;
// Request 7 replies are at most 7 bytes, so the buffer leaves spare room.
constexpr int kSelfCheckBufferSize = 10;
// Longer texts are refused: request 11 carries at most 47 bytes, the kind byte and the end
// mark among them.
constexpr int kMaxIdentityText = 45;
// Only for an instrument whose name equals this text, ignoring case, does byte 6 of the self-check
// reply count.
const char16_t* const kSelfCheckByteSixModel = u"Sondrel Lab+";

}  // namespace

CSondrelLabDevice::CSondrelLabDevice()
    : CJvDevice(eTypeSondrelLab, u"Sondrel Lab", ePortSerial, eCodeSondrelLab) {
  m_serialSettings.baud = 115200;
  m_serialSettings.readTimeout = 1500;
  m_serialSettings.writeTimeout = 50;
}

std::unique_ptr<CJvDevice> CSondrelLabDevice::Create() const { return std::make_unique<CSondrelLabDevice>(); }

bool CSondrelLabDevice::Identify(SDeviceIdent& ident) {
  // Without an open stream nothing is sent; the false result also makes FillFirmwareList and
  // GetDeviceCode fail.
  if (!GetStream() || !GetStream()->IsOpen()) return false;
  return m_loader.Identify(Commands(), GetExpectedDeviceCode(), ident);
}

CString CSondrelLabDevice::GetInfoText() { return m_loader.InfoText(); }

const CString& CSondrelLabDevice::GetSerialNumber() { return m_loader.Info().serialNumber; }

bool CSondrelLabDevice::FillFirmwareList(CContents& contents) {
  SDeviceIdent ident;
  // The ident filled here is thrown away; only what Identify leaves in m_loader.Info() is used.
  if (m_loader.Info().signature.IsEmpty() && !Identify(ident)) return false;
  m_loader.FillFirmwareList(contents);
  return true;
}

bool CSondrelLabDevice::QueryId(SDeviceIdent& ident) {
  if (!Commands()) return false;
  // The application's own id comes first, and a full Identify is tried only when that query fails.
  return m_loader.QueryApplicationId(Commands(), ident) || Identify(ident);
}

int CSondrelLabDevice::GetDeviceCode() {
  SDeviceIdent ident;
  // 0 stands for every failure: no commands, failed identification or a signature that cannot be
  // read.
  if (!Commands() || !Identify(ident)) return 0;
  DWORD signature = 0;
  return CIdentityReply::ReadSignature(m_loader.Info().signature, signature) ? int(signature) : 0;
}

int CSondrelLabDevice::UpdateInit(const CPackageHeader& header) {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  // Any failure of the base is reported as not attached, and the base's own code is lost.
  if (CJvDevice::UpdateInit(header) != eUpdateOk) return eUpdateNotAttached;
  return m_loader.Init(*this, Commands(), Callback(), kBootLoaderRequest, CJvCommands::kEraseTimeoutMs);
}

int CSondrelLabDevice::UpdateSetMode(const CPackageHeader&, const SBlockRecord& record) {
  return m_loader.SwitchState(Commands(), Callback(), GetStepSuffix(), record);
}

int CSondrelLabDevice::UpdateWriteData(const SBlockRecord& record) {
  return CSRecordPart::Write(Commands(), SecondStream(), record, Callback(), GetStepSuffix());
}

// Nothing to do, since UpdateWriteData already sent each record.
int CSondrelLabDevice::UpdateWriteDataBlock(const SBlockRecord&) { return eUpdateOk; }

int CSondrelLabDevice::UpdateSetRunMode(const CPackageHeader&, const SBlockRecord&) { return eUpdateOk; }

int CSondrelLabDevice::UpdateFinish() {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  if (!Commands()) return eUpdateNotAttached;
  // The base finish runs only after the boot loader took the leave string.
  return m_loader.Leave(Commands()) ? CJvDevice::UpdateFinish() : int(eUpdateCommunication);
}

bool CSondrelLabDevice::QueryBootloaderIdentity(CString& text) {
  return m_loader.QueryBootloaderIdentity(Commands(), text);
}

bool CSondrelLabDevice::EnterBootloaderState() { return m_loader.EnterBootloaderState(Commands()); }

bool CSondrelLabDevice::GetDeviceInfo(SSondrelLabInfo& info) {
  // Only the SDeviceInfo part of info is overwritten here; the sixth field is filled next.
  static_cast<SDeviceInfo&>(info) = m_loader.Info();
  info.sixthField = m_loader.SixthField();
  return true;
}

bool CSondrelLabDevice::WriteIdentityTexts(const CString& first, const CString& second,
                                           const CString& third) {
  // All three are checked before the first request, so that the instrument never keeps a
  // half-written set.
  for (const CString* text : {&first, &second, &third})
    if (text->GetLength() > kMaxIdentityText) return false;
  // Parts go in this order: kind 0 alone with no text, then kind 1 with first, kind 3 with second
  // and kind 2 with third. Example: first "AB" gives payload {1, 'A', 'B', 0} with length 4.
  const std::pair<BYTE, const CString*> parts[] = {
      {0x00, nullptr}, {0x01, &first}, {0x03, &second}, {0x02, &third}};
  for (const auto& [kind, text] : parts) {
    std::vector<BYTE> payload{kind};
    if (text) {
      // Only the low byte of each character is sent.
      for (int i = 0; i < text->GetLength(); ++i) payload.push_back(BYTE(text->GetAt(i) & 0xFF));
      payload.push_back(0);
    }
    const int length = int(payload.size());
    // A result at or above kFirstStatus is a refusal; it ends the loop, so the later parts are not
    // sent.
    if (BinaryRequest(kIdentityTextsRequest, length, payload.data(), length, kRequestTimeoutMs) >=
        CJvCommands::kFirstStatus)
      return false;
  }
  return true;
}

bool CSondrelLabDevice::ReadSelfCheck(SSelfCheckStatus& status) {
  // Reset first, so that no flag from an earlier call survives a failed one.
  status = SSelfCheckStatus();
  BYTE reply[kSelfCheckBufferSize] = {kSelfCheckStart};
  const int count = BinaryRequest(kSelfCheckRequest, 1, reply, sizeof reply, kSelfCheckTimeoutMs);
  // Only a reply of 6 or 7 bytes that echoes the start byte is read.
  if ((count != 6 && count != 7) || reply[0] != kSelfCheckStart) return false;
  status.flagA = reply[1] == 0;
  status.flagB = reply[2] == 0;
  // Little-endian: reply[3] = 0x34 and reply[4] = 0x12 give 0x1234.
  status.value = WORD(reply[3] | (reply[4] << 8));
  status.flagC = reply[5] == 0;
  // Only a reply of 7 bytes carries byte 6; a shorter one leaves it unanswered.
  CString name = m_loader.Info().deviceName;
  // name is a copy, so MakeUpper leaves m_loader.Info() as it was.
  const bool byteSixCounts = name.MakeUpper() == CString(kSelfCheckByteSixModel).MakeUpper();
  // For any other instrument flagD passes; for the named one, a 6-byte reply or a nonzero byte 6
  // fails it.
  status.flagD = !byteSixCounts || (count == 7 && reply[6] == 0);
  return status.flagA && status.flagB && status.flagC && status.flagD;
}

bool CSondrelLabDevice::SendRequest7Code4() {
  BYTE reply[kSelfCheckBufferSize] = {kRequest7Code4};
  // The request only starts something on the instrument; its answer tells the caller nothing.
  BinaryRequest(kSelfCheckRequest, 1, reply, sizeof reply, kRequestTimeoutMs);
  return true;
}

}  // namespace Device
