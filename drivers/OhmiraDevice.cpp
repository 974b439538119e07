/*
 * Drives the Ohmira over a serial link at 19200 baud through m_loader, which identifies the
 * instrument, keeps its info and runs the boot-loader side of the update. The update runs in this
 * order: UpdateInit (the base init, then the loader's switch and erase), UpdateSetMode (a status
 * report only), UpdateWriteData for each part, read from the second stream, and UpdateFinish.
 * UpdateFinish leaves the boot loader before the base finish. The per-block and run-mode steps do
 * nothing and report success.
 */
#include "drivers/OhmiraDevice.h"

#include "device/DeviceAbort.h"
#include "device/UpdateErrorCode.h"
#include "drivers/IdentityReply.h"
#include "drivers/SRecordPart.h"
#include "resources/ResourceIds.h"

namespace Device {

COhmiraDevice::COhmiraDevice() : CJvDevice(eTypeOhmira, u"Ohmira", ePortSerial, eCodeOhmira) {
  m_serialSettings.baud = 19200;
  m_serialSettings.readTimeout = 1500;
  m_serialSettings.writeTimeout = 50;
}

std::unique_ptr<CJvDevice> COhmiraDevice::Create() const { return std::make_unique<COhmiraDevice>(); }

bool COhmiraDevice::Identify(SDeviceIdent& ident) {
  if (!GetStream() || !GetStream()->IsOpen()) return false;
  return m_loader.Identify(Commands(), GetExpectedDeviceCode(), ident);
}

CString COhmiraDevice::GetInfoText() { return m_loader.InfoText(); }

const CString& COhmiraDevice::GetSerialNumber() { return m_loader.Info().serialNumber; }

bool COhmiraDevice::FillFirmwareList(CContents& contents) {
  SDeviceIdent ident;
  if (m_loader.Info().signature.IsEmpty() && !Identify(ident)) return false;
  m_loader.FillFirmwareList(contents);
  return true;
}

bool COhmiraDevice::QueryId(SDeviceIdent& ident) {
  if (!Commands()) return false;
  // The application ID is tried first, and full identification follows only when that fails.
  return m_loader.QueryApplicationId(Commands(), ident) || Identify(ident);
}

int COhmiraDevice::GetDeviceCode() {
  SDeviceIdent ident;
  // The instrument is identified afresh on every call. 0 means no link, a failed identification or
  // an unreadable signature.
  if (!Commands() || !Identify(ident)) return 0;
  DWORD signature = 0;
  return CIdentityReply::ReadSignature(m_loader.Info().signature, signature) ? int(signature) : 0;
}

int COhmiraDevice::UpdateInit(const CPackageHeader& header) {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  // Any failure of the base init is reported as not attached.
  if (CJvDevice::UpdateInit(header) != eUpdateOk) return eUpdateNotAttached;
  return m_loader.Init(*this, Commands(), Callback());
}

int COhmiraDevice::UpdateSetMode(const CPackageHeader&, const SBlockRecord&) {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  if (!Commands()) return eUpdateNotAttached;
  // Nothing is sent to the instrument here; the mode change already happened in UpdateInit.
  ReportStep(IDS_UPDATE_SET_MODE);
  return eUpdateOk;
}

int COhmiraDevice::UpdateWriteData(const SBlockRecord& record) {
  return CSRecordPart::Write(Commands(), SecondStream(), record, Callback(), GetStepSuffix());
}

int COhmiraDevice::UpdateWriteDataBlock(const SBlockRecord&) { return eUpdateOk; }

int COhmiraDevice::UpdateSetRunMode(const CPackageHeader&, const SBlockRecord&) { return eUpdateOk; }

int COhmiraDevice::UpdateFinish() {
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  if (!Commands()) return eUpdateNotAttached;
  // If the boot loader does not leave, the base finish is skipped and a communication error is
  // returned.
  return m_loader.Leave(Commands()) ? CJvDevice::UpdateFinish() : int(eUpdateCommunication);
}

bool COhmiraDevice::GetDeviceInfo(SDeviceInfo& info) {
  if (&info != &m_loader.Info()) info = m_loader.Info();
  return true;
}

bool COhmiraDevice::QueryBootloaderIdentity(CString& text) {
  return m_loader.QueryBootloaderIdentity(Commands(), text);
}

}  // namespace Device
