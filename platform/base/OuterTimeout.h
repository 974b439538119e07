#pragma once
// A time-out around other time-outs, such as a connection's limit around the exchanges of its
// search. While time runs fast, the real-time parts of the time-outs inside (see Clock.h) would
// outlast a plain time-out of the outer length, and the outer limit would end before the
// exchanges it waits for. An outer time-out therefore runs on the time of outer time-outs
// (OuterTime.h), which passes at the real pace while a time-out's real-time part is under way: a
// time-out inside takes from the outer one no more than its own length, at every scale, so the
// outer time-out outlasts what fits into it as it does at scale 1. Alone it lasts as long as a
// time-out of its length.

#include "platform/base/TimeoutWait.h"
#include "platform/base/WinTypes.h"

class COuterTimeout {
 public:
  // Starts now.
  explicit COuterTimeout(ULONGLONG milliseconds);
  bool IsOver() const;
  // What is left, in milliseconds of the outer time; 0 when it is over.
  ULONGLONG LeftMs() const;

 private:
  ULONGLONG m_milliseconds;
  // Its own first two seconds pass in real time, as those of any time-out do.
  CTimeoutWait m_ownRealPart;
  double m_startMs;
};
