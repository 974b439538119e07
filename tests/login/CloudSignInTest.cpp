/*
 * Drives the cloud sign-in of a device end to end against an HTTPS stub process. Each test queues
 * the stub's answers per path, which it gives in the order listed. It then scripts what the user
 * does in the modal sign-in dialog and in any message box, and runs the login check or the dialog.
 * Last it inspects the dialogs and boxes that were shown and the requests the stub logged. A stub
 * has to be built before the check runs, because building it points the cloud settings at it.
 */
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "login/CloudService.h"
#include "login/LoginCheck.h"
#include "login/RemoteLoginDlg.h"
#include "login/ServerLoginDlg.h"
#include "platform/registry/RegistryStore.h"
#include "platform/res/ControlStyles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/Wnd.h"
#include "resources/ResourceIds.h"
#include "tests/login/LoginFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

using nlohmann::json;

// The stub's JSON form of one answer for a path: the HTTP status and the body as text.
json Answer(int status, const std::string& body) { return {{"status", status}, {"body", body}}; }
// An answer whose body is given as the hexadecimal digits of its bytes, which need not be UTF-8.
json BytesAnswer(int status, const std::string& hex) { return {{"status", status}, {"hex", hex}}; }

const std::string kTokenPath = "/api/token/get/";
const std::string kUploadPath = "/api/account/device/log/";
// The token answer for tests that must get past the token step; the upload after it then has to
// carry "Bearer tok-123".
const json kTokenGranted = Answer(200, R"({"access_token":"tok-123","token_type":"bearer"})");

// The user of the sign-in dialog: types the e-mail and password and presses "Sign in".
CScriptedAnswers::DialogScript SignInAs(const CString& email, const CString& password) {
  // The e-mail and password are captured by value because the script runs later, while the dialog
  // is modal, long after SignInAs has returned.
  return [email, password](CWnd& dialog) {
    dialog.SetDlgItemText(IDC_LOGIN_NAME, email);
    dialog.SetDlgItemText(IDC_LOGIN_PASSWORD, password);
    // Sending IDOK as WM_COMMAND acts as pressing the button. A failed sign-in answered with Retry
    // leaves the dialog open, so the same script may press it again.
    dialog.SendMessage(WM_COMMAND, IDOK);
  };
}

// Fixture that runs the login check for a probe and keeps what the tests inspect afterwards.
class CloudSignInTest : public LoginTest {
 protected:
  // Runs the login check for the Leeb probe with the cloud right required.
  bool CheckProbe(CString& email) {
    // The probe is kept in the fixture so a test can read the device's own login record after the
    // check has ended.
    m_probe = LeebProbe();
    CLoginCheck check(nullptr, *m_probe, SDeviceLogin::kCloudSignInDone, email);
    const bool passed = check.Run();
    // The flags come from the check's login record, which may differ from the device's own; the
    // failure tests read the device's record instead.
    m_flags = check.GetLogin().flags;
    return passed;
  }

  std::unique_ptr<Device::CJvDevice> m_probe;
  WORD m_flags = 0;
};

