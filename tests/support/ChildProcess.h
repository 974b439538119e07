#pragma once
// Work run in a child process of a test, which a test can act beside while it runs.

#include <sys/types.h>

#include <chrono>
#include <functional>

// Starts `work` in a child process, which exits with what it returns; -1 where none started.
pid_t StartChild(const std::function<int()>& work);
// The exit code of the child, or -1 when it did not end by itself.
int WaitForChild(pid_t child);
// The same for a child whose work ends within `limit` unless it is broken: a child still
// running then is killed, and gives -1, so that the test fails instead of hanging.
int WaitForChild(pid_t child, std::chrono::milliseconds limit);
