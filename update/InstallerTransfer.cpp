#include "update/InstallerTransfer.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/TextModeFile.h"
#include "platform/base/SystemPath.h"
#include "platform/net/FtpConnection.h"
#include "platform/net/FtpFile.h"
#include "platform/net/InternetException.h"

namespace {

// The download goes to this name beside the installer until it is complete.
constexpr const char16_t* kPartialSuffix = u".part";

std::filesystem::path PathOf(const CString& text) { return std::filesystem::path(ToSystemPath(text)); }

}  // namespace

CInstallerTransfer::CInstallerTransfer() = default;

CInstallerTransfer::~CInstallerTransfer() {
  CloseServerFile();
  DiscardLocalFile();
}

bool CInstallerTransfer::CreateLocalFile(const CString& targetPath) {
  DiscardLocalFile();
  m_strTargetPath = targetPath;
  m_strTempPath = targetPath + kPartialSuffix;
  // The folder may be one that other users can put names in: the partial file is made new,
  // never opened through a link or another user's file under its name.
  m_pLocalFile.reset(OpenTextModeFile(ToSystemPath(m_strTempPath).c_str(), "wb"));
  if (!m_pLocalFile) {
    m_strTempPath.Empty();
    return false;
  }
  // Every piece goes to the file in one write, and a failed write shows at once.
  std::setvbuf(m_pLocalFile.get(), nullptr, _IONBF, 0);
  return true;
}

void CInstallerTransfer::OpenServerFile(CFtpConnection& connection, const CString& name) {
  m_copied = 0;
  m_pServerFile = connection.OpenFile(name, true);
}

bool CInstallerTransfer::Copy(ULONGLONG size, const std::atomic<bool>& stop,
                              const std::function<void()>& onProgress) {
  if (!m_pLocalFile || !m_pServerFile || size == 0) return false;
  try {
    return CopyPieces(size, stop, onProgress);
  } catch (const CInternetException&) {
    return false;
  }
}

// A file that differs from its listing is not the installer that was offered: one more byte
// after the listed size fails the copy as the data ending early does.
bool CInstallerTransfer::CopyPieces(ULONGLONG size, const std::atomic<bool>& stop,
                                    const std::function<void()>& onProgress) {
  // The buffer is made by the first copy: the wizard exists from the program's start, while
  // few runs ever download an installer.
  m_piece.resize(kPieceSize);
  ULONGLONG copied = 0;
  while (copied < size) {
    if (stop.load(std::memory_order_relaxed)) return false;
    const UINT piece = UINT(std::min<ULONGLONG>(m_piece.size(), size - copied));
    const UINT count = m_pServerFile->Read(m_piece.data(), piece);
    if (count == 0 || std::fwrite(m_piece.data(), 1, count, m_pLocalFile.get()) != count) return false;
    copied += count;
    m_copied.store(copied, std::memory_order_relaxed);
    onProgress();
  }
  return m_pServerFile->Read(m_piece.data(), 1) == 0;
}

bool CInstallerTransfer::CloseLocalFile() {
  if (!m_pLocalFile) return false;
  return std::fclose(m_pLocalFile.release()) == 0;
}

void CInstallerTransfer::CloseServerFile() {
  if (m_pServerFile) m_pServerFile->Close();
  m_pServerFile.reset();
}

bool CInstallerTransfer::MoveToTarget() {
  if (m_strTempPath.IsEmpty()) return false;
  std::error_code error;
  std::filesystem::rename(PathOf(m_strTempPath), PathOf(m_strTargetPath), error);
  if (error) return false;
  m_strTempPath.Empty();
  return true;
}

void CInstallerTransfer::DiscardLocalFile() {
  m_pLocalFile.reset();
  if (m_strTempPath.IsEmpty()) return;
  std::error_code error;
  std::filesystem::remove(PathOf(m_strTempPath), error);
  m_strTempPath.Empty();
}
