#include "device/DecimalText.h"

#include <charconv>

namespace Device {
namespace {

bool IsScanBlank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

bool IsDecimalDigit(char ch) { return ch >= '0' && ch <= '9'; }

constexpr std::string_view kDecimalDigits = "0123456789";

// The field without the blanks that pad it.
std::string_view Unpadded(std::string_view field) {
  const size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// Converts the whole text, which holds only the characters the caller allows; false when the
// conversion stops early or the number lies beyond the type.
template <class TNumber, class... TFormat>
bool ConvertWhole(std::string_view text, TNumber& value, TFormat... format) {
  TNumber read{};
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), read, format...);
  if (error != std::errc() || stop != text.data() + text.size()) return false;
  value = read;
  return true;
}

}  // namespace

bool ReadDecimal(std::string_view text, int& value, size_t* end) {
  size_t at = 0;
  while (at < text.size() && IsScanBlank(text[at])) ++at;
  const bool plus = at < text.size() && text[at] == '+';
  const bool minus = at < text.size() && text[at] == '-';
  const size_t number = plus ? at + 1 : at;
  const size_t digits = plus || minus ? at + 1 : at;
  if (digits >= text.size() || !IsDecimalDigit(text[digits])) return false;
  // The conversion takes a minus sign but no plus sign; it refuses a number beyond the range.
  int read = 0;
  const auto [stop, error] = std::from_chars(text.data() + number, text.data() + text.size(), read);
  if (error != std::errc()) return false;
  value = read;
  if (end) *end = size_t(stop - text.data());
  return true;
}

bool ReadFieldCount(std::string_view field, int& value) {
  const std::string_view digits = Unpadded(field);
  if (digits.empty() || digits.find_first_not_of(kDecimalDigits) != std::string_view::npos) return false;
  return ConvertWhole(digits, value);
}

bool ReadFieldDecimal(std::string_view field, float& value) {
  constexpr auto npos = std::string_view::npos;
  const std::string_view number = Unpadded(field);
  const bool digitsAndPoints = number.find_first_not_of("0123456789.") == npos;
  const bool onePointAtMost = number.find('.') == number.rfind('.');
  const bool anyDigit = number.find_first_of(kDecimalDigits) != npos;
  if (!digitsAndPoints || !onePointAtMost || !anyDigit) return false;
  return ConvertWhole(number, value, std::chars_format::fixed);
}

}  // namespace Device
