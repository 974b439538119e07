/*
 * Drives the live-probe drivers for instrument types 17, 20 and 21 against a simulated instrument
 * on a pseudo terminal and checks the items the simulator logs. The tests cover identification and
 * module queries, recovery from a lost link, identity and mode writes, raw exchanges and the
 * firmware update steps. Each test picks a type with Instrument, configures the simulator's
 * answers, connects and then compares the log, often by counting items. Tests that loop over cases
 * call TearDown and SetUp after each round, so the next round starts with a fresh simulator and an
 * empty log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "device/Contents.h"
#include "device/PackageHeader.h"
#include "device/streamio/FileStream.h"
#include "drivers/DurimoDIDDevice.h"
#include "drivers/HallekLiveDevice.h"
#include "drivers/UCILiveDevice.h"
#include "tests/drivers/InstrumentFixture.h"
#include "tests/drivers/PartFile.h"

namespace {

class LiveProbe : public InstrumentOnPseudoTerminal {
 protected:
  Device::CUCILiveDevice& Uci() { return DeviceAs<Device::CUCILiveDevice>(); }
  int Count(const std::string& item) {
    const std::vector<std::string> log = Log();
    return int(std::count(log.begin(), log.end(), item));
  }
  int CountPrefix(const std::string& prefix) {
    const std::vector<std::string> log = Log();
    // rfind at position 0 can match only at the start, so this counts the items that begin with
    // prefix.
    return int(std::count_if(log.begin(), log.end(),
                             [&](const std::string& item) { return item.rfind(prefix, 0) == 0; }));
  }
};

TEST_F(LiveProbe, IdentifyReadsTheModuleAndTellsItInTheKeyText) {
  Instrument(21);
  Connect();
  SDeviceIdent ident;
  ASSERT_TRUE(Device().Identify(ident));
  // Identify sends the identification text and then four module queries in this order. The key
  // text lists the probe's fields, then the module's, with spaces as %20.
  EXPECT_EQ(Lines(Log()), "text @ID@\ntext RMInNa\ntext RMSeNu\ntext RMFWVe\ntext RMHWVe\n");
  EXPECT_EQ(Device().GetDeviceInfoPairs(),
            CString(u"device_name=Durimo%20Live%20UCI%20Probe&app_version=1.0.0&serial_number=UC21-000-0021&"
                    u"signature=1B000102&hw_rev=A1&module_name=ZD_BLE&module_app_version=2.1.0&"
                    u"module_serial=BM21-0021&module_hw_rev=B2"));
}

struct SLinkLostCase {
  int type;
  const char* resetWord;
};

const SLinkLostCase kLinkLost[] = {{17, "text BBE"}, {20, "text BBoEx"}, {21, "text BBoEx"}};

TEST_F(LiveProbe, OneLostLinkIsResetTwoAreNot) {
  for (const SLinkLostCase& probe : kLinkLost) {
    SCOPED_TRACE(probe.type);
    // One lost-link answer is survived: the type's reset word goes out twice and Identify
    // succeeds. Two in a row make Identify fail.
    Instrument(probe.type).SetLinkLostAnswers(1);
    Connect();
    SDeviceIdent ident;
    EXPECT_TRUE(Device().Identify(ident));
    EXPECT_EQ(Count(probe.resetWord), 2) << Lines(Log());
    m_instrument->SetLinkLostAnswers(2);
    EXPECT_FALSE(Device().Identify(ident));
    TearDown();
    SetUp();
  }
}

TEST_F(LiveProbe, AModuleWithoutNameStillLeavesTheProbeIdentified) {
  Instrument(20).SetTextAnswer("RMInNa", "?");
  m_instrument->SetExtraLines(2);
  Connect();
  SDeviceIdent ident;
  ASSERT_TRUE(Device().Identify(ident));
  // The '?' answer to the name query is retried, four sends in all, and the serial-number query is
  // then never sent; the module fields stay empty.
  EXPECT_EQ(Count("text RMInNa"), 4);
  EXPECT_EQ(Count("text RMSeNu"), 0);
  Device::SLiveProbeInfo info;
  DeviceAs<Device::CHallekLiveDevice>().GetDeviceInfo(info);
  EXPECT_TRUE(info.moduleName.IsEmpty());
  EXPECT_TRUE(info.moduleSerial.IsEmpty());
  Device::CContents contents;
  // The firmware list still holds two entries, the second of content type 12, the type
  // PackageWithModule uses for a module.
  ASSERT_TRUE(Device().FillFirmwareList(contents));
  ASSERT_EQ(contents.m_entries.size(), 2u);
  EXPECT_EQ(contents.m_entries[1].contentType, 12);
}

TEST_F(LiveProbe, ModuleQueryAnsweredWithAQuestionMarkFails) {
  Instrument(17);
  Connect();
  CString text;
  // The last argument is the number of attempts: an unknown query answered '?' is sent three
  // times, fails, and leaves '?' in text.
  EXPECT_FALSE(DeviceAs<Device::CDurimoDIDDevice>().ModuleQuery(u"RMXyZz", text, 3));
  EXPECT_EQ(text, CString(u"?"));
  EXPECT_EQ(Count("text RMXyZz"), 3);
  EXPECT_TRUE(DeviceAs<Device::CDurimoDIDDevice>().ModuleQuery(u"RMFWVe", text, 3));
  EXPECT_EQ(text, CString(u"2.1.0"));
}

TEST_F(LiveProbe, DeviceIdentityIsWrittenOnlyWhereItDiffers) {
  Instrument(21);
  Connect();
  SDeviceIdent ident;
  ASSERT_TRUE(Device().Identify(ident));
  // Values equal to those Identify read need no write and succeed. The next two calls, with a
  // longer serial number or a longer date, fail before anything is sent.
  EXPECT_TRUE(Uci().WriteDeviceIdentity(u"UC21-000-0021", u"A1", u"2026-01-15"));
  EXPECT_FALSE(Uci().WriteDeviceIdentity(u"UC21-000-0021-XYZ", u"A1", u"2026-02-01"));
  EXPECT_FALSE(Uci().WriteDeviceIdentity(u"UC21-000-0022", u"A1", u"2026-02-01-1"));
  EXPECT_EQ(CountPrefix("text WD"), 0) << Lines(Log());
  // With all three values changed, each write is sent once and the device takes over the new
  // serial number.
  EXPECT_TRUE(Uci().WriteDeviceIdentity(u"UC21-000-0099", u"B3", u"2026-02-01"));
  EXPECT_EQ(Count("text WDSeNuUC21-000-0099"), 1);
  EXPECT_EQ(Count("text WDHWVeB3"), 1);
  EXPECT_EQ(Count("text WDSeDa2026-02-01"), 1);
  EXPECT_EQ(Device().GetSerialNumber(), CString(u"UC21-000-0099"));
}

// The OBE mode takes any answer; the OTM and OPM modes only "ok".
TEST_F(LiveProbe, ModeSwitchesAndTheSerialDate) {
  Sim::CInstrumentSimulator& instrument = Instrument(20);
  instrument.SetTextAnswer("OBE_ON", "done");
  instrument.SetTextAnswer("OTM_ON", "ok");
  instrument.SetTextAnswer("OTM_OFF", "busy");
  Connect();
  auto& hallek = DeviceAs<Device::CHallekLiveDevice>();
  EXPECT_TRUE(hallek.SetObeMode(true));
  EXPECT_TRUE(hallek.SetObeMode(false));
  EXPECT_TRUE(hallek.SetOtmMode(true));
  EXPECT_FALSE(hallek.SetOtmMode(false));
  EXPECT_EQ(Lines(Log()), "text OBE_ON\ntext OBE_OFF\ntext OTM_ON\ntext OTM_OFF\n");
  CString date;
  EXPECT_TRUE(hallek.ReadSerialDate(date));
  EXPECT_EQ(date, CString(u"2026-01-15"));

  // Fresh round for the type-21 probe: OPM_OFF has no 'ok' answer configured, so switching that
  // mode off fails.
  TearDown();
  SetUp();
  Instrument(21).SetTextAnswer("OPM_ON", "ok");
  Connect();
  EXPECT_TRUE(Uci().SetOpmMode(true));
  EXPECT_FALSE(Uci().SetOpmMode(false));
  EXPECT_EQ(Lines(Log()), "text OPM_ON\ntext OPM_OFF\n");
}

TEST_F(LiveProbe, ModuleIdentityIsCheckedBeforeItIsWritten) {
  Instrument(20);
  Connect();
  SDeviceIdent ident;
  ASSERT_TRUE(Device().Identify(ident));
  auto& probe = DeviceAs<Device::CHallekLiveDevice>();
  // The revision 'B2345' is refused before any module write is sent; 'C1' is written, and both new
  // values show in the device info.
  EXPECT_FALSE(probe.WriteModuleIdentity(u"BM20-0099", u"B2345"));
  EXPECT_EQ(CountPrefix("text WM"), 0) << Lines(Log());
  EXPECT_TRUE(probe.WriteModuleIdentity(u"BM20-0099", u"C1"));
  Device::SLiveProbeInfo info;
  probe.GetDeviceInfo(info);
  EXPECT_EQ(info.moduleSerial, CString(u"BM20-0099"));
  EXPECT_EQ(info.moduleHardware, CString(u"C1"));
}

TEST_F(LiveProbe, RawBytesFitTheCallersBuffer) {
  Instrument(21);
  Connect();
  // The device-code request, answered in one piece: the count 4 and the signature.
  const BYTE packet[] = {0xC0, 0xF1};
  BYTE reply[3] = {};
  // The reply buffer holds three bytes, so the result is 3: the count and the first two signature
  // bytes.
  EXPECT_EQ(Uci().SendRawBytes(packet, int(sizeof packet), reply, int(sizeof reply)), 3);
  EXPECT_EQ(reply[0], 4);
  EXPECT_EQ(reply[1], 0x02);
  EXPECT_EQ(reply[2], 0x01);
}

// Header with an application entry of content type 1 and, when module is true, a module entry of
// content type 12.
Device::CPackageHeader PackageWithModule(bool module) {
  Device::CPackageHeader header;
  Device::SContentEntry application;
  application.contentType = 1;
  header.m_contents.m_entries.push_back(application);
  Device::SContentEntry entry;
  entry.contentType = 12;
  if (module) header.m_contents.m_entries.push_back(entry);
  return header;
}

TEST_F(LiveProbe, LeebProbeModulePackageNeverErasesTheProbe) {
  Instrument(17);
  Connect();
  const Device::CPackageHeader header = PackageWithModule(true);
  const Device::SBlockRecord record;
  // With a module entry, the type-17 update sends BBS, ORST, one raw packet and one frame, but not
  // the service record SE030000FC that the update without a module sends.
  EXPECT_EQ(Device().UpdateInit(header), 0);
  EXPECT_EQ(Device().UpdateSetRunMode(header, record), 0);
  const std::vector<std::string> log = Log();
  EXPECT_EQ(Count("text BBS"), 1) << Lines(log);
  EXPECT_EQ(Count("text ORST"), 1) << Lines(log);
  EXPECT_EQ(Count("raw 01 38 00 00 C7 FF 17"), 1) << Lines(log);
  EXPECT_EQ(Count("service SE030000FC"), 0) << Lines(log);
  EXPECT_EQ(Count("frame C1 C9 01"), 1) << Lines(log);
}

TEST_F(LiveProbe, LeebProbePackageWithoutModuleGoesThroughTheBootLoader) {
  Instrument(17);
  Connect();
  const Device::CPackageHeader header = PackageWithModule(false);
  const Device::SBlockRecord record;
  EXPECT_EQ(Device().UpdateInit(header), 0);
  EXPECT_EQ(Device().UpdateSetRunMode(header, record), 0);
  const std::vector<std::string> log = Log();
  // Without a module entry the update goes through the boot loader: no BBS text, the service
  // record SE030000FC once, and SX030000FC last of all.
  EXPECT_EQ(Count("text BBS"), 0) << Lines(log);
  EXPECT_EQ(Count("service SE030000FC"), 1) << Lines(log);
  EXPECT_EQ(log.back(), "service SX030000FC");
}

// Service records of 64 data bytes each.
std::string ModuleRecords(int count) {
  // A leading line, then for each record ':00', the record index as two hex digits, '000040' (0x40
  // = 64 data bytes) and 128 characters, which are 64 bytes as hex, ending in '00'. Record r is
  // filled with letter 'A' + r, so record 2 is all 'C'.
  std::string text = "010000000000";
  for (int record = 0; record < count; ++record) {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "\r\n:00%02X000040", record);
    text += prefix + std::string(128, char('A' + record)) + "00";
  }
  return text;
}

// Service records of 64 data bytes: two data packets of 32 bytes and the header packet each, every
// packet acknowledged with 7 bytes; a refused packet sends its record once more.
TEST_F(LiveProbe, ModuleDataGoesAsAcknowledgedServiceRecords) {
  const std::string text = ModuleRecords(3);
  const std::string path = WritePartFile("module-part", EntryWithHeader(text));
  Instrument(21).RefuseServicePacket(4);
  Connect();
  StreamIO::CFileStream package(CString::FromUtf8(path), StreamIO::OPEN_READ);
  // The part is read through the second stream, which must be detached before the local stream is
  // destroyed.
  ASSERT_TRUE(Device().AttachSecondStream(&package));
  // The part size is the text plus the 16 bytes of the header that EntryWithHeader adds; kind 0x50
  // marks module service records.
  EXPECT_EQ(Device().UpdateWriteData(PartRecord(16 + text.size(), 0x50)), 0);
  Device().DetachSecondStream();
  // The fourth packet, the second record's first, was refused: that record went twice.
  EXPECT_EQ(Lines(Log()), "service-record 00 00 00\nservice-record 00 00 01\nservice-record 00 00 02\n");
}

const std::string kProbeRecords = "S1130000000102030405060708090A0B0C0D0E0F64\r\nS9030000FC\r\n";
constexpr char kProbeRecordItems[] = "record S1130000000102030405060708090A0B0C0D0E0F64\nrecord S9030000FC\n";
constexpr char kModuleRecordItems[] = "service-record 00 00 00\n";

struct SProbePartCase {
  int type;
  BYTE kind;
  int statedLengthError;  // added to the true payload length in the data block header
  int result;
  std::string log;
};

// A payload length in the data block header that disagrees with the part makes the package
// unusable: nothing is sent. The Hallek Live verifies what it took.
const SProbePartCase kProbeParts[] = {
    {17, 0x40, 0, 0, kProbeRecordItems},
    {17, 0x40, 1, 1, ""},
    {17, 0x50, -1, 1, ""},
    {20, 0x40, 0, 0, std::string(kProbeRecordItems) + "service SV030000FC\n"},
    {20, 0x40, -1, 1, ""},
    {20, 0x50, 1, 1, ""},
    {21, 0x40, 1, 1, ""},
    {21, 0x50, 0, 0, kModuleRecordItems},
    {21, 0x50, -1, 1, ""},
};

TEST_F(LiveProbe, DataBlockHeaderMustStateThePayloadLength) {
  for (const SProbePartCase& c : kProbeParts) {
    SCOPED_TRACE(std::to_string(c.type) + " kind " + std::to_string(c.kind) + " length error " +
                 std::to_string(c.statedLengthError));
    // Kind 0x40 carries the probe's S-records; kind 0x50 carries one module service record.
    const std::string content = c.kind == 0x40 ? kProbeRecords : ModuleRecords(1);
    // The header states the true length plus statedLengthError, so every nonzero error must give
    // result 1 and an empty log.
    const std::string path =
        WritePartFile("probe-part", EntryWithHeader(content, content.size() + size_t(c.statedLengthError)));
    // S-records go to the boot loader, which the update's initialization has started.
    Instrument(c.type).SetApplicationSilent(c.kind == 0x40);
    Connect();
    StreamIO::CFileStream package(CString::FromUtf8(path), StreamIO::OPEN_READ);
    ASSERT_TRUE(Device().AttachSecondStream(&package));
    EXPECT_EQ(Device().UpdateWriteData(PartRecord(16 + content.size(), c.kind)), c.result);
    Device().DetachSecondStream();
    EXPECT_EQ(Lines(Log()), c.log);
    TearDown();
    SetUp();
  }
}

// Only a part whose data went to the instrument is verified.
TEST_F(LiveProbe, HallekLivePassesOverAPartOfAnotherKindWithoutAWord) {
  const std::string path = WritePartFile("block-part", std::string(32, 'x'));
  Instrument(20);
  Connect();
  StreamIO::CFileStream package(CString::FromUtf8(path), StreamIO::OPEN_READ);
  ASSERT_TRUE(Device().AttachSecondStream(&package));
  // Kind 0x00 is neither probe nor module data: the call returns 0 and nothing is sent.
  EXPECT_EQ(Device().UpdateWriteData(PartRecord(32, 0x00)), 0);
  Device().DetachSecondStream();
  EXPECT_EQ(Lines(Log()), "");
}

}  // namespace
