// Numbers appended straight onto a CString write what the printf conventions write.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/base/String.h"

namespace {

CString Integer(long long value, int width = 0) {
  CString text(u"<");
  text.AppendInteger(value, width);
  return text;
}

CString Fixed(double value, int decimals) {
  CString text(u"<");
  text.AppendFixed(value, decimals);
  return text;
}

TEST(StringAppend, IntegersAsPercentDAndZeroPaddedWidths) {
  const struct {
    const char16_t* expected;
    CString actual;
  } cases[] = {
      {u"<0", Integer(0)},
      {u"<7", Integer(7)},
      {u"<07", Integer(7, 2)},
      {u"<2021", Integer(2021, 2)},
      {u"<-1", Integer(-1)},
      {u"<-5", Integer(-5, 2)},  // the sign takes a place of the width
      {u"<-05", Integer(-5, 3)},
      {u"<00042", Integer(42, 5)},
      {u"<-9223372036854775808", Integer(std::numeric_limits<long long>::min())},
      {u"<9223372036854775807", Integer(std::numeric_limits<long long>::max())},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), c.actual);
}

TEST(StringAppend, FixedDecimalsRoundAsPrintfDoes) {
  const struct {
    const char16_t* expected;
    CString actual;
  } cases[] = {
      {u"<1963", Fixed(1963, 0)},
      {u"<50.0", Fixed(50, 1)},
      {u"<0.125", Fixed(0.125, 3)},
      {u"<0.12", Fixed(0.125, 2)},  // 0.125 is exact: a tie goes to the even digit
      {u"<0.38", Fixed(0.375, 2)},
      {u"<2", Fixed(2.5, 0)},
      {u"<4", Fixed(3.5, 0)},
      {u"<0.3", Fixed(0.25000000000000006, 1)},  // just above the tie
      {u"<1.00", Fixed(1.005, 2)},               // 1.005 is stored as 1.00499999999999989...
      {u"<2.7", Fixed(2.675, 1)},
      {u"<-0.0", Fixed(-0.04, 1)},
      {u"<-0.00", Fixed(-0.0, 2)},
      {u"<277", Fixed(1234 * 0.224809, 0)},
      {u"<3.142", Fixed(3.14159265, 3)},
      {u"<1.000000", Fixed(1.0, -1)},  // a negative precision means printf's default of six
      {u"<100000000000000000000.0", Fixed(1e20, 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), c.actual);
}

// The same numbers through the C library in the C locale, over a spread of magnitudes,
// decimals, ties and special values, including numbers too long for a short buffer.
TEST(StringAppend, FixedMatchesTheCLibraryAcrossMagnitudes) {
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           1.5,
                           -2.5,
                           0.05,
                           0.15,
                           0.35,
                           1e-7,
                           123456.789,
                           -98765.4321,
                           4294967295.5,
                           1e22,
                           1.7976931348623157e308,
                           -1.7976931348623157e308,
                           5e-324,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::nan("")};
  for (const double value : values) {
    for (const int decimals : {0, 1, 2, 3, 6, 17, 120}) {
      char expected[1024];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      CString actual;
      actual.AppendFixed(value, decimals);
      EXPECT_EQ(CString::FromUtf8(expected), actual) << "value " << value << " decimals " << decimals;
    }
  }
}

TEST(StringAppend, FixedIgnoresTheProcessLocale) {
  // A German LC_NUMERIC would make the C library write 2,50.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  CString text;
  text.AppendFixed(2.5, 2);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(text, u"2.50");
}

TEST(StringAppend, AppendsBehindWhatIsThere) {
  CString line(u"x\t");
  line.AppendInteger(3);
  line += u'\t';
  line.AppendFixed(2.35, 1);
  EXPECT_EQ(line, u"x\t3\t2.4");
}

}  // namespace
