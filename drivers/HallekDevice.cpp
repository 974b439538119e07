/*
 * Drives this serial device type and passes identification, the information record, binary
 * requests and the final update step to the m_protocol object, which holds the identity state.
 */
#include "drivers/HallekDevice.h"

namespace Device {

CHallekDevice::CHallekDevice() : CHallekDevice(eTypeHallek, u"SilverHallek", ePortSerial, eCodeHallek) {}

// This constructor lets a caller give its own type, name, ports and device code while keeping
// these serial settings.
CHallekDevice::CHallekDevice(int type, const CString& displayName, int portMask, BYTE deviceCode)
    : CJvDevice(type, displayName, portMask, deviceCode) {
  m_serialSettings.baud = 38400;
  m_serialSettings.flags = StreamIO::RS232_RTSCTS;
  m_serialSettings.readTimeout = 1000;
  m_serialSettings.writeTimeout = 50;
}

std::unique_ptr<CJvDevice> CHallekDevice::Create() const { return std::make_unique<CHallekDevice>(); }

bool CHallekDevice::Attach(std::unique_ptr<StreamIO::CIoStream>& stream, int portKind) {
  if (!CJvDevice::Attach(stream, portKind)) return false;
  // Text mode is switched off only after the base attach has succeeded.
  SetTextMode(false);
  return true;
}

int CHallekDevice::GetMaxBlockSize() { return 0; }

int CHallekDevice::GetBlockCheckKind() { return 1; }

bool CHallekDevice::EnterMode12() { return GetStream() && m_protocol.EnterMode24(Commands()); }

bool CHallekDevice::Identify(SDeviceIdent& ident) {
  if (!GetStream() || !GetStream()->IsOpen()) return false;
  return m_protocol.Identify(Commands(), GetExpectedDeviceCode(), ident);
}

CString CHallekDevice::GetInfoText() { return m_protocol.InfoText(); }

const CString& CHallekDevice::GetSerialNumber() { return m_protocol.Info().serialNumber; }

bool CHallekDevice::FillFirmwareList(CContents& contents) {
  SDeviceIdent ident;
  // Identifies first only while the protocol holds no application version.
  if (m_protocol.Info().appVersion.IsEmpty() && !Identify(ident)) return false;
  m_protocol.FillFirmwareList(contents);
  return true;
}

int CHallekDevice::BinaryRequest(BYTE code, int payloadLength, BYTE* buffer, int bufferSize, int timeoutMs) {
  return m_protocol.BinaryRequest(Commands(), code, payloadLength, buffer, bufferSize, timeoutMs);
}

int CHallekDevice::UpdateSetRunMode(const CPackageHeader& header, const SBlockRecord& record) {
  return m_protocol.SetRunMode(*this, Commands(), Callback(), header, record);
}

bool CHallekDevice::GetDeviceInfo(SReboundHammerInfo& info) {
  // The guard skips the copy when the caller passes the protocol's own record.
  if (&info != &m_protocol.Info()) info = m_protocol.Info();
  return true;
}

}  // namespace Device
