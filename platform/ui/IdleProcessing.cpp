/*
 * Keeps one process-wide idle handler and its tick count, and runs each frame's idle tick: the
 * main frame calls the installed handler, while any other frame, or any frame when no handler is
 * installed, just updates its control bars.
 */
#include "platform/ui/IdleProcessing.h"

#include <utility>

#include "platform/ui/FrameWnd.h"

namespace {

struct SIdleState {
  IdleHandler handler;
  LONG count = 0;
};

SIdleState& Idle() {
  static SIdleState state;
  return state;
}

}  // namespace

IdleHandler SetIdleHandler(IdleHandler handler) {
  IdleHandler previous = std::move(Idle().handler);
  Idle().handler = std::move(handler);
  // A newly installed handler starts its count at 0.
  Idle().count = 0;
  return previous;
}

BOOL RunFrameworkIdle(LONG count) {
  if (count == 0)
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) frame->UpdateControlBars();
  return FALSE;
}

void RunIdleTick(CFrameWnd& frame) {
  SIdleState& idle = Idle();
  if (!idle.handler || &frame != AfxGetMainWnd()) {
    frame.UpdateControlBars();
    return;
  }
  // A copy, so that a handler that installs another one runs to its end.
  const IdleHandler handler = idle.handler;
  idle.count = handler(idle.count) ? idle.count + 1 : 0;
}
