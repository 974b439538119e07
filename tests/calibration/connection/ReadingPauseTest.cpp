// The pause of a connection's read thread: another user of the instrument may talk to it only
// once the thread has stopped reading, however long its last read or its set-up of the
// instrument takes on a busy machine.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "calibration/ConnBase.h"
#include "platform/kernel/Event.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

// A connection whose read thread's reads last until the test ends them.
class CHeldReadConnection : public CConnBase {
 public:
  CHeldReadConnection() : CConnBase(nullptr, nullptr, 0, false, 0) {}
  ~CHeldReadConnection() override { StopOtherThreads(); }

  bool OnConnected() override { return true; }
  bool StartReadThread() override {
    return StartThread([this] { return ReadThreadProc(); });
  }
  bool GetLatestSample(SLiveSample&) override { return false; }

  std::atomic<bool> inRead{false};
  CEvent readEnds{false, false};

 private:
  DWORD ReadThreadProc() {
    while (!WaitForStop(0)) {
      if (ReadingPaused()) {
        if (WaitForStop(10)) break;
        continue;
      }
      inRead = true;
      WaitForSingleObject(readEnds, INFINITE);
      inRead = false;
    }
    OnReadThreadEnd();
    return 0;
  }
};

TEST(ReadingPause, ReturnsOnlyOnceTheReadThreadHasLeftItsRead) {
  // The second of settling lasts 20 ms of real time; the read in progress ends after 300 ms.
  CTimeScaleOverride timeScale(50);
  CHeldReadConnection connection;
  ASSERT_TRUE(connection.StartReadThread());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!connection.inRead && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  ASSERT_TRUE(connection.inRead);
  std::thread slowRead([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    connection.readEnds.SetEvent();
  });
  connection.PauseReading();
  EXPECT_FALSE(connection.inRead) << "the pause returned while the read thread was still reading";
  slowRead.join();
  connection.StopReadThread();
  EXPECT_FALSE(connection.IsReadThreadRunning());
}

// A connection whose read thread first sets the instrument up, until the test ends the set-up
// with success or failure or the stop request comes, and then reads nothing but pauses.
class CHeldSetUpConnection : public CConnBase {
 public:
  CHeldSetUpConnection() : CConnBase(nullptr, nullptr, 0, false, 0) {}
  ~CHeldSetUpConnection() override { StopOtherThreads(); }

  bool OnConnected() override { return true; }
  bool StartReadThread() override {
    ClearPause();
    inSetUp = true;
    setUpEnd = eHeld;
    return StartThread([this] { return ReadThreadProc(); });
  }
  bool GetLatestSample(SLiveSample&) override { return false; }

  enum ESetUpEnd { eHeld, eSucceeds, eFails };
  std::atomic<bool> inSetUp{false};
  std::atomic<ESetUpEnd> setUpEnd{eHeld};

 private:
  DWORD ReadThreadProc() {
    bool stopped = false;
    while (setUpEnd == eHeld && !stopped) stopped = WaitForStop(10);
    inSetUp = false;
    if (!stopped && setUpEnd == eSucceeds) {
      while (!WaitForStop(0)) {
        if (ReadingPaused() && WaitForStop(10)) break;
      }
    }
    OnReadThreadEnd();
    return 0;
  }
};

// Ends the set-up after `realMs` of real time, on a thread of its own.
std::thread EndSetUpAfter(CHeldSetUpConnection& connection, int realMs, CHeldSetUpConnection::ESetUpEnd end) {
  return std::thread([&connection, realMs, end] {
    std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
    connection.setUpEnd = end;
  });
}

TEST(ReadingPause, WaitsForTheReadThreadToEndItsSetUpHoweverItEnds) {
  // The second of settling lasts 20 ms of real time and the old give-up of a pause came after
  // two seconds of real time: the successful set-up outlasts both.
  const struct {
    const char* name;
    int realMs;
    CHeldSetUpConnection::ESetUpEnd end;
    bool readerRuns;
  } cases[] = {
      {"a set-up longer than the stop grace", 2500, CHeldSetUpConnection::eSucceeds, true},
      {"a set-up that fails", 300, CHeldSetUpConnection::eFails, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTimeScaleOverride timeScale(50);
    CHeldSetUpConnection connection;
    ASSERT_TRUE(connection.StartReadThread());
    std::thread end = EndSetUpAfter(connection, c.realMs, c.end);
    connection.PauseReading();
    EXPECT_FALSE(connection.inSetUp) << "the pause returned while the read thread set the instrument up";
    EXPECT_EQ(connection.IsReadThreadRunning(), c.readerRuns);
    end.join();
    connection.StopReadThread();
  }
}

TEST(ReadingPause, APauseSeenByTheLastReadThreadDoesNotPassTheNextOnesSetUp) {
  CTimeScaleOverride timeScale(50);
  CHeldSetUpConnection connection;
  ASSERT_TRUE(connection.StartReadThread());
  connection.setUpEnd = CHeldSetUpConnection::eSucceeds;
  connection.PauseReading();
  // Stopped while paused; the next thread starts in its set-up.
  connection.StopReadThread();
  ASSERT_TRUE(connection.StartReadThread());
  std::thread end = EndSetUpAfter(connection, 300, CHeldSetUpConnection::eSucceeds);
  connection.PauseReading();
  EXPECT_FALSE(connection.inSetUp) << "the pause returned while the read thread set the instrument up";
  EXPECT_TRUE(connection.IsReadThreadRunning());
  end.join();
}

TEST(ReadingPause, AReadThreadThatNeverComesToRestIsStopped) {
  // The wait for rest lasts 2 s of real time and the rest of its 30 s at fifty times the pace.
  CTimeScaleOverride timeScale(50);
  CHeldSetUpConnection connection;
  ASSERT_TRUE(connection.StartReadThread());
  connection.PauseReading();
  EXPECT_FALSE(connection.IsReadThreadRunning());
  EXPECT_FALSE(connection.inSetUp) << "the stopped read thread is still setting the instrument up";
}

}  // namespace
