#include "platform/net/FtpFile.h"

#include "platform/net/FtpTransfer.h"

CFtpFile::CFtpFile(std::unique_ptr<CFtpTransfer> transfer) : m_transfer(std::move(transfer)) {}

CFtpFile::~CFtpFile() = default;

UINT CFtpFile::Read(void* buffer, UINT count) {
  if (!m_transfer) throw CInternetException(ERROR_INTERNET_EXTENDED_ERROR, u"The file is not open.");
  const size_t read = m_transfer->Read(buffer, count);
  // A failure counts only once the data received before it has been read.
  if (read == 0 && m_transfer->HasEnded()) m_transfer->ThrowOnFailure();
  return UINT(read);
}

void CFtpFile::Close() { m_transfer.reset(); }
