#pragma once
// A serial line held by hardware flow control (CTS low, as on an adapter with nothing attached):
// it takes what is written and lets none of it leave. This machine has no such line, and a
// pseudo-terminal hands its output to the other side at once; so a socket whose far end nobody
// reads stands in, put under the number of the descriptor that a port opened on a
// pseudo-terminal, and the port's own code runs over it unchanged. The socket answers the
// port's request for its output queue (SIOCOUTQ is TIOCOUTQ) by itself.
//
// The requests that only a tty answers, the line answers as a tty does for the work it runs
// (a seccomp filter on the work's thread hands them to a thread of the line): flushing the
// output queue drops what it holds, and a wait for the output to leave (tcdrain) lasts until it
// has left; so does closing the port, as a tty's close waits for its output (for up to half a
// minute, longer than any test waits).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <thread>

class CHeldSerialLine {
 public:
  CHeldSerialLine();
  ~CHeldSerialLine();
  CHeldSerialLine(const CHeldSerialLine&) = delete;
  CHeldSerialLine& operator=(const CHeldSerialLine&) = delete;

  // Puts the line in place of the one descriptor of this process that is open on `devicePath`;
  // false when there is none or more than one.
  bool TakeOver(const std::string& devicePath);
  // Runs `work` on a thread of its own, whose tty requests on the line the line answers; false,
  // without running it, where this machine cannot hand a thread's system calls to another.
  bool Start(std::function<void()> work);
  // Waits up to `limit` of real time for the work to end; false when it had not. The far end
  // then takes what the line holds, which ends every wait for the output to leave, and the work
  // is awaited.
  bool AwaitWork(std::chrono::steady_clock::duration limit);
  // What the line holds, as the port's request for its output queue counts it.
  int Queued() const;
  // The bytes that flushing the output queue dropped.
  size_t Dropped() const { return m_dropped.load(); }

 private:
  // Answers the work's tty requests until the line is taken down.
  void Serve();
  // Returns once the line holds nothing, or once the line is taken down.
  void AwaitOutputGone();
  // Reads what the far end has been sent and not yet taken; returns its size.
  size_t TakeAtFarEnd();

  int m_line = -1;
  int m_far = -1;
  int m_port = -1;  // the descriptor number the line took over
  int m_listener = -1;
  int m_stop[2] = {-1, -1};
  std::atomic<size_t> m_dropped{0};
  std::promise<void> m_workEnded;
  std::thread m_work;
  std::thread m_server;
};
