#pragma once
// Decimal numbers in texts that come from instruments, files and servers.

#include <cstddef>
#include <string_view>

namespace Device {

// Reads the decimal number at the start of the text as "%d" reads it: blanks, an optional sign
// and digits; the text after the digits is left. A number that does not fit an int names no
// number: false, as for a text without digits, and `value` stays as it was. `end`, when given,
// gets the position after the last digit.
bool ReadDecimal(std::string_view text, int& value, size_t* end = nullptr);

// The strict readers of a whole field: the field holds the number and nothing else but the
// blanks that pad it to its column. Anything else in it, and a number beyond the type, names no
// number: false, and `value` stays as it was.
//
// Digits only: no sign, no fraction.
bool ReadFieldCount(std::string_view field, int& value);
// Digits with at most one decimal point among or after them, read to the nearest float: no
// sign, exponent, hexadecimal form, infinity or NaN, so that the value is always finite.
bool ReadFieldDecimal(std::string_view field, float& value);

}  // namespace Device
