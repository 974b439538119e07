/*
 * Reads a HID probe's input reports through a read handle of its own, while the device handle it
 * shares with the control stream is borrowed from the manager and used for the capabilities query.
 * Open opens the read handle first and then takes the shared handle, closing the read handle again
 * if that is refused or throws. Read first hands out what is left of the last report taken, then
 * polls for reports whose sequence number differs from the stored one, waiting a polling interval
 * between empty polls. m_report and m_restOffset carry a report's unread tail from one Read to the
 * next.
 */
#include "device/streamio/UsbHostProbeData.h"

#include <algorithm>
#include <cstring>

#include "device/streamio/UsbHostProbeManager.h"
#include "platform/base/Clock.h"
#include "platform/base/ErrorCodes.h"
#include "platform/base/FileException.h"
#include "platform/base/SystemPath.h"
#include "platform/io/HidBackend.h"

namespace StreamIO {

namespace {

constexpr int kDataReportHeader = 2;

// The low four bits of byte 1, so at most 15 payload bytes per report.
int DataPayloadLength(const std::vector<BYTE>& report) { return report[1] & 0x0F; }
// The top three bits of byte 1, a value from 0 to 7.
int SequenceOf(const std::vector<BYTE>& report) { return report[1] >> 5; }

}  // namespace

CUsbHostProbeData::CUsbHostProbeData() : CUsbHostProbeStream(CUsbHostProbeManager::eData) {}

CUsbHostProbeData::~CUsbHostProbeData() { Close(); }

bool CUsbHostProbeData::Open(const CString& name, DWORD openFlags) {
  if (!BeginOpen(name, openFlags)) return false;
  m_reportLength = 0;
  const std::string path = ToSystemPath(name);
  DropStaleHandle();
  int readHandle = -1;
  // From here on, every path that does not keep the read handle must close it, as the two branches
  // below do.
  if (int error = GetHidBackend().Open(path, true, readHandle)) Raise(error);
  bool taken = false;
  try {
    taken = TakeHandle(path);
  } catch (const CFileException&) {
    GetHidBackend().Close(readHandle);
    throw;
  }
  if (!taken) {
    GetHidBackend().Close(readHandle);
    return false;
  }
  m_readHandle = readHandle;
  SHidCaps caps;
  int error = GetHidBackend().GetCaps(m_handle, caps);
  // A report no longer than its two-byte header could carry no payload, so it is refused like a
  // failed query.
  if (error == 0 && caps.inputReportLength <= kDataReportHeader) error = ERROR_INVALID_PARAMETER;
  if (error != 0) {
    Close();
    Raise(error);
  }
  m_reportLength = caps.inputReportLength;
  // An all-zero report has sequence number 0, so an incoming report with sequence 0 counts as new
  // only once another sequence number has been taken.
  m_report.assign(size_t(m_reportLength), 0);
  m_restOffset = 0;
  return !HasError();
}

void CUsbHostProbeData::DoClose() {
  ClearError();
  m_report.clear();
  m_restOffset = 0;
  ResetCancel();
  if (m_readHandle >= 0) {
    // The signal is raised before the read handle is closed, so that a ReadInput waiting on m_wake
    // returns.
    m_wake.Raise();
    GetHidBackend().Close(m_readHandle);
    m_readHandle = -1;
  }
  ReleaseHandle();
}

// Before Open and after DoClose the report is empty, which gives 0.
int CUsbHostProbeData::GetReportStatus() { return m_report.empty() ? 0 : SequenceOf(m_report); }

int CUsbHostProbeData::TakeRest(BYTE* target, int count) {
  if (m_restOffset == 0) return 0;
  // The length field is capped by what the report holds; for example, with an 8-byte report a
  // field of 15 yields at most 6 bytes.
  const int length = std::min(DataPayloadLength(m_report), m_reportLength - kDataReportHeader);
  const int take = std::min(count, length - m_restOffset);
  std::memcpy(target, &m_report[size_t(kDataReportHeader + m_restOffset)], size_t(take));
  m_restOffset += take;
  // An offset of 0 means nothing is left. For example, with length 10, offset 4 and count 3, the
  // call takes 3 and leaves offset 7; a later call with count 5 takes 3, reaches 10 and resets the
  // offset to 0.
  if (m_restOffset >= length) m_restOffset = 0;
  return take;
}

int CUsbHostProbeData::Read(void* buffer, int count) {
  ClearError();
  if (m_handle < 0 || m_readHandle < 0) Raise(ERROR_INVALID_HANDLE);
  if (!(GetOpenFlags() & OPEN_READ)) Raise(ERROR_READ_FAULT);
  if (count <= 0) return 0;
  BYTE* target = static_cast<BYTE*>(buffer);
  int got = TakeRest(target, count);
  const DWORD start = GetTickCount();
  std::vector<BYTE> incoming(m_report.size());
  while (got < count) {
    if (CheckCancelled()) break;
    int received = 0;
    const int left = RemainingMs(start, m_readTimeout);
    const int error = GetHidBackend().ReadInput(m_readHandle, incoming.data(), m_reportLength,
                                                left < 0 ? -1 : left, m_wake, received);
    // An aborted read loops back, so that CheckCancelled decides whether the call ends.
    if (error == ERROR_OPERATION_ABORTED) continue;
    if (error != 0 && error != ERROR_TIMEOUT) Raise(error);
    // Only a report longer than its header and carrying a new sequence number brings data;
    // anything else falls through to the timeout check.
    if (error == 0 && received > kDataReportHeader && SequenceOf(incoming) != SequenceOf(m_report)) {
      m_report = incoming;
      const int length = std::min(DataPayloadLength(m_report), received - kDataReportHeader);
      const int take = std::min(count - got, length);
      std::memcpy(target + got, &m_report[kDataReportHeader], size_t(take));
      got += take;
      // For example, with a payload of 6 and 4 bytes still wanted, 4 are taken and the offset 4
      // keeps bytes 4 and 5 for the next call.
      m_restOffset = take < length ? take : 0;
      continue;
    }
    const int remaining = RemainingMs(start, m_readTimeout);
    // RemainingMs gives 0 only once a finite timeout has run out; an infinite timeout (-1) goes on
    // polling.
    if (remaining == 0) {
      KeepError(ERROR_TIMEOUT);
      break;
    }
    if (!WaitForNextPoll(remaining)) break;
  }
  // On a timeout or cancel the bytes gathered so far are returned, and the error stays kept.
  return got;
}

int CUsbHostProbeData::Write(const void*, int) {
  ClearError();
  return 0;
}

}  // namespace StreamIO
