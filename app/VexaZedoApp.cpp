#include "app/VexaZedoApp.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "appbase/BoxCaption.h"
#include "appbase/DiagnosticMode.h"
#include "appbase/ProgramFolder.h"
#include "appbase/Registry.h"
#include "appbase/SettingsWriteFailure.h"
#include "device/DeviceThread.h"
#include "device/ShowMessage.h"
#include "device/streamio/StreamIO.h"
#include "document/Units.h"
#include "drivers/DriverClasses.h"
#include "platform/base/FileException.h"
#include "platform/base/SystemPath.h"
#include "platform/base/UserFolders.h"
#include "platform/registry/RegistryStore.h"
#include "platform/res/LanguageModule.h"
#include "platform/res/ResourceLookup.h"
#include "platform/res/StringTable.h"
#include "platform/ui/IdleProcessing.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceBitmaps.h"
#include "platform/ui/ResourceIcons.h"
#include "resources/ResourceIds.h"

namespace {

CVexaZedoApp* g_app = nullptr;

constexpr const char16_t* kLanguageFileValue = u"LanguageFile";
constexpr const char16_t* kDataFolderValue = u"DataFolder";
constexpr const char16_t* kDateTimeFormatValue = u"DTFormat";
constexpr const char16_t* kDiagnosticMarker = u"debug_info.txt";
constexpr int kMaxErrorText = 128;

void ShowWriteFailure() {
  MessageBox(nullptr, WithSettingsFolderRefusal(ResString(IDS_REGISTRY_WRITE_FAILED)), u"",
             MB_OK | MB_ICONERROR);
}

// A settings folder that others may write, or that cannot be used at all, keeps no setting: the
// user hears why, naming it, at its first use; and why a value could not be saved in the user's
// own folder, once for each reason.
void ShowRefusedSettingsFolder(const CString& text) { MessageBox(nullptr, text, u"", MB_OK | MB_ICONERROR); }

bool FileExists(const CString& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(ToSystemPath(path)), error);
}

// The folder that takes the temporary logs when the program folder is not writable: the user's
// data folder, named by absolute paths only (UserFolders.h).
CString UserDataFolder() { return FromSystemPath(UserBaseFolder("XDG_DATA_HOME", ".local/share")); }

}  // namespace

CVexaZedoApp* GetZedoApp() { return g_app; }

CVexaZedoApp::CVexaZedoApp() : CVexaZedoApp(GetModuleFileName(nullptr)) {}

CVexaZedoApp::CVexaZedoApp(const CString& programPath) : m_strProgramPath(programPath) {
  g_app = this;
  SetDefaultBoxCaption(kBoxCaption);
  m_programVersion.CreateFromModule(nullptr);
  m_languageVersion.CreateFromModule(m_hLanguageModule);
}

CVexaZedoApp::~CVexaZedoApp() {
  m_mainFrame.reset();
  if (g_app == this) {
    g_app = nullptr;
    SetIdleHandler({});
    SetRegStoreRefusalNotice({});
    SetProgramFolder(CString());
    SetDiagnosticMode(false);
    SetDefaultBoxCaption(CString());
  }
}

bool CVexaZedoApp::InitInstance() {
  try {
    return StartUp();
  } catch (const CFileException& error) {
    CString detail;
    detail.Format(u"%s (%d)", error.m_strFileName.GetString(), int(error.m_lOsError));
    CString text = ResString(IDS_UNHANDLED_EXCEPTION);
    text.Replace(u"%1", detail.Left(kMaxErrorText));
    ShowMessage(3, text, nullptr, "ZD-Zedo", 273);
  } catch (const std::exception& error) {
    CString text = ResString(IDS_UNHANDLED_EXCEPTION);
    text.Replace(u"%1", CString::FromUtf8(error.what()).Left(kMaxErrorText));
    ShowMessage(3, text, nullptr, "ZD-Zedo", 273);
  }
  return false;
}

bool CVexaZedoApp::StartUp() {
  m_hOwnModule = AfxGetResourceHandle();
  m_bOwnModuleKnown = true;
  SetRegStoreRefusalNotice(&ShowRefusedSettingsFolder);
  UseResourceBitmaps();
  const int separator = m_strProgramPath.ReverseFind(u'/');
  m_strProgramFolder = separator >= 0 ? m_strProgramPath.Left(separator) : CString();
  SetProgramFolder(m_strProgramFolder);
  PrepareTempLogFolder();
  LoadSettings();
  LoadLanguageDll();
  StreamIO::InitStreamIO();
  Device::RegisterDriverClasses();
  m_bDeviceLibraryStarted = true;
  Device::StartDeviceThread();

  m_mainFrame = std::make_unique<CMainFrame>();
  AfxSetMainWnd(m_mainFrame.get());
  SetIdleHandler([this](LONG count) { return OnIdle(count); });
  if (!m_mainFrame->LoadFrame(IDR_MAINFRAME)) return false;
  m_mainFrame->SetIcon(LoadAppIcon(IDR_MAINFRAME), TRUE);
  m_mainFrame->DragAcceptFiles(TRUE);
  m_bDiagnostic = FileExists(m_strProgramFolder + u"/" + kDiagnosticMarker);
  SetDiagnosticMode(m_bDiagnostic);
  m_mainFrame->ShowWindow(SW_SHOW);
  m_mainFrame->UpdateWindow();
  m_mainFrame->StartUpdateCheckLater();
  return true;
}