// The token request carries the e-mail as user name and client id, the upload the device's
// identity pairs with the token; every value is percent-encoded.
TEST_F(CloudSignInTest, TheProbeSignsInAndUploadsItsIdentity) {
  CCloudStub stub({{kTokenPath, {kTokenGranted}}, {kUploadPath, {Answer(200, R"({"status":"ok"})")}}});
  // Checks what the dialog shows before typing: the e-mail passed in is filled in, and the
  // password field hides its text.
  answers.AddModalDialogScript([](CWnd& dialog) {
    CString shown;
    dialog.GetDlgItemText(IDC_LOGIN_NAME, shown);
    EXPECT_EQ(shown, CString(u"old@example.com"));
    dialog.GetDlgItemText(IDC_SERVER_LOGIN_PROMPT, shown);
    EXPECT_EQ(shown, CString(u"Please log in to your account on 127.0.0.1:"));
    EXPECT_TRUE(dialog.GetDlgItem(IDC_LOGIN_PASSWORD)->GetStyle() & ES_PASSWORD);
    // The e-mail and password hold '+', '@', '&', '=', a space and '%', so each must be
    // percent-encoded. Otherwise '&' and '=' would split form fields and '+' would read as a
    // space.
    SignInAs(u"a+b@x.org", u"p&w=1 %")(dialog);
  });
  CString email = u"old@example.com";
  EXPECT_TRUE(CheckProbe(email));
  // On success the check writes the typed e-mail back into the caller's string. On failure the
  // string stays as it was.
  EXPECT_EQ(email, CString(u"a+b@x.org"));
  EXPECT_EQ(m_flags, 0x16);
  EXPECT_TRUE(answers.GetMessageBoxes().empty());
  ASSERT_EQ(answers.GetModalDialogs().size(), 1u);
  EXPECT_EQ(answers.GetModalDialogs()[0].templateId, IDD_SERVER_LOGIN);

  const std::vector<json> requests = stub.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["method"], "POST");
  EXPECT_EQ(requests[0]["path"], kTokenPath);
  EXPECT_EQ(requests[0]["headers"]["content-type"], "application/x-www-form-urlencoded");
  // Only the upload is authorized; the token request has no authorization header at all.
  EXPECT_FALSE(requests[0]["headers"].contains("authorization"));
  EXPECT_EQ(requests[0]["body"],
            "username=a%2Bb%40x.org&password=p%26w%3D1%20%25&grant_type=password&client_id=a%2Bb%40x.org");
  EXPECT_EQ(requests[1]["method"], "POST");
  EXPECT_EQ(requests[1]["path"], kUploadPath);
  EXPECT_EQ(requests[1]["headers"]["content-type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[1]["headers"]["authorization"], "Bearer tok-123");
  EXPECT_EQ(requests[1]["body"], "device_name=Durimo%20Live%20Leeb%20Probe");
}

TEST_F(CloudSignInTest, AnEmptyPasswordIsSentAsAnEmptyField) {
  CCloudStub stub({{kTokenPath, {kTokenGranted}}, {kUploadPath, {Answer(200, "{}")}}});
  answers.AddModalDialogScript(SignInAs(u"me@x.org", u""));
  CString email;
  EXPECT_TRUE(CheckProbe(email));
  // The size check comes first so an empty log fails the test instead of being indexed.
  ASSERT_FALSE(stub.Requests().empty());
  EXPECT_EQ(stub.Requests()[0]["body"],
            "username=me%40x.org&password=&grant_type=password&client_id=me%40x.org");
}

// The header value as the stub logs it: each byte one character, as HTTP reads header bytes.
std::string AsLoggedHeader(const std::string& bytes) {
  // Each byte at or above 0x80 is read as one Latin-1 character and written as its two-byte UTF-8
  // form. For example, the bytes C3 A9 become C3 83 C2 A9, while ASCII passes unchanged.
  std::string logged;
  for (const unsigned char byte : bytes) {
    if (byte < 0x80) {
      logged += char(byte);
    } else {
      logged += char(0xC0 | byte >> 6);
      logged += char(0x80 | (byte & 0x3F));
    }
  }
  return logged;
}

// Token answers in every form JSON allows: the token is the string of the answer's own
// "access_token" member as a JSON reader decodes it, sent back as UTF-8; an answer without a
// non-empty string there, or that is no JSON object, signs nobody in.
TEST_F(CloudSignInTest, TheTokenIsReadAsJson) {
  // Each case pairs a token answer body with the token the upload should carry, or null where the
  // sign-in must fail without an upload.
  const struct {
    const char* answer;
    const char* token;  // as UTF-8; null when the sign-in fails
  } cases[] = {
      {R"({"access_token": "x", "token_type":"bearer"})", "x"},
      {"{\n  \"access_token\" : \"x2\"\n}\n", "x2"},
      {R"({"token_type":"bearer","access_token":"y"})", "y"},
      {R"({"x":"access_token","access_token":"t"})", "t"},
      {R"({"error_description":"no access_token","x":"leak"})", nullptr},
      {R"({"access_token":"a\/b"})", "a/b"},
      {R"({"access_token":"a\\b"})", "a\\b"},
      {R"({"access_token":"a\"b"})", "a\"b"},
      {R"({"access_token":"caf\u00e9"})", "caf\xC3\xA9"},
      {R"({"access_token":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
      {R"({"access_token":"\ud800"})", nullptr},
      {R"({"access_token":"x","access_token":"z"})", "z"},
      {R"({"data":{"access_token":"inner"},"access_token":"outer"})", "outer"},
      {R"({"data":{"access_token":"inner"}})", nullptr},
      {R"({"access_token":5})", nullptr},
      {R"({"access_token":null})", nullptr},
      {R"({"access_token":["x"]})", nullptr},
      {R"({"access_token":""})", nullptr},
      {R"(["access_token","x"])", nullptr},
      {R"({"access_token":"x"} trailing)", nullptr},
      {R"({"access_token":"a\r\nX-Injected: 1"})", nullptr},
  };
  // Token answers are queued in case order, and upload answers only for cases meant to succeed. A
  // case that uploads when it should not therefore uses up a later case's answer, and the count
  // check catches it.
  json tokenAnswers = json::array();
  json uploadAnswers = json::array();
  for (const auto& c : cases) {
    tokenAnswers.push_back(Answer(200, c.answer));
    if (c.token) uploadAnswers.push_back(Answer(200, "{}"));
  }
  CCloudStub stub({{kTokenPath, tokenAnswers}, {kUploadPath, uploadAnswers}});
  auto probe = LeebProbe();
  // One dialog serves every case: SignIn is called directly, with no modal loop and no message box
  // to answer.
  CServerLoginDlg dialog(probe.get());
  dialog.SetEmail(u"me@x.org");
  size_t requests = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(dialog.SignIn(), c.token != nullptr);
    const std::vector<json> log = stub.Requests();
    // The log grows across cases; `requests` holds the index of this case's first request, so a
    // failed case adds 1 and a successful one adds 2.
    ASSERT_EQ(log.size(), requests + (c.token ? 2 : 1));
    EXPECT_EQ(log[requests]["path"], kTokenPath);
    if (c.token) {
      EXPECT_EQ(log[requests + 1]["path"], kUploadPath);
      // The expected header is the UTF-8 token passed through AsLoggedHeader, since the stub logs
      // header bytes one character each.
      EXPECT_EQ(log[requests + 1]["headers"]["authorization"],
                AsLoggedHeader(std::string("Bearer ") + c.token));
    }
    requests = log.size();
  }
}

