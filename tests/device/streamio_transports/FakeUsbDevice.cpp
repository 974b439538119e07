/*
 * Plays a USB instrument with bulk pipes in memory and installs itself as the USB back end from
 * construction until destruction. Open hands out one fixed device handle, OpenPipe maps pipe
 * numbers to a reading or a writing endpoint, and Transfer sends both directions through Exchange,
 * which checks the shared state once a millisecond. Tests feed it with QueuePacket and SetStalled
 * from other threads and read back Written, the open counts and AwaitWaitingRead, so each of these
 * members takes m_lock.
 */
#include "tests/device/streamio_transports/FakeUsbDevice.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/base/ErrorCodes.h"

namespace {

constexpr int kDevice = 7;
constexpr int kInEndpoint = 0x81;
constexpr int kOutEndpoint = 0x01;

// A zero time-out poll only looks at whether the descriptor is readable; it neither blocks nor
// reads anything.
bool IsRaised(CWakeSignal& wake) {
  pollfd fd{wake.Descriptor(), POLLIN, 0};
  return poll(&fd, 1, 0) > 0;
}

}  // namespace

CFakeUsbDevice::CFakeUsbDevice() { SetUsbBackend(this); }

CFakeUsbDevice::~CFakeUsbDevice() { SetUsbBackend(nullptr); }

void CFakeUsbDevice::QueuePacket(const std::vector<BYTE>& packet) {
  std::lock_guard lock(m_lock);
  m_packets.push_back(packet);
}

void CFakeUsbDevice::SetStalled(bool stalled) {
  std::lock_guard lock(m_lock);
  m_stalled = stalled;
}

std::vector<BYTE> CFakeUsbDevice::Written() {
  std::lock_guard lock(m_lock);
  return m_written;
}

int CFakeUsbDevice::OpenDevices() {
  std::lock_guard lock(m_lock);
  return m_devices;
}

int CFakeUsbDevice::OpenPipes() {
  std::lock_guard lock(m_lock);
  return m_pipes;
}

// The vendor and product ids are ignored: the list always holds the one path.
int CFakeUsbDevice::List(WORD, WORD, std::vector<std::string>& paths) {
  paths = {kPath};
  return 0;
}

int CFakeUsbDevice::Open(const std::string& path, int& device) {
  if (path != kPath) return ERROR_FILE_NOT_FOUND;
  std::lock_guard lock(m_lock);
  ++m_devices;
  device = kDevice;
  return 0;
}

int CFakeUsbDevice::Close(int device) {
  std::lock_guard lock(m_lock);
  // A foreign handle, or a close with nothing open, is refused, so the open count never goes below
  // zero.
  if (device != kDevice || m_devices == 0) return ERROR_INVALID_HANDLE;
  --m_devices;
  return 0;
}

int CFakeUsbDevice::OpenPipe(int device, int pipe, int& endpoint) {
  if (device != kDevice) return ERROR_INVALID_HANDLE;
  std::lock_guard lock(m_lock);
  ++m_pipes;
  // Pipe 0 becomes the reading endpoint; any other pipe number becomes the writing one.
  endpoint = pipe == 0 ? kInEndpoint : kOutEndpoint;
  return 0;
}

int CFakeUsbDevice::ClosePipe(int device, int endpoint) {
  if (device != kDevice || (endpoint != kInEndpoint && endpoint != kOutEndpoint)) return ERROR_INVALID_HANDLE;
  std::lock_guard lock(m_lock);
  --m_pipes;
  return 0;
}

int CFakeUsbDevice::Transfer(int device, int endpoint, BYTE* buffer, int count, int timeoutMs,
                             CWakeSignal& wake, int& done) {
  done = 0;
  if (device != kDevice) return ERROR_INVALID_HANDLE;
  CWakeSignal::CWaitScope scope(wake);
  // The count of reads in progress brackets Exchange, so AwaitWaitingRead sees a read only while
  // it is inside its loop.
  const bool reading = endpoint == kInEndpoint;
  if (reading) {
    std::lock_guard lock(m_lock);
    ++m_readsInProgress;
  }
  const int result = Exchange(endpoint, buffer, count, timeoutMs, wake, done);
  if (reading) {
    std::lock_guard lock(m_lock);
    --m_readsInProgress;
  }
  return result;
}

bool CFakeUsbDevice::AwaitWaitingRead() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    {
      std::lock_guard lock(m_lock);
      // True only when a read is waiting and no packet is queued, so nothing but the wake signal
      // or the time-out can end that read.
      if (m_readsInProgress > 0 && m_packets.empty()) return true;
    }
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int CFakeUsbDevice::Exchange(int endpoint, BYTE* buffer, int count, int timeoutMs, CWakeSignal& wake,
                             int& done) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    {
      std::lock_guard lock(m_lock);
      // An unstalled write is taken whole at once; a stalled one keeps looping until its time-out
      // or the wake signal.
      if (endpoint == kOutEndpoint && !m_stalled) {
        m_written.insert(m_written.end(), buffer, buffer + count);
        done = count;
        return 0;
      }
      if (endpoint == kInEndpoint && !m_packets.empty()) {
        std::vector<BYTE>& packet = m_packets.front();
        // A read takes at most count bytes from the front packet only and never joins two packets.
        // For example, with a 10-byte packet and a count of 4, done is 4 and 6 bytes stay queued
        // for the next transfer.
        done = std::min(count, int(packet.size()));
        std::copy(packet.begin(), packet.begin() + done, buffer);
        packet.erase(packet.begin(), packet.begin() + done);
        if (packet.empty()) m_packets.pop_front();
        return 0;
      }
    }
    // The wake signal is checked after the data, so data already queued is still handed out. It is
    // checked before the deadline, so a raised signal wins over an expired time-out.
    if (IsRaised(wake)) return ERROR_OPERATION_ABORTED;
    if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) return ERROR_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
