/*
 * Turns a measurement object into the data-file text that CArmivueDataFileReader reads: labelled
 * lines with the label padded to 36 columns and three semicolons before the value, a settings
 * block, a quoted comment, then the data block and a table with one line per reading. Write first
 * checks the unit system and storage mode, since both index name arrays. It then parses the whole
 * text back with the reader and returns it only when that read succeeds; on refusal the text is
 * left empty.
 */
#include "drivers/ArmivueDataFileWriter.h"

#include <iterator>

#include "drivers/ArmivueBarTable.h"
#include "drivers/ArmivueDataFileReader.h"
#include "drivers/EscapeMarkup.h"
#include "platform/base/LocalTime.h"

namespace Device {
namespace {

// Both arrays are indexed directly by meas.regional and meas.storageMode, so their order must
// follow those values; Write's two range checks keep the indexes inside them, and the reader
// accepts each of these names back.
constexpr const char16_t* kRegionalNames[] = {u"Metric", u"ASTM inch", u"ASTM mm", u"Japanese"};
constexpr const char16_t* kStorageNames[] = {u"Manual", u"Auto"};
constexpr const char16_t* kNewLine = u"\r\n";
constexpr const char16_t* kApostrophe = u"'";
constexpr const char16_t* kQuote = u"\"";
constexpr const char16_t* kNoMarker = u"";
// Corrections in inches, selected by the correction in millimetres divided by ten.
constexpr const char16_t* kInchCorrections[] = {u"0.0", u"0.0", u"0.0", u"0.0", u"0.0", u"2.0", u"2.4",
                                                u"2.8", u"3.2", u"3.6", u"4.0", u"4.4", u"4.8", u"5.2"};

// Whether the reader takes the text at all. A text that loses some values on the way still
// brings every reading; one that the reader refuses brings none: a version of another major
// number, a correction in millimetres beyond the largest it reads, or an instrument text whose
// separators move its key words where the reader looks for another line.
bool IsReadBack(const CString& text) {
  // The parsed copy is thrown away; only whether the reader accepts the text matters.
  SArmivueMeasurement back;
  return CArmivueDataFileReader(text).Read(back);
}

CString Number(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

CString Blanks(int count) { return CString(u' ', count); }

}  // namespace

bool CArmivueDataFileWriter::Write(const SArmivueMeasurement& meas, CString& text) {
  text.Empty();
  if (meas.regional > SArmivueMeasurement::kJapanese) return false;
  if (meas.storageMode > SArmivueMeasurement::kAutoStorage) return false;
  AppendLabel(text, u"Armivue+ Data File Version", kApostrophe, meas.version.Format(2));
  text += kNewLine;
  text += u"Instrument Data\r\n";
  AppendLabel(text, u"    Name", kNoMarker, meas.name);
  AppendLabel(text, u"    Serial Number", kNoMarker, meas.serialNumber);
  AppendLabel(text, u"    Software Version", kApostrophe, meas.softwareVersion);
  AppendLabel(text, u"    Hardware Index", kNoMarker, meas.hardwareIndex);
  AppendLabel(text, u"    Signature", kApostrophe, meas.signature);
  text += kNewLine;
  AppendSettings(text, meas);
  // The reader takes the comment as the text between the next two double quotes after its key and
  // passes it through EscapeMarkup with false, the counterpart of the call here.
  text += u"Comment\r\n    \"" + EscapeMarkup(meas.comment, true) + u"\"\r\n\r\n\r\n\r\n";
  AppendData(text, meas);
  // On refusal the text is emptied, so a caller never gets a partial text.
  if (IsReadBack(text)) return true;
  text.Empty();
  return false;
}

void CArmivueDataFileWriter::AppendLabel(CString& text, const char16_t* label, const char16_t* marker,
                                         const CString& value) {
  // "%-36s" pads the label to 36 characters. The following ";;;" gives the three semicolons that
  // let the reader keep an empty value in its place. The marker then stands right before the
  // value: the reader strips a leading apostrophe, and a double quote opens the object name.
  text.AppendFormat(u"%-36s;;;%s%s\r\n", label, marker, value.GetString());
}

void CArmivueDataFileWriter::AppendSettings(CString& text, const SArmivueMeasurement& meas) {
  const bool astm = CArmivueBarTable::IsAstm(meas.regional);
  text += u"Settings\r\n";
  AppendLabel(text, u"    Regional", kNoMarker, kRegionalNames[meas.regional]);
  AppendLabel(text, u"    Data Storage Mode", kNoMarker, kStorageNames[meas.storageMode]);
  // The raw value goes out as stored; the diameter after it comes from the bar table. Under ASTM
  // it is written as "#" plus the number, without a unit.
  AppendLabel(text, u"    Raw Default Bar Diameter [mm]", kApostrophe, Number(meas.rawDefaultDiameter));
  const CString diameter = Number(CArmivueBarTable::Diameter(meas.regional, meas.rawDefaultDiameter));
  if (astm)
    AppendLabel(text, u"    Default Bar Diameter", kApostrophe, u"#" + diameter);
  else
    AppendLabel(text, u"    Default Bar Diameter [mm]", kApostrophe, diameter);
  const bool inch = meas.regional == SArmivueMeasurement::kAstmInch;
  AppendLabel(text, inch ? u"    Neighboring Bar Correction [in]" : u"    Neighboring Bar Correction [mm]",
              kApostrophe, CorrectionText(meas.regional, meas.correction));
  text += kNewLine;
}

void CArmivueDataFileWriter::AppendData(CString& text, const SArmivueMeasurement& meas) {
  text += u"Data\r\n";
  // The WORD cast writes a negative object number as its 16-bit unsigned value, so -1 becomes
  // 65535.
  AppendLabel(text, u"    Object Number", kNoMarker, Number(WORD(meas.objectNumber)));
  // The opening quote comes as the marker and the closing one is appended, so the reader can take
  // the name whole even when it holds semicolons.
  AppendLabel(text, u"    Object Name", kQuote, EscapeMarkup(meas.objectName, true) + kQuote);
  AppendLabel(text, u"    Date", kApostrophe, DateText(meas.date));
  // The reader fails a text whose table brings back fewer rows than this count.
  AppendLabel(text, u"    # of Measurements", kNoMarker, Number(int(meas.readings.size())));
  text += u"\r\n\r\n";
  switch (meas.regional) {
    case SArmivueMeasurement::kAstmMm:
      text += u"Number            ;Cover [mm]        ;Diameter          ;Raw Diameter [mm] \r\n";
      break;
    case SArmivueMeasurement::kAstmInch:
      text += u"Number            ;Cover [in]        ;Diameter          ;Raw Diameter [mm] \r\n";
      break;
    default:
      text += u"Number            ;Cover [mm]        ;Diameter [mm]     ;Raw Diameter [mm] \r\n";
      break;
  }
  const CString dashes(u'-', 18);
  // These are four runs of 18 dashes, each equal to the reader's separator token; the reader
  // starts the rows after them.
  text += dashes + u";" + dashes + u";" + dashes + u";" + dashes + kNewLine;
  for (const SArmivueReading& reading : meas.readings) AppendReading(text, meas.regional, reading);
}

void CArmivueDataFileWriter::AppendReading(CString& text, BYTE regional, const SArmivueReading& reading) {
  // Each row gives four separated fields (number, cover, diameter, raw diameter), matching the
  // reader's step of four tokens per row.
  text.AppendFormat(u"%2d", reading.number);
  text += Blanks(16) + u";";
  // A cover of 255 is written as "n/a". An inch cover is millimetres / kMillimetresPerInch with
  // two decimals: 50 mm gives "1.97", which the reader rounds back to 50.
  if (reading.cover == 255)
    text += u"n/a" + Blanks(15);
  else if (regional == SArmivueMeasurement::kAstmInch)
    text.AppendFormat(u"%4.2f%s", reading.cover / kMillimetresPerInch, Blanks(14).GetString());
  else
    text.AppendFormat(u"%3d%s", reading.cover, Blanks(15).GetString());
  text += u";";
  // A raw diameter of 0 is written as "n/a" in both diameter columns; the reader turns that back
  // into 0.
  if (reading.rawDiameter == 0) {
    text += u"n/a" + Blanks(15) + u";";
  } else {
    const int value = CArmivueBarTable::Diameter(regional, reading.rawDiameter);
    // A one-digit value gets one extra blank so the field stays 18 wide. "#5" plus 16 blanks and
    // "#10" plus 15 blanks are both 18 characters, as are " 8" plus 16 blanks and "12" plus 16
    // blanks.
    const bool oneDigit = value < 10;
    if (CArmivueBarTable::IsAstm(regional))
      text += u"#" + Number(value) + Blanks(oneDigit ? 16 : 15) + u";";
    else
      text += (oneDigit ? u" " : u"") + Number(value) + Blanks(16) + u";";
  }
  if (reading.rawDiameter == 0)
    text += u"n/a";
  else
    text.AppendFormat(u"%2d", reading.rawDiameter);
  text += kNewLine;
}

CString CArmivueDataFileWriter::CorrectionText(BYTE regional, BYTE correction) {
  // The reader reads any text holding '-' as a correction of 0.
  if (correction == 0) return u"-";
  if (regional != SArmivueMeasurement::kAstmInch) return Number(correction);
  const int index = correction / 10;
  return kInchCorrections[index < int(std::size(kInchCorrections)) ? index : 0];
}

CString CArmivueDataFileWriter::DateText(std::int64_t date) {
  SLocalTime local;
  StampToLocalTime(date, local);
  CString text;
  // The numbers are written without leading zeros, and two blanks separate the date from the time.
  text.Format(u"%d.%d.%d  %d:%d:%d", local.day, local.month, local.year, local.hour, local.minute,
              local.second);
  return text;
}

}  // namespace Device
