/*
 * Holds the update server's FTP session and connection for one owner. Connection failures become a
 * stored error text, which is shown only when messages are on and no stop was asked. It also
 * builds the header of test reports. Report values live in one process-wide set behind a mutex, so
 * any helper writes them and any report reads them, and the tester and temperature also go to the
 * registry when they change. Connect must succeed before the connection is used, and IsConnected
 * drops a connection that the server no longer answers.
 */
#include "update/AppHelper.h"

#include <mutex>

#include "appbase/LoadStringOrPlaceholder.h"
#include "device/FileVersionInfo.h"
#include "device/ShowMessage.h"
#include "device/Version.h"
#include "platform/base/LocalTime.h"
#include "platform/net/FtpConnection.h"
#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "platform/registry/RegistryStore.h"
#include "resources/ResourceIds.h"

namespace {

constexpr const char16_t* kUpdateUser = u"jvcust";
constexpr const char16_t* kUpdatePassword = u"hantelKRB";
constexpr UINT kErrorMessageLength = 1024;
constexpr int kHeaderLabelWidth = 25;
constexpr int kDeviceLabelWidth = 18;
constexpr int kProductNameColumn = 15;

// Every field is read and written only while lock is held.
struct SReportValues {
  std::mutex lock;
  CString deviceName;
  CString serialNumber;
  CString softwareVersion;
  CString hwRevision;
  CString signature;
  CString tester;
  CString temperature;
  CString facility;
};

SReportValues& ReportValues() {
  // A function-local static, so every helper in the process shares one set, made at first use.
  static SReportValues values;
  return values;
}

CFileVersionInfo ProgramVersionInfo() {
  CFileVersionInfo info;
  info.CreateFromModule(nullptr);
  return info;
}

CString PadRight(const CString& text, int width) {
  CString padded = text;
  while (padded.GetLength() < width) padded += u' ';
  return padded;
}

// "%d-%b-%Y" with the English month names, whatever the locale.
CString FormatReportDate(const SLocalTime& now) {
  static const char16_t* const kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                            u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  CString text;
  // Months 1 to 12 map to indexes 0 to 11 through (month + 11) % 12: month 1 gives 12 % 12 = 0,
  // Jan, and month 12 gives 23 % 12 = 11, Dec.
  text.Format(u"%02d-%s-%04d", now.day, kMonths[(now.month + 11) % 12], now.year);
  return text;
}

}  // namespace

CAppHelper::CAppHelper() = default;

CAppHelper::~CAppHelper() {
  CloseConnection();
  m_pSession.reset();
}

void CAppHelper::SetReportInfo(const CString& deviceName, const CString& serialNumber,
                               const CString& softwareVersion, const CString& hwRevision,
                               const CString& signature) {
  SReportValues& values = ReportValues();
  std::lock_guard<std::mutex> guard(values.lock);
  values.deviceName = deviceName;
  values.serialNumber = serialNumber;
  values.softwareVersion = softwareVersion;
  values.hwRevision = hwRevision;
  values.signature = signature;
}

void CAppHelper::SetTesterAndTemperature(const CString& tester, const CString& temperature) {
  SReportValues& values = ReportValues();
  bool changed = false;
  {
    std::lock_guard<std::mutex> guard(values.lock);
    // The comparison and the update happen under one lock, so two callers cannot both see the old
    // values; the registry write below runs after the lock is released.
    changed = values.tester != tester || values.temperature != temperature;
    values.tester = tester;
    values.temperature = temperature;
  }
  // A failed write only loses the remembered values; the report still has them.
  if (changed) SaveTesterSettings(tester, temperature);
}

CString CAppHelper::GetFacility() {
  SReportValues& values = ReportValues();
  std::lock_guard<std::mutex> guard(values.lock);
  return values.facility;
}

bool CAppHelper::SaveTesterSettings(const CString& tester, const CString& temperature) {
  const CString key = u"Software\\Jovant\\" + ProgramVersionInfo().GetProductName() + u"\\Settings\\Config";
  // The two values are written in separate statements, so the temperature is still tried when the
  // tester write fails.
  const bool testerWritten = RegSetString(key, u"TesterName", tester);
  const bool temperatureWritten = RegSetString(key, u"AmbientTemperature", temperature);
  return testerWritten && temperatureWritten;
}

CFtpConnection* CAppHelper::ConnectUpdateServer(const CString& folder) {
  // An empty folder means the program's own folder, named after the product name.
  const CString name = folder.IsEmpty() ? ProgramVersionInfo().GetProductName() : folder;
  return Connect(kUpdateUser, kUpdatePassword, u"./DiVudodav/" + name + u"/");
}

