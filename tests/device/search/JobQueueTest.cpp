// The device thread's queue: abort of a running job, exceptions escaping a job, and the queue
// lock kept apart from the device input and output.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/base/Clock.h"
#include "platform/kernel/Thread.h"
#include "platform/ui/ScriptedAnswers.h"
#include "tests/device/search/DeviceThreadFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Waits until the identify has begun: the instrument received its first byte and holds back
// the answer.
bool WaitForIdentityQuery(const Sim::CPeer& peer) { return peer.WaitForTranscript(1, 20000); }

TEST_F(DeviceThreadTest, AbortDuringAStalledIdentifyEndsAtOnceAndDropsTheQueue) {
  // Real time, and a grace shorter than one read time-out of the identify: only a cancelled
  // read lets the worker go idle within it.
  timeScale.Set(1);
  const std::string stalledAddress = HoldAddress();
  Sim::CPeer& stalled = StartZd2AtAddress(stalledAddress);
  stalled.InjectFault(Sim::SFault::Stall(0, 60000));
  const Device::SSearchRequest first = IpRequest(stalledAddress);
  const Device::SSearchRequest queued = IpRequest(HoldAddress());
  ASSERT_TRUE(Device::AddSearchJob(&m_callback, &first));
  ASSERT_TRUE(Device::AddSearchJob(&m_otherCallback, &queued));
  ASSERT_TRUE(WaitForIdentityQuery(stalled));

  Device::AbortDeviceThread(1000);
  EXPECT_EQ(Device::GetDeviceThreadExitCode(), STILL_ACTIVE) << "the worker had to be given up";
  EXPECT_EQ(m_callback.Lines(), (Lines{"status: Search ZD-2 device on Ethernet " + stalledAddress + "..."}));
  EXPECT_TRUE(m_otherCallback.Lines().empty());

  // The next job runs as usual.
  const std::string nextAddress = HoldAddress();
  StartZd2AtAddress(nextAddress);
  CRecordingCallback next;
  const Device::SSearchRequest request = IpRequest(nextAddress);
  ASSERT_TRUE(Device::AddSearchJob(&next, &request));
  ASSERT_TRUE(next.WaitForLine("end"));
  EXPECT_EQ(next.Lines("found: "), (Lines{"found: ZD-2 VN02-123-4567 IP:" + nextAddress + ":3728"}));
  EXPECT_TRUE(m_callback.Lines("end").empty());
}

TEST_F(DeviceThreadTest, ExceptionEscapingAJobIsReportedAndLaterJobsStillRun) {
  CScriptedAnswers answers;
  m_callback.SetStatusHook([](const std::string&) { throw std::runtime_error("receiver failed"); });
  const std::string address = HoldAddress();
  const Device::SSearchRequest failing = IpRequest(address);
  Device::SSearchRequest later = IpRequest(address);
  later.deviceType = 11;
  ASSERT_TRUE(Device::AddSearchJob(&m_callback, &failing));
  ASSERT_TRUE(Device::AddSearchJob(&m_otherCallback, &later));
  ASSERT_TRUE(m_otherCallback.WaitForLine("end"));

  EXPECT_TRUE(m_callback.Lines().empty());
  const auto boxes = answers.GetMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, CString(u"Fatal Error"));
  EXPECT_EQ(boxes[0].text.Left(37), CString(u"Unhandled exception in Device Thread."));
  EXPECT_EQ(Device::GetDeviceThreadExitCode(), STILL_ACTIVE);
}

TEST_F(DeviceThreadTest, QueueingDoesNotWaitForTheDeviceOfTheRunningJob) {
  timeScale.Set(1);
  const std::string address = HoldAddress();
  Sim::CPeer& stalled = StartZd2AtAddress(address);
  stalled.InjectFault(Sim::SFault::Stall(0, 60000));
  const Device::SSearchRequest first = IpRequest(address);
  ASSERT_TRUE(Device::AddSearchJob(&m_callback, &first));
  ASSERT_TRUE(WaitForIdentityQuery(stalled));

  Device::SSearchRequest second = IpRequest(address);
  second.deviceType = 11;
  ASSERT_TRUE(Device::AddSearchJob(&m_otherCallback, &second));
  // Still inside the identify of the first job when the second was queued.
  EXPECT_EQ(m_callback.Lines().size(), 1u);
  Device::AbortDeviceThread(8000);
}

// A receiver whose report holds up the job until the test lets it go on.
class CHeldReceiver {
 public:
  CHeldReceiver() {
    callback.SetStatusHook([this](const std::string&) {
      std::unique_lock lock(m_mutex);
      m_entered = true;
      m_changed.notify_all();
      m_changed.wait(lock, [this] { return m_released; });
      m_left = true;
    });
  }
  bool WaitUntilEntered() {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_entered; });
  }
  // Lets the report go on after `realMs` of real time, from a thread of its own.
  std::thread ReleaseAfter(int realMs) {
    return std::thread([this, realMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
      std::lock_guard lock(m_mutex);
      m_released = true;
      m_changed.notify_all();
    });
  }
  bool HasLeft() {
    std::lock_guard lock(m_mutex);
    return m_left;
  }

  CRecordingCallback callback;

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_released = false;
  bool m_left = false;
};

