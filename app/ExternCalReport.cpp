/*
 * Builds the external calibration report and writes it to disk. BuildText first gives CAppHelper
 * the device identity, since the header writer that follows uses it. It then appends the
 * information block and the test report and normalises the text. Write names the file, encodes the
 * text as UTF-16LE and writes it through a replacement file. On failure the user sees an error box
 * and gets an empty path back.
 */
#include "app/ExternCalReport.h"

#include <string>

#include "appbase/LoadStringOrPlaceholder.h"
#include "appbase/ProgramFolder.h"
#include "appbase/SafeFileName.h"
#include "platform/base/FileHandle.h"
#include "platform/base/FileReplacement.h"
#include "platform/ui/MessageBox.h"
#include "resources/ResourceIds.h"
#include "update/AppHelper.h"

namespace {

// Opening and closing colour and size tags, all removed from the report text.
const char16_t* const kTags[] = {u"<red>", u"</red>", u"<grn>", u"</grn>", u"<big>", u"</big>"};

// UTF-16LE with a byte-order mark, each "\n" written as CR LF, as a Unicode text stream does.
std::string Utf16Bytes(const CString& text) {
  // The byte-order mark FF FE, then each unit low byte first: 'A' (0x41) gives 41 00, and "\n"
  // gives 0D 00 0A 00.
  std::string bytes = "\xFF\xFE";
  auto put = [&bytes](char16_t unit) {
    bytes += char(unit & 0xFF);
    bytes += char(unit >> 8);
  };
  for (int i = 0; i < text.GetLength(); ++i) {
    // BuildText leaves only "\n" line ends, so each one becomes exactly one CR LF.
    if (text[i] == u'\n') put(u'\r');
    put(text[i]);
  }
  return bytes;
}

// Writes the bytes beside the file and renames them over it, so that a write that fails (a full
// disk) leaves no cut report under the name.
bool WriteWhole(const CString& path, const std::string& bytes) {
  CFileReplacement replacement(path);
  CFileHandle file;
  if (replacement.OpenTemp(file, CFileHandle::ACCESS_WRITE, 0) != 0) return false;
  int done = 0;
  // A short write counts as a failure just like an error.
  if (file.Write(bytes.data(), int(bytes.size()), done) != 0 || done != int(bytes.size())) return false;
  // The rename happens only after the file has closed without error.
  return file.Close() == 0 && replacement.Commit() == 0;
}

}  // namespace

CString CExternCalReport::BuildText(const SExternCalTexts& texts) {
  // This must come before WriteReportHeader, which writes the identity set here.
  CAppHelper::SetReportInfo(texts.deviceName, texts.serialNumber, texts.softwareVersion, texts.hwRevision,
                            texts.signature);
  CString text;
  CAppHelper().WriteReportHeader(text, u"Calibration Test", u"Format Version: 1000", u"");
  text += texts.instrumentInfo + texts.testReport;
  text.Replace(u"\r\n", u"\n");
  text.Replace(u" \v", u"\t");
  for (const char16_t* tag : kTags) text.Replace(tag, u"");
  return text;
}

CString CExternCalReport::FileName(const CString& referenceSerial, const CString& serialNumber,
                                   const SLocalTime& now) {
  CString name;
  name.Format(u"ExternCal_%s_%s_%04d_%02d_%02d_%02d_%02d_%02d.csv",
              SafeForFileName(referenceSerial).GetString(), SafeForFileName(serialNumber).GetString(),
              now.year, now.month, now.day, now.hour, now.minute, now.second);
  return name;
}

CString CExternCalReport::Write(const CString& text, const SExternCalTexts& texts, const CString& folder) {
  SLocalTime now;
  StampToLocalTime(CurrentTimeStamp(), now);
  // The folder is joined without a separator, so it must end with "/".
  const CString path = folder + FileName(texts.referenceSerial, texts.serialNumber, now);
  CString message;
  // An empty folder writes nothing; the message names the missing log folder instead.
  if (folder.IsEmpty())
    message.Format(u"Failed to open file %s (%s).\nMeasurement data will not be saved.", path.GetString(),
                   kNoTempLogFolder);
  else if (!WriteWhole(path, Utf16Bytes(text)))
    message.Format(u"Failed to open file %s.\nMeasurement data will not be saved.", path.GetString());
  else
    return path;
  MessageBox(nullptr, message, LoadStringOrPlaceholder(IDS_MAIN_TITLE), MB_OK | MB_ICONERROR);
  return CString();
}
