// Firmware-update jobs applied to the simulated ZD-2 through the ZD-2 class's update steps.

#include <algorithm>

#include "device/DeviceFactory.h"
#include "device/UpdateErrorCode.h"
#include "device/streamio/FileStream.h"
#include "device/streamio/IpStream.h"
#include "tests/device/search/DeviceThreadFixture.h"
#include "tests/device/search/PackageBytes.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

using Lines = std::vector<std::string>;

// The ZD-2 reports its whole signature as its device code.
constexpr DWORD kZd2DeviceCode = 0x0C000102;
// Format byte given to every block record the packages below declare.
constexpr BYTE kSRecordFormat = 0x40;
const char kRetry[] =
    "\r\nPlease restart the device and this Application and retry the Update.\r\nIn case the error persists, "
    "contact a Jovant service centre.";

// One content of `blocks.size()` blocks, each block one piece of S-record text.
Bytes Zd2Package(const std::vector<std::string>& blocks, DWORD deviceCode = kZd2DeviceCode) {
  // Layout: head, one entry whose last argument is the block count, a trailer with the block count
  // and device code, then every block record before any block data. The blocks are built first so
  // each record can state its block's size.
  Bytes bytes = PackageHead(1, 1);
  Append(bytes, PackageEntry(0x02, 1, 1, 1, 6, 3, "APP", 0, 0, WORD(blocks.size())));
  Append(bytes, PackageTrailer(DWORD(blocks.size()), deviceCode, 1));
  std::vector<Bytes> data;
  for (const std::string& text : blocks) data.push_back(SRecordBlock(text));
  for (const Bytes& block : data) Append(bytes, BlockRecord(DWORD(block.size()), 0x01, 0x01, kSRecordFormat));
  for (const Bytes& block : data) Append(bytes, block);
  return bytes;
}

// RunUpdate replaces the device and results on each call, so every check must run before the next
// call.
class UpdateJobTest : public DeviceThreadTest {
 protected:
  // A ZD-2 at an address of this test's own.
  void UseZd2() {
    m_address = HoldAddress();
    StartZd2AtAddress(m_address);
  }

  // Queues an update of a ZD-2 attached to the simulator with the package and waits for the
  // job's final message.
  void RunUpdate(const Bytes& package, int type = Device::eJobUpdate,
                 std::unique_ptr<Device::CContents> choice = nullptr) {
    // RunUpdate returns void, so a failed ASSERT inside it leaves only the helper; the calling
    // test continues unless it checks for fatal failures.
    m_device = Device::CreateDevice(Device::eTypeVexalon);
    std::unique_ptr<StreamIO::CIoStream> link = std::make_unique<StreamIO::CIpStream>(
        CString::FromUtf8("IP:" + m_address + ":3728"), StreamIO::OPEN_READ | StreamIO::OPEN_WRITE);
    ASSERT_TRUE(m_device->Attach(link, Device::ePortIp));
    // The counter gives each call in one test its own file (update1.pkg, update2.pkg, ...), so the
    // loop in FailuresEndWithTheirCodeAndUserText never rewrites a package another call wrote.
    const std::string path = TestPath("update" + std::to_string(++m_packages) + ".pkg");
    ASSERT_TRUE(WriteFileBytes(path, package));
    m_results = std::make_unique<CRecordingCallback>();
    Device::SJobEntry job;
    job.type = type;
    // The job holds only raw pointers to the results and the device, so both live in members. The
    // wait below ensures the job has sent its final message before a later call replaces them.
    job.callback = m_results.get();
    job.device = m_device.get();
    job.contents = std::move(choice);
    job.packageStream = std::make_unique<StreamIO::CFileStream>(CString::FromUtf8(path), StreamIO::OPEN_READ);
    ASSERT_TRUE(Device::AddDeviceJob(std::move(job)));
    // A "message: " line is the job's last report, carrying the result code and user text.
    ASSERT_TRUE(m_results->WaitForLineStartingWith("message: "));
  }

