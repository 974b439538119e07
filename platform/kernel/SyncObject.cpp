/*
 * Waits on synchronisation objects under one process-wide lock and condition: objects test and
 * take their signal under the lock, and NotifyAll wakes every waiter to test again. On a thread
 * that has set a pump, a wait runs that pump outside the lock and blocks at most 5 ms of real time
 * between runs.
 */
#include "platform/kernel/SyncObject.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/base/TimeoutWait.h"

namespace {

// The shared lock and condition are never destroyed: a thread may still signal an object while
// the process runs its exit handlers.
std::mutex& SharedMutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::condition_variable& SharedCondition() {
  static auto* cv = new std::condition_variable;
  return *cv;
}

// Per thread: only the thread that set a pump runs it, and a null pump means waits block without
// pumping.
thread_local WaitPump t_pump = nullptr;

// How long a pumping wait blocks between two runs of the pump, in real time.
constexpr auto kPumpSlice = std::chrono::milliseconds(5);

}  // namespace

void CSyncObject::NotifyAll() { SharedCondition().notify_all(); }
void CSyncObject::Lock() { SharedMutex().lock(); }
void CSyncObject::Unlock() { SharedMutex().unlock(); }

void SetThreadWaitPump(WaitPump pump) { t_pump = pump; }

DWORD WaitForMultipleObjects(DWORD count, CSyncObject* const* objects, bool waitAll, DWORD milliseconds) {
  if (count == 0 || !objects) return WAIT_FAILED;
  const bool forever = milliseconds == INFINITE;
  std::optional<CTimeoutWait> timeout;
  if (!forever) timeout.emplace(milliseconds);
  const auto deadline = forever ? std::chrono::steady_clock::time_point{} : timeout->Deadline();

  auto ready = [&]() -> int {
    if (waitAll) {
      for (DWORD i = 0; i < count; ++i)
        if (!objects[i]->IsSignaledLocked()) return -1;
      // Each object is taken only once all are signalled, so a failed wait for all takes nothing.
      for (DWORD i = 0; i < count; ++i) objects[i]->OnWaitSatisfiedLocked();
      return 0;
    }
    // The lowest signalled index wins and only that object is taken: with objects 0 and 2
    // signalled, 0 is returned.
    for (DWORD i = 0; i < count; ++i) {
      if (objects[i]->IsSignaledLocked()) {
        objects[i]->OnWaitSatisfiedLocked();
        return int(i);
      }
    }
    return -1;
  };

  std::unique_lock lock(SharedMutex());
  for (;;) {
    int index = ready();
    if (index >= 0) return WAIT_OBJECT_0 + DWORD(index);
    auto now = std::chrono::steady_clock::now();
    if (!forever && now >= deadline) return WAIT_TIMEOUT;
    if (t_pump) {
      lock.unlock();
      t_pump();
      lock.lock();
      // A signal may have come while the pump ran without the lock.
      index = ready();
      if (index >= 0) return WAIT_OBJECT_0 + DWORD(index);
      // With 100 ms left the wait ends after 5 ms to run the pump again; with 3 ms left it ends at
      // the deadline.
      auto until = now + kPumpSlice;
      if (!forever) until = std::min(until, deadline);
      SharedCondition().wait_until(lock, until);
    } else if (forever) {
      SharedCondition().wait(lock);
    } else {
      SharedCondition().wait_until(lock, deadline);
    }
  }
}

DWORD WaitForSingleObject(CSyncObject& object, DWORD milliseconds) {
  CSyncObject* list[] = {&object};
  return WaitForMultipleObjects(1, list, false, milliseconds);
}

DWORD WaitForObjects(std::initializer_list<CSyncObject*> objects, bool waitAll, DWORD milliseconds) {
  return WaitForMultipleObjects(DWORD(objects.size()), objects.begin(), waitAll, milliseconds);
}
