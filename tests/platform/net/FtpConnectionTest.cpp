/*
 * Tests the FTP client against a local test server: login and directory changes, listings with
 * 64-bit sizes and case-sensitive patterns, binary and ASCII reads in varied block sizes, memory
 * use on large reads, transfers that end early, and failures raised as CInternetException. Before
 * each test the fixture writes a folder tree under the test path and then starts CFtpTestServer on
 * it. Each test logs in through a CInternetSession, changes into the update folder and then lists
 * or opens files there. Tests that need other server contents or listed sizes start their own
 * server on another folder. A stop flag passed at login cancels operations made after it is set.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/net/FtpFile.h"
#include "platform/net/InternetException.h"
#include "platform/net/InternetSession.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestFiles.h"

namespace {

// Byte i is (i*7 + i/251) & 0xFF, so i=1 gives 7 and i=251 gives 1758 & 0xFF = 222. The i/251 term
// makes a block shifted by a multiple of 256 bytes differ from the file, so a misplaced or
// repeated block fails the comparison.
std::vector<std::uint8_t> PatternBytes(size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = std::uint8_t((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// A server whose login folder holds DiVudodav/ZD-Zedo with an installer, a text file, a
// firmware file in two spellings, a sub-folder and a sparse file beyond 4 GiB; the file
// "cut.bin" ends after 1000 of its bytes.
class FtpServerWithUpdateFolder : public ::testing::Test {
 protected:
  // Every file is written before the server starts, so the server serves the finished tree.
  void SetUp() override {
    const std::string folder = TestPath("ftp/DiVudodav/ZD-Zedo");
    std::filesystem::create_directories(folder + "/sub");
    m_installer = PatternBytes(100003);
    ASSERT_TRUE(WriteFileBytes(folder + "/ZD-Zedo_V_1_9_0_0.exe", m_installer));
    ASSERT_TRUE(WriteFileBytes(folder + "/cut.bin", PatternBytes(5000)));
    std::ofstream(folder + "/ZD-Zedo.txt", std::ios::binary) << "MinVersion: 1.0\nmaxversion: 2.0\n";
    std::ofstream(folder + "/X-V1.0.lod") << "x";
    std::ofstream(folder + "/Y-V1.0.LOD") << "y";
    std::ofstream(folder + "/huge.bin").close();
    // resize_file extends the empty file to 5 GiB (5368709120 bytes) without writing data, which
    // gives a size that does not fit in 32 bits.
    std::filesystem::resize_file(folder + "/huge.bin", 5ull << 30);
    // The "cut.bin:1000" argument makes the server end the transfer of cut.bin after its first
    // 1000 bytes.
    m_server = std::make_unique<CFtpTestServer>(TestPath("ftp"), std::vector<std::string>{"cut.bin:1000"});
    ASSERT_NE(m_server->Port(), 0) << "the FTP server did not start";
  }

  // The connection gets the address of m_stop, so setting the flag later cancels that connection's
  // next operation. The default password is the one the server accepts.
  std::unique_ptr<CFtpConnection> Login(const CString& password = u"hantelKRB") {
    return m_session.GetFtpConnection(CString::FromUtf8(m_server->Address()), u"jvcust", password, &m_stop);
  }

  std::unique_ptr<CFtpTestServer> m_server;
  CInternetSession m_session;
  // Atomic because the connection may read the flag while the test writes it.
  std::atomic<bool> m_stop{false};
  std::vector<std::uint8_t> m_installer;
};

// The login folder shows as "/". "./" and a trailing slash are dropped from the result, and ".."
// climbs from the current folder.
TEST_F(FtpServerWithUpdateFolder, DirectoriesAreRelativeToTheLoginFolder) {
  auto ftp = Login();
  CString directory;
  ASSERT_TRUE(ftp->GetCurrentDirectory(directory));
  EXPECT_EQ(directory, CString(u"/"));
  ASSERT_TRUE(ftp->SetCurrentDirectory(u"./DiVudodav/ZD-Zedo/"));
  ASSERT_TRUE(ftp->GetCurrentDirectory(directory));
  EXPECT_EQ(directory, CString(u"/DiVudodav/ZD-Zedo"));
  EXPECT_FALSE(ftp->SetCurrentDirectory(u"./DiVudodav/0000000c/")) << "a missing folder was entered";
  ASSERT_TRUE(ftp->GetCurrentDirectory(directory));
  EXPECT_EQ(directory, CString(u"/DiVudodav/ZD-Zedo")) << "a failed change moved the current directory";
  ASSERT_TRUE(ftp->SetCurrentDirectory(u"../ZD-Zedo/sub"));
  ASSERT_TRUE(ftp->GetCurrentDirectory(directory));
  EXPECT_EQ(directory, CString(u"/DiVudodav/ZD-Zedo/sub"));
}

// The expected size 32 of ZD-Zedo.txt is its two 16-byte lines. The "*.lod" listing leaves out
// Y-V1.0.LOD because case counts.
TEST_F(FtpServerWithUpdateFolder, ListingGivesFilesWithTheirSizesMatchedCaseSensitively) {
  auto ftp = Login();
  ASSERT_TRUE(ftp->SetCurrentDirectory(u"./DiVudodav/ZD-Zedo/"));
  std::map<std::string, ULONGLONG> all;
  for (const SFtpFileEntry& entry : ftp->ListFiles(u"*")) all[entry.name.ToUtf8()] = entry.size;
  const std::map<std::string, ULONGLONG> expected = {{"X-V1.0.lod", 1},   {"Y-V1.0.LOD", 1},
                                                     {"ZD-Zedo.txt", 32}, {"ZD-Zedo_V_1_9_0_0.exe", 100003},
                                                     {"cut.bin", 5000},   {"huge.bin", 5ull << 30}};
  EXPECT_EQ(all, expected) << "the sub-folder must not be listed, sizes must be 64-bit";
  const auto firmware = ftp->ListFiles(u"*.lod");
  ASSERT_EQ(firmware.size(), 1u);
  EXPECT_EQ(firmware[0].name, CString(u"X-V1.0.lod"));
}

// A size fact decides how much is read and written: only plain decimal digits within 64 bits
// are taken, and a listing with any other size is one that could not be read.
TEST(FtpListing, OnlyPlainDecimalSizesAreReadAndAnyOtherFailsTheListing) {
  const std::string root = TestPath("ftp-sizes");
  std::filesystem::create_directories(root);
  std::ofstream(root + "/own.exe") << "four";
  std::ofstream(root + "/listed.exe") << "x";
  // One listed size fact, whether the listing should be readable with it, and the size it should
  // give if so.
  struct SListedSize {
    const char* fact;
    bool readable;
    ULONGLONG size;
  };
  // 18446744073709551615 is 2^64 - 1, the largest value that fits; one more overflows. "007" is
  // still plain digits and gives 7, while a sign, a space, hex, a trailing letter or no digits at
  // all fail.
  const SListedSize cases[] = {{"-1", false, 0},
                               {"+5", false, 0},
                               {" 7", false, 0},
                               {"", false, 0},
                               {"0x10", false, 0},
                               {"12a", false, 0},
                               {"18446744073709551616", false, 0},
                               {"18446744073709551615", true, 18446744073709551615ull},
                               {"007", true, 7}};
  for (const SListedSize& c : cases) {
    // A fresh server per case makes its listing report the fact for listed.exe, while own.exe
    // keeps its real size of 4 bytes.
    CFtpTestServer server(root, {}, {std::string("listed.exe:") + c.fact});
    ASSERT_NE(server.Port(), 0) << "the FTP server did not start";
    CInternetSession session;
    auto ftp = session.GetFtpConnection(CString::FromUtf8(server.Address()), u"jvcust", u"hantelKRB");
    std::map<std::string, ULONGLONG> all;
    // Exactly one branch runs per case, and each checks that the outcome matches readable.
    try {
      for (const SFtpFileEntry& entry : ftp->ListFiles(u"*")) all[entry.name.ToUtf8()] = entry.size;
      EXPECT_TRUE(c.readable) << "a listing with the size \"" << c.fact << "\" was read";
      const std::map<std::string, ULONGLONG> expected = {{"listed.exe", c.size}, {"own.exe", 4}};
      EXPECT_EQ(all, expected) << c.fact;
    } catch (const CInternetException& error) {
      EXPECT_FALSE(c.readable) << "the size \"" << c.fact << "\" failed the listing";
      CString message;
      EXPECT_TRUE(error.GetErrorMessage(message, 1024));
      EXPECT_EQ(message, CString(u"The server's folder listing could not be read."));
    }
  }
}

TEST_F(FtpServerWithUpdateFolder, BinaryFileReadsInBlocksOfAnySizeFromOneTransfer) {
  auto ftp = Login();
  ASSERT_TRUE(ftp->SetCurrentDirectory(u"./DiVudodav/ZD-Zedo/"));
  auto file = ftp->OpenFile(u"ZD-Zedo_V_1_9_0_0.exe", true);
  std::vector<std::uint8_t> received;
  // The sizes repeat every 5 reads. Read may return fewer bytes than asked, so only the first
  // count bytes of each block are kept.
  const UINT blockSizes[] = {1, 7, 4096, 65536, 3};
  for (int i = 0;; ++i) {
    std::vector<std::uint8_t> block(blockSizes[i % 5]);
    const UINT count = file->Read(block.data(), UINT(block.size()));
    if (count == 0) break;
    received.insert(received.end(), block.begin(), block.begin() + count);
  }
  EXPECT_EQ(received, m_installer);
}

// Reads of a size that never lines up with what the link delivers keep only the data not yet
// read: a large installer read block by block never takes memory of its own size.
TEST(FtpLargeFile, ReadsInOddBlocksKeepTheMemoryOfAFewBlocks) {
  // 256 MiB is 268435456 bytes; the 5242-byte block never divides it evenly.
  constexpr size_t kFileSize = 256u << 20;
  const std::string root = TestPath("ftp-large");
  std::filesystem::create_directories(root);
  std::ofstream(root + "/large.bin").close();
  // The file is sparse, so it reads as zeros.
  std::filesystem::resize_file(root + "/large.bin", kFileSize);
  CFtpTestServer server(root);
  ASSERT_NE(server.Port(), 0) << "the FTP server did not start";
  CInternetSession session;
  auto ftp = session.GetFtpConnection(CString::FromUtf8(server.Address()), u"jvcust", u"hantelKRB");
  auto file = ftp->OpenFile(u"large.bin", true);
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  std::vector<char> block(5242);
  size_t total = 0;
  while (UINT count = file->Read(block.data(), UINT(block.size()))) total += count;
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(total, kFileSize);
  // ru_maxrss is the peak resident size in kilobytes on Linux. Dividing by 1024 gives MiB, and the
  // limit is a quarter of the file's size.
  const long grownMib = (after.ru_maxrss - before.ru_maxrss) / 1024;
  EXPECT_LT(grownMib, 64) << "reading a 256 MiB file took " << grownMib << " MiB more";
}

// A large read takes the arriving data straight into its block and holds the transfer once the
// block is full, while small reads come from the buffer: large and small reads one after another
// still get every byte once and in order, and the transfer ends where the file does.
TEST(FtpLargeFile, ReadsThatHoldTheTransferGetEveryByteInOrder) {
  // 24 MiB plus 12345 is 25178169 bytes, which is not a multiple of any requested size, so the
  // last read comes up short.
  constexpr size_t kFileSize = (24u << 20) + 12345;
  const std::string root = TestPath("ftp-held");
  std::filesystem::create_directories(root);
  const std::vector<std::uint8_t> bytes = PatternBytes(kFileSize);
  ASSERT_TRUE(WriteFileBytes(root + "/held.bin", bytes));
  CFtpTestServer server(root);
  ASSERT_NE(server.Port(), 0) << "the FTP server did not start";
  CInternetSession session;
  auto ftp = session.GetFtpConnection(CString::FromUtf8(server.Address()), u"jvcust", u"hantelKRB");
  auto file = ftp->OpenFile(u"held.bin", true);
  // One cycle asks for 1397111 bytes, mixing reads of up to 1 MiB with reads of 1 and 5 bytes.
  const UINT blockSizes[] = {262144, 1, 70001, 16384, 5, 1048576};
  // The buffer is as large as the largest request, so any request fits.
  std::vector<std::uint8_t> block(1048576);
  size_t total = 0;
  for (int i = 0;; ++i) {
    const UINT count = file->Read(block.data(), blockSizes[i % 6]);
    if (count == 0) break;
    // Each read is checked against the file's bytes at the current offset before total advances.
    ASSERT_LE(total + count, kFileSize) << "the transfer went on after the file";
    ASSERT_TRUE(std::equal(block.begin(), block.begin() + count, bytes.begin() + std::ptrdiff_t(total)))
        << "the bytes from " << total << " on are not the file's";
    total += count;
  }
  EXPECT_EQ(total, kFileSize);
  // Once the end has been reached, a further read still returns 0.
  EXPECT_EQ(file->Read(block.data(), 1), 0u);
}

TEST_F(FtpServerWithUpdateFolder, AsciiFileReadsToTheEndOfItsTransfer) {
  auto ftp = Login();
  ASSERT_TRUE(ftp->SetCurrentDirectory(u"./DiVudodav/ZD-Zedo/"));
  // false asks for an ASCII transfer.
  auto file = ftp->OpenFile(u"ZD-Zedo.txt", false);
  std::string text;
  // A 5-byte block splits each line across several reads.
  char block[5];
  while (UINT count = file->Read(block, sizeof block)) text.append(block, count);
  // The line ends are the transfer's; the lines are the file's.
  std::erase(text, '\r');
  EXPECT_EQ(text, "MinVersion: 1.0\nmaxversion: 2.0\n");
}

TEST_F(FtpServerWithUpdateFolder, ATransferEndingEarlyDeliversOnlyWhatCame) {
  auto ftp = Login();
  ASSERT_TRUE(ftp->SetCurrentDirectory(u"./DiVudodav/ZD-Zedo/"));
  // The server ends this transfer after 1000 of the file's 5000 bytes.
  auto file = ftp->OpenFile(u"cut.bin", true);
  std::vector<std::uint8_t> block(5000);
  UINT total = 0;
  try {
    while (UINT count = file->Read(block.data(), 5000 - total)) total += count;
    FAIL() << "a short transfer ended as complete";
  } catch (const CInternetException& error) {
    CString message;
    error.GetErrorMessage(message, 1024);
    EXPECT_EQ(total, 1000u) << "the data before the failure was not delivered: " << message.ToUtf8();
  }
}

// A wrong password fails with the login error code, and the message starts with the server's 530
// reply. A missing file fails at open. With the stop flag set, the listing fails as cancelled.
TEST_F(FtpServerWithUpdateFolder, RefusalsAndStopsAreInternetErrors) {
  try {
    Login(u"wrong");
    FAIL() << "a wrong password was accepted";
  } catch (const CInternetException& error) {
    CString message;
    ASSERT_TRUE(error.GetErrorMessage(message, 1024));
    EXPECT_EQ(error.m_dwError, ERROR_INTERNET_LOGIN_FAILURE);
    EXPECT_EQ(message.Left(3), CString(u"530")) << message.ToUtf8();
  }
  auto ftp = Login();
  ASSERT_TRUE(ftp->SetCurrentDirectory(u"./DiVudodav/ZD-Zedo/"));
  EXPECT_THROW(ftp->OpenFile(u"missing.exe", true), CInternetException);
  m_stop = true;
  try {
    ftp->ListFiles(u"*");
    FAIL() << "a listing ran while the stop flag was set";
  } catch (const CInternetException& error) {
    EXPECT_EQ(error.m_dwError, ERROR_INTERNET_OPERATION_CANCELLED);
  }
}

TEST(FtpWithoutServer, ConnectionsFailAtOnce) {
  CInternetSession session;
  struct Case {
    std::string server;
    DWORD error;
  };
  // An empty server name fails as not resolved, and a loopback port with nothing listening fails
  // as unable to connect.
  const Case cases[] = {{"", ERROR_INTERNET_NAME_NOT_RESOLVED},
                        {ClosedLoopbackAddress(), ERROR_INTERNET_CANNOT_CONNECT}};
  for (const Case& c : cases) {
    try {
      session.GetFtpConnection(CString::FromUtf8(c.server), u"jvcust", u"hantelKRB");
      ADD_FAILURE() << "connected to \"" << c.server << "\"";
    } catch (const CInternetException& error) {
      EXPECT_EQ(error.m_dwError, c.error) << c.server;
    }
  }
}

// '*' also matches an empty run, as in ".lod", and the whole name must match to its end. '?'
// stands for exactly one character, and case counts.
TEST(FtpPatterns, StarAndQuestionMarkMatchCaseSensitively) {
  EXPECT_TRUE(CFtpConnection::MatchesPattern(u"a.lod", u"*.lod"));
  EXPECT_TRUE(CFtpConnection::MatchesPattern(u".lod", u"*.lod"));
  EXPECT_FALSE(CFtpConnection::MatchesPattern(u"a.LOD", u"*.lod"));
  EXPECT_FALSE(CFtpConnection::MatchesPattern(u"a.lod.txt", u"*.lod"));
  EXPECT_TRUE(CFtpConnection::MatchesPattern(u"ab", u"a?"));
  EXPECT_TRUE(CFtpConnection::MatchesPattern(u"", u"*"));
}

}  // namespace