  Lines Reports() const { return m_results->Lines(); }
  // Matches whole lines only; a status with a block suffix such as " [1/4]" does not count as the
  // bare status.
  bool Reported(const std::string& line) const {
    const Lines lines = Reports();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::string m_address;
  std::unique_ptr<Device::CJvDevice> m_device;
  std::unique_ptr<CRecordingCallback> m_results;
  int m_packages = 0;
};

TEST_F(UpdateJobTest, SmallPackageIsWrittenAsAcknowledgedSRecords) {
  UseZd2();
  const std::vector<std::string> records = {"S00600004844521B\r\n", "S1070000AABBCCDD7A\r\n",
                                            "S9030000FC\r\n"};
  std::string text;
  for (const std::string& record : records) text += record;
  // All three records go in one block; the simulator must still see them as three acknowledged
  // records.
  RunUpdate(Zd2Package({text}), Device::eJobUpdateFlagged);

  EXPECT_EQ(LastZd2().SRecords(), records);
  const Lines lines = Reports();
  // Code 0, a space, then the empty text of eUpdateOk.
  EXPECT_EQ(lines.back(), "message: 0 ");
  for (const char* status :
       {"status: Perform some device checks.", "status: Do device specific initializations.",
        "status: Erase Memory", "status: Set the device into the appropriate operation mode.",
        "status: Transfer datablock to the device.", "status: Finished the device update successfully."})
    EXPECT_TRUE(Reported(status)) << status;
  // Statuses come in step order.
  const auto at = [&](const std::string& line) {
    // A missing line gives lines.size(); the Reported checks above catch that case first.
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_LT(at("status: Perform some device checks."), at("status: Erase Memory"));
  EXPECT_LT(at("status: Erase Memory"), at("status: Transfer datablock to the device."));
  EXPECT_LT(at("status: Transfer datablock to the device."),
            at("status: Finished the device update successfully."));

  // The device is given back: it takes a new callback, and keeps the update flag of the job type.
  CRecordingCallback other;
  EXPECT_TRUE(m_device->SetCallback(&other));
  // Set by eJobUpdateFlagged; the plain eJobUpdate run in the next test leaves it false.
  EXPECT_TRUE(m_device->GetUpdateFlag());
}

TEST_F(UpdateJobTest, FourBlocksReportProgressPerBlockWithStepSuffixes) {
  UseZd2();
  // Four blocks, so each finished block adds 100 / 4 = 25: 25, 50 and 75 after blocks one to
  // three.
  RunUpdate(Zd2Package({"S1050000AA50\r\n", "S1050001BB3E\r\n", "S1050002CC2C\r\n", "S1050003DD1A\r\n"}));
  EXPECT_EQ(Reports().back(), "message: 0 ");
  EXPECT_EQ(LastZd2().SRecords().size(), 4u);
  const Lines progress = m_results->Lines("progress: ");
  Lines blockProgress;
  // Keeps only these three exact lines, because other progress lines may come in between.
  std::copy_if(progress.begin(), progress.end(), std::back_inserter(blockProgress),
               [](const std::string& line) {
                 return line == "progress: 25 1" || line == "progress: 50 1" || line == "progress: 75 1";
               });
  EXPECT_EQ(blockProgress, (Lines{"progress: 25 1", "progress: 50 1", "progress: 75 1"}));
  for (int block = 1; block <= 4; ++block)
    EXPECT_TRUE(Reported("status: Transfer datablock to the device. [" + std::to_string(block) + "/4]"))
        << block;
  EXPECT_FALSE(m_device->GetUpdateFlag());
}

TEST_F(UpdateJobTest, ContentsLeftOutOfTheChoiceAreSkipped) {
  UseZd2();
  // Three contents of one block each; the choice leaves out the second.
  Bytes package = PackageHead(1, 3);
  // Three one-block contents, declared like the single entry in Zd2Package.
  for (WORD i = 0; i < 3; ++i) Append(package, PackageEntry(0x00, 1, WORD(i + 1), 1, 0, 0, "   ", 0, i, 1));
  Append(package, PackageTrailer(3, kZd2DeviceCode, 1));
  const std::vector<std::string> texts = {"S1050000AA50\r\n", "S1050001BB3E\r\n", "S1050002CC2C\r\n"};
  std::vector<Bytes> blocks;
  for (const std::string& text : texts) blocks.push_back(SRecordBlock(text));
  for (const Bytes& block : blocks)
    Append(package, BlockRecord(DWORD(block.size()), 0x01, 0x01, kSRecordFormat));
  for (const Bytes& block : blocks) Append(package, block);

  auto choice = std::make_unique<Device::CContents>();
  for (BYTE flags : {0x00, 0x80, 0x00}) {
    Device::SContentEntry entry;
    entry.flags = flags;
    // Block numbers run 0, 1, 2, one per content, matching the package.
    entry.firstBlock = WORD(choice->m_entries.size());
    entry.blockCount = 1;
    choice->m_entries.push_back(entry);
  }
  RunUpdate(package, Device::eJobUpdate, std::move(choice));
  EXPECT_EQ(Reports().back(), "message: 0 ");
  EXPECT_EQ(LastZd2().SRecords(), (std::vector<std::string>{texts[0], texts[2]}));
  // The block numbers keep the full count of 3 even though one block is skipped, so "[2/3]" is
  // absent rather than renumbered.
  EXPECT_TRUE(Reported("status: Transfer datablock to the device. [1/3]"));
  EXPECT_FALSE(Reported("status: Transfer datablock to the device. [2/3]"));
  EXPECT_TRUE(Reported("status: Transfer datablock to the device. [3/3]"));
}

TEST_F(UpdateJobTest, FailuresEndWithTheirCodeAndUserText) {
  UseZd2();
  const std::string records = "S1050000AA50\r\nS1050001BB3E\r\n";
  Bytes tooManyBlocks = Zd2Package({records});
  // The four bytes are little-endian, lowest first.
  tooManyBlocks[16 + 18] = 0xFF;  // trailer block count 0x7FFFFFFF, far beyond the package
  tooManyBlocks[16 + 18 + 1] = 0xFF;
  tooManyBlocks[16 + 18 + 2] = 0xFF;
  tooManyBlocks[16 + 18 + 3] = 0x7F;
  Bytes unknownCheck = Zd2Package({records});
  unknownCheck[16 + 18 + 16] = 3;

  const struct {
    const char* what;
    Bytes package;
    int refusedRecord;
    std::string message;
  } cases[] = {
      {"other device code", Zd2Package({records}, 0x0D000102), 0,
       "message: 8 The update packet does not match the device type."},
      {"record not acknowledged", Zd2Package({records}), 2,
       std::string("message: 3 An error occurred during data upload process.") + kRetry},
      {"block count beyond the package", tooManyBlocks, 0, "message: 7 An error occurred during file read."},
      {"unknown check kind", unknownCheck, 0, "message: 7 An error occurred during file read."},
  };
  for (const auto& c : cases) {
    // Set before each case, so the refusal used by "record not acknowledged" does not carry over
    // into the cases after it.
    LastZd2().SetSRecordRefusal(c.refusedRecord);
    RunUpdate(c.package);
    // Exactly one message line, and it must match the case.
    EXPECT_EQ(m_results->Lines("message: "), (Lines{c.message})) << c.what;
    // The device is released before the next case attaches a new one to the same address.
    m_device.reset();
  }
}

TEST_F(UpdateJobTest, UpdateJobDroppedByAnAbortPutsItsDeviceBackIntoItsNormalMode) {
  const std::string stalledAddress = HoldAddress();
  const std::string targetAddress = HoldAddress();
  Sim::CPeer& stalled = StartZd2AtAddress(stalledAddress);
  stalled.InjectFault(Sim::SFault::Stall(0, 600000));
  Sim::CPeer& target = StartZd2AtAddress(targetAddress);
  const Device::SSearchRequest search = IpRequest(stalledAddress);
  // This search stalls on its first query and keeps the worker busy, so the update job queued
  // after it cannot start.
  ASSERT_TRUE(Device::AddSearchJob(&m_callback, &search));

  m_device = Device::CreateDevice(Device::eTypeVexalon);
  std::unique_ptr<StreamIO::CIoStream> link = std::make_unique<StreamIO::CIpStream>(
      CString::FromUtf8("IP:" + targetAddress + ":3728"), StreamIO::OPEN_READ | StreamIO::OPEN_WRITE);
  ASSERT_TRUE(m_device->Attach(link, Device::ePortIp));
  const std::string path = TestPath("dropped.pkg");
  ASSERT_TRUE(WriteFileBytes(path, Zd2Package({"S1050000AA50\r\n"})));
  CRecordingCallback updateReports;
  Device::SJobEntry update;
  update.type = Device::eJobUpdate;
  update.callback = &updateReports;
  update.device = m_device.get();
  update.packageStream =
      std::make_unique<StreamIO::CFileStream>(CString::FromUtf8(path), StreamIO::OPEN_READ);
  ASSERT_TRUE(Device::AddDeviceJob(std::move(update)));

  // Once the stalled peer has received its first byte, the search is running and the update is
  // still in the queue when the abort comes.
  ASSERT_TRUE(stalled.WaitForTranscript(1, 60000));
  Device::AbortDeviceThread(600000);
  // The dropped job never reported anything to its receiver.
  EXPECT_TRUE(updateReports.Lines().empty());
  // The target was never used by any job, so any traffic to it must come from the abort dropping
  // the update job.
  EXPECT_FALSE(target.Transcript().empty()) << "the dropped job's device was not told to leave its update";
}

TEST_F(UpdateJobTest, ResultCodesHaveTheirUserTexts) {
  auto device = Device::CreateDevice(Device::eTypeVexalon);
  const struct {
    int code;
    std::string text;
  } cases[] = {
      {Device::eUpdateOk, ""},
      {Device::eUpdateNotAttached, std::string("An error (1) occurred during the device Update.") + kRetry},
      {Device::eUpdateBlock128, std::string("An error (2) occurred during the device Update.") + kRetry},
      {Device::eUpdateCommunication,
       std::string("A communication error occurred during the device Update.") + kRetry},
      {Device::eUpdateFileRead, "An error occurred during file read."},
      {Device::eUpdateAborted, "The process was aborted by the user."},
      {Device::eUpdateOsVersion, "The update packet needs another OS Version than the one in your device."},
      {12, std::string("An error (12) occurred during the device Update.") + kRetry},
  };
  // Codes 1, 2 and 12 share the generic text with their number in parentheses, and all of these
  // texts end with kRetry.
  for (const auto& c : cases) EXPECT_EQ(device->GetUpdateErrorText(c.code).ToUtf8(), c.text) << c.code;
}

}  // namespace
