#include "calibration/ConnVexa.h"

#include <functional>
#include <optional>

#include "appbase/BoxCaption.h"
#include "calibration/LiveFrameAssembler.h"
#include "calibration/VexalonDoc.h"
#include "device/CancelableStream.h"
#include "device/DeviceAbort.h"
#include "device/Stopwatch.h"
#include "device/Version.h"
#include "device/VexalonDevice.h"
#include "device/streamio/IoStream.h"
#include "platform/base/FileException.h"
#include "platform/ui/MessageBox.h"

namespace {

constexpr char16_t kMinimumFirmware[] = u"1.6.3";
// How long a paused reader sleeps between its looks at the stop request.
constexpr DWORD kPausedPollMs = 10;

}  // namespace

CConnVexa::CConnVexa(CWnd* owner, CVexalonDoc* document, UINT dataMessage, bool autoStart,
                     UINT connectMessage)
    : CConnBase(owner, document, dataMessage, autoStart, connectMessage) {
  m_deviceLabel = u"ZD-2";
  m_connectTimeoutMs = 15000;
}

CConnVexa::~CConnVexa() { StopOtherThreads(); }

bool CConnVexa::OnConnected() {
  CVexalonDoc* document = GetDocument();
  auto* device = dynamic_cast<Device::CVexalonDevice*>(GetDevice());
  document->m_device = device;
  StreamIO::CIoStream* stream = device ? device->GetStream() : nullptr;
  {
    // These reads are still the search job's: a withdrawal of the search cancels them, so that
    // it ends within its wait even when the instrument has fallen silent. Unregistered before
    // anything below can delete the device.
    Device::CCancelableStream cancelable(stream);
    document->ReadDeviceIdentity();
  }
  // A search withdrawn or aborted meanwhile has cut the identity read short: its owner is
  // letting the connection go and has no use for a complaint about the firmware.
  if (Device::IsDeviceThreadAborted()) {
    Disconnect();
    return false;
  }
  if (CVersion(document->m_firmwareVersion) < CVersion(CString(kMinimumFirmware))) {
    CString text;
    text.Format(
        u"The test can not be continued!!! You need to update the ZD-2 firmware to version %s or "
        u"higher. Your current firmware version is %s.",
        kMinimumFirmware, document->m_firmwareVersion);
    MessageBox(nullptr, text, kBoxCaption, MB_OK | MB_ICONERROR);
    Disconnect();
    return false;
  }
  if (device) {
    Device::CCancelableStream cancelable(stream);
    m_batteryVoltage = device->ReadBatteryVoltage();
  }
  return IsAutoStart() ? StartReadThread() : true;
}

bool CConnVexa::StartReadThread() {
  ResetEvents();
  ClearPause();
  return StartThread([this] { return ReadThreadProc(); });
}

bool CConnVexa::GetLatestSample(SLiveSample& sample) {
  if (!IsReadThreadRunning()) return false;
  CSingleLock lock(m_lock);
  sample = m_latest;
  return true;
}

bool CConnVexa::PrepareStream() {
  auto* device = dynamic_cast<Device::CVexalonDevice*>(GetDevice());
  StreamIO::CIoStream* stream = device ? device->GetStream() : nullptr;
  const struct {
    std::function<bool()> step;
    const char16_t* failure;
  } steps[] = {
      {[&] { return stream && stream->SetTimeouts(kReadTimeoutMs, kReadTimeoutMs); },
       u"Failed to set timeouts."},
      {[&] { return device->EnterDebugProtocol(); }, u"Failed to switch to debug protocol."},
      {[&] { return device->SetReadAddresses(); }, u"Failed to set read addresses."},
      {[&] { return device->SetContinuousMode(true); }, u"Failed to switch to continuous mode."},
  };
  for (const auto& [step, failure] : steps) {
    if (IsStopRequested()) return false;
    bool done = false;
    try {
      done = step();
    } catch (const CFileException&) {
      // A transport failure fails the step like a refusal.
    }
    if (!done) {
      // An exchange cut short by StopReadThread is no failure of the instrument.
      if (!IsStopRequested()) ReportError(failure);
      return false;
    }
  }
  try {
    stream->Purge();
  } catch (const CFileException&) {
    // What the purge could not discard the assembler drops until the first tag letter.
  }
  return true;
}

DWORD CConnVexa::ReadThreadProc() {
  Device::CJvDevice* device = GetDevice();
  StreamIO::CIoStream* stream = device ? device->GetStream() : nullptr;
  bool prepared = false;
  {
    // From before the set-up's first look at the stop request to its end, so that a stop that
    // comes meanwhile ends the exchange in progress or the next one at once.
    std::optional<StreamIO::CIoStream::CCancelScope> cancelScope;
    if (stream) cancelScope.emplace(*stream);
    prepared = PrepareStream();
  }
  if (!prepared) {
    OnReadThreadEnd();
    return DWORD(-1);
  }
  {
    CSingleLock lock(m_lock);
    m_latest.sampleNumber = 0;
  }
  CLiveFrameAssembler assembler;
  while (!WaitForStop(0)) {
    if (ReadingPaused()) {
      // Another user talks to the instrument; look again shortly rather than spin.
      if (WaitForStop(kPausedPollMs)) break;
      continue;
    }
    // Not held while paused: the other user's transfers are none of the stop's business.
    StreamIO::CIoStream::CCancelScope cancelScope(*stream);
    if (IsStopRequested()) break;
    BYTE byte = 0;
    int count = -1;
    try {
      count = stream->Read(&byte, 1);
    } catch (const CFileException&) {
      count = -1;
    }
    if (count != 1) {
      // A read cut short by StopReadThread is no failure of the instrument.
      if (!IsStopRequested()) ReportError(u"Failed to get input stream from ZD-2.");
      break;
    }
    BYTE bytes[4];
    if (assembler.Feed(byte) && assembler.GetFrameBytes(bytes)) OnFrame(bytes);
  }
  OnReadThreadEnd();
  return 0;
}

void CConnVexa::OnFrame(const BYTE bytes[4]) {
  CSingleLock lock(m_lock);
  ++m_latest.sampleNumber;
  m_latest.Decode(bytes[0], bytes[1], bytes[2], bytes[3], GetDocument()->m_firmwareVersion);
  QueryTimestamp(m_latest.timestamp);
  NoteSample(m_latest);
  PostSample(m_latest);
}