TEST_F(DeviceThreadTest, WorkerThatOutlastsTheAbortGraceIsGivenUpAndANewOneRunsTheNextJob) {
  auto stuck = std::make_unique<CHeldReceiver>();
  const std::string address = HoldAddress();
  const Device::SSearchRequest blocked = IpRequest(address);
  ASSERT_TRUE(Device::AddSearchJob(&stuck->callback, &blocked));
  ASSERT_TRUE(stuck->WaitUntilEntered());

  // The worker stays in the receiver's report past the wait and is given up; the abort
  // returns only once it has left the report and ended, so that the receiver may go.
  std::thread release = stuck->ReleaseAfter(500);
  Device::AbortDeviceThread(200);
  EXPECT_TRUE(stuck->HasLeft()) << "the abort returned while the given-up worker was still in its receiver";
  release.join();
  EXPECT_EQ(stuck->callback.Lines(), (Lines{"status: Search ZD-2 device on Ethernet " + address + "..."}));
  stuck.reset();

  Device::SSearchRequest next = IpRequest(address);
  next.deviceType = 11;
  ASSERT_TRUE(Device::AddSearchJob(&m_otherCallback, &next));
  EXPECT_TRUE(m_otherCallback.WaitForLine("end"));
  EXPECT_EQ(Device::GetDeviceThreadExitCode(), STILL_ACTIVE);
}

// Withdrawing a receiver whose job outlasts the wait answers false, and returns only once the
// job has left the receiver, which may then go.
TEST_F(DeviceThreadTest, AWithdrawalThatOutlastsItsWaitStillReturnsOnlyOnceTheJobHasEnded) {
  auto stuck = std::make_unique<CHeldReceiver>();
  const std::string address = HoldAddress();
  const Device::SSearchRequest blocked = IpRequest(address);
  ASSERT_TRUE(Device::AddSearchJob(&stuck->callback, &blocked));
  ASSERT_TRUE(stuck->WaitUntilEntered());

  std::thread release = stuck->ReleaseAfter(500);
  EXPECT_FALSE(Device::WithdrawJobs(&stuck->callback, 200));
  EXPECT_TRUE(stuck->HasLeft()) << "the withdrawal returned while the job was still in its receiver";
  release.join();
  stuck.reset();

  Device::SSearchRequest next = IpRequest(address);
  next.deviceType = 11;
  ASSERT_TRUE(Device::AddSearchJob(&m_otherCallback, &next));
  EXPECT_TRUE(m_otherCallback.WaitForLine("end"));
}

TEST_F(DeviceThreadTest, WithdrawingAReceiverEndsItsRunningJobAloneAndLeavesOthersQueued) {
  timeScale.Set(1);
  const std::string stalledAddress = HoldAddress();
  const std::string otherAddress = HoldAddress();
  Sim::CPeer& stalled = StartZd2AtAddress(stalledAddress);
  stalled.InjectFault(Sim::SFault::Stall(0, 60000));
  StartZd2AtAddress(otherAddress);
  const Device::SSearchRequest first = IpRequest(stalledAddress);
  const Device::SSearchRequest other = IpRequest(otherAddress);
  ASSERT_TRUE(Device::AddSearchJob(&m_callback, &first));
  ASSERT_TRUE(Device::AddSearchJob(&m_otherCallback, &other));
  ASSERT_TRUE(Device::AddSearchJob(&m_callback, &other));
  ASSERT_TRUE(WaitForIdentityQuery(stalled));

  EXPECT_TRUE(Device::WithdrawJobs(&m_callback, 8000));
  EXPECT_EQ(m_callback.Lines(), (Lines{"status: Search ZD-2 device on Ethernet " + stalledAddress + "..."}));

  // The other receiver's search runs as if nothing had happened; the withdrawn receiver's
  // queued search never runs.
  ASSERT_TRUE(m_otherCallback.WaitForLine("end"));
  EXPECT_EQ(m_otherCallback.Lines("found: "),
            (Lines{"found: ZD-2 VN02-123-4567 IP:" + otherAddress + ":3728"}));
  CRecordingCallback last;
  ASSERT_TRUE(Device::AddSearchJob(&last, &other));
  ASSERT_TRUE(last.WaitForLine("end"));
  EXPECT_EQ(m_callback.Lines().size(), 1u);
  // Nothing of its own queued or running: nothing to wait for.
  EXPECT_TRUE(Device::WithdrawJobs(&m_callback, 0));
}

TEST_F(DeviceThreadTest, StopWithoutAStartedThreadReturnsTrue) {
  ASSERT_TRUE(Device::StopDeviceThread());
  EXPECT_TRUE(Device::StopDeviceThread());
  EXPECT_EQ(Device::GetDeviceThreadExitCode(), 0u);
}

}  // namespace
