/*
 * Drives the Lumovet device class over a serial link at 38400 baud with RTS/CTS handshake, kept in
 * binary rather than text mode. Identification, info text, firmware list, binary requests and the
 * run-mode update step are forwarded to m_protocol, which keeps the identity it last read.
 * GetSerialNumber and GetDeviceInfo read that kept identity without talking to the instrument.
 */
#include "drivers/LumovetDevice.h"

namespace Device {

CLumovetDevice::CLumovetDevice()
    : CJvDevice(eTypeLumovet, u"Durimo Lumovet / Durimo Korrest", ePortSerial, eCodeLumovet) {
  m_serialSettings.baud = 38400;
  m_serialSettings.flags = StreamIO::RS232_RTSCTS;
  m_serialSettings.readTimeout = 1000;
  m_serialSettings.writeTimeout = 50;
}

std::unique_ptr<CJvDevice> CLumovetDevice::Create() const { return std::make_unique<CLumovetDevice>(); }

bool CLumovetDevice::Attach(std::unique_ptr<StreamIO::CIoStream>& stream, int portKind) {
  if (!CJvDevice::Attach(stream, portKind)) return false;
  // Binary mode is set after every successful attach; a failed attach leaves the mode untouched.
  SetTextMode(false);
  return true;
}

int CLumovetDevice::GetMaxBlockSize() { return 0; }

int CLumovetDevice::GetBlockCheckKind() { return 1; }

bool CLumovetDevice::EnterMode12() { return GetStream() && m_protocol.EnterMode24(Commands()); }

bool CLumovetDevice::Identify(SDeviceIdent& ident) {
  if (!GetStream() || !GetStream()->IsOpen()) return false;
  return m_protocol.Identify(Commands(), GetExpectedDeviceCode(), ident);
}

CString CLumovetDevice::GetInfoText() { return m_protocol.InfoText(); }

const CString& CLumovetDevice::GetSerialNumber() { return m_protocol.Info().serialNumber; }

bool CLumovetDevice::FillFirmwareList(CContents& contents) {
  SDeviceIdent ident;
  // The instrument is identified only when no application version is cached; otherwise the cached
  // data fills the list.
  if (m_protocol.Info().appVersion.IsEmpty() && !Identify(ident)) return false;
  m_protocol.FillFirmwareList(contents);
  return true;
}

int CLumovetDevice::BinaryRequest(BYTE code, int payloadLength, BYTE* buffer, int bufferSize, int timeoutMs) {
  return m_protocol.BinaryRequest(Commands(), code, payloadLength, buffer, bufferSize, timeoutMs);
}

int CLumovetDevice::UpdateSetRunMode(const CPackageHeader& header, const SBlockRecord& record) {
  return m_protocol.SetRunMode(*this, Commands(), Callback(), header, record);
}

bool CLumovetDevice::GetDeviceInfo(SReboundHammerInfo& info) {
  // The guard skips self-assignment when the caller passes m_protocol's own info object.
  if (&info != &m_protocol.Info()) info = m_protocol.Info();
  return true;
}

}  // namespace Device
