#pragma once
// The user's date and time pictures, loaded from the string table once for a run of many texts
// (a full fill of the grid): neither the setting nor the language changes during such a run.

#include "platform/base/String.h"

struct SDateTimePictures {
  CString date;
  CString time;

  // The current pictures (GetDateFormatString, GetTimeFormatString).
  static SDateTimePictures Load();
};
