// The simulated line's pacer: bytes keep to the rate, idle time earns no credit, and a wait
// that the machine held up is not charged to the line.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/sim/Pacer.h"
#include "tests/support/TimeScaleOverride.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// 16000 bytes at 4000 bytes per second: four seconds of line in 400 chunks of 10 ms, the last
// of which passes at the start of its 10 ms. Long enough that a hold-up of three seconds, and
// what tells a caught-up line from a charged one, stay well apart on a busy machine.
constexpr int kRate = 4000;
constexpr int kBytes = 16000;
constexpr double kLineMs = 4000;

class PacedLine : public ::testing::Test {
 protected:
  PacedLine() { m_pacer.SetRate(kRate); }

  // Passes kBytes chunk by chunk; the wait of chunk `heldChunk` is held up for `heldMs`, as a
  // busy machine holds up a thread. The real milliseconds it took.
  double Transfer(int heldChunk = -1, int heldMs = 0) {
    const int chunk = m_pacer.ChunkSize(kBytes);
    const auto start = SteadyClock::now();
    for (int index = 0, sent = 0; sent < kBytes; ++index, sent += chunk) {
      bool held = index != heldChunk;
      m_pacer.Take(chunk, [&] {
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
        held = true;
        return false;
      });
    }
    return Milliseconds(SteadyClock::now() - start).count();
  }

  CTimeScaleOverride m_timeScale{1};
  Sim::CPacer m_pacer;
};

TEST_F(PacedLine, IdleTimeEarnsNoCredit) {
  // One chunk that passes at once, so that no late wait stands before the pause.
  m_pacer.Take(m_pacer.ChunkSize(kBytes), [] { return false; });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double elapsedMs = Transfer();
  EXPECT_GE(elapsedMs, kLineMs - 15) << "the bytes after a pause went out faster than the line";
}

TEST_F(PacedLine, AWaitHeldUpByTheMachineIsCaughtUp) {
  constexpr int kHeldMs = 3000;
  const double elapsedMs = Transfer(5, kHeldMs);
  EXPECT_GE(elapsedMs, kLineMs - 15);
  // Caught up, the line ends on time, at 4000 ms; charged to the line, at about 7000 ms.
  EXPECT_LT(elapsedMs, 5500) << "the line lost the time its pacer was held up";
}

}  // namespace
