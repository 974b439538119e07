// The text channel: command lines with and without echo, refusals, the line reader, the echo
// probe, identity, login, snapshot and directory listing.

#include "device/DeviceIdent.h"
#include "device/DeviceLogin.h"
#include "platform/base/Clock.h"
#include "tests/device/commands/CommandsFixture.h"

using Sim::CScript;

// Without echo the answer is the whole line up to its CR, and the transcript shows the command
// going out as a 0x10 byte ahead of its text and CR.
TEST_F(CommandsTest, CommandWithoutEchoTakesTheWholeLine) {
  ServeOverSocket(Opened().ExpectText("GPOW\r").ReplyText("4095\r"));
  // A false second argument changes the mode with nothing sent, which is why the script holds only
  // the GPOW exchange.
  Commands().SetTextMode(false, false);
  CString answer;
  EXPECT_TRUE(Commands().QueryPower(answer));
  EXPECT_EQ(answer, CString(u"4095"));
  EXPECT_EQ(Received(), Text("\x10GPOW\r"));
  EXPECT_PEER_OK();
}

// With no SetTextMode call the default expects an echo: the echoed ID and its space are dropped,
// and the rest splits at the semicolons into name, version and serial number.
TEST_F(CommandsTest, CommandWithEchoTakesTheTextAfterTheEchoedCommand) {
  ServeOverSocket(Opened().ExpectText("ID\r").ReplyText("ID ZD-2;1.2.0;VN01-123-4567\r\n"));
  SDeviceIdent ident;
  EXPECT_TRUE(Commands().QueryId(ident));
  EXPECT_EQ(ident.deviceName, CString(u"ZD-2"));
  EXPECT_EQ(ident.appVersion, CString(u"1.2.0"));
  EXPECT_EQ(ident.serialNumber, CString(u"VN01-123-4567"));
  EXPECT_PEER_OK();
}

// The first reply has an empty text between two semicolons; it is skipped, so ZD-2, 1.2.0 and VN01
// still fill name, version and serial number.
TEST_F(CommandsTest, IdentitySkipsEmptyFieldsAndNeedsThreeTexts) {
  ServeOverSocket(Opened()
                      .ExpectText("ID\r")
                      .ReplyText("ZD-2;;1.2.0;VN01\r")
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("ID\r")
                      .ReplyText("ZD-2;1.2.0\r"));
  Commands().SetTextMode(false, false);
  SDeviceIdent ident;
  EXPECT_TRUE(Commands().QueryId(ident));
  EXPECT_EQ(ident.appVersion, CString(u"1.2.0"));
  EXPECT_EQ(ident.serialNumber, CString(u"VN01"));
  // The second reply holds only two texts, one short of an identity, so the query fails.
  EXPECT_FALSE(Commands().QueryId(ident));
  EXPECT_PEER_OK();
}

// The bare ? line makes SendCommand report failure, yet GetReply still returns the ? so a refusal
// can be told apart from silence.
TEST_F(CommandsTest, QuestionMarkIsTheInstrumentsRefusal) {
  ServeOverSocket(Opened().ExpectText("@XX@\r").ReplyText("?\r"));
  Commands().SetTextMode(false, false);
  EXPECT_FALSE(Commands().SendCommand(u"@XX@", kAnswerTimeoutMs));
  EXPECT_STREQ(Commands().GetReply(), "?");
  EXPECT_PEER_OK();
}

