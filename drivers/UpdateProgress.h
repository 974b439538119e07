#pragma once
// The progress reports of the instruments' firmware-update steps.

#include "device/Callback.h"

namespace Device {

// The erase reports its progress whether or not the callback asked for progress reports.
inline void ReportEraseProgress(CCallback* callback, int percent) {
  if (callback) callback->OnProgress(percent, 1, 0);
}

// The end of a mode step, reported only to a callback that asked for progress reports.
inline void ReportStepDone(CCallback* callback) {
  if (callback && callback->m_bProgressWanted) callback->OnProgress(100, 1, 0);
}

}  // namespace Device
