#include "platform/kernel/Thread.h"

// Shared with the running thread, so that its function can still finish safely after the
// object has given it up.
struct CThread::State {
  bool done = false;              // under the shared lock
  DWORD exitCode = STILL_ACTIVE;  // under the shared lock
};

// Signalled once no function of the thread object still runs.
class CThread::CRunOut : public CSyncObject {
 public:
  explicit CRunOut(const CThread& thread) : m_thread(thread) {}

 protected:
  bool IsSignaledLocked() const override { return m_thread.HasRunOutLocked(); }

 private:
  const CThread& m_thread;
};

CThread::~CThread() {
  // A function that lets go of its own thread object cannot wait for itself.
  if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()) {
    m_thread.detach();
    for (SGivenUp& givenUp : m_givenUp) givenUp.thread.detach();
    return;
  }
  WaitForRunOut(INFINITE);
}

bool CThread::Start(std::function<DWORD()> body) {
  if (IsRunning()) return false;
  if (m_thread.joinable()) m_thread.join();
  JoinRunOut();
  auto state = std::make_shared<State>();
  Lock();
  m_state = state;
  Unlock();
  m_thread = std::thread([state, body = std::move(body)] {
    DWORD code = body();
    Lock();
    state->done = true;
    if (state->exitCode == STILL_ACTIVE) state->exitCode = code;
    Unlock();
    NotifyAll();
  });
  return true;
}

// m_state is read under the shared lock: StopWithGrace may replace it from another thread.
bool CThread::IsRunning() const {
  Lock();
  bool running = m_state && !m_state->done;
  Unlock();
  return running;
}

DWORD CThread::GetExitCode() const {
  Lock();
  DWORD code = m_state ? m_state->exitCode : 0;
  Unlock();
  return code;
}

bool CThread::StopWithGrace(DWORD graceMs, DWORD codeIfStillRunning) {
  if (!m_state) return true;
  if (m_thread.get_id() == std::this_thread::get_id()) return false;
  if (WaitForSingleObject(*this, graceMs) == WAIT_OBJECT_0) {
    if (m_thread.joinable()) m_thread.join();
    return true;
  }
  // The thread counts as ended from now on, as a terminated thread would: waits on it are
  // satisfied, its exit code is the given one and it may be started again. The function
  // keeps the old state to itself and is joined once it has returned.
  auto ended = std::make_shared<State>();
  ended->done = true;
  ended->exitCode = codeIfStillRunning;
  Lock();
  const bool finishedMeanwhile = m_state->done;
  if (!finishedMeanwhile) {
    m_givenUp.push_back({m_state, std::move(m_thread)});
    m_state = ended;
  }
  Unlock();
  if (finishedMeanwhile) {
    if (m_thread.joinable()) m_thread.join();
    return true;
  }
  return false;
}

bool CThread::WaitForRunOut(DWORD milliseconds) {
  CRunOut runOut(*this);
  if (WaitForSingleObject(runOut, milliseconds) != WAIT_OBJECT_0) return false;
  if (m_thread.joinable()) m_thread.join();
  JoinRunOut();
  return true;
}

bool CThread::HasRunOutLocked() const {
  if (m_state && !m_state->done) return false;
  for (const SGivenUp& givenUp : m_givenUp) {
    if (!givenUp.state->done) return false;
  }
  return true;
}

void CThread::JoinRunOut() {
  std::vector<std::thread> returned;
  Lock();
  for (auto entry = m_givenUp.begin(); entry != m_givenUp.end();) {
    if (entry->state->done) {
      returned.push_back(std::move(entry->thread));
      entry = m_givenUp.erase(entry);
    } else {
      ++entry;
    }
  }
  Unlock();
  // A function that has marked itself done only has its return left.
  for (std::thread& thread : returned) thread.join();
}

bool CThread::IsSignaledLocked() const { return !m_state || m_state->done; }

BOOL SetThreadPriority(CThread& thread, int /*priority*/) { return thread.IsRunning() ? TRUE : FALSE; }
