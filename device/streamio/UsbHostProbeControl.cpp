/*
 * Talks to the probe through a mailbox held in one HID feature report. Byte 1 carries the free and
 * from-PC flags and a 3-bit counter, byte 2 the payload length in its low six bits, and the
 * payload starts at byte 3. Read polls for a message from the instrument, copies it out and marks
 * it free, keeping any bytes the caller did not ask for in m_readReport at m_restOffset. Write
 * posts into a free, empty mailbox and polls until the instrument frees it. Open must size both
 * report buffers before either runs.
 */
#include "device/streamio/UsbHostProbeControl.h"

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

enum : BYTE {
  kFree = 0x01,
  kFromPc = 0x02,
  kCounterMask = 0x1C,
  kLengthMask = 0x3F,
};
constexpr int kHeader = 3;
constexpr int kMaxPayload = kLengthMask;

int PayloadLength(const std::vector<BYTE>& report) { return report[2] & kLengthMask; }

void SetPayloadLength(std::vector<BYTE>& report, int length) {
  report[2] = BYTE((report[2] & ~kLengthMask) | (length & kLengthMask));
}

bool IsFreeAndEmpty(const std::vector<BYTE>& report) {
  return (report[1] & kFree) && PayloadLength(report) == 0;
}

}  // namespace

CUsbHostProbeControl::CUsbHostProbeControl() : CUsbHostProbeStream(CUsbHostProbeManager::eControl) {}

CUsbHostProbeControl::~CUsbHostProbeControl() { Close(); }

// A 65-byte report carries 62 payload bytes; at 128 bytes the six-bit length field limits it to
// 63.
int CUsbHostProbeControl::PayloadCapacity() const { return std::min(m_reportLength - kHeader, kMaxPayload); }

bool CUsbHostProbeControl::Open(const CString& name, DWORD openFlags) {
  if (!BeginOpen(name, openFlags)) return false;
  m_reportLength = 0;
  DropStaleHandle();
  if (!TakeHandle(ToSystemPath(name))) return false;
  SHidCaps caps;
  int error = GetHidBackend().GetCaps(m_handle, caps);
  // A report no longer than the header has no room for payload, so it is refused.
  if (error == 0 && caps.featureReportLength <= kHeader) error = ERROR_INVALID_PARAMETER;
  if (error == 0) {
    m_reportLength = caps.featureReportLength;
    m_writeReport.assign(size_t(m_reportLength), 0);
    m_readReport.assign(size_t(m_reportLength), 0);
    m_restOffset = 0;
    // The first read primes m_readReport; on any failure the handle is closed again before
    // raising.
    error = GetHidBackend().GetFeature(m_handle, m_readReport.data(), m_reportLength);
  }
  if (error != 0) {
    Close();
    Raise(error);
  }
  return !HasError();
}

void CUsbHostProbeControl::DoClose() {
  ClearError();
  m_writeReport.clear();
  m_readReport.clear();
  m_restOffset = 0;
  ResetCancel();
  ReleaseHandle();
}

void CUsbHostProbeControl::ReadReport(std::vector<BYTE>& report) {
  // Byte 0 is the report id, set to 0 before each read.
  report[0] = 0;
  if (int error = GetHidBackend().GetFeature(m_handle, report.data(), m_reportLength)) Raise(error);
}

void CUsbHostProbeControl::WriteReport(const std::vector<BYTE>& report) {
  if (int error = GetHidBackend().SetFeature(m_handle, report.data(), m_reportLength)) Raise(error);
}

int CUsbHostProbeControl::TakeRest(BYTE* target, int count) {
  // A zero offset means no leftover message. A 10-byte message read 4 bytes at a time leaves
  // offset 4, and the next call takes the remaining 6 and clears the length.
  if (m_restOffset == 0) return 0;
  const int length = std::min(PayloadLength(m_readReport), PayloadCapacity());
  const int take = std::min(count, length - m_restOffset);
  std::memcpy(target, &m_readReport[size_t(kHeader + m_restOffset)], size_t(take));
  m_restOffset += take;
  if (m_restOffset >= length) {
    m_restOffset = 0;
    SetPayloadLength(m_readReport, 0);
  }
  return take;
}

