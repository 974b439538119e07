/*
 * Formats dates and times from pictures such as "dddd, d MMMM yyyy" or "hh:mm tt". Expand walks
 * the picture once: text between single quotes is copied as it stands, characters outside the
 * given letter set are copied too, and each run of one pattern letter becomes a single token from
 * DateToken or TimeToken, chosen by the letter and the run's length. Names and markers are always
 * in English. FormatDateTimeC instead uses strftime's "%c" in the C locale.
 */
#include "platform/base/DateTimePicture.h"

#include <clocale>
#include <ctime>
#include <string>

namespace {

const char16_t* const kMonthNames[12] = {u"January",   u"February", u"March",    u"April",
                                         u"May",       u"June",     u"July",     u"August",
                                         u"September", u"October",  u"November", u"December"};
const char16_t* const kDayNames[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                      u"Thursday", u"Friday", u"Saturday"};

CString Number(int value, int digits) {
  CString text;
  text.AppendInteger(value, digits);
  return text;
}

CString DateToken(char16_t letter, int count, const SLocalTime& t) {
  switch (letter) {
    case 'd':
      // Days index from Sunday at 0. Months map 1..12 to 0..11 through (month + 11) % 12, so month
      // 1 gives January and 12 gives December.
      if (count >= 4) return kDayNames[t.dayOfWeek % 7];
      if (count == 3) return CString(kDayNames[t.dayOfWeek % 7]).Left(3);
      // One or two letters give the number, with the run length passed as the digit count.
      return Number(t.day, count);
    case 'M':
      if (count >= 4) return kMonthNames[(t.month + 11) % 12];
      if (count == 3) return CString(kMonthNames[(t.month + 11) % 12]).Left(3);
      return Number(t.month, count);
    case 'y':
      // Three or more letters give the year with four digits; one or two give the year modulo 100,
      // so 2024 gives 24.
      if (count >= 3) return Number(t.year, 4);
      return Number(t.year % 100, count);
    // Only 'g' gets here, because Expand passes only the letters "dMyg".
    default:  // 'g'
      return u"A.D.";
  }
}

CString TimeToken(char16_t letter, int count, const SLocalTime& t) {
  // The run length maps to a digit count of 1 or 2, so "hhh" works like "hh".
  const int width = count >= 2 ? 2 : 1;
  switch (letter) {
    case 'h':
      // Maps the hour to a 12-hour clock: 0 gives 12, 12 gives 12, and 13 gives 1.
      return Number(t.hour % 12 == 0 ? 12 : t.hour % 12, width);
    case 'H':
      return Number(t.hour, width);
    case 'm':
      return Number(t.minute, width);
    case 's':
      return Number(t.second, width);
    default: {  // 't'
      const CString marker = t.hour < 12 ? u"AM" : u"PM";
      // "t" gives A or P, and "tt" or longer gives AM or PM.
      return count >= 2 ? marker : marker.Left(1);
    }
  }
}

template <class TokenFn>
CString Expand(const CString& picture, const char16_t* letters, TokenFn token) {
  CString out;
  const int n = picture.GetLength();
  for (int i = 0; i < n;) {
    const char16_t c = picture[i];
    if (c == '\'') {
      // Inside quotes a doubled quote gives one quote, so 'o''clock' gives o'clock. A quote that
      // is never closed takes the rest of the picture as literal text.
      for (++i; i < n; ++i) {
        if (picture[i] != '\'') {
          out += picture[i];
        } else if (i + 1 < n && picture[i + 1] == '\'') {
          out += u'\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      continue;
    }
    if (!std::char_traits<char16_t>::find(letters, std::char_traits<char16_t>::length(letters), c)) {
      out += c;
      ++i;
      continue;
    }
    int count = 1;
    while (i + count < n && picture[i + count] == c) ++count;
    out += token(c, count);
    i += count;
  }
  return out;
}

}  // namespace

CString FormatDatePicture(const CString& picture, const SLocalTime& time) {
  return Expand(picture, u"dMyg", [&](char16_t c, int count) { return DateToken(c, count, time); });
}

CString FormatTimePicture(const CString& picture, const SLocalTime& time) {
  return Expand(picture, u"hHmst", [&](char16_t c, int count) { return TimeToken(c, count, time); });
}

CString FormatDateTimeC(const SLocalTime& time) {
  const std::tm tm = ToCalendarTime(time);
  char text[64] = {};
  // The C locale makes "%c" ignore the process locale.
  const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  strftime_l(text, sizeof text, "%c", &tm, c);
  freelocale(c);
  return CString(text);
}