// One failing scenario: the stub's answers, the exact text of the box that reports the failure,
// and how many requests the stub logged.
struct SFailedSignInCase {
  const char* name;
  json scenario;
  const char16_t* box;   // the text of the "Login failed" box
  std::size_t requests;  // how many requests reached the service
};

// gtest prints a parameter with this overload in its messages, so only the case name is shown and
// not the whole scenario JSON.
void PrintTo(const SFailedSignInCase& c, std::ostream* out) { *out << c.name; }

class FailedSignInTest : public CloudSignInTest, public ::testing::WithParamInterface<SFailedSignInCase> {};

// The user gives up at the box: the dialog ends, the device's cloud flag is cleared and the
// check fails.
TEST_P(FailedSignInTest, TheBoxTellsWhyAndCancelGivesUp) {
  const SFailedSignInCase& param = GetParam();
  CCloudStub stub(param.scenario);
  // One dialog script and one Cancel: the box is expected exactly once, and Cancel ends the dialog
  // without a second sign-in.
  answers.AddModalDialogScript(SignInAs(u"me@x.org", u"pw"));
  answers.AddMessageBoxAnswer(IDCANCEL);
  CString email = u"old@x.org";
  EXPECT_FALSE(CheckProbe(email));
  // A failed check leaves the caller's e-mail as it was, not the e-mail typed in the dialog.
  EXPECT_EQ(email, CString(u"old@x.org"));
  ASSERT_EQ(answers.GetMessageBoxes().size(), 1u);
  EXPECT_EQ(answers.GetMessageBoxes()[0].text.ToUtf8(), CString(param.box).ToUtf8());
  EXPECT_EQ(answers.GetMessageBoxes()[0].type, UINT(MB_RETRYCANCEL | MB_ICONEXCLAMATION));
  // The device's cloud flag is read from the device itself, so a failure must clear it there and
  // not only in the check's copy.
  EXPECT_FALSE(m_probe->GetLogin().flags & SDeviceLogin::kCloudSignInDone);
  // The count shows where the sign-in stopped. A count of 1 means it stopped at the token, even in
  // cases that queue an upload answer.
  EXPECT_EQ(stub.Requests().size(), param.requests);
}

const std::string kUnverified = R"({"status":"error","code":"ErrorEmailNotVerified","message":"x"})";

