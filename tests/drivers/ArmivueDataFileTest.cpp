/*
 * Tests CArmiSmartDevice's conversion of a stored measurement object (TMeas) between its binary
 * download record, the object and a semicolon-separated text data file. WriteDataFile is called
 * twice: once with a null buffer to learn the length, then with a buffer of exactly that length.
 * It returns 0 and writes nothing when an object has no text. ReadDataFile fills an object from a
 * text and returns false when it refuses the file. Many tests write, read and compare, either
 * texts or every field, and all local times are Berlin's.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "drivers/ArmiSmartDevice.h"
#include "tests/drivers/ArmivueFiles.h"
#include "tests/support/TestEnvironment.h"

namespace {

using TMeas = Device::CArmiSmartDevice::TMeas;

// Local times of these objects are Berlin's, one in winter and one in summer time.
class ArmivueDataFile : public ::testing::Test {
 protected:
  void SetUp() override { PinTimeZone("Europe/Berlin"); }

  // Returns the fixture object, whose instrument texts are the ones the expected files show. Tests
  // then set only the fields they check.
  static TMeas Instrument(BYTE regional, BYTE storageMode) { return ArmivueObject(regional, storageMode); }

  // The null-buffer call returns the length in characters, and the second call must return that
  // same length. The string is sized to the length alone, so the writer gets no room for a
  // terminating zero.
  std::u16string Write(const TMeas& meas) {
    const int length = device.WriteDataFile(meas, nullptr, 0);
    std::u16string text(size_t(length), u'\0');
    EXPECT_EQ(device.WriteDataFile(meas, text.data(), length), length);
    return text;
  }

  // Tests that expect a refusal pass false and then ignore the object.
  TMeas Read(const CString& text, bool expected = true) {
    TMeas meas;
    EXPECT_EQ(device.ReadDataFile(meas, text), expected);
    return meas;
  }

  // The object read from the object's text writes that text again.
  void ExpectReadBackUnchanged(const TMeas& meas) {
    const std::u16string text = Write(meas);
    // Comparing texts rather than objects also passes when the reader drops or rewrites a field,
    // as long as the field writes the same line again.
    EXPECT_EQ(Write(Read(CString(text))), text);
  }

  Device::CArmiSmartDevice device;
};

TEST_F(ArmivueDataFile, MetricObjectIsWrittenLineByLine) {
  TMeas meas = Instrument(0, 1);
  // Raw default 16 is written twice, as the raw value and as the metric default diameter, which
  // has the same number here.
  meas.rawDefaultDiameter = 16;
  meas.correction = 40;
  // The comment is written in quotes with &amp, &#13 and &quot standing for the ampersand, the CR
  // LF pair and each quote. The entities have no closing semicolon.
  meas.comment = u"Bridge & deck\r\neast \"A\"";
  meas.objectNumber = 7;
  meas.objectName = u"Pier 1";
  meas.date = 1768469405;  // 15 January 2026 10:30:05 in Berlin
  // Each reading is number, cover and raw diameter. Cover 255 is written n/a, and raw diameter 0
  // makes both diameter columns n/a.
  meas.readings = {{1, 35, 16}, {2, 255, 9}, {3, 120, 0}};
  // Values that look like numbers or versions carry a leading apostrophe. The date is
  // day.month.year, two blanks, then h:m:s, all without leading zeros.
  EXPECT_EQ(Write(meas),
            u"Armivue+ Data File Version          ;;;'1.0\r\n"
            u"\r\n"
            u"Instrument Data\r\n"
            u"    Name                            ;;;Armivue\r\n"
            u"    Serial Number                   ;;;AV-0042\r\n"
            u"    Software Version                ;;;'1.2.3\r\n"
            u"    Hardware Index                  ;;;B\r\n"
            u"    Signature                       ;;;'06000102\r\n"
            u"\r\n"
            u"Settings\r\n"
            u"    Regional                        ;;;Metric\r\n"
            u"    Data Storage Mode               ;;;Auto\r\n"
            u"    Raw Default Bar Diameter [mm]   ;;;'16\r\n"
            u"    Default Bar Diameter [mm]       ;;;'16\r\n"
            u"    Neighboring Bar Correction [mm] ;;;'40\r\n"
            u"\r\n"
            u"Comment\r\n"
            u"    \"Bridge &amp deck&#13east &quotA&quot\"\r\n"
            u"\r\n"
            u"\r\n"
            u"\r\n"
            u"Data\r\n"
            u"    Object Number                   ;;;7\r\n"
            u"    Object Name                     ;;;\"Pier 1\"\r\n"
            u"    Date                            ;;;'15.1.2026  10:30:5\r\n"
            u"    # of Measurements               ;;;3\r\n"
            u"\r\n"
            u"\r\n"
            u"Number            ;Cover [mm]        ;Diameter [mm]     ;Raw Diameter [mm] \r\n"
            u"------------------;------------------;------------------;------------------\r\n"
            u" 1                ; 35               ;16                ;16\r\n"
            u" 2                ;n/a               ; 9                ; 9\r\n"
            u" 3                ;120               ;n/a               ;n/a\r\n");
  ExpectReadBackUnchanged(meas);
}

TEST_F(ArmivueDataFile, AstmInchObjectShowsInchesAndBarNumbers) {
  TMeas meas = Instrument(1, 0);
  // The version is written as given, '1.2.
  meas.version = CVersion(u"1.2");
  meas.rawDefaultDiameter = 16;
  meas.correction = 130;
  // -1 is written as its 16-bit pattern 65535 and reads back as -1, since the round trip below
  // reproduces the text.
  meas.objectNumber = -1;
  // A TAB in the object name becomes &#9.
  meas.objectName = u"Wall\tnorth";
  meas.date = 1782907509;  // 1 July 2026 14:05:09 in Berlin, summer time
  // Inch covers are millimetres / 25.4 with two decimals: 50 mm is 1.97, 8 mm is 0.31 and 100 mm
  // is 3.94. Diameters appear as bar numbers, and the last column keeps the raw millimetres.
  // Reading number 12 fills both places of the number column.
  meas.readings = {{1, 50, 16}, {2, 8, 30}, {12, 100, 40}};
  EXPECT_EQ(Write(meas),
            u"Armivue+ Data File Version          ;;;'1.2\r\n"
            u"\r\n"
            u"Instrument Data\r\n"
            u"    Name                            ;;;Armivue\r\n"
            u"    Serial Number                   ;;;AV-0042\r\n"
            u"    Software Version                ;;;'1.2.3\r\n"
            u"    Hardware Index                  ;;;B\r\n"
            u"    Signature                       ;;;'06000102\r\n"
            u"\r\n"
            u"Settings\r\n"
            u"    Regional                        ;;;ASTM inch\r\n"
            u"    Data Storage Mode               ;;;Manual\r\n"
            u"    Raw Default Bar Diameter [mm]   ;;;'16\r\n"
            u"    Default Bar Diameter            ;;;'#5\r\n"
            u"    Neighboring Bar Correction [in] ;;;'5.2\r\n"
            u"\r\n"
            u"Comment\r\n"
            u"    \"\"\r\n"
            u"\r\n"
            u"\r\n"
            u"\r\n"
            u"Data\r\n"
            u"    Object Number                   ;;;65535\r\n"
            u"    Object Name                     ;;;\"Wall&#9north\"\r\n"
            u"    Date                            ;;;'1.7.2026  14:5:9\r\n"
            u"    # of Measurements               ;;;3\r\n"
            u"\r\n"
            u"\r\n"
            u"Number            ;Cover [in]        ;Diameter          ;Raw Diameter [mm] \r\n"
            u"------------------;------------------;------------------;------------------\r\n"
            u" 1                ;1.97              ;#5                ;16\r\n"
            u" 2                ;0.31              ;#9                ;30\r\n"
            u"12                ;3.94              ;#13               ;40\r\n");
  ExpectReadBackUnchanged(meas);
}

TEST_F(ArmivueDataFile, AstmMillimetreObjectShowsMillimetresAndBarNumbers) {
  // Storage mode 1 writes Auto and 0 writes Manual, as in the first two tests.
  TMeas meas = Instrument(2, 1);
  meas.comment = u"x";
  meas.date = 1774778400;  // 29 March 2026 12:00:00 in Berlin, the day summer time starts
  meas.readings = {{1, 50, 16}, {2, 8, 60}};
  // This object's raw default of 0 gives bar number #0, and a correction of 0 is written as '-.
  EXPECT_EQ(Write(meas),
            u"Armivue+ Data File Version          ;;;'1.0\r\n"
            u"\r\n"
            u"Instrument Data\r\n"
            u"    Name                            ;;;Armivue\r\n"
            u"    Serial Number                   ;;;AV-0042\r\n"
            u"    Software Version                ;;;'1.2.3\r\n"
            u"    Hardware Index                  ;;;B\r\n"
            u"    Signature                       ;;;'06000102\r\n"
            u"\r\n"
            u"Settings\r\n"
            u"    Regional                        ;;;ASTM mm\r\n"
            u"    Data Storage Mode               ;;;Auto\r\n"
            u"    Raw Default Bar Diameter [mm]   ;;;'0\r\n"
            u"    Default Bar Diameter            ;;;'#0\r\n"
            u"    Neighboring Bar Correction [mm] ;;;'-\r\n"
            u"\r\n"
            u"Comment\r\n"
            u"    \"x\"\r\n"
            u"\r\n"
            u"\r\n"
            u"\r\n"
            u"Data\r\n"
            u"    Object Number                   ;;;0\r\n"
            u"    Object Name                     ;;;\"\"\r\n"
            u"    Date                            ;;;'29.3.2026  12:0:0\r\n"
            u"    # of Measurements               ;;;2\r\n"
            u"\r\n"
            u"\r\n"
            u"Number            ;Cover [mm]        ;Diameter          ;Raw Diameter [mm] \r\n"
            u"------------------;------------------;------------------;------------------\r\n"
            u" 1                ; 50               ;#5                ;16\r\n"
            u" 2                ;  8               ;#18               ;60\r\n");
  ExpectReadBackUnchanged(meas);
}

TEST_F(ArmivueDataFile, JapaneseObjectUsesItsOwnDiameters) {
  TMeas meas = Instrument(3, 0);
  // The Japanese default and diameter columns follow their own table. Raw 28 shows as 29, raw 7 as
  // 6 and raw 55 as 57, so the two diameter columns differ.
  meas.rawDefaultDiameter = 28;
  meas.correction = 150;
  meas.objectNumber = 500;
  meas.objectName = u"A";
  meas.date = 1792914330;  // 25 October 2026 08:45:30 in Berlin, the day summer time ends
  // Cover 0 is written as a plain 0, unlike 255, which becomes n/a.
  meas.readings = {{1, 254, 7}, {2, 0, 55}};
  EXPECT_EQ(Write(meas),
            u"Armivue+ Data File Version          ;;;'1.0\r\n"
            u"\r\n"
            u"Instrument Data\r\n"
            u"    Name                            ;;;Armivue\r\n"
            u"    Serial Number                   ;;;AV-0042\r\n"
            u"    Software Version                ;;;'1.2.3\r\n"
            u"    Hardware Index                  ;;;B\r\n"
            u"    Signature                       ;;;'06000102\r\n"
            u"\r\n"
            u"Settings\r\n"
            u"    Regional                        ;;;Japanese\r\n"
            u"    Data Storage Mode               ;;;Manual\r\n"
            u"    Raw Default Bar Diameter [mm]   ;;;'28\r\n"
            u"    Default Bar Diameter [mm]       ;;;'29\r\n"
            u"    Neighboring Bar Correction [mm] ;;;'150\r\n"
            u"\r\n"
            u"Comment\r\n"
            u"    \"\"\r\n"
            u"\r\n"
            u"\r\n"
            u"\r\n"
            u"Data\r\n"
            u"    Object Number                   ;;;500\r\n"
            u"    Object Name                     ;;;\"A\"\r\n"
            u"    Date                            ;;;'25.10.2026  8:45:30\r\n"
            u"    # of Measurements               ;;;2\r\n"
            u"\r\n"
            u"\r\n"
            u"Number            ;Cover [mm]        ;Diameter [mm]     ;Raw Diameter [mm] \r\n"
            u"------------------;------------------;------------------;------------------\r\n"
            u" 1                ;254               ; 6                ; 7\r\n"
            u" 2                ;  0               ;57                ;55\r\n");
  ExpectReadBackUnchanged(meas);
}

TEST_F(ArmivueDataFile, ObjectsReadBackAsWritten) {
  TMeas meas = Instrument(1, 1);
  meas.rawDefaultDiameter = 20;
  meas.correction = 90;
  // Semicolons, an apostrophe after one, quotes, line breaks and TABs all belong to the texts.
  meas.comment = u"a;;b;'c \"quoted\"\r\nline two\n\tend & more";
  meas.objectName = u"Pier;'2\";x";
  meas.objectNumber = 42;
  meas.date = 1782907509;
  meas.readings = {{1, 50, 16}, {2, 255, 0}, {3, 8, 60}};
  // Each field below passes through the real text, so each check tests one line's escaping and
  // parsing.
  const TMeas back = Read(Write(meas));
  EXPECT_EQ(back.version, meas.version);
  EXPECT_EQ(back.name, meas.name);
  EXPECT_EQ(back.serialNumber, meas.serialNumber);
  EXPECT_EQ(back.softwareVersion, meas.softwareVersion);
  EXPECT_EQ(back.hardwareIndex, meas.hardwareIndex);
  EXPECT_EQ(back.signature, meas.signature);
  EXPECT_EQ(back.regional, 1);
  EXPECT_EQ(back.storageMode, 1);
  EXPECT_EQ(back.rawDefaultDiameter, 20);
  EXPECT_EQ(back.correction, 90);
  // A lone LF comes back as CR LF: the file knows only one line break.
  EXPECT_EQ(back.comment, CString(u"a;;b;'c \"quoted\"\r\nline two\r\n\tend & more"));
  // The quoted object name keeps its semicolons, apostrophe and quotes.
  EXPECT_EQ(back.objectName, meas.objectName);
  EXPECT_EQ(back.objectNumber, 42);
  EXPECT_EQ(back.date, meas.date);
  ASSERT_EQ(back.readings.size(), 3u);
  EXPECT_EQ(back.readings[0].cover, 50);
  EXPECT_EQ(back.readings[0].rawDiameter, 16);
  // Cover 255 and raw diameter 0 come back as the same numbers after being written as n/a.
  EXPECT_EQ(back.readings[1].cover, 255);
  EXPECT_EQ(back.readings[1].rawDiameter, 0);
  EXPECT_EQ(back.readings[2].number, 3);
  EXPECT_EQ(back.readings[2].cover, 8);
  EXPECT_EQ(back.readings[2].rawDiameter, 60);
}

// Empty texts keep their lines: a label's semicolons, its marker, and nothing after them.
TEST_F(ArmivueDataFile, EmptyInstrumentTextsAreWrittenAndReadInTheirPlaces) {
  TMeas meas = Instrument(0, 0);
  meas.name.Empty();
  meas.serialNumber.Empty();
  meas.softwareVersion.Empty();
  meas.hardwareIndex.Empty();
  meas.signature.Empty();
  meas.objectNumber = 4;
  meas.date = 0;  // 1 January 1970 01:00:00 in Berlin
  meas.readings = {{1, 35, 16}};
  // Software Version and Signature keep their apostrophe even when empty. The other instrument
  // lines end right after ;;;.
  const std::u16string text =
      u"Armivue+ Data File Version          ;;;'1.0\r\n"
      u"\r\n"
      u"Instrument Data\r\n"
      u"    Name                            ;;;\r\n"
      u"    Serial Number                   ;;;\r\n"
      u"    Software Version                ;;;'\r\n"
      u"    Hardware Index                  ;;;\r\n"
      u"    Signature                       ;;;'\r\n"
      u"\r\n"
      u"Settings\r\n"
      u"    Regional                        ;;;Metric\r\n"
      u"    Data Storage Mode               ;;;Manual\r\n"
      u"    Raw Default Bar Diameter [mm]   ;;;'0\r\n"
      u"    Default Bar Diameter [mm]       ;;;'0\r\n"
      u"    Neighboring Bar Correction [mm] ;;;'-\r\n"
      u"\r\n"
      u"Comment\r\n"
      u"    \"\"\r\n"
      u"\r\n"
      u"\r\n"
      u"\r\n"
      u"Data\r\n"
      u"    Object Number                   ;;;4\r\n"
      u"    Object Name                     ;;;\"\"\r\n"
      u"    Date                            ;;;'1.1.1970  1:0:0\r\n"
      u"    # of Measurements               ;;;1\r\n"
      u"\r\n"
      u"\r\n"
      u"Number            ;Cover [mm]        ;Diameter [mm]     ;Raw Diameter [mm] \r\n"
      u"------------------;------------------;------------------;------------------\r\n"
      u" 1                ; 35               ;16                ;16\r\n";
  EXPECT_EQ(Write(meas), text);
  // These preset texts show that an empty line empties the field rather than leaving its old
  // value.
  TMeas back;
  back.name = u"old";
  back.signature = u"old";
  ASSERT_TRUE(device.ReadDataFile(back, CString(text)));
  EXPECT_EQ(back.name.ToUtf8(), "");
  EXPECT_EQ(back.serialNumber.ToUtf8(), "");
  EXPECT_EQ(back.softwareVersion.ToUtf8(), "");
  EXPECT_EQ(back.hardwareIndex.ToUtf8(), "");
  EXPECT_EQ(back.signature.ToUtf8(), "");
  EXPECT_EQ(back.regional, 0);
  EXPECT_EQ(back.storageMode, 0);
  EXPECT_EQ(back.objectNumber, 4);
  EXPECT_EQ(back.date, 0);
  ASSERT_EQ(back.readings.size(), 1u);
  EXPECT_EQ(back.readings[0].cover, 35);
}

// Each text empty on its own: the ones around it stay where they were.
TEST_F(ArmivueDataFile, AnEmptyTextDoesNotTakeTheNextOne) {
  // Collects the instrument texts, the two settings after them and the object name. If a missing
  // value shifted the following lines, these would change.
  const auto texts = [](const TMeas& meas) {
    return std::vector<std::string>{meas.name.ToUtf8(),
                                    meas.serialNumber.ToUtf8(),
                                    meas.softwareVersion.ToUtf8(),
                                    meas.hardwareIndex.ToUtf8(),
                                    meas.signature.ToUtf8(),
                                    std::to_string(meas.regional),
                                    std::to_string(meas.storageMode),
                                    meas.objectName.ToUtf8()};
  };
  // Pointers to members let one loop empty each instrument text in turn.
  CString TMeas::*const fields[] = {&TMeas::name, &TMeas::serialNumber, &TMeas::softwareVersion,
                                    &TMeas::hardwareIndex, &TMeas::signature};
  for (CString TMeas::*field : fields) {
    TMeas meas = Instrument(2, 1);
    meas.objectName = u"Pier 1";
    (meas.*field).Empty();
    // A reader that took the next line as an empty value would shift every later text, and this
    // comparison would show it.
    EXPECT_EQ(texts(Read(Write(meas))), texts(meas));
  }
}

class ArmivueDataFileText : public ArmivueDataFile {
 protected:
  // Each test here starts from the fixture's text of five readings for a unit system and changes
  // one piece of it with Replaced.
  static CString Text(BYTE regional) { return ArmivueFileOfFiveReadings(regional); }
};

TEST_F(ArmivueDataFileText, InchCorrectionsReadInSinglePrecision) {
  const struct {
    const char16_t* text;
    BYTE millimetres;
  } cases[] = {{u"5.2", 130}, {u"2.8", 70}, {u"3.6", 90}, {u"2.0", 50}, {u"1.5", 0}, {u"-", 0}};
  const CString text = Text(1);
  for (const auto& c : cases) {
    // The fixture's inch text holds '0.0 there, and only that value is swapped.
    const TMeas meas = Read(Replaced(text, u";;;'0.0", CString(u";;;'") + c.text));
    EXPECT_EQ(meas.correction, c.millimetres) << CString(c.text).ToUtf8();
  }
  // 5.3 in and a non-number refuse the whole file.
  Read(Replaced(text, u";;;'0.0", u";;;'5.3"), false);
  Read(Replaced(text, u";;;'0.0", u";;;'abc"), false);
  // In millimetres 150 is read, while 151 refuses the file.
  EXPECT_EQ(Read(Replaced(Text(0), u";;;'40", u";;;'150")).correction, 150);
  Read(Replaced(Text(0), u";;;'40", u";;;'151"), false);
}

TEST_F(ArmivueDataFileText, OnlyVersionOneIsRead) {
  // A major version other than 1 refuses the file, and so does a header key that differs. Minor
  // version 7 is read and kept.
  Read(Replaced(Text(0), u";;;'1.0", u";;;'2.0"), false);
  Read(Replaced(Text(0), u"Armivue+ Data File Version", u"Armivue Data File Version"), false);
  EXPECT_EQ(Read(Replaced(Text(0), u";;;'1.0", u";;;'1.7")).version, CVersion(u"1.7"));
}

// The number column tells where the table ends, where the file states no more readings than
// came before that row, or states no count at all.
TEST_F(ArmivueDataFileText, TableEndsAtTheFirstRowWithABadNumber) {
  const CString text = Text(0);
  const CString statingFour = Replaced(text, u";;;5\r\n", u";;;4\r\n");
  // With 4 stated, the fifth row's number 120 ends the table after four readings without a
  // refusal.
  EXPECT_EQ(Read(Replaced(statingFour, u"\r\n 5    ", u"\r\n120    ")).readings.size(), 4u);
  const CString statingNone = Replaced(text, u"# of Measurements", u"Measurements");
  // With the count key renamed, the file states no count, and row 3's -3 ends the table after two
  // readings.
  EXPECT_EQ(Read(Replaced(statingNone, u"\r\n 3    ", u"\r\n-3    ")).readings.size(), 2u);
  const CString statingNoNumber = Replaced(text, u";;;5\r\n", u";;;5x\r\n");
  // A count of "5x" is no number and is treated like no count.
  EXPECT_EQ(Read(Replaced(statingNoNumber, u"\r\n 3    ", u"\r\n-3    ")).readings.size(), 2u);
}

// Readings lost before the count the file states make it a damaged file, not a shorter one.
TEST_F(ArmivueDataFileText, ATableEndingBeforeItsStatedCountRefusesTheFile) {
  // Both metric and inch texts are tried, since their tables are read in different units.
  for (const BYTE regional : {TMeas::kMetric, TMeas::kAstmInch}) {
    // Each fixture text loses rows before the stated count in a different way. Every one is
    // refused.
    for (const SShortTable& c : ArmivueTablesEndingEarly(regional)) {
      SCOPED_TRACE(c.what);
      Read(c.text, false);
    }
  }
  // Five rows against a stated 100 also refuse the file.
  Read(Replaced(Text(0), u";;;5\r\n", u";;;100\r\n"), false);
}

// A raw diameter is any number its byte holds: beyond the bar tables it shows the tables' 0.
TEST_F(ArmivueDataFileText, RawDiametersBeyondTheBarTablesAreReadings) {
  for (const char16_t* raw : {u"61", u"200", u"255"}) {
    // Only the third reading's raw diameter of 24 is replaced. The fifth reading keeps its 32.
    const TMeas meas = Read(Replaced(Text(0), u";24\r\n", CString(u";") + raw + u"\r\n"));
    ASSERT_EQ(meas.readings.size(), 5u);
    // Compared as text, so 61, 200 and 255 must each come back exactly.
    EXPECT_EQ(CString::FromUtf8(std::to_string(meas.readings[2].rawDiameter)), CString(raw));
    EXPECT_EQ(meas.readings[4].rawDiameter, 32);
  }
  // 256 does not fit the byte, so the file is refused.
  Read(Replaced(Text(0), u";24\r\n", u";256\r\n"), false);
}

// A value that is no number of its kind is never read as another number: it gives what the
// field gives for no number.
TEST_F(ArmivueDataFileText, UnreadableNumbersAreNeverReadAsOthers) {
  for (const SUnreadableNumber& c : UnreadableNumbers()) {
    SCOPED_TRACE(c.what);
    TMeas meas;
    // Each fixture case gives a unit system, the written text, its unreadable replacement, and the
    // expected result, object number and reading count.
    EXPECT_EQ(device.ReadDataFile(meas, Replaced(Text(c.regional), c.written, c.unreadable)), c.read);
    if (!c.read) continue;
    EXPECT_EQ(meas.objectNumber, c.objectNumber);
    EXPECT_EQ(meas.readings.size(), c.readings);
  }
}

TEST_F(ArmivueDataFileText, UnreadableCoversRefuseTheFile) {
  // 10.5 in is 266.7 mm, more than the byte can hold, so the file is refused.
  Read(Replaced(Text(1), u"1.97", u"10.5"), false);
  // Covers of -6 and 256 mm refuse the file. The text n/a reads as 255.
  Read(Replaced(Text(0), u" 60 ", u" -6 "), false);
  Read(Replaced(Text(0), u" 60 ", u"256 "), false);
  EXPECT_EQ(Read(Replaced(Text(0), u" 60 ", u"n/a ")).readings[1].cover, 255);
  // Inch covers just below the limit stay real covers rather than turning into "n/a".
  const TMeas inches = Read(Replaced(Text(1), u"1.97", u"10.03"));
  EXPECT_EQ(inches.readings[0].cover, 254);
}

TEST_F(ArmivueDataFileText, NumbersOutOfRangeGiveTheirMarks) {
  const CString text = Text(0);
  // A raw default of -3 or 101 reads as 0.
  EXPECT_EQ(Read(Replaced(text, u";;;'17\r\n", u";;;'-3\r\n")).rawDefaultDiameter, 0);
  EXPECT_EQ(Read(Replaced(text, u";;;'17\r\n", u";;;'101\r\n")).rawDefaultDiameter, 0);
  // Object numbers -2 and 501 read as -1.
  EXPECT_EQ(Read(Replaced(text, u";;;3\r\n", u";;;-2\r\n")).objectNumber, -1);
  EXPECT_EQ(Read(Replaced(text, u";;;3\r\n", u";;;501\r\n")).objectNumber, -1);
  // An unknown storage mode reads as 255. A bare "A" reads as 1, and "ASTM in" reads as the ASTM
  // inch value 1.
  EXPECT_EQ(Read(Replaced(text, u";;;Manual", u";;;Sometimes")).storageMode, 255);
  EXPECT_EQ(Read(Replaced(text, u";;;Manual", u";;;A")).storageMode, 1);
  EXPECT_EQ(Read(Replaced(Text(1), u";;;ASTM inch", u";;;ASTM in")).regional, 1);
}

TEST_F(ArmivueDataFileText, MissingKeysAndDates) {
  const CString text = Text(0);
  // The serial number and object number keys are required, so renaming either refuses the file.
  Read(Replaced(text, u"Serial Number", u"Serial"), false);
  Read(Replaced(text, u"Object Number", u"Object"), false);
  // A missing date key or comment heading is not a refusal: the date stays 0 and the comment stays
  // empty.
  EXPECT_EQ(Read(Replaced(text, u"    Date", u"    Day")).date, 0);
  const TMeas noComment = Read(Replaced(text, u"Comment\r\n", u"Remark\r\n"));
  EXPECT_TRUE(noComment.comment.IsEmpty());
}

// A date that is there but gives no date of the calendar leaves the date as it was, and the
// rest of the file is read: no reading is lost for a date, and no date is shifted into another.
TEST_F(ArmivueDataFileText, DatesThatAreNoCalendarDatesLeaveTheDateAndReadTheRest) {
  // Dates with a part missing or extra, trailing characters, a sign or a fraction, numbers beyond
  // int range, or fields outside the calendar such as 31 February, 29 February 2025, month 13,
  // year 0 or 10000, hour 24, and minute or second 60.
  const char16_t* dates[] = {u"15.1.2026",
                             u"",
                             u"15.1.2026  10:30",
                             u"15.1.2026  10:30:5:1",
                             u"15.1.2026x  10:30:5",
                             u"15.1.+2026  10:30:5",
                             u"15.1.2026  10:30:5.5",
                             u"15.1.2026  10:30:4294967301",
                             u"15.1.-2147483648  10:30:5",
                             u"15.-2147483648.2026  10:30:5",
                             u"-2147483648.1.2026  10:30:5",
                             u"15.1.2026  2147483647:30:5",
                             u"15.1.2147483647  10:30:5",
                             u"0.1.2026  10:30:5",
                             u"32.1.2026  10:30:5",
                             u"31.2.2026  10:30:5",
                             u"29.2.2025  10:30:5",
                             u"31.4.2026  0:0:0",
                             u"15.0.2026  10:30:5",
                             u"15.13.2026  10:30:5",
                             u"15.1.0  10:30:5",
                             u"15.1.10000  10:30:5",
                             u"15.1.2026  24:30:5",
                             u"15.1.2026  -1:30:5",
                             u"15.1.2026  10:60:5",
                             u"15.1.2026  10:30:60"};
  const CString text = Text(0);
  for (const char16_t* date : dates) {
    SCOPED_TRACE(CString(date).ToUtf8());
    TMeas meas;
    EXPECT_TRUE(device.ReadDataFile(meas, Replaced(text, u"15.1.2026  10:30:5", date)));
    // A fresh object keeps its date of 0 and still gets all five readings.
    EXPECT_EQ(meas.date, 0);
    EXPECT_EQ(meas.readings.size(), 5u);
    // Presetting 99 shows that the reader leaves the date untouched rather than writing 0.
    meas.date = 99;
    EXPECT_TRUE(device.ReadDataFile(meas, Replaced(text, u"15.1.2026  10:30:5", date)));
    EXPECT_EQ(meas.date, 99);
  }
  // A date line without its value, the next line's label right after its key.
  const TMeas noValue = Read(Replaced(text, u";;;'15.1.2026  10:30:5", u""));
  EXPECT_EQ(noValue.date, 0);
  EXPECT_EQ(noValue.readings.size(), 5u);
  // The stated count still holds without the date value, so a fifth row of -5 ends the table early
  // and refuses the file.
  Read(Replaced(Replaced(text, u";;;'15.1.2026  10:30:5", u""), u"\r\n 5    ", u"\r\n-5    "), false);

  // The calendar's edges are dates. Leading zeros and a single blank between date and time
  // read as well. A time in the hour that summer time skips is converted as the system converts
  // it: 2:30 is 1:30 UTC, which is 3:30 summer time.
  const struct {
    const char16_t* date;
    std::int64_t stamp;
  } edges[] = {{u"1.1.1  0:0:0", -62135600008},  // Berlin's mean solar time, UTC + 0:53:28
               {u"31.12.9999  23:59:59", 253402297199}, {u"29.2.2024  0:0:0", 1709161200},
               {u"15.01.2026 10:30:05", 1768469405},    {u"29.3.2026  2:0:0", 1774746000},
               {u"29.3.2026  2:30:0", 1774747800},      {u"29.3.2026  2:59:59", 1774749599}};
  for (const auto& edge : edges)
    EXPECT_EQ(Read(Replaced(text, u"15.1.2026  10:30:5", edge.date)).date, edge.stamp)
        << CString(edge.date).ToUtf8();
}

TEST_F(ArmivueDataFile, UnknownUnitsOrStorageModesWriteNothing) {
  std::u16string buffer(4000, u'*');
  // Unit system 4 and storage modes 2 and 255 have no text, so the writer returns 0.
  EXPECT_EQ(device.WriteDataFile(Instrument(4, 0), buffer.data(), 4000), 0);
  EXPECT_EQ(device.WriteDataFile(Instrument(0, 2), buffer.data(), 4000), 0);
  EXPECT_EQ(device.WriteDataFile(Instrument(0, 255), buffer.data(), 4000), 0);
  const int length = device.WriteDataFile(Instrument(0, 0), nullptr, 0);
  // One character too few gives 0 and leaves the buffer untouched. The exact length fills it and
  // writes nothing after it.
  EXPECT_EQ(device.WriteDataFile(Instrument(0, 0), buffer.data(), length - 1), 0);
  EXPECT_EQ(buffer, std::u16string(4000, u'*'));
  EXPECT_EQ(device.WriteDataFile(Instrument(0, 0), buffer.data(), length), length);
  EXPECT_EQ(buffer[size_t(length)], u'*');
}

// A stored object of the binary download: the texts, the settings and the readings.
std::vector<BYTE> BinaryRecord(BYTE storageMode, BYTE count) {
  // Bytes 0 and 1 are the version's major and minor. Fixed-width texts follow at 2 (name, 16
  // bytes), 18 (serial number), 34 (software version), 43 (hardware index) and 48 (signature).
  // Then come single bytes 57 to 60 for unit system, storage mode, raw default diameter and
  // correction, and object number at 61 and 62, low byte first, so 0x012C is 300. Byte 63 is the
  // count, followed by 99 covers from 64 and 99 raw diameters from 163.
  std::vector<BYTE> record(Device::CArmiSmartDevice::kBinaryRecordSize, 0);
  record[0] = 1;
  record[1] = 3;
  const char name[] = "ABCDEFGHIJKLMNOPSERIAL";  // the name fills its field without a zero
  std::copy(name, name + 22, record.begin() + 2);
  const char software[] = "2.0.1";
  std::copy(software, software + 5, record.begin() + 34);
  record[43] = 'C';
  const char signature[] = "06000203X";
  std::copy(signature, signature + 9, record.begin() + 48);
  record[57] = 2;
  record[58] = storageMode;
  record[59] = 18;
  record[60] = 70;
  record[61] = 0x2C;
  record[62] = 0x01;
  record[63] = count;
  // Covers run 10, 11, 12 and on, and raw diameters cycle through 0 to 60.
  for (int i = 0; i < 99; ++i) {
    record[size_t(64 + i)] = BYTE(10 + i);
    record[size_t(163 + i)] = BYTE(i % 61);
  }
  return record;
}

TEST_F(ArmivueDataFile, BinaryRecordsCarryEveryField) {
  TMeas meas;
  // Storage byte 'A' reads as 1, the same number the text writes as Auto.
  ASSERT_TRUE(device.ParseBinaryRecord(meas, BinaryRecord('A', 3).data()));
  EXPECT_EQ(meas.version, CVersion(u"1.3"));
  EXPECT_EQ(meas.name, CString(u"ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(meas.serialNumber, CString(u"SERIAL"));
  EXPECT_EQ(meas.softwareVersion, CString(u"2.0.1"));
  EXPECT_EQ(meas.hardwareIndex, CString(u"C"));
  EXPECT_EQ(meas.signature, CString(u"06000203X"));
  EXPECT_EQ(meas.regional, 2);
  EXPECT_EQ(meas.storageMode, 1);
  EXPECT_EQ(meas.rawDefaultDiameter, 18);
  EXPECT_EQ(meas.correction, 70);
  EXPECT_EQ(meas.objectNumber, 300);
  ASSERT_EQ(meas.readings.size(), 3u);
  EXPECT_EQ(meas.readings[2].number, 3);
  // Reading 3 is position 2 in both arrays: cover 10 + 2 and raw diameter 2 % 61.
  EXPECT_EQ(meas.readings[2].cover, 12);
  EXPECT_EQ(meas.readings[2].rawDiameter, 2);
}

TEST_F(ArmivueDataFile, BinaryRecordsStorageModesAndCounts) {
  const struct {
    BYTE mode;
    BYTE count;
    bool read;
    BYTE storageMode;
    size_t readings;
  } cases[] = {{'A', 0, true, 1, 0}, {'M', 99, true, 0, 99}, {'X', 1, true, 255, 1}, {'M', 100, false, 0, 0}};
  for (const auto& c : cases) {
    TMeas meas;
    EXPECT_EQ(device.ParseBinaryRecord(meas, BinaryRecord(c.mode, c.count).data()), c.read) << int(c.count);
    EXPECT_EQ(meas.storageMode, c.storageMode) << c.mode;
    EXPECT_EQ(meas.readings.size(), c.readings) << int(c.count);
  }
  TMeas meas;
  EXPECT_FALSE(device.ParseBinaryRecord(meas, nullptr));
}

// Number, cover and raw diameter of each reading.
std::string Readings(const TMeas& meas) {
  std::string readings;
  for (const auto& reading : meas.readings)
    readings += "|" + std::to_string(reading.number) + "," + std::to_string(reading.cover) + "," +
                std::to_string(reading.rawDiameter);
  return readings;
}

// Every field of the object, the readings included, as the data-file text would show it.
std::string Fields(const TMeas& meas) {
  // The version, each text, the settings, the object number, the date and then the readings,
  // joined so that one comparison covers the whole object.
  std::string fields = meas.version.Format(2).ToUtf8();
  for (const CString* text : {&meas.name, &meas.serialNumber, &meas.softwareVersion, &meas.hardwareIndex,
                              &meas.signature, &meas.comment, &meas.objectName})
    fields += "|" + text->ToUtf8();
  for (const int value : {int(meas.regional), int(meas.storageMode), int(meas.rawDefaultDiameter),
                          int(meas.correction), int(meas.objectNumber)})
    fields += "|" + std::to_string(value);
  return fields + "|" + std::to_string(meas.date) + Readings(meas);
}

// A record with raw diameters beyond the bar tables keeps all its readings: its text shows
// them as the tables' 0 and gives their raw values, which read back.
TEST_F(ArmivueDataFile, BinaryRecordsWithRawDiametersBeyondTheTablesReadBackWithAllReadings) {
  std::vector<BYTE> record = BinaryRecord('M', 5);
  // Reading 2 gets raw 200 and reading 4 gets raw 61. Reading 1's raw 0 still shows n/a.
  record[163 + 1] = 200;
  record[163 + 3] = 61;
  TMeas meas;
  ASSERT_TRUE(device.ParseBinaryRecord(meas, record.data()));
  const std::u16string text = Write(meas);
  // Unit system byte 2 shows bar numbers. Raw values outside the tables show #0, while the raw
  // column keeps 200 and 61.
  const std::u16string table =
      u"------------------;------------------;------------------;------------------\r\n"
      u" 1                ; 10               ;n/a               ;n/a\r\n"
      u" 2                ; 11               ;#0                ;200\r\n"
      u" 3                ; 12               ;#2                ; 2\r\n"
      u" 4                ; 13               ;#0                ;61\r\n"
      u" 5                ; 14               ;#2                ; 4\r\n";
  ASSERT_GT(text.size(), table.size());
  EXPECT_EQ(text.substr(text.size() - table.size()), table);
  const TMeas back = Read(CString(text));
  // Every field is compared, so nothing besides the readings is lost either.
  EXPECT_EQ(Fields(back), Fields(meas));
  EXPECT_EQ(back.readings.size(), 5u);
}

// Every record is read with all its readings, whatever its text can carry: the text writes each
// value as the format writes it, and reading it back loses what the format loses. Only a text
// that its reader would refuse whole is not written.
TEST_F(ArmivueDataFile, BinaryRecordsKeepTheirReadingsWhateverTheirTextCarries) {
  const auto none = [](TMeas&) {};
  const auto noObjectNumber = [](TMeas& meas) { meas.objectNumber = -1; };
  const auto noRawDefault = [](TMeas& meas) { meas.rawDefaultDiameter = 0; };
  const auto correction = [](BYTE millimetres) {
    return [=](TMeas& meas) { meas.correction = millimetres; };
  };
  const auto name = [](const char16_t* text) { return [=](TMeas& meas) { meas.name = text; }; };
  // Sets the unit system to inches and writes ";Regional" into the signature bytes from 48.
  std::vector<std::pair<int, BYTE>> regionalKeyInInches{{57, TMeas::kAstmInch}};
  const std::string regionalKey = ";Regional";  // fills the signature's nine bytes
  for (size_t i = 0; i < regionalKey.size(); ++i)
    regionalKeyInInches.push_back({48 + int(i), BYTE(regionalKey[i])});
  // Object numbers above 500 or below -1 are written but read back as -1, and raw defaults above
  // 100 read back as 0. Millimetre corrections above 150 and major versions other than 1 are not
  // written at all. Inch corrections come back as the millimetres of the written value: 67 mm
  // gives 60 and 40 mm gives 0. A semicolon, TAB or LF cuts an instrument text there when read,
  // and a leading apostrophe on the name is dropped. A quote, ampersand or CR comes back
  // unchanged.
  const struct {
    const char* what;
    std::vector<std::pair<int, BYTE>> bytes;  // offset and value
    const char16_t* line;                     // the line the text shows it on; none when not written
    std::function<void(TMeas&)> lost;         // what the text does not give back
  } cases[] = {
      {"object number 500",
       {{61, 0xF4}, {62, 0x01}},
       u"    Object Number                   ;;;500\r\n",
       none},
      {"object number 501",
       {{61, 0xF5}, {62, 0x01}},
       u"    Object Number                   ;;;501\r\n",
       noObjectNumber},
      {"object number 1000",
       {{61, 0xE8}, {62, 0x03}},
       u"    Object Number                   ;;;1000\r\n",
       noObjectNumber},
      {"object number -1",
       {{61, 0xFF}, {62, 0xFF}},
       u"    Object Number                   ;;;65535\r\n",
       none},
      {"object number -2",
       {{61, 0xFE}, {62, 0xFF}},
       u"    Object Number                   ;;;65534\r\n",
       noObjectNumber},
      {"raw default diameter 100", {{59, 100}}, u"    Raw Default Bar Diameter [mm]   ;;;'100\r\n", none},
      {"raw default diameter 101",
       {{59, 101}},
       u"    Raw Default Bar Diameter [mm]   ;;;'101\r\n",
       noRawDefault},
      {"raw default diameter 200",
       {{59, 200}},
       u"    Raw Default Bar Diameter [mm]   ;;;'200\r\n",
       noRawDefault},
      {"correction 150 mm", {{60, 150}}, u"    Neighboring Bar Correction [mm] ;;;'150\r\n", none},
      {"correction 151 mm, which the reader refuses", {{60, 151}}, nullptr, none},
      {"correction 200 mm, which the reader refuses", {{60, 200}}, nullptr, none},
      {"inch correction 130 mm",
       {{57, 1}, {60, 130}},
       u"    Neighboring Bar Correction [in] ;;;'5.2\r\n",
       none},
      {"inch correction 50 mm",
       {{57, 1}, {60, 50}},
       u"    Neighboring Bar Correction [in] ;;;'2.0\r\n",
       none},
      {"inch correction 0 mm", {{57, 1}, {60, 0}}, u"    Neighboring Bar Correction [in] ;;;'-\r\n", none},
      {"inch correction 67 mm",
       {{57, 1}, {60, 67}},
       u"    Neighboring Bar Correction [in] ;;;'2.4\r\n",
       correction(60)},
      {"inch correction 75 mm",
       {{57, 1}, {60, 75}},
       u"    Neighboring Bar Correction [in] ;;;'2.8\r\n",
       correction(70)},
      {"inch correction 40 mm",
       {{57, 1}, {60, 40}},
       u"    Neighboring Bar Correction [in] ;;;'0.0\r\n",
       correction(0)},
      {"inch correction 140 mm",
       {{57, 1}, {60, 140}},
       u"    Neighboring Bar Correction [in] ;;;'0.0\r\n",
       correction(0)},
      {"version 1.255", {{1, 255}}, u"Armivue+ Data File Version          ;;;'1.255\r\n", none},
      {"version 2.3, which the reader refuses", {{0, 2}}, nullptr, none},
      {"version 0.3, which the reader refuses", {{0, 0}}, nullptr, none},
      {"semicolon in the name",
       {{5, ';'}},
       u"    Name                            ;;;ABC;EFGHIJKLMNOP\r\n",
       name(u"ABC")},
      {"TAB in the name",
       {{5, '\t'}},
       u"    Name                            ;;;ABC\tEFGHIJKLMNOP\r\n",
       name(u"ABC")},
      {"TAB opening the serial number",
       {{18, '\t'}},
       u"    Serial Number                   ;;;\tERIAL\r\n",
       [](TMeas& meas) { meas.serialNumber.Empty(); }},
      {"semicolon in the software version",
       {{35, ';'}},
       u"    Software Version                ;;;'2;0.1\r\n",
       [](TMeas& meas) { meas.softwareVersion = u"2"; }},
      {"line feed in the signature",
       {{49, '\n'}},
       u"    Signature                       ;;;'0\n000203X\r\n",
       [](TMeas& meas) { meas.signature = u"0"; }},
      {"apostrophe opening the name",
       {{2, '\''}},
       u"    Name                            ;;;'BCDEFGHIJKLMNOP\r\n",
       name(u"BCDEFGHIJKLMNOP")},
      {"apostrophe opening the software version",
       {{34, '\''}},
       u"    Software Version                ;;;''.0.1\r\n",
       none},
      {"quote, ampersand and CR in the name",
       {{3, '"'}, {4, '&'}, {5, '\r'}},
       u"    Name                            ;;;A\"&\rEFGHIJKLMNOP\r\n",
       none},
      {"empty name", {{2, 0}}, u"    Name                            ;;;\r\n", none},
      // The signature's key word sends the reader to the wrong line for the unit system, and the
      // inch correction is then no number of millimetres.
      {"signature naming the unit system's key in inches", regionalKeyInInches, nullptr, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Nine readings, so reading 8 has cover 10 + 8 = 18.
    std::vector<BYTE> record = BinaryRecord('A', 9);
    for (const auto& [offset, value] : c.bytes) record[size_t(offset)] = value;
    TMeas meas;
    // A reading preset before parsing shows that ParseBinaryRecord replaces the readings rather
    // than adding to them.
    meas.readings = {{7, 7, 7}};
    ASSERT_TRUE(device.ParseBinaryRecord(meas, record.data()));
    ASSERT_EQ(meas.readings.size(), 9u);
    EXPECT_EQ(meas.readings[8].cover, 18);
    const int length = device.WriteDataFile(meas, nullptr, 0);
    // Cases without a line must not be written at all: the length is 0 and the buffer stays
    // untouched.
    if (!c.line) {
      std::u16string buffer(4000, u'*');
      EXPECT_EQ(length, 0);
      EXPECT_EQ(device.WriteDataFile(meas, buffer.data(), int(buffer.size())), 0);
      EXPECT_EQ(buffer, std::u16string(4000, u'*'));
      continue;
    }
    const std::u16string text = Write(meas);
    EXPECT_NE(text.find(c.line), std::u16string::npos) << CString(text).ToUtf8();
    // The expected object is the parsed one with the case's losses applied, and everything else
    // must survive the text.
    TMeas expected = meas;
    c.lost(expected);
    EXPECT_EQ(Fields(Read(CString(text))), Fields(expected));
  }
}

// Records of every kind of byte are all read with their readings. Each one's text is written
// unless its reader would refuse it whole, which only a version other than 1, a correction
// beyond 150 mm outside inches or a separator in a text of the instrument can bring about; a
// written text gives back all the readings.
TEST_F(ArmivueDataFile, EveryBinaryRecordKeepsItsReadingsAndItsTextGivesThemBack) {
  // A fixed seed makes the 2000 records the same on every run.
  std::mt19937 random(50);
  // Picks one listed value uniformly. A value listed more than once is more likely, so record[0]
  // is 1 in three of five picks.
  const auto pick = [&](std::initializer_list<int> values) {
    return BYTE(*(values.begin() + std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)));
  };
  const auto any = [&] { return BYTE(std::uniform_int_distribution<int>(0, 255)(random)); };
  const auto hasSeparator = [](const TMeas& meas) {
    for (const CString* text :
         {&meas.name, &meas.serialNumber, &meas.softwareVersion, &meas.hardwareIndex, &meas.signature})
      if (text->FindOneOf(u";\t\n") >= 0) return true;
    return false;
  };
  int written = 0;
  for (int n = 0; n < 2000; ++n) {
    std::vector<BYTE> record(Device::CArmiSmartDevice::kBinaryRecordSize, 0);
    record[0] = pick({1, 1, 1, 0, 2});
    record[1] = any();
    // Each text of ordinary characters, now and then with one that its line may not carry.
    for (const auto& [offset, size] : {std::pair{2, 16}, {18, 16}, {34, 9}, {43, 5}, {48, 9}}) {
      const int length = std::uniform_int_distribution<int>(0, size)(random);
      for (int i = 0; i < length; ++i)
        record[size_t(offset + i)] = pick({'A', 'z', '5', ' ', '.', 0xE9, 0x85});
      if (length > 0 && pick({0, 0, 0, 1}))
        record[size_t(offset + std::uniform_int_distribution<int>(0, length - 1)(random))] =
            pick({';', '\t', '\n', '\r', '\'', '"', '&', '#'});
    }
    record[57] = pick({0, 1, 2, 3});
    record[58] = pick({'A', 'M'});
    // any() adds one random byte to each list of edge values.
    record[59] = pick({0, 16, 100, 101, any()});
    record[60] = pick({0, 40, 50, 67, 75, 130, 150, 151, any()});
    record[61] = any();
    record[62] = pick({0, 1, 0xFF, any()});
    // The count stays below 100, so every record must parse.
    record[63] = pick({0, 1, 99, BYTE(any() % 100)});
    // Bytes 64 to 261 hold both the covers and the raw diameters, drawn from their edge values.
    for (int i = 64; i < 262; ++i) record[size_t(i)] = pick({0, 1, 60, 61, 254, 255, any()});
    SCOPED_TRACE(n);
    TMeas meas;
    ASSERT_TRUE(device.ParseBinaryRecord(meas, record.data()));
    ASSERT_EQ(meas.readings.size(), size_t(record[63]));
    // The writer may refuse only when this holds. Only that direction is checked, so a record
    // meeting this may still be written.
    const bool refusedByTheReader =
        record[0] != 1 || (record[57] != 1 && record[60] > 150) || hasSeparator(meas);
    if (device.WriteDataFile(meas, nullptr, 0) == 0) {
      EXPECT_TRUE(refusedByTheReader);
      continue;
    }
    ++written;
    // Only the readings are compared, since a written text may lose other fields, as the case
    // table above shows.
    EXPECT_EQ(Readings(Read(CString(Write(meas)))), Readings(meas));
  }
  // More than half of the records must be written, so that the round trip is checked on many of
  // them.
  EXPECT_GT(written, 1000);
}

}  // namespace
