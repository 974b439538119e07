#pragma once
// The copy of the chosen installer from the update server into a temporary file beside its
// target, made on the download page's thread. The bytes go straight from the reads of the
// server file to the writes of the local file; the count copied may be read from any thread.
// The temporary file becomes the installer only when exactly the listed size arrived and was
// written; otherwise it is deleted.

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/String.h"

class CFtpConnection;
class CFtpFile;

class CInstallerTransfer {
 public:
  // Each read from the server asks for this much, which is then written in one piece.
  static constexpr size_t kPieceSize = 262144;

  CInstallerTransfer();
  ~CInstallerTransfer();
  CInstallerTransfer(const CInstallerTransfer&) = delete;
  CInstallerTransfer& operator=(const CInstallerTransfer&) = delete;

  // Creates the temporary file for `targetPath` anew (an earlier one of this user's gives way
  // to it); false when it cannot, or when the name holds anything else.
  bool CreateLocalFile(const CString& targetPath);
  bool HasLocalFile() const { return m_pLocalFile != nullptr; }
  // Opens the installer in the connection's current folder for reading in binary mode and
  // sets the count to 0; throws CInternetException when the server refuses.
  void OpenServerFile(CFtpConnection& connection, const CString& name);
  // Copies the server file into the local file, calling `onProgress` after each piece. False
  // when either file is missing, `size` is 0, the data ends before `size` bytes or goes on
  // after them, the server or a write fails, or `stop` is raised.
  bool Copy(ULONGLONG size, const std::atomic<bool>& stop, const std::function<void()>& onProgress);
  ULONGLONG GetCopied() const { return m_copied.load(std::memory_order_relaxed); }
  // False when the local file's data could not all be written.
  bool CloseLocalFile();
  void CloseServerFile();
  // Gives the closed temporary file the target's name; false when it cannot.
  bool MoveToTarget();
  // Closes and deletes the temporary file, if there is one.
  void DiscardLocalFile();
  const CString& GetTargetPath() const { return m_strTargetPath; }

 private:
  bool CopyPieces(ULONGLONG size, const std::atomic<bool>& stop, const std::function<void()>& onProgress);

  struct SCloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, SCloseFile> m_pLocalFile;
  std::unique_ptr<CFtpFile> m_pServerFile;
  CString m_strTargetPath;
  CString m_strTempPath;
  std::atomic<ULONGLONG> m_copied{0};
  std::vector<char> m_piece;
};