int CUsbHostProbeControl::Read(void* buffer, int count) {
  ClearError();
  if (m_handle < 0) Raise(ERROR_INVALID_HANDLE);
  if (!(GetOpenFlags() & OPEN_READ)) Raise(ERROR_READ_FAULT);
  // Requests outside 1 to the payload capacity return 0 without touching the device.
  if (count < 1 || count > PayloadCapacity()) return 0;
  BYTE* target = static_cast<BYTE*>(buffer);
  int got = TakeRest(target, count);
  const DWORD start = GetTickCount();
  while (got < count) {
    if (CheckCancelled()) break;
    ReadReport(m_readReport);
    const BYTE flags = m_readReport[1];
    const int length = std::min(PayloadLength(m_readReport), PayloadCapacity());
    // Only a report that is neither free nor from the PC and holds payload is a message to read;
    // anything else is waited on.
    if (!(flags & (kFree | kFromPc)) && length != 0) {
      const int take = std::min(count - got, length);
      std::memcpy(target + got, &m_readReport[kHeader], size_t(take));
      got += take;
      // The whole message is acknowledged at once; what the caller did not ask for stays here.
      m_readReport[1] |= kFree;
      WriteReport(m_readReport);
      // A partial take remembers where the rest starts; a full take empties the local copy so it
      // is not taken again.
      m_restOffset = take < length ? take : 0;
      if (m_restOffset == 0) SetPayloadLength(m_readReport, 0);
      continue;
    }
    // When the time-out runs out, the error is kept and whatever was gathered is returned; a
    // failed wait also ends the read.
    const int left = RemainingMs(start, m_readTimeout);
    if (left == 0) {
      KeepError(ERROR_TIMEOUT);
      break;
    }
    if (!WaitForNextPoll(left)) break;
  }
  return got;
}

int CUsbHostProbeControl::Write(const void* buffer, int count) {
  ClearError();
  if (m_handle < 0) Raise(ERROR_INVALID_HANDLE);
  if (!(GetOpenFlags() & OPEN_WRITE)) Raise(ERROR_WRITE_FAULT);
  if (count < 1 || count > PayloadCapacity()) return 0;
  // The whole buffer goes out as one message, so success returns count and failure 0.
  return WriteMessage(static_cast<const BYTE*>(buffer), count) ? count : 0;
}

bool CUsbHostProbeControl::WriteMessage(const BYTE* data, int count) {
  const DWORD start = GetTickCount();
  bool posted = false;
  for (;;) {
    if (CheckCancelled()) break;
    ReadReport(m_writeReport);
    // The message is posted once, into a mailbox that is free and empty; until then the loop keeps
    // polling.
    if (!posted && IsFreeAndEmpty(m_writeReport)) {
      std::memcpy(&m_writeReport[kHeader], data, size_t(count));
      SetPayloadLength(m_writeReport, count);
      // The counter in bits 2 to 4 advances modulo 8: flags 0x05 (free, counter 1) become 0x0A
      // (from the PC, counter 2), and counter 7 wraps to 0.
      const BYTE counter = BYTE((((m_writeReport[1] & kCounterMask) >> 2) + 1) & 0x07);
      m_writeReport[1] = BYTE((m_writeReport[1] & ~(kFree | kCounterMask)) | kFromPc | (counter << 2));
      WriteReport(m_writeReport);
      posted = true;
      continue;
    }
    // The instrument has taken the message when it sets the free bit while the from-PC bit still
    // stands.
    if (posted && (m_writeReport[1] & kFree) && (m_writeReport[1] & kFromPc)) {
      // Taken: the mailbox is emptied for the next message.
      SetPayloadLength(m_writeReport, 0);
      WriteReport(m_writeReport);
      return true;
    }
    const int left = RemainingMs(start, m_writeTimeout);
    if (left == 0) {
      KeepError(ERROR_TIMEOUT);
      break;
    }
    if (!WaitForNextPoll(left)) break;
  }
  // A message of ours that was never taken is withdrawn, so the mailbox is free again; a
  // message of the instrument's that blocked the way stays for the next read.
  if (m_writeReport[1] & kFromPc) {
    m_writeReport[1] |= kFree;
    SetPayloadLength(m_writeReport, 0);
    WriteReport(m_writeReport);
  }
  return false;
}

void CUsbHostProbeControl::Flush() {
  ClearError();
  if (m_handle < 0) Raise(ERROR_INVALID_HANDLE);
  ReadReport(m_writeReport);
  // Only an unread message of ours is withdrawn; an instrument's message or an empty mailbox is
  // left alone.
  if ((m_writeReport[1] & kFromPc) && !IsFreeAndEmpty(m_writeReport)) {
    m_writeReport[1] |= kFree;
    SetPayloadLength(m_writeReport, 0);
    WriteReport(m_writeReport);
  }
}

}  // namespace StreamIO
