// Record uploads: service records in checked packets, S-records and echoed strings.

#include "platform/base/Clock.h"
#include "tests/device/commands/CommandsFixture.h"

using Sim::CScript;

namespace {

// The instrument's answers to each packet. In these scripts a leading 01 lets the next packet go
// out, while a leading 02 makes the record start over.
const Bytes kAck = {0x01, 0xAA, 0xBB, 0xCC, 0xFF, 0xFF, 0x17};
const Bytes kNack = {0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x17};

// A record of type 0x10 at address 0x1234 with 64 data bytes: 32 zeros, then 32 ones.
const std::string kRecord64 = "1012340040" + std::string(64, '0') + [] {
  // Appends "01" 32 times, giving 64 characters that are 32 bytes of 0x01.
  std::string ones;
  for (int i = 0; i < 32; ++i) ones += "01";
  return ones;
}() + "ZZ";
// Ten characters, "00", CR LF and the ':' that must separate the header from the first record; the
// parse test rejects other characters in place of "00" or the ':'.
const std::string kHeaderLine = "ABCDEFGHIJ00\r\n:";

// 01 37 20 00 add up to 0x58: with 32 zeros the check is 0x10000 - 0x58 = 0xFFA8, with 32
// ones 0x10000 - 0x78 = 0xFF88.
const Bytes kZerosPacket = Bytes{0x01, 0x37, 0x20, 0x00} + Bytes(32, 0x00) + Bytes{0xA8, 0xFF, 0x17};
// Each data packet is 01 37 20 00, then 32 data bytes (0x20), then the 16-bit check low byte
// first, then 17.
const Bytes kOnesPacket = Bytes{0x01, 0x37, 0x20, 0x00} + Bytes(32, 0x01) + Bytes{0x88, 0xFF, 0x17};
// 01 39 03 00 10 34 12 add up to 0x93: check 0xFF6D.
const Bytes kHeaderPacket = {0x01, 0x39, 0x03, 0x00, 0x10, 0x34, 0x12, 0x6D, 0xFF, 0x17};

// The serial gives every stream a new name, so texts never share storage. Unlike RamFile, the
// stream is rewound so the download reads from the first character.
std::unique_ptr<StreamIO::CIoStream> SourceText(const std::string& text) {
  static int serial = 0;
  auto stream =
      StreamIO::OpenStream(CString::FromUtf8("RAM:records" + std::to_string(++serial)),
                           StreamIO::OPEN_READ | StreamIO::OPEN_WRITE | StreamIO::OPEN_CREATE_OR_TRUNCATE);
  stream->Write(text.data(), int(text.size()));
  stream->Seek(0, StreamIO::SEEK_FROM_START);
  return stream;
}

}  // namespace

// The 64 data bytes go out as two 32-byte packets, followed by the header packet carrying the
// record's type and address. Each packet waits for its acknowledgement.
TEST_F(CommandsTest, ServiceRecordGoesOutAsTwoDataPacketsAndItsHeader) {
  const std::string text = kHeaderLine + kRecord64 + "\r\n:";
  ServeOverSocket(CScript()
                      .Expect(kZerosPacket)
                      .Reply(kAck)
                      .Expect(kOnesPacket)
                      .Reply(kAck)
                      .Expect(kHeaderPacket)
                      .Reply(kAck));
  auto source = SourceText(text);
  CProgressLog progress;
  // 158 characters; the position reached is 158, reported less one.
  EXPECT_EQ(Commands().ServiceRecordDownload(source.get(), int(text.size()), &progress), 157);
  // A single progress call at 100 is made, once the only record is done.
  EXPECT_EQ(progress.calls, (std::vector<CProgressLog::SCall>{{100, 2, 0}}));
  EXPECT_PEER_OK();
}

