#pragma once
// Armivue objects and their data-file texts as the driver writes them, and files whose numbers
// are not numbers of their kind, for the file reader and the text download alike.

#include <string>
#include <vector>

#include "drivers/ArmiSmartDevice.h"

// The instrument "Armivue" AV-0042's object of version 1.0 in the unit system and storage
// mode, without readings.
Device::CArmiSmartDevice::TMeas ArmivueObject(BYTE regional, BYTE storageMode);

// The data-file text of a manually stored object in the unit system: raw default diameter
// 17 mm, correction 40 mm, object number 3, dated 15 January 2026 10:30:05 in Berlin, and five
// readings with covers 50 to 90 mm and raw diameters 16, 20, 24, 28 and 32 mm.
CString ArmivueFileOfFiveReadings(BYTE regional);

// The text with its one occurrence of `from` replaced; a test failure when there is not
// exactly one.
CString Replaced(CString text, const char16_t* from, const char16_t* to);

// A number of a file of five readings replaced by a text that is no number of its kind, and
// what reading the file gives: the object number's mark for "no number up to 500", or the whole
// file refused.
struct SUnreadableNumber {
  const char* what;
  BYTE regional;
  const char16_t* written;
  const char16_t* unreadable;
  bool read;
  // The object number and the number of readings of a file that is read.
  short objectNumber;
  size_t readings;
};
const std::vector<SUnreadableNumber>& UnreadableNumbers();

// Files of five readings whose table ends before the five readings the file states: a row
// number that is no number, or a file cut short.
struct SShortTable {
  std::string what;
  CString text;
};
std::vector<SShortTable> ArmivueTablesEndingEarly(BYTE regional);
