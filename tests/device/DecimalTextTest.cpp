/*
 * Checks three text-to-number readers of the device layer against tables of text, expected success
 * and expected value. Each case starts value at -1, so a failed read must leave the value as it
 * was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "device/DecimalText.h"

namespace {

struct SDecimalCase {
  const char* text;
  bool read;
  int value;
  size_t end;
};

// ReadDecimal skips leading whitespace, takes one optional sign and sets end just past the last
// digit: " \t\r\n42;x" gives 42 with end 6. Values outside int fail rather than wrap: "4294967297"
// would wrap to 1.
TEST(DecimalTextTest, ReadsAsPercentDWithinTheRangeOfAnInt) {
  const SDecimalCase cases[] = {
      {"42", true, 42, 2},
      {" \t\r\n42;x", true, 42, 6},
      {"+7 mV", true, 7, 2},
      {"-0012", true, -12, 5},
      {"2147483647", true, INT_MAX, 10},
      {"-2147483648", true, INT_MIN, 11},
      {"2147483648", false, -1, 0},
      {"-2147483649", false, -1, 0},
      {"99999999999999999999", false, -1, 0},
      {"4294967297", false, -1, 0},
      {"+-5", false, -1, 0},
      {"-+5", false, -1, 0},
      {"- 5", false, -1, 0},
      {"x5", false, -1, 0},
      {"", false, -1, 0},
      {"   ", false, -1, 0},
  };
  for (const SDecimalCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    int value = -1;
    size_t end = 0;
    EXPECT_EQ(Device::ReadDecimal(c.text, value, &end), c.read);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(end, c.end);
  }
}

// Numbers of padded columns: nothing but the number and its blanks.
TEST(DecimalTextTest, FieldCountsAreDigitsOnly) {
  // Only digits padded with spaces pass, with no sign, tab or \r. "4294967308" and "-4294967284"
  // would both wrap to 12 modulo 2^32, so both must fail.
  const struct {
    const char* field;
    bool read;
    int value;
  } cases[] = {
      {"12", true, 12},
      {" 7                ", true, 7},
      {"0", true, 0},
      {"007", true, 7},
      {"2147483647", true, INT_MAX},
      {"2147483648", false, -1},
      {"4294967308", false, -1},
      {"-4294967284", false, -1},
      {"-3", false, -1},
      {"+3", false, -1},
      {"12abc", false, -1},
      {"1 2", false, -1},
      {"1e1", false, -1},
      {"0x10", false, -1},
      {"1.0", false, -1},
      {"\t5", false, -1},
      {"5\r", false, -1},
      {"", false, -1},
      {"   ", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.field + "\"");
    int value = -1;
    EXPECT_EQ(Device::ReadFieldCount(c.field, value), c.read);
    EXPECT_EQ(value, c.value);
  }
}

TEST(DecimalTextTest, FieldDecimalsAreFiniteFixedPointNumbers) {
  // Digits with at most one point, padded with spaces, where either side of the point may be empty
  // but not both ("." fails). Sign, exponent, hexadecimal, nan and inf texts, and a comma as the
  // point are all refused.
  const struct {
    const char* field;
    bool read;
    float value;
  } cases[] = {
      {"1.97", true, 1.97f},
      {"2.8", true, 2.8f},
      {"10.04              ", true, 10.04f},
      {"  5", true, 5.0f},
      {"5.", true, 5.0f},
      {".5", true, 0.5f},
      {"0.00", true, 0.0f},
      {"nan", false, -1},
      {"NAN", false, -1},
      {"inf", false, -1},
      {"infinity", false, -1},
      {"0x1p1", false, -1},
      {"1e1", false, -1},
      {"2E0", false, -1},
      {"-1.5", false, -1},
      {"+1.5", false, -1},
      {"1.2.3", false, -1},
      {"1,5", false, -1},
      {"2.8in", false, -1},
      {".", false, -1},
      {"", false, -1},
      // Beyond the largest float: no number rather than infinity.
      {"1000000000000000000000000000000000000000", false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.field + "\"");
    float value = -1;
    EXPECT_EQ(Device::ReadFieldDecimal(c.field, value), c.read);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