// "1000010000ZZ" is type 10 at address 0001 with count 0, so only a header packet is sent. Its
// check is 0x10000 - 0x4E = 0xFFB2, sent as B2 FF. The text is 158 + 15 = 173 characters, so the
// result is 172. The first progress value is 158 of 173, which is 91 percent.
TEST_F(CommandsTest, ServiceRecordsReportTheShareOfTextConsumed) {
  // A second record at address 0x0001 without data: 01 39 03 00 10 01 00 add up to 0x4E.
  const std::string text = kHeaderLine + kRecord64 + "\r\n:" + "1000010000ZZ" + "\r\n:";
  ServeOverSocket(CScript()
                      .Expect(kZerosPacket)
                      .Reply(kAck)
                      .Expect(kOnesPacket)
                      .Reply(kAck)
                      .Expect(kHeaderPacket)
                      .Reply(kAck)
                      .Expect({0x01, 0x39, 0x03, 0x00, 0x10, 0x01, 0x00, 0xB2, 0xFF, 0x17})
                      .Reply(kAck));
  auto source = SourceText(text);
  CProgressLog progress;
  EXPECT_EQ(Commands().ServiceRecordDownload(source.get(), int(text.size()), &progress), 172);
  EXPECT_EQ(progress.calls, (std::vector<CProgressLog::SCall>{{91, 2, 0}, {100, 2, 0}}));
  EXPECT_PEER_OK();
}

// The refusal of the second packet resends the zeros packet, so the whole record is repeated and
// not just the refused piece.
TEST_F(CommandsTest, RefusedPacketRepeatsTheRecordFromItsFirstPacket) {
  const std::string text = kHeaderLine + kRecord64 + "\r\n:";
  ServeOverSocket(CScript()
                      .Expect(kZerosPacket)
                      .Reply(kAck)
                      .Expect(kOnesPacket)
                      .Reply(kNack)
                      .Expect(kZerosPacket)
                      .Reply(kAck)
                      .Expect(kOnesPacket)
                      .Reply(kAck)
                      .Expect(kHeaderPacket)
                      .Reply(kAck));
  auto source = SourceText(text);
  EXPECT_EQ(Commands().ServiceRecordDownload(source.get(), int(text.size()), nullptr), 157);
  EXPECT_PEER_OK();
}

// All six attempts are refused at the first packet, and the result is 0. Received holds exactly
// six copies, so no seventh attempt and no ones packet went out.
TEST_F(CommandsTest, RecordNeverAcceptedFailsTheDownloadAfterSixAttempts) {
  const std::string text = kHeaderLine + kRecord64 + "\r\n:";
  CScript script;
  for (int attempt = 0; attempt < 6; ++attempt) script.Expect(kZerosPacket).Reply(kNack);
  ServeOverSocket(script);
  auto source = SourceText(text);
  EXPECT_EQ(Commands().ServiceRecordDownload(source.get(), int(text.size()), nullptr), 0);
  Bytes six;
  for (int attempt = 0; attempt < 6; ++attempt) six = six + kZerosPacket;
  EXPECT_EQ(Received(), six);
  EXPECT_PEER_OK();
}

TEST_F(CommandsTest, RecordWithoutWholePiecesOfDataFails) {
  // 48 data bytes: the first 32 go out, the remaining 16 are no whole piece.
  const std::string text = kHeaderLine + "1012340030" + std::string(96, '0') + "ZZ\r\n:";
  ServeOverSocket(CScript().Expect(kZerosPacket).Reply(kAck));
  auto source = SourceText(text);
  EXPECT_EQ(Commands().ServiceRecordDownload(source.get(), int(text.size()), nullptr), 0);
  EXPECT_EQ(Received(), kZerosPacket);
  EXPECT_PEER_OK();
}