// The table shows how an echoed line is read. The answer is the text after the echoed command and
// its space, up to the first CR. An echo with no space after it counts as no answer. A line ending
// in CR without its LF is taken whole, echo included, once the wait runs out.
TEST_F(CommandsTest, CommandAnswerTextsByLineForm) {
  // Time runs ten times faster, so the two cases that wait out kAnswerTimeoutMs end quickly.
  timeScale.Set(10);
  const struct {
    const char* name;
    bool echo;
    std::string line;
    bool result;
    const char* reply;
  } cases[] = {
      {"answer ends at the first CR", false, "12\r", true, "12"},
      {"echoed line without an answer", true, "GPOW\r\n", false, ""},
      {"echoed line with an empty answer", true, "GPOW \r\n", true, ""},
      {"echoed line, answer up to its first CR", true, "GPOW 7\r8\r\n", true, "7"},
      {"echo expected, line times out after CR", true, "GPOW 5\r", true, "GPOW 5"},
      {"line times out without its end", false, "GPOW", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ServeOverSocket(Opened().ExpectText("GPOW\r").ReplyText(c.line));
    // Set for each case with nothing sent, so the script's first line is the GPOW command.
    Commands().SetTextMode(c.echo, false);
    EXPECT_EQ(Commands().SendCommand(u"GPOW", kAnswerTimeoutMs), c.result);
    EXPECT_STREQ(Commands().GetReply(), c.reply);
    EXPECT_PEER_OK();
    // Ends this case's peer so the next ServeOverSocket starts a fresh script.
    m_peer->Stop();
  }
}

// The script takes the 0x10 byte but never answers 0x06, so SendCommand gives up after 500 ms (50
// ms of real time at this scale) without writing the command text.
TEST_F(CommandsTest, CommandFailsWithoutAcknowledgement) {
  timeScale.Set(10);
  ServeOverSocket(CScript().Expect({0x10}));
  EXPECT_FALSE(Commands().SendCommand(u"ID", 500));
  EXPECT_EQ(Received(), Bytes{0x10}) << "the command went out without its acknowledgement";
}

TEST_F(CommandsTest, TextCommandCopiesWhatFitsAndReturnsTheFullLength) {
  ServeOverSocket(Opened()
                      .ExpectText("@EN@\r")
                      .ReplyText("ABCDEFGHIJ\r")
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("\r")
                      .ReplyText("x\r")
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("@CD@\r")
                      .ReplyText("@CD@\n"));
  Commands().SetTextMode(false, false);
  char buffer[5];
  // The result is the answer's full length even when the buffer is smaller: ABCDEFGHIJ has 10
  // characters, but a 5-byte buffer keeps only ABCD and the terminating zero.
  EXPECT_EQ(Commands().TextCommand(u"@EN@", buffer, sizeof buffer, kAnswerTimeoutMs), 10);
  EXPECT_STREQ(buffer, "ABCD");
  EXPECT_EQ(Commands().TextCommand(u"", buffer, sizeof buffer, kAnswerTimeoutMs), 1);
  EXPECT_STREQ(buffer, "?");
  // An answer line that ends in LF instead of CR gives length 0.
  EXPECT_EQ(Commands().TextCommand(u"@CD@", buffer, sizeof buffer, kAnswerTimeoutMs), 0);
  EXPECT_EQ(Commands().TextCommand(u"@CD@", buffer, 1, kAnswerTimeoutMs), 0);
  EXPECT_PEER_OK();
}

// No answer at all gives -1, which sets a failure apart from the 0 of an empty answer.
TEST_F(CommandsTest, TextCommandFailsWithoutLine) {
  timeScale.Set(10);
  ServeOverSocket(Opened().ExpectText("@VB@\r"));
  char buffer[16];
  EXPECT_EQ(Commands().TextCommand(u"@VB@", buffer, sizeof buffer, 500), -1);
}

// The probe sends EC?; the plain answer 0 means the instrument does not echo, so EC1 follows to
// switch echo on, and GetTextMode then reports true.
TEST_F(CommandsTest, EchoProbeFindsAnInstrumentWithoutEchoAndSwitchesItOn) {
  ServeOverSocket(Opened()
                      .ExpectText("EC?\r")
                      .ReplyText("0\r")
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("EC1\r")
                      .ReplyText("1\r"));
  Commands().SetTextMode(false, false);
  EXPECT_TRUE(Commands().SetTextMode(true, true));
  EXPECT_TRUE(Commands().GetTextMode());
  EXPECT_PEER_OK();
}

// The answer EC? 1 shows echo is already on, so the probe sends nothing more and the transcript
// holds the single EC? command.
TEST_F(CommandsTest, EchoProbeFindsAnEchoingInstrument) {
  ServeOverSocket(Opened().ExpectText("EC?\r").ReplyText("EC? 1\r\n"));
  Commands().SetTextMode(false, false);
  EXPECT_TRUE(Commands().SetTextMode(true, true));
  EXPECT_TRUE(Commands().GetTextMode());
  EXPECT_EQ(Received(), Text("\x10"
                             "EC?\r"));
  EXPECT_PEER_OK();
}

// Asking an echoing instrument for no echo sends EC0, and its echoed answer leaves GetTextMode
// false.
TEST_F(CommandsTest, EchoProbeSwitchesAnEchoingInstrumentOff) {
  ServeOverSocket(Opened()
                      .ExpectText("EC?\r")
                      .ReplyText("EC? 1\r\n")
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("EC0\r")
                      .ReplyText("EC0 0\r\n"));
  EXPECT_TRUE(Commands().SetTextMode(false, true));
  EXPECT_FALSE(Commands().GetTextMode());
  EXPECT_PEER_OK();
}

// The echoed answer has X after its CR where the LF belongs, so the probe fails; time runs twenty
// times faster for its wait.
TEST_F(CommandsTest, EchoProbeFailsWhenTheLineFeedIsMissing) {
  timeScale.Set(20);
  ServeOverSocket(Opened().ExpectText("EC?\r").ReplyText("EC? 1\rX"));
  EXPECT_FALSE(Commands().SetTextMode(true, true));
  EXPECT_PEER_OK();
}

// Both texts are quoted, with each quote and backslash escaped by a backslash, and the number
// follows as eight upper-case hex digits, 0x1234ABCD as 1234ABCD. The reply's text before the
// semicolon goes back into userName and the number after it into flags.
TEST_F(CommandsTest, LoginEscapesUserNameAndPassword) {
  ServeOverSocket(
      Opened().ExpectText("RLGI \"a\\\"b\\\\c\"; \"p\\\"w\\\\\"; 1234ABCD\r").ReplyText("a\"b\\c;19\r"));
  Commands().SetTextMode(false, false);
  SDeviceLogin login;
  login.userName = u"a\"b\\c";
  login.password = u"p\"w\\";
  login.number = 0x1234ABCD;
  EXPECT_TRUE(Commands().LoginRemote(login));
  EXPECT_EQ(login.userName, CString(u"a\"b\\c"));
  EXPECT_EQ(login.flags, 19);
  EXPECT_PEER_OK();
}

// The refused first form (the ? line) is retried without the number; a zero number is still
// written as 00000000 on the first try.
TEST_F(CommandsTest, LoginFallsBackToTheFormWithoutNumber) {
  ServeOverSocket(Opened()
                      .ExpectText("RLGI \"op\"; \"\"; 00000000\r")
                      .ReplyText("?\r")
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("RLGI \"op\"; \"\"\r")
                      .ReplyText(";65538\r"));
  Commands().SetTextMode(false, false);
  SDeviceLogin login;
  login.userName = u"op";
  EXPECT_TRUE(Commands().LoginRemote(login));
  // The empty text before the semicolon replaces the user name.
  EXPECT_EQ(login.userName, CString(u""));
  // 65538 is 0x10002, so keeping the low 16 bits leaves 2.
  EXPECT_EQ(login.flags, 2) << "only the low 16 bits are flags";
  EXPECT_PEER_OK();
}

// Flags that are no number, or a number beyond any integer, are no login.
TEST_F(CommandsTest, LoginNeedsTheFlagsNumber) {
  ServeOverSocket(Opened()
                      .ExpectText("RLGI \"op\"; \"x\"; 00000001\r")
                      .ReplyText("op;none\r")
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("RLGI \"op\"; \"x\"; 00000001\r")
                      .ReplyText("op;99999999999999999999\r"));
  Commands().SetTextMode(false, false);
  SDeviceLogin login;
  login.userName = u"op";
  login.password = u"x";
  // The same login goes out twice, so the script repeats one command line for the two replies.
  login.number = 1;
  EXPECT_FALSE(Commands().LoginRemote(login));
  EXPECT_FALSE(Commands().LoginRemote(login));
  EXPECT_EQ(login.flags, 0);
  EXPECT_PEER_OK();
}

// size comes back as each snapshot's length, 3 and then 2. status comes back as 0 for the plain
// reply and 0x5353 for the one that starts with the SS mark.
TEST_F(CommandsTest, SnapshotWithAndWithoutItsMark) {
  ServeOverSocket(Opened()
                      .ExpectText("SS\r")
                      .Reply(Bytes{0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x0A, 0x0B, 0x0C})
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("SS\r")
                      .Reply(Bytes{'S', 'S', 0x42, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x0D, 0x0E}));
  BYTE buffer[16];
  // size goes in as the buffer's capacity and comes back as the snapshot's length.
  int size = sizeof buffer;
  WORD status = 0xFFFF;
  EXPECT_TRUE(Commands().ReadSnapshot(buffer, size, status));
  EXPECT_EQ(size, 3);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{0x0A, 0x0B, 0x0C}));
  // Reset to the capacity, since the first call left 3 in it.
  size = sizeof buffer;
  EXPECT_TRUE(Commands().ReadSnapshot(buffer, size, status));
  EXPECT_EQ(size, 2);
  EXPECT_EQ(status, 0x5353);
  EXPECT_EQ(Bytes(buffer, buffer + 2), (Bytes{0x0D, 0x0E}));
  EXPECT_PEER_OK();
}

