// refuse-calls [--locks ERRNO] [--modes ERRNO] [--attribute-reads ERRNO] PROGRAM [ARGUMENT...]:
// runs the program with its record locks, its changes of mode or its reads of extended attribute
// values refused with the errno values given (see RefusedCalls.h), as on a file system without
// them or one that misreports them. Exits 2 on a wrong command line, kCallsNotRefused where the
// kernel will not refuse the calls, 127 where the program cannot be run.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/RefusedCalls.h"

namespace {

// The errno value of an option's argument; 0 where it is none.
int ErrnoArgument(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && value > 0 && value < 4096 ? int(value) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  SRefusedCalls refused;
  int next = 1;
  for (; next + 1 < argc; next += 2) {
    int* error = std::strcmp(argv[next], "--locks") == 0             ? &refused.locks
                 : std::strcmp(argv[next], "--modes") == 0           ? &refused.modes
                 : std::strcmp(argv[next], "--attribute-reads") == 0 ? &refused.attributeReads
                                                                     : nullptr;
    if (!error) break;
    *error = ErrnoArgument(argv[next + 1]);
    if (*error == 0) break;
  }
  if (next >= argc || argv[next][0] == '-') {
    std::fputs(
        "usage: refuse-calls [--locks ERRNO] [--modes ERRNO] [--attribute-reads ERRNO] PROGRAM "
        "[ARGUMENT...]\n",
        stderr);
    return 2;
  }
  if (!RefuseCalls(refused)) {
    std::perror("refuse-calls: the kernel will not refuse the calls");
    return kCallsNotRefused;
  }
  ::execvp(argv[next], argv + next);
  std::perror(argv[next]);
  return 127;
}
