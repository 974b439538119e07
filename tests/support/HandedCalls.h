#pragma once
// System calls of a child process handed to the test before the kernel makes them (a seccomp
// filter with a listener), for what this machine's file systems never do and other writers do
// only by chance: the test answers each call with an error of its choice or lets it go on, and
// may act before it answers, as another writer acts at the worst moment. The calls of the work's
// thread are handed; a thread of the child started before the filter answers them, and its own
// calls reach the kernel as they are.

#include <linux/seccomp.h>

#include <chrono>
#include <functional>
#include <vector>

// What the test answers a handed call: 0 lets it go on, an errno value fails it with that. It
// runs on the child's answering thread.
using CallAnswer = std::function<int(const seccomp_data& call)>;

// The exit code of `work`, run in a child process whose calls of the numbers given (__NR_...)
// are handed to `answer`: kCallsNotRefused (RefusedCalls.h) where this machine does not let a
// process hand over its calls, -1 where the child did not end within `limit` and was killed.
int RunHandingCalls(const std::vector<int>& numbers, const CallAnswer& answer,
                    const std::function<int()>& work, std::chrono::milliseconds limit);
