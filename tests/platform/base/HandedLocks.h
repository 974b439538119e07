#pragma once
// Record-lock requests of a child process handed to the test (HandedCalls.h): what they are,
// and an answer that interrupts the first of them as a signal interrupts a request that a file
// system asks of a server (NFS, CIFS).

#include <fcntl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <vector>

#include "tests/support/HandedCalls.h"

// The calls that carry lock requests; fcntl carries much else besides.
inline const std::vector<int> kLockCalls = {__NR_fcntl, __NR_flock};

inline bool IsLockRequest(const seccomp_data& call) {
  if (call.nr == __NR_flock) return true;
  if (call.nr != __NR_fcntl) return false;
  const int command = int(call.args[1]);
  return command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK || command == F_OFD_SETLKW;
}

// Answers the first `count` lock requests EINTR and lets every later one, and every other call,
// go on.
inline CallAnswer InterruptingLocks(int count) {
  return [count, interrupted = 0](const seccomp_data& call) mutable {
    if (!IsLockRequest(call) || interrupted == count) return 0;
    ++interrupted;
    return EINTR;
  };
}
