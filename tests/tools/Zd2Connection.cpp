/*
 * Connects the tools to an instrument on a named port. A COM name opens a serial stream using the
 * device's serial settings; an "IP:" name opens a generic stream. The stream and its port kind are
 * handed to the device with Attach. Every failure prints a line to stderr and yields false or
 * null. Also parses hexadecimal arguments.
 */
#include "tests/tools/Zd2Connection.h"

#include <cstdio>
#include <cstdlib>

#include "device/DeviceFactory.h"
#include "device/streamio/Rs232Stream.h"
#include "device/streamio/StreamIO.h"
#include "platform/base/FileException.h"

namespace {

// kind is an output: it is set to the port kind that matches the stream returned.
std::unique_ptr<StreamIO::CIoStream> OpenZd2Port(const CString& name, Device::CJvDevice& device, int& kind) {
  const int com = StreamIO::ParseComPortName(name);
  if (com > 0) {
    kind = Device::ePortSerial;
    return std::make_unique<StreamIO::CRs232Stream>(com, StreamIO::OPEN_READ | StreamIO::OPEN_WRITE,
                                                    device.GetSerialSettings());
  }
  kind = Device::ePortIp;
  return StreamIO::OpenStream(name, StreamIO::OPEN_READ | StreamIO::OPEN_WRITE);
}

}  // namespace

bool AttachDeviceToPort(Device::CJvDevice& device, const std::string& portName) {
  StreamIO::InitStreamIO();
  const CString name = CString::FromUtf8(portName);
  // Names are checked before any opening: "COM3" passes, and so does "ip:host" since the prefix is
  // compared without case.
  const bool isPort = StreamIO::ParseComPortName(name) > 0 || name.Left(3).CompareNoCase(u"IP:") == 0;
  if (!isPort) {
    std::fprintf(stderr, "%s is not a COM or IP port name.\n", portName.c_str());
    return false;
  }
  int kind = 0;
  std::unique_ptr<StreamIO::CIoStream> stream;
  try {
    stream = OpenZd2Port(name, device, kind);
  } catch (const CFileException& e) {
    std::fprintf(stderr, "%s: could not open port (error %ld).\n", portName.c_str(), long(e.m_lOsError));
    return false;
  }
  // A null stream and a refused Attach both end in the same message.
  if (!stream || !device.Attach(stream, kind)) {
    std::fprintf(stderr, "%s: could not open port.\n", portName.c_str());
    return false;
  }
  return true;
}

std::unique_ptr<Device::CVexalonDevice> ConnectZd2(const std::string& portName) {
  std::unique_ptr<Device::CJvDevice> made = Device::CreateDevice(Device::eTypeVexalon);
  std::unique_ptr<Device::CVexalonDevice> device(dynamic_cast<Device::CVexalonDevice*>(made.release()));
  // The cast is null when the factory's device is not a CVexalonDevice; then, or when attaching
  // fails, the result is null.
  if (!device || !AttachDeviceToPort(*device, portName)) return nullptr;
  return device;
}

// Accepts an optional 0x or 0X prefix and 1 to 8 hex digits, so the value fits 32 bits;
// "0x0000000C" gives 12. "0x" alone keeps its x and fails at the end check.
bool ParseHexNumber(const std::string& text, unsigned long& value) {
  std::string digits = text;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits = digits.substr(2);
  if (digits.empty() || digits.size() > 8) return false;
  char* end = nullptr;
  value = std::strtoul(digits.c_str(), &end, 16);
  return *end == '\0';
}