// The name lambda turns each case's name into its test name, which is why the names are plain
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Answers, FailedSignInTest,
    ::testing::Values(
        SFailedSignInCase{"TokenWithoutAccessToken",
                          {{kTokenPath, {Answer(200, R"({"token_type":"bearer"})")}}},
                          u"Login failed",
                          1},
        SFailedSignInCase{"TokenWithALineBreak",
                          {{kTokenPath, {Answer(200, "{\"access_token\":\"tok\r\nX-Injected: 1\"}")}},
                           {kUploadPath, {Answer(200, "{}")}}},
                          u"Login failed",
                          1},
        SFailedSignInCase{"EmptyToken",
                          {{kTokenPath, {Answer(200, R"({"access_token":"","token_type":"bearer"})")}},
                           {kUploadPath, {Answer(200, "{}")}}},
                          u"Login failed",
                          1},
        // {"access_token":"t<FF>k"}: a byte that no UTF-8 text holds.
        SFailedSignInCase{"TokenThatIsNotUtf8",
                          {{kTokenPath, {BytesAnswer(200, "7b226163636573735f746f6b656e223a2274ff6b227d")}},
                           {kUploadPath, {Answer(200, "{}")}}},
                          u"Login failed",
                          1},
        // {"access_token":"t<ED A0 80>k"}: a surrogate, which UTF-8 does not encode.
        SFailedSignInCase{
            "TokenWithAnEncodedSurrogate",
            {{kTokenPath, {BytesAnswer(200, "7b226163636573735f746f6b656e223a2274eda0806b227d")}},
             {kUploadPath, {Answer(200, "{}")}}},
            u"Login failed",
            1},
        // {"access_token":"<C0 AF>"}: "/" in a longer form than UTF-8 allows.
        SFailedSignInCase{"TokenWithAnOverlongSlash",
                          {{kTokenPath, {BytesAnswer(200, "7b226163636573735f746f6b656e223a22c0af227d")}},
                           {kUploadPath, {Answer(200, "{}")}}},
                          u"Login failed",
                          1},
        // {"access_token":"t<C0 80>k"}: a zero unit in a longer form than UTF-8 allows.
        SFailedSignInCase{"TokenWithAnOverlongZero",
                          {{kTokenPath, {BytesAnswer(200, "7b226163636573735f746f6b656e223a2274c0806b227d")}},
                           {kUploadPath, {Answer(200, "{}")}}},
                          u"Login failed",
                          1},
        // {"access_token":"<E0 80 AF>"}: "/" in three bytes.
        SFailedSignInCase{"TokenWithAThreeByteOverlongSlash",
                          {{kTokenPath, {BytesAnswer(200, "7b226163636573735f746f6b656e223a22e080af227d")}},
                           {kUploadPath, {Answer(200, "{}")}}},
                          u"Login failed",
                          1},
        // {"access_token":"t<F4 90 80 80>k"}: U+110000, past the last code point.
        SFailedSignInCase{
            "TokenPastTheLastCodePoint",
            {{kTokenPath, {BytesAnswer(200, "7b226163636573735f746f6b656e223a2274f49080806b227d")}},
             {kUploadPath, {Answer(200, "{}")}}},
            u"Login failed",
            1},
        SFailedSignInCase{"UploadOfAnUnverifiedEmail",
                          {{kTokenPath, {kTokenGranted}}, {kUploadPath, {Answer(400, kUnverified)}}},
                          u"Login failed\r\n\r\nThe e-mail has not been verified yet",
                          2},
        SFailedSignInCase{
            "WrongCredentials",
            {{kTokenPath, {Answer(401, R"({"status":"error","code":"ErrorWrongLoginCredentials"})")}}},
            u"Login failed\r\n\r\nThe e-mail or password you entered is incorrect",
            1},
        SFailedSignInCase{"InvalidDeviceName",
                          {{kTokenPath, {kTokenGranted}},
                           {kUploadPath, {Answer(400, R"({"status":"error","code":"InvalidDeviceName"})")}}},
                          u"Login failed\r\n\r\nInvalid device name",
                          2},
        SFailedSignInCase{
            "EscapedDescription",
            {{kTokenPath,
              {Answer(400, R"({"status":"error","code":"Other","error_description":"\u0041\u0042"})")}}},
            u"Login failed\r\n\r\nAB",
            1},
        SFailedSignInCase{
            "PlainDescription",
            {{kTokenPath,
              {Answer(400, R"({"status":"error","code":"Other","error_description":"Plain text"})")}}},
            u"Login failed\r\n\r\nPlain text",
            1},
        SFailedSignInCase{"UnknownCodeWithoutDescription",
                          {{kTokenPath, {Answer(403, R"({"status":"error","code":"ErrorAccountLocked"})")}}},
                          u"Login failed\r\n\r\nErrorAccountLocked",
                          1},
        SFailedSignInCase{"ErrorWithoutTheErrorSequence",
                          {{kTokenPath, {Answer(500, R"({"status": "error", "code": "Busy"})")}}},
                          u"Login failed",
                          1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloudSignInTest, AServiceWithAnUntrustedCertificateIsAnException) {
  // Passing false sets no certificate file for the stub, so the connection fails verification
  // before any request is logged.
  CCloudStub stub({{kTokenPath, {kTokenGranted}}}, false);
  answers.AddModalDialogScript(SignInAs(u"me@x.org", u"pw"));
  CString email;
  EXPECT_FALSE(CheckProbe(email));
  ASSERT_EQ(answers.GetMessageBoxes().size(), 1u);
  EXPECT_EQ(answers.GetMessageBoxes()[0].text, CString(u"Login failed\r\n\r\nException occurred"));
  EXPECT_TRUE(stub.Requests().empty()) << "no request may pass an unverified connection";
}

// No stub is started here; the connection fails and the box shows the same text as a certificate
// failure.
TEST_F(CloudSignInTest, AServiceThatCannotBeReachedIsAnException) {
  answers.AddModalDialogScript(SignInAs(u"me@x.org", u"pw"));
  CString email;
  EXPECT_FALSE(CheckProbe(email));
  ASSERT_EQ(answers.GetMessageBoxes().size(), 1u);
  EXPECT_EQ(answers.GetMessageBoxes()[0].text, CString(u"Login failed\r\n\r\nException occurred"));
}

// After a failure the user may retry in the same dialog; the second sign-in succeeds.
TEST_F(CloudSignInTest, RetryKeepsTheDialogForAnotherSignIn) {
  // The token path answers 401 first and then grants a token, so three requests are expected: the
  // failed token, the second token and the upload.
  CCloudStub stub(
      {{kTokenPath,
        {Answer(401, R"({"status":"error","code":"ErrorWrongLoginCredentials"})"), kTokenGranted}},
       {kUploadPath, {Answer(200, "{}")}}});
  // Retry answers the one box shown, which keeps the dialog open for the second sign-in in the
  // same script.
  answers.AddMessageBoxAnswer(IDRETRY);
  answers.AddModalDialogScript([](CWnd& dialog) {
    SignInAs(u"me@x.org", u"typo")(dialog);
    SignInAs(u"me@x.org", u"right")(dialog);
  });
  CString email;
  EXPECT_TRUE(CheckProbe(email));
  EXPECT_EQ(answers.GetMessageBoxes().size(), 1u);
  EXPECT_EQ(stub.Requests().size(), 3u);
}

TEST_F(CloudSignInTest, BothDialogsEndAtOnceWithoutADevice) {
  // With a null device each dialog's DoModal returns IDCANCEL without showing anything, so no
  // script is used and no modal dialog is recorded.
  CServerLoginDlg serverLogin(nullptr);
  EXPECT_EQ(serverLogin.DoModal(), IDCANCEL);
  CRemoteLoginDlg remoteLogin(nullptr);
  EXPECT_EQ(remoteLogin.DoModal(), IDCANCEL);
  EXPECT_TRUE(answers.GetModalDialogs().empty());
}

TEST_F(CloudSignInTest, RegisterOpensTheServiceWebSite) {
  RegSetString(kServersKey, kCloudServiceValue, u"https://cloud.example.org");
  const std::string record = TestPath("opened.txt");
  const std::string opener = TestPath("opener.sh");
  // The opener is a shell script that appends its first argument, the URL it was given, as one
  // line to the record file.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
  chmod(opener.c_str(), 0755);
  // Registering the script as the shell's open command makes opening the web site run it.
  RegSetString(kShellSettingsKey, kShellOpenCommandValue, CString::FromUtf8(opener));
  answers.AddModalDialogScript([](CWnd& dialog) { dialog.SendMessage(WM_COMMAND, IDC_SERVER_REGISTER); });
  auto probe = LeebProbe();
  CServerLoginDlg dialog(probe.get());
  // Register opens the site but signs nobody in, so the dialog ends with IDCANCEL.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The opener runs as a process of its own; its record appears when it has run.
  std::string opened;
  // Polls every 10 ms, at most 500 times, about 5 s in all, until the opener has written its
  // record.
  for (int i = 0; i < 500 && opened.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(record);
    opened.assign(std::istreambuf_iterator<char>(file), {});
  }
  // The URL opened is exactly the stored cloud service address, followed by the newline the
  // script's printf adds.
  EXPECT_EQ(opened, "https://cloud.example.org\n");
}

}  // namespace
