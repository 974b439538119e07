#pragma once
// File systems this machine lacks, met through their answers: a process makes the kernel refuse
// its own record locks (as NFS without its lock manager answers ENOLCK), its own changes of
// mode (as FAT answers ENOSYS through FUSE and EPERM through the kernel's driver) or its reads
// of an extended attribute's value (as a file system that misreports the value's size answers
// ERANGE, whatever room the read gives it). A seccomp filter does it, which holds for the
// process and every program it starts and cannot be lifted; so the tests refuse calls in a child
// process (RunRefusing) or start a program through refuse-calls.

#include <functional>

// Which calls are refused, and with what errno value; 0 refuses none.
struct SRefusedCalls {
  int locks = 0;           // fcntl's F_SETLK, F_SETLKW and their open file description forms, and flock
  int modes = 0;           // chmod, fchmod and fchmodat
  int attributeReads = 0;  // fgetxattr into a buffer; a question for the value's size goes through
};

// The exit code of a child whose calls the kernel could not be made to refuse.
constexpr int kCallsNotRefused = 122;

// Makes the kernel refuse the calls of this process from now on; false where it will not.
bool RefuseCalls(const SRefusedCalls& refused);

// The exit code of `work`, run in a child process that refuses the calls (kCallsNotRefused
// where it could not); -1 when the child did not end by itself.
int RunRefusing(const SRefusedCalls& refused, const std::function<int()>& work);