// Every malformed text returns 0, and nothing reaches the peer across all four.
TEST_F(CommandsTest, ServiceRecordTextsThatDoNotParseSendNothing) {
  ServeOverSocket(CScript());
  const std::string texts[] = {
      "ABCDEFGHIJ01\r\n:" + kRecord64 + "\r\n:",                    // header characters 10 and 11 not "00"
      "ABCDEFGHIJ00\r\n;" + kRecord64 + "\r\n:",                    // no separator after the header
      kHeaderLine + kRecord64.substr(0, 100) + "\r\n:",             // line shorter than its data count
      kHeaderLine + "10123400G0" + kRecord64.substr(10) + "\r\n:",  // prefix not hexadecimal
  };
  for (const std::string& text : texts) {
    auto source = SourceText(text);
    EXPECT_EQ(Commands().ServiceRecordDownload(source.get(), int(text.size()), nullptr), 0) << text;
  }
  EXPECT_EQ(ReceivedBeforeMark(), Bytes{});
}

// The leading "xx" is skipped, and each S-record goes out with its CR LF and waits for 'P'. 24 is
// the bytes sent: 8 + 10 + 6. Progress is those sums over all 26 bytes: 30, 69 and 92 percent.
TEST_F(CommandsTest, SRecordsAreAcknowledgedOneByOne) {
  const std::string text = "xxS1AAAA\r\nS1BBBBBB\r\nS9CC\r\n";
  ServeOverSocket(CScript()
                      .ExpectText("S1AAAA\r\n")
                      .ReplyText("P")
                      .ExpectText("S1BBBBBB\r\n")
                      .ReplyText("P")
                      .ExpectText("S9CC\r\n")
                      .ReplyText("P"));
  auto source = SourceText(text);
  CProgressLog progress;
  EXPECT_EQ(Commands().SendSRecords(source.get(), int(text.size()), &progress), 24);
  // 8, 18 and 24 of the 26 bytes.
  EXPECT_EQ(progress.calls, (std::vector<CProgressLog::SCall>{{30, 2, 0}, {69, 2, 0}, {92, 2, 0}}));
  EXPECT_PEER_OK();
}

// The "X" answer stops the upload after the second record, and the third is never sent. The
// result, 8, counts only the acknowledged first record.
TEST_F(CommandsTest, SRecordsStopAtTheFirstMissingAcknowledgement) {
  const std::string text = "S1AAAA\r\nS1BBBBBB\r\nS9CC\r\n";
  ServeOverSocket(
      CScript().ExpectText("S1AAAA\r\n").ReplyText("P").ExpectText("S1BBBBBB\r\n").ReplyText("X"));
  auto source = SourceText(text);
  EXPECT_EQ(Commands().SendSRecords(source.get(), int(text.size()), nullptr), 8);
  EXPECT_EQ(Received(), Text("S1AAAA\r\nS1BBBBBB\r\n"));
  EXPECT_PEER_OK();
}

// SendWithEcho sends the bytes and reads one character, succeeding only when it equals the
// expected one, so 'E' fails. An expected value of 0 succeeds without reading the answer.
TEST_F(CommandsTest, EchoedStringsCheckTheirOneCharacterAnswer) {
  const Bytes service = Text("SC030102F9\r\n");
  ServeOverSocket(CScript()
                      .Expect(service)
                      .ReplyText("G")
                      .Expect(service)
                      .ReplyText("E")
                      .Expect(Text("SI030000FC\r\n"))
                      .ReplyText("G"));
  EXPECT_TRUE(Commands().SendWithEcho(service.data(), int(service.size()), 'G'));
  EXPECT_FALSE(Commands().SendWithEcho(service.data(), int(service.size()), 'G'));
  const Bytes silent = Text("SI030000FC\r\n");
  EXPECT_TRUE(Commands().SendWithEcho(silent.data(), int(silent.size()), 0));
  // Null data with a length of 12 fails.
  EXPECT_FALSE(Commands().SendWithEcho(nullptr, 12, 'G'));
  // The echo to the silent string was not read: it has come and is still waiting on the link.
  ASSERT_TRUE(AwaitBytesOnTheLink(1));
  EXPECT_EQ(Stream().GetBytesWaiting(), 1);
  EXPECT_PEER_OK();
}
