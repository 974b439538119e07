/*
 * Drives a serial instrument at 19200 baud through m_loader, which identifies it and carries out
 * its update. Identify must have filled m_loader.Info() before the serial number, info text or
 * device code are read. In the update, Init needs no switch request or erase time, UpdateSetMode
 * only reports the step, S-records go out on the second stream and Leave ends it all. On
 * destruction a closing string is written to a stream that is still attached.
 */
#include "drivers/TintaraDevice.h"

#include "device/DeviceAbort.h"
#include "device/UpdateErrorCode.h"
#include "drivers/IdentityReply.h"
#include "drivers/SRecordPart.h"
#include "platform/base/FileException.h"
#include "resources/ResourceIds.h"

namespace Device {

CTintaraDevice::CTintaraDevice() : CJvDevice(eTypeTintara, u"Tintara", ePortSerial, eCodeTintara) {
  m_serialSettings.baud = 19200;
  m_serialSettings.readTimeout = 1500;
  m_serialSettings.writeTimeout = 1000;
}

// The instrument is told the link ends; the stream itself goes with the base.
CTintaraDevice::~CTintaraDevice() {
  StreamIO::CIoStream* stream = GetStream();
  if (!stream) return;
  // Five bytes without a terminating zero; sizeof gives 5.
  static const char kGoodbye[] = {'C', '0', 'C', '0', 'i'};
  try {
    // Write may throw CFileException; the catch keeps the destructor from throwing.
    stream->Write(kGoodbye, int(sizeof kGoodbye));
  } catch (const CFileException&) {
    // The link is going anyway; a failed last word changes nothing for the caller.
  }
}

std::unique_ptr<CJvDevice> CTintaraDevice::Create() const { return std::make_unique<CTintaraDevice>(); }

bool CTintaraDevice::Identify(SDeviceIdent& ident) {
  if (!GetStream() || !GetStream()->IsOpen()) return false;
  return m_loader.Identify(Commands(), GetExpectedDeviceCode(), ident);
}

CString CTintaraDevice::GetInfoText() { return m_loader.InfoText(); }

const CString& CTintaraDevice::GetSerialNumber() { return m_loader.Info().serialNumber; }

bool CTintaraDevice::FillFirmwareList(CContents& contents) {
  SDeviceIdent ident;
  // Identifies only when no signature is known yet; the local ident is discarded.
  if (m_loader.Info().signature.IsEmpty() && !Identify(ident)) return false;
  m_loader.FillFirmwareList(contents);
  return true;
}

bool CTintaraDevice::QueryId(SDeviceIdent& ident) {
  if (!Commands()) return false;
  // Falls back to a full Identify when the application's id query fails.
  return m_loader.QueryApplicationId(Commands(), ident) || Identify(ident);
}

int CTintaraDevice::GetDeviceCode() {
  SDeviceIdent ident;
  // Returns 0 when not attached, when identification fails or when the signature cannot be read.
  if (!Commands() || !Identify(ident)) return 0;
  DWORD signature = 0;
  return CIdentityReply::ReadSignature(m_loader.Info().signature, signature) ? int(signature) : 0;
}

int CTintaraDevice::UpdateInit(const CPackageHeader& header) {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  if (CJvDevice::UpdateInit(header) != eUpdateOk) return eUpdateNotAttached;
  // This loader's Init takes only the device, the commands and the callback.
  return m_loader.Init(*this, Commands(), Callback());
}

// Nothing is sent to change mode; the record is ignored and the step is only reported.
int CTintaraDevice::UpdateSetMode(const CPackageHeader&, const SBlockRecord&) {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  if (!Commands()) return eUpdateNotAttached;
  ReportStep(IDS_UPDATE_SET_MODE);
  return eUpdateOk;
}

int CTintaraDevice::UpdateWriteData(const SBlockRecord& record) {
  return CSRecordPart::Write(Commands(), SecondStream(), record, Callback(), GetStepSuffix());
}

int CTintaraDevice::UpdateWriteDataBlock(const SBlockRecord&) { return eUpdateOk; }

int CTintaraDevice::UpdateSetRunMode(const CPackageHeader&, const SBlockRecord&) { return eUpdateOk; }

int CTintaraDevice::UpdateFinish() {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  if (!Commands()) return eUpdateNotAttached;
  // The base finish runs only when Leave succeeds; otherwise a communication error is returned.
  return m_loader.Leave(Commands()) ? CJvDevice::UpdateFinish() : int(eUpdateCommunication);
}

bool CTintaraDevice::GetDeviceInfo(SDeviceInfo& info) {
  // Guards against self-assignment when the caller passes m_loader.Info() itself.
  if (&info != &m_loader.Info()) info = m_loader.Info();
  return true;
}

bool CTintaraDevice::QueryBootloaderIdentity(CString& text) {
  return m_loader.QueryBootloaderIdentity(Commands(), text);
}

}  // namespace Device
