#pragma once
// An operating-system thread that is waitable (signalled when its function has returned)
// and keeps an exit code. Threads are never killed: StopWithGrace waits for the thread to
// end by itself and otherwise gives it up and records the exit code the caller gives, which
// the caller reports as the platform reported a terminated thread. A thread given up still
// runs until its function returns: its owner keeps what it uses until WaitForRunOut says it has
// ended, and the object itself waits for it before it goes.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/kernel/SyncObject.h"

constexpr DWORD STILL_ACTIVE = 259;

class CThread : public CSyncObject {
 public:
  CThread() = default;
  // Waits until every function the object started has returned, also one given up.
  ~CThread() override;
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // Starts the function on a new thread; false when a thread is already running.
  bool Start(std::function<DWORD()> body);
  bool IsRunning() const;
  // STILL_ACTIVE while running, else the function's result or the code given to StopWithGrace.
  DWORD GetExitCode() const;
  // Waits up to the grace period (scaled ms) for the thread to end. When it has not ended the
  // thread is given up and from then on counts as ended, as a terminated thread would: the
  // exit code becomes `codeIfStillRunning`, waits on the object are satisfied and it may be
  // started again. Returns true when the thread ended within the grace period.
  bool StopWithGrace(DWORD graceMs, DWORD codeIfStillRunning);
  // Waits up to `milliseconds` (scaled, or INFINITE) until no function the object started
  // still runs, a given-up one included; true when none does. Whoever frees what such a
  // function uses waits here first. On the user-interface thread the wait keeps its pump
  // running, so that a function handing a call to that thread still ends.
  bool WaitForRunOut(DWORD milliseconds);

 protected:
  bool IsSignaledLocked() const override;

 private:
  struct State;
  // A function given up by StopWithGrace, still to be joined.
  struct SGivenUp {
    std::shared_ptr<State> state;
    std::thread thread;
  };
  class CRunOut;

  // Under the shared lock.
  bool HasRunOutLocked() const;
  // Joins the given-up functions that have returned.
  void JoinRunOut();

  std::shared_ptr<State> m_state;
  std::thread m_thread;
  std::vector<SGivenUp> m_givenUp;
};

constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
// Accepted for a thread that runs; the priority stays the system's: raising it needs rights a
// user's process has not, and the program's readers keep up without it.
BOOL SetThreadPriority(CThread& thread, int priority);
