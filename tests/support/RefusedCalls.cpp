#include "tests/support/RefusedCalls.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace {

// Where the low and the high half of a system call's 64-bit argument lie in what the filter
// reads.
constexpr std::size_t kLowHalfAt = std::endian::native == std::endian::little ? 0 : 4;
constexpr std::size_t LowHalf(int argument) {
  return offsetof(seccomp_data, args) + 8 * argument + kLowHalfAt;
}
constexpr std::size_t HighHalf(int argument) { return LowHalf(argument) + 4 - 2 * kLowHalfAt; }

sock_filter Refusal(int error) {
  return BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA));
}

bool Install(std::vector<sock_filter> program) {
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

bool RefuseRecordLocks(int error) {
  // A jump counts the instructions it skips: flock and fcntl's four lock commands reach the
  // refusal at the end, every other call the allowing return before it.
  return Install({
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 7, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fcntl, 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, LowHalf(1)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_SETLK, 4, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_SETLKW, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLK, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLKW, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      Refusal(error),
  });
}

bool RefuseModeChanges(int error) {
  const std::vector<unsigned> calls = {
      __NR_fchmod,
      __NR_fchmodat,
#ifdef __NR_chmod
      __NR_chmod,
#endif
#ifdef __NR_fchmodat2
      __NR_fchmodat2,
#endif
  };
  std::vector<sock_filter> program = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  // Each call jumps over the calls after it and the allowing return, to the refusal.
  for (std::size_t i = 0; i < calls.size(); ++i)
    program.push_back(
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls[i], static_cast<unsigned char>(calls.size() - i), 0));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(Refusal(error));
  return Install(std::move(program));
}

bool RefuseAttributeReads(int error) {
  // fgetxattr's fourth argument is the size of the buffer: 0 asks for the value's size alone.
  return Install({
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fgetxattr, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, LowHalf(3)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, HighHalf(3)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      Refusal(error),
  });
}

}  // namespace

bool RefuseCalls(const SRefusedCalls& refused) {
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return (refused.locks == 0 || RefuseRecordLocks(refused.locks)) &&
         (refused.modes == 0 || RefuseModeChanges(refused.modes)) &&
         (refused.attributeReads == 0 || RefuseAttributeReads(refused.attributeReads));
}

int RunRefusing(const SRefusedCalls& refused, const std::function<int()>& work) {
  return WaitForChild(StartChild([&] { return RefuseCalls(refused) ? work() : kCallsNotRefused; }));
}
