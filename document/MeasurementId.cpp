/*
 * Converts a measurement ID to and from the signed decimal text that every page shows.
 */
#include "document/MeasurementId.h"

#include <charconv>
#include <cstdint>
#include <string>

CString FormatMeasurementId(DWORD id) {
  CString text;
  AppendMeasurementId(text, id);
  return text;
}

// The cast reads the 32 bits as signed, so 0xFFFFFFFF is appended as -1.
void AppendMeasurementId(CString& text, DWORD id) { text.AppendInteger(std::int32_t(id)); }

bool ParseMeasurementId(const CString& text, DWORD& id) {
  if (text.IsEmpty()) {
    id = 0;
    return true;
  }
  const std::string digits = text.ToUtf8();
  std::int32_t value = 0;
  const char* end = digits.data() + digits.size();
  // from_chars accepts a leading minus but no plus or blanks and reports an out-of-range value as
  // an error; stop != end rejects trailing characters, as in "12a". On false, id is untouched.
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (error != std::errc() || stop != end) return false;
  // The signed value goes back to the unsigned field, so "-1" gives 0xFFFFFFFF.
  id = DWORD(value);
  return true;
}
