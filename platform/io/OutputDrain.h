#pragma once
// Waiting until the bytes that a port has taken have left it. A tty's own wait for that
// (tcdrain) neither ends on a wake-up nor keeps to a time-out, and a line held by hardware flow
// control (CTS low, as on an adapter with nothing attached) keeps it waiting for ever; no
// descriptor reports an empty output queue as an event either. So the queue's length (TIOCOUTQ)
// is read at short intervals, with waits on the wake-up between them.

#include "platform/base/TimeoutWait.h"
#include "platform/io/WakeSignal.h"

// Waits until nothing is queued for output on `fd`: ERROR_SUCCESS then; ERROR_TIMEOUT when
// `limit` ran out first (none: no limit); ERROR_OPERATION_ABORTED when `cancel` was raised; else
// the system's error. What is still queued stays queued: the caller decides whether to drop it.
int WaitOutputDrained(int fd, CWakeSignal& cancel, const CTimeoutWait* limit);
