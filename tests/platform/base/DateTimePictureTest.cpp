/*
 * Checks date and time formatting from picture strings of letter runs and quoted literal text. It
 * also checks the conversion between Unix time stamps and local time under a pinned time zone, and
 * the fixed C-library form of a date and time. SLocalTime is filled as year, month, day, hour,
 * minute, second and day of week, with Sunday as 0 as the cases use it.
 */
#include <gtest/gtest.h>

#include "platform/base/DateTimePicture.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(DateTimePicture, DatePicturesOfTheSettings) {
  // 7 March 2009 is a Saturday, so the day of week is 6, which gives "Sat" and "Saturday".
  const SLocalTime t{2009, 3, 7, 14, 5, 9, 6};
  struct Case {
    const char16_t* picture;
    const char16_t* text;
  } cases[] = {
      {u"MM/dd/yyyy", u"03/07/2009"},
      {u"dd-MM-yyyy", u"07-03-2009"},
      {u"dd/MM/yyyy", u"07/03/2009"},
      {u"dd.MM.yyyy", u"07.03.2009"},
      {u"d.M.yy", u"7.3.09"},
      {u"y", u"9"},
      {u"ddd, d MMM yyyy", u"Sat, 7 Mar 2009"},
      {u"dddd d MMMM", u"Saturday 7 March"},
      {u"'day' d 'o''clock'", u"day 7 o'clock"},
      {u"gg yyyy", u"A.D. 2009"},
  };
  // Quoted text is copied as it stands and a doubled quote inside it gives one quote, as
  // 'o''clock' shows; "gg" gives the era.
  for (const Case& c : cases)
    EXPECT_EQ(FormatDatePicture(c.picture, t), c.text) << CString(c.picture).ToUtf8();
}

TEST(DateTimePicture, TimePicturesOfTheSettings) {
  struct Case {
    int hour;
    const char16_t* picture;
    const char16_t* text;
  } cases[] = {
      {14, u"h:mm tt", u"2:05 PM"}, {0, u"h:mm tt", u"12:05 AM"},   {12, u"h:mm tt", u"12:05 PM"},
      {9, u"h:mmt", u"9:05A"},      {21, u"h:mmt", u"9:05P"},       {9, u"H:mm", u"9:05"},
      {9, u"HH:mm", u"09:05"},      {23, u"HH:mm:ss", u"23:05:09"}, {7, u"hh 'h' m s", u"07 h 5 9"},
  };
  // h counts 12-hour time, so hour 0 gives 12 AM and hour 12 gives 12 PM; a single t keeps only
  // the first letter of AM or PM.
  for (const Case& c : cases) {
    const SLocalTime t{2009, 3, 7, c.hour, 5, 9, 6};
    EXPECT_EQ(FormatTimePicture(c.picture, t), c.text) << CString(c.picture).ToUtf8() << " at " << c.hour;
  }
}