void CVexaZedoApp::PrepareTempLogFolder() {
  // A folder given before start-up is the one, made by whoever gave it.
  if (!m_strTempLogPath.IsEmpty()) {
    SetTempLogFolder(m_strTempLogPath);
    return;
  }
  m_strTempLogPath = MakeTempLogFolder(m_strProgramFolder, UserDataFolder());
  SetTempLogFolder(m_strTempLogPath);
}

BOOL CVexaZedoApp::OnIdle(LONG count) { return RunFrameworkIdle(count); }

int CVexaZedoApp::ExitInstance() {
  m_mainFrame.reset();
  AfxSetMainWnd(nullptr);
  SetIdleHandler({});
  if (m_bDeviceLibraryStarted) {
    Device::StopDeviceThread();
    StreamIO::ExitStreamIO();
  }
  m_bDeviceLibraryStarted = false;
  return 0;
}

void CVexaZedoApp::LoadSettings() {
  // The missing values are written together, which also creates the key: a first start replaces
  // the settings file once instead of once per value. Each value that cannot be written is
  // still reported on its own, unless the user was just told why the settings folder is refused
  // or cannot be written, which holds for every value; start-up goes on with defaults. A value
  // the store could not read (the user was told why) may well be there: its default is used but
  // not written over it.
  std::vector<SRegValue> missing;
  CString text;
  const SRegGet language = RegGetString(kSettingsKey, kLanguageFileValue, text);
  if (language && text.GetLength() <= CRegistry::kMaxString) {
    m_strLanguageFile = text;
  } else {
    m_strLanguageFile = m_strProgramPath;
    if (language.outcome != SRegGet::kNotRead)
      missing.push_back(SRegValue::String(kLanguageFileValue, m_strLanguageFile));
  }
  text.Empty();
  const SRegGet dataFolder = RegGetString(kSettingsKey, kDataFolderValue, text);
  if (dataFolder && text.GetLength() <= CRegistry::kMaxString) {
    m_strDataFolder = text;
  } else {
    m_strDataFolder.Empty();
    if (dataFolder.outcome != SRegGet::kNotRead)
      missing.push_back(SRegValue::String(kDataFolderValue, m_strDataFolder));
  }
  DWORD format = 0;
  const SRegGet dateTimeFormat = RegGetDword(kSettingsKey, kDateTimeFormatValue, format);
  if (dateTimeFormat) {
    m_dwDateTimeFormat = format;
  } else {
    m_dwDateTimeFormat = 0;
    if (dateTimeFormat.outcome != SRegGet::kNotRead)
      missing.push_back(SRegValue::Dword(kDateTimeFormatValue, 0));
  }
  if (!missing.empty() && !RegSetValues(kSettingsKey, missing) && !RegStoreRefusalWasTold())
    for (std::size_t i = 0; i < missing.size(); ++i) ShowWriteFailure();
  SetDateTimeFormatSetting(m_dwDateTimeFormat);
}

void CVexaZedoApp::LoadLanguageDll() {
  m_languageVersion.CreateFromModule(nullptr);
  if (m_strLanguageFile.Find(kLanguageModuleExtension) > 0) {
    CFileVersionInfo program;
    CFileVersionInfo module;
    if (program.CreateFromModule(nullptr) && module.CreateFromFile(m_strLanguageFile) &&
        program.GetProductVersionPart(3) == module.GetProductVersionPart(3) &&
        program.GetProductVersionPart(2) == module.GetProductVersionPart(2)) {
      if (HMODULE loaded = LoadLibrary(m_strLanguageFile)) {
        m_hLanguageModule = loaded;
        AfxSetResourceHandle(loaded);
        m_languageVersion = module;
        return;
      }
    }
  }
  // A module loaded before stays loaded: texts handed out from it may still be in use.
  m_hLanguageModule = nullptr;
  if (m_bOwnModuleKnown) AfxSetResourceHandle(m_hOwnModule);
}

bool CVexaZedoApp::SaveDateTimeFormat(DWORD value) {
  m_dwDateTimeFormat = value;
  SetDateTimeFormatSetting(value);
  if (!RegKeyExists(kSettingsKey) || !RegSetDword(kSettingsKey, kDateTimeFormatValue, value)) {
    ShowWriteFailure();
    return false;
  }
  return true;
}

bool CVexaZedoApp::SaveLanguageFile(const CString& path) {
  m_strLanguageFile = path;
  bool written = RegKeyExists(kSettingsKey) && RegSetString(kSettingsKey, kLanguageFileValue, path);
  if (!written) ShowWriteFailure();
  LoadLanguageDll();
  return written;
}

CString CVexaZedoApp::GetLanguageFile(bool fullPath) {
  if (m_strLanguageFile.IsEmpty()) SaveLanguageFile(m_strProgramPath);
  if (fullPath) return m_strLanguageFile;
  const int separator = m_strLanguageFile.ReverseFind(u'/');
  return separator >= 0 ? m_strLanguageFile.Left(separator + 1) : m_strLanguageFile;
}

void CVexaZedoApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}
