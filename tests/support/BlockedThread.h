#pragma once
// Seeing that another thread of this process has gone to sleep in the kernel, as a thread does
// once it waits in a blocking call. A test that must act only while a thread waits (to cancel
// the wait, or to end what it waits for) awaits this instead of sleeping for a guess of how long
// the thread needs to get there, which a busy machine may exceed.

// The kernel's id of the calling thread, to hand to AwaitThreadBlocked from another thread.
int CurrentThreadId();

// Waits (two seconds of real time at most) until the thread sleeps in the kernel; false when it
// did not within that time or has ended.
bool AwaitThreadBlocked(int threadId);