CFtpConnection* CAppHelper::Connect(const CString& user, const CString& password, const CString& folder) {
  // Any earlier connection is closed first, so at most one is held and the recorded folder is the
  // one being opened.
  CloseConnection();
  m_strFolder = folder;
  // The session is made once and then kept; a session that failed to open is dropped, so the next
  // call tries again.
  if (!m_pSession) {
    auto session = std::make_unique<CInternetSession>();
    if (!session->IsOpen()) {
      Fail(LoadStringOrPlaceholder(IDS_INTERNET_SESSION_FAILED));
      return nullptr;
    }
    m_pSession = std::move(session);
  }
  // Cleared only once a session exists, so a failed session keeps the text that Fail stored.
  m_strLastError.Empty();
  CString server;
  RegGetString(kUpdateServerKey, kUpdateServerValue, server);
  try {
    // The stop flag goes to the library call, so a stop asked from another thread can end the
    // attempt.
    m_pConnection = m_pSession->GetFtpConnection(server, user, password, m_pStopFlag);
  } catch (const CInternetException& error) {
    CString message;
    error.GetErrorMessage(message, kErrorMessageLength);
    CString number;
    number.Format(LoadStringOrPlaceholder(IDS_INTERNET_ERROR_NUMBER).GetString(), int(error.m_dwError));
    CString text;
    text.Format(u"%s %s", message.GetString(), number.GetString());
    Fail(text);
    return nullptr;
  }
  CString current;
  // Reading the current directory proves the login works before the folder change is tried.
  if (!m_pConnection->GetCurrentDirectory(current)) {
    CloseConnection();
    Fail(LoadStringOrPlaceholder(IDS_FTP_CONNECT_FAILED));
    return nullptr;
  }
  if (!m_pConnection->SetCurrentDirectory(folder)) {
    CloseConnection();
    CString text;
    text.Format(LoadStringOrPlaceholder(IDS_FTP_FOLDER_MISSING).GetString(), folder.GetString());
    Fail(text);
    return nullptr;
  }
  return m_pConnection.get();
}

bool CAppHelper::IsConnected() {
  if (!m_pConnection) return false;
  CString current;
  // A connection that cannot report its directory counts as lost and is closed, so the next
  // Connect starts fresh.
  if (m_pConnection->GetCurrentDirectory(current)) return true;
  CloseConnection();
  return false;
}

void CAppHelper::CloseConnection() {
  if (!m_pConnection) return;
  m_pConnection->Close();
  m_pConnection.reset();
}

void CAppHelper::Fail(const CString& text) {
  // The text is stored even when nothing is shown, so callers can still read it as the last error
  // text.
  m_strLastError = text;
  // A stopped attempt has no one waiting for it: its failure is not shown.
  if (m_pStopFlag && m_pStopFlag->load()) return;
  if (m_bShowMessages) ShowMessage(kErrorMessage, text);
}

void CAppHelper::WriteReportHeader(CString& text, const CString& title, const CString& prefix,
                                   const CString& suffix) const {
  const CFileVersionInfo info = ProgramVersionInfo();
  const CString product = info.GetProductName();
  SLocalTime now;
  StampToLocalTime(CurrentTimeStamp(), now);
  CString time;
  time.Format(u"%02d:%02d", now.hour, now.minute);

  text = prefix + u"\r\n\r\n";
  const CString titleLine = product + u" " + title;
  // The underline has as many dashes as the title line has characters.
  text += titleLine + u"\r\n" + CString(u'-', titleLine.GetLength()) + u"\r\n";
  text += PadRight(u"Date:", kHeaderLabelWidth) + FormatReportDate(now) + u"\r\n";
  text += PadRight(u"Time:", kHeaderLabelWidth) + time + u"\r\n";
  CString versionLine = product + u" Version: ";
  // Pads the version label so the version starts at column 25, where the padded labels end: the
  // product length, plus 10 for the label, plus (15 minus the length) spaces. A product name of 15
  // or more characters gets no padding.
  if (product.GetLength() < kProductNameColumn)
    versionLine += CString(u' ', kProductNameColumn - product.GetLength());
  text += versionLine + CVersion(info.GetProductVersion()).Format(3) + u"\r\n";

  SReportValues& values = ReportValues();
  // The lock is held for the rest of the header, so all values come from one consistent set.
  std::lock_guard<std::mutex> guard(values.lock);
  text += PadRight(u"Tester:", kHeaderLabelWidth) + values.tester + u"\r\n";
  text += PadRight(u"Temperature:", kHeaderLabelWidth) + values.temperature + u" \u00B0C\r\n";
  text += u"\r\n\r\nDevice Info\r\n" + CString(u'-', 11) + u"\r\n";
  text += PadRight(u"Device Name:", kDeviceLabelWidth) + values.deviceName + u"\r\n";
  text += PadRight(u"Serial Number:", kDeviceLabelWidth) + values.serialNumber + u"\r\n";
  text += PadRight(u"Software Version:", kDeviceLabelWidth) + values.softwareVersion + u"\r\n";
  text += PadRight(u"HW Revision:", kDeviceLabelWidth) + values.hwRevision + u"\r\n";
  text += PadRight(u"Signature:", kDeviceLabelWidth) + values.signature;
  // The suffix gets its own line only when one is given; the header always ends with a blank line.
  if (!suffix.IsEmpty()) text += u"\r\n" + suffix;
  text += u"\r\n\r\n";
}