// One letter gives the number unpadded and two pad it to two digits. y drops the century without
// padding (2000 gives 0) and yyyy pads year 999 to 0999.
TEST(DateTimePicture, NumbersArePaddedToTheirLettersAtTheEdgesOfTheirRanges) {
  struct Case {
    SLocalTime time;
    const char16_t* date;
    const char16_t* text;
  } cases[] = {
      {{2000, 1, 1, 0, 0, 0, 6}, u"d/dd M/MM y/yy/yyyy", u"1/01 1/01 0/00/2000"},
      {{2010, 12, 31, 23, 59, 59, 5}, u"d/dd M/MM y/yy/yyyy", u"31/31 12/12 10/10/2010"},
      {{999, 10, 9, 0, 0, 0, 0}, u"yyyy.MM.dd", u"0999.10.09"},
      {{2007, 7, 7, 0, 0, 0, 6}, u"yyyyMMdd", u"20070707"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDatePicture(c.date, c.time), c.text) << CString(c.date).ToUtf8();
  struct TimeCase {
    int hour, minute, second;
    const char16_t* text;
  } times[] = {
      {0, 0, 0, u"12 12 0 00 0 00 0 00"},
      {12, 9, 5, u"12 12 12 12 9 09 5 05"},
      {23, 59, 59, u"11 11 23 23 59 59 59 59"},
      {1, 10, 30, u"1 01 1 01 10 10 30 30"},
  };
  // With h, hour 0 shows as 12 and hour 23 as 11, while H keeps 0 and 23.
  for (const TimeCase& c : times) {
    const SLocalTime t{2021, 3, 28, c.hour, c.minute, c.second, 0};
    EXPECT_EQ(FormatTimePicture(u"h hh H HH m mm s ss", t), c.text) << c.hour << ":" << c.minute;
  }
}

TEST(DateTimePicture, LocalTimesAcrossBerlinClockChanges) {
  // Pinning the zone makes the results independent of the machine's own zone.
  PinTimeZone("Europe/Berlin");
  // The clocks go forward at 01:00 UTC on 28 March 2021 (01:59:59 CET is followed by 03:00:00
  // CEST) and back at 01:00 UTC on 31 October 2021 (02:59:59 CEST is followed by 02:00:00 CET).
  struct Case {
    std::int64_t stamp;
    const char16_t* text;
  } cases[] = {
      {1616889600, u"28.03.2021 01:00:00"}, {1616893199, u"28.03.2021 01:59:59"},
      {1616893200, u"28.03.2021 03:00:00"}, {1616896800, u"28.03.2021 04:00:00"},
      {1635638400, u"31.10.2021 02:00:00"}, {1635641999, u"31.10.2021 02:59:59"},
      {1635642000, u"31.10.2021 02:00:00"}, {1635645600, u"31.10.2021 03:00:00"},
  };
  // Worked: 1616893200 is 01:00 UTC on 28 March, the first second of summer time, so it reads
  // 03:00:00 CEST. 1635638400 and 1635642000 lie an hour apart yet both read 02:00:00.
  for (const Case& c : cases) {
    SLocalTime t;
    ASSERT_TRUE(StampToLocalTime(c.stamp, t)) << c.stamp;
    EXPECT_EQ(FormatDatePicture(u"dd.MM.yyyy", t) + u" " + FormatTimePicture(u"HH:mm:ss", t), c.text)
        << c.stamp;
  }
}

TEST(LocalTime, BerlinWinterAndSummerOffsets) {
  PinTimeZone("Europe/Berlin");
  // 15 January 2021 12:00 CET is 11:00 UTC; 15 July 2021 12:00 CEST is 10:00 UTC.
  EXPECT_EQ(LocalTimeToStamp({2021, 1, 15, 12, 0, 0}), 1610708400);
  // In July the stamp lies two hours before 12:00 local time, against one hour in January, because
  // of summer time.
  EXPECT_EQ(LocalTimeToStamp({2021, 7, 15, 12, 0, 0}), 1626343200);
  SLocalTime back;
  ASSERT_TRUE(StampToLocalTime(1626343200, back));
  EXPECT_EQ(back.hour, 12);
  // 15 July 2021 is a Thursday, day of week 4 when Sunday is 0.
  EXPECT_EQ(back.dayOfWeek, 4);
}

TEST(LocalTime, DayBeyondTheMonthRollsOver) {
  PinTimeZone("UTC");
  SLocalTime t;
  // 2021 is no leap year, so 31 February is 28 February plus 3 days, which gives 3 March.
  ASSERT_TRUE(StampToLocalTime(LocalTimeToStamp({2021, 2, 31, 0, 0, 0}), t));
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 3);
}

TEST(DateTimePicture, TheCLibraryFormOfDateAndTimeIgnoresTheUserLocale) {
  // The C form pads the day with a space to two places and uses English names whatever the user's
  // locale.
  EXPECT_EQ(FormatDateTimeC(SLocalTime{2009, 3, 7, 14, 5, 9, 6}), CString(u"Sat Mar  7 14:05:09 2009"));
  EXPECT_EQ(FormatDateTimeC(SLocalTime{2026, 12, 10, 9, 0, 59, 4}), CString(u"Thu Dec 10 09:00:59 2026"));
}

}  // namespace
