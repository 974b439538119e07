#pragma once
// A stream between a reader thread and an instrument that falls silent, which shows whether a stop
// that lands between the reader's look at its stop request and its read still ends that read.
//
// Until FallSilent it passes every operation on to the transport it wraps; without one it is
// silent from the start. Once silent, its first read stands still at its entry until a Cancel
// comes: a reader calls Read only after its look at its stop request, so the stop and its Cancel
// land exactly between that look and the read's wait. Then the read waits, as every transport's
// read does, on the stream's cancel wake-up for the read time-out the reader set, and no byte
// comes. A Cancel kept for the reader by its cancel scope ends that wait at once; a lost one
// leaves it to wait out its whole time-out.

#include <atomic>
#include <memory>

#include "device/streamio/IoStream.h"
#include "platform/base/ErrorCodes.h"
#include "platform/io/WakeSignal.h"
#include "platform/kernel/Event.h"

class CFallingSilentStream : public StreamIO::CIoStream {
 public:
  // How long the silent read stands still when no Cancel comes, as for a reader that its stop
  // never reaches.
  static constexpr DWORD kStandStillLimitMs = 10000;

  explicit CFallingSilentStream(std::unique_ptr<StreamIO::CIoStream> transport = nullptr)
      : m_transport(std::move(transport)), m_silent(!m_transport) {
    SetCancelSignal(m_wake);
  }

  // From the next read on the instrument sends nothing.
  void FallSilent() { m_silent = true; }
  // Set as the silent read comes to its entry: the reader has looked at its stop request.
  CEvent& AboutToRead() { return m_aboutToRead; }
  // Whether a Cancel, not the time-out, ended the silent read's wait.
  bool WasReadCancelled() const { return m_readCancelled.load(); }

  void DoClose() override {
    m_closed = true;
    if (m_transport) m_transport->Close();
  }
  bool IsOpen() override { return m_transport ? m_transport->IsOpen() : !m_closed.load(); }
  bool Open(const CString& name, DWORD openFlags) override {
    return m_transport && m_transport->Open(name, openFlags);
  }
  void Purge() override {
    if (m_transport) m_transport->Purge();
  }
  int GetBytesPerSecond() override { return m_transport ? m_transport->GetBytesPerSecond() : 0; }
  bool GetTimeouts(int& readTimeout, int& writeTimeout) override {
    return m_transport && m_transport->GetTimeouts(readTimeout, writeTimeout);
  }
  bool SetTimeouts(int readTimeout, int writeTimeout) override {
    m_readTimeoutMs = readTimeout;
    return !m_transport || m_transport->SetTimeouts(readTimeout, writeTimeout);
  }
  bool Cancel() override {
    if (m_transport) m_transport->Cancel();
    // Raised before the read may go on: the Cancel comes before the read has begun to wait.
    m_wake.Raise();
    m_cancelCame.SetEvent();
    return true;
  }

  int Read(void* buffer, int count) override {
    if (!m_silent) return m_transport->Read(buffer, count);
    ClearError();
    m_aboutToRead.SetEvent();
    // The reader stands here, past its look at its stop request, until the stop's Cancel came.
    WaitForSingleObject(m_cancelCame, kStandStillLimitMs);
    // Then it waits as a transport's read waits on a line that stays silent.
    CWakeSignal::CWaitScope waiting(m_wake);
    if (m_wake.WaitRaised(DWORD(m_readTimeoutMs.load()))) {
      m_readCancelled = true;
      KeepError(ERROR_OPERATION_ABORTED);
    } else {
      KeepError(ERROR_TIMEOUT);
    }
    return 0;
  }
  // A silent instrument still takes what it is sent.
  int Write(const void* buffer, int count) override {
    return m_transport ? m_transport->Write(buffer, count) : count;
  }

 private:
  std::unique_ptr<StreamIO::CIoStream> m_transport;
  std::atomic<bool> m_silent;
  std::atomic<bool> m_closed{false};
  std::atomic<int> m_readTimeoutMs{-1};
  CWakeSignal m_wake;
  CEvent m_aboutToRead{false, true};
  CEvent m_cancelCame{false, true};
  std::atomic<bool> m_readCancelled{false};
};