// The reply announces more bytes than the six-byte buffer holds, so ReadSnapshot fails and leaves
// size at 6.
TEST_F(CommandsTest, SnapshotLongerThanTheBufferFails) {
  ServeOverSocket(Opened().ExpectText("SS\r").Reply(Bytes{0x00, 0x00, 0x07, 0x00, 0x00, 0x00}));
  BYTE buffer[6];
  int size = sizeof buffer;
  WORD status = 0;
  EXPECT_FALSE(Commands().ReadSnapshot(buffer, size, status));
  EXPECT_EQ(size, 6);
  size = 5;
  EXPECT_FALSE(Commands().ReadSnapshot(buffer, size, status));
}

// DIRS sends the number as four hex digits, 0x2A as 002A. The reply's eight hex digits count the
// characters after the first semicolon: 0x0C is 12, the length of a.txt;b.txt;, so the listing is
// taken without its trailing semicolon. The second reply's 0x0D does not match, and that call
// fails.
TEST_F(CommandsTest, DirectoryListingCountsItsCharacters) {
  ServeOverSocket(Opened()
                      .ExpectText("DIRS 002A\r")
                      .ReplyText("0000000C;a.txt;b.txt;\r")
                      .Expect({0x10})
                      .Reply({0x06})
                      .ExpectText("DIRS 002A\r")
                      .ReplyText("0000000D;a.txt;b.txt;\r"));
  Commands().SetTextMode(false, false);
  // Distinct timeouts, so the test can see that ListDirectory puts the stream's own values back.
  Stream().SetTimeouts(700, 300);
  CString listing;
  EXPECT_TRUE(Commands().ListDirectory(0x2A, listing));
  EXPECT_EQ(listing, CString(u"a.txt;b.txt"));
  int readTimeout = 0, writeTimeout = 0;
  Stream().GetTimeouts(readTimeout, writeTimeout);
  EXPECT_EQ(readTimeout, 700);
  EXPECT_EQ(writeTimeout, 300);
  EXPECT_FALSE(Commands().ListDirectory(0x2A, listing));
  EXPECT_PEER_OK();
}

TEST_F(CommandsTest, DirectoryListingInUtf8) {
  // "ä.txt;" is six characters in seven bytes.
  ServeOverSocket(Opened().ExpectText("DIRS 0000\r").ReplyText("00000006;\xC3\xA4.txt;\r"));
  Commands().SetTextMode(false, false);
  // Names are decoded as UTF-8, so the listing holds U+00E4 and the count compares characters, not
  // bytes.
  Commands().SetUtf8Names(true);
  CString listing;
  EXPECT_TRUE(Commands().ListDirectory(0, listing));
  EXPECT_EQ(listing, CString(u"\u00E4.txt"));
  EXPECT_PEER_OK();
}

// The same GPOW exchange, over a pseudo-terminal mapped to a COM port instead of a socket.
TEST_F(CommandsTest, CommandOverSerialPortOnPseudoTerminal) {
  ServeOnComPort(Opened().ExpectText("GPOW\r").ReplyText("3300\r"));
  Commands().SetTextMode(false, false);
  CString answer;
  EXPECT_TRUE(Commands().QueryPower(answer));
  EXPECT_EQ(answer, CString(u"3300"));
  EXPECT_PEER_OK();
}
