/*
 * Implements the file handle over POSIX descriptors and enforces the platform's share modes
 * between the handles of this process. Open turns access and creation modes into open flags, and
 * both Open and OpenDescriptor pass the descriptor to Take. Take refuses anything but a regular
 * file, checks the share modes of every handle recorded on the same file, truncates when asked,
 * and records the handle in a process-wide list under one mutex. Close removes that record before
 * closing the descriptor. Every other operation checks IsValid first and reports failures through
 * LastOsError.
 */
#include "platform/base/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/ErrorCodes.h"
#include "platform/base/NamedFile.h"
#include "platform/base/SystemPath.h"

namespace {

// One open handle, as the share check sees it.
struct SOpenFile {
  // Close removes the records by this pointer. A file is matched by device and inode, not by name,
  // so different paths to one file meet the same share check.
  const CFileHandle* owner;
  std::uint64_t device;
  std::uint64_t inode;
  DWORD access;
  DWORD share;
};

// Allocated once and never destroyed, so it stays usable for handles closed while statics are
// being destroyed; the list below is kept the same way.
std::mutex& OpenFilesLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::vector<SOpenFile>& OpenFiles() {
  static auto* files = new std::vector<SOpenFile>;
  return *files;
}

// The check runs both ways: the other handle's share must allow the new access, and the new share
// must allow the other's access. Take a handle holding read access with SHARE_READ only. A new
// open for writing fails the second test, and a new open for reading with share 0 fails the third.
bool SharesAllow(const SOpenFile& other, DWORD access, DWORD share) {
  if ((access & CFileHandle::ACCESS_READ) && !(other.share & CFileHandle::SHARE_READ)) return false;
  if ((access & CFileHandle::ACCESS_WRITE) && !(other.share & CFileHandle::SHARE_WRITE)) return false;
  if ((other.access & CFileHandle::ACCESS_READ) && !(share & CFileHandle::SHARE_READ)) return false;
  if ((other.access & CFileHandle::ACCESS_WRITE) && !(share & CFileHandle::SHARE_WRITE)) return false;
  return true;
}

int OpenFlags(DWORD access, CFileHandle::NCreation creation) {
  int flags = 0;
  // CreateAlways counts as writing even without ACCESS_WRITE, because Take truncates the file and
  // ftruncate needs a descriptor open for writing.
  const bool write = (access & CFileHandle::ACCESS_WRITE) || creation == CFileHandle::NCreation::CreateAlways;
  if (write && (access & CFileHandle::ACCESS_READ)) {
    flags |= O_RDWR;
  } else if (write) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  // CreateAlways gets no O_TRUNC here; its truncation is left to Take.
  switch (creation) {
    case CFileHandle::NCreation::OpenExisting:
      break;
    case CFileHandle::NCreation::OpenAlways:
    case CFileHandle::NCreation::CreateAlways:
      flags |= O_CREAT;
      break;
    case CFileHandle::NCreation::CreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
  }
  return flags;
}

}  // namespace

CFileHandle::~CFileHandle() { Close(); }

int CFileHandle::Open(const CString& path, DWORD access, DWORD share, NCreation creation) {
  if (IsValid()) return ERROR_INVALID_HANDLE;
  const std::string name = ToSystemPath(path);
  if (name.empty() && !path.IsEmpty()) return ERROR_INVALID_NAME;
  // Truncation waits until the share check has passed, so a refused open leaves the data. What
  // is not a regular file (a folder, a FIFO, a device) is refused as the platform refuses a
  // folder, without waiting on it.
  const int fd = OpenNamedFile(name.c_str(), OpenFlags(access, creation));
  if (fd < 0) return LastOsError();
  return Take(fd, access, share, creation == NCreation::CreateAlways);
}

int CFileHandle::OpenDescriptor(int fd, DWORD access, DWORD share) {
  // The descriptor is closed even on this refusal, so the caller never owns it after the call.
  if (IsValid()) {
    ::close(fd);
    return ERROR_INVALID_HANDLE;
  }
  return Take(fd, access, share, false);
}

// Every refusal closes fd, so a failed open holds nothing. The lock is held from the scan through
// push_back, so two opens of one file cannot both pass the share check.
int CFileHandle::Take(int fd, DWORD access, DWORD share, bool truncate) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = LastOsError();
    ::close(fd);
    return error;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;
  }

  std::lock_guard lock(OpenFilesLock());
  for (const SOpenFile& other : OpenFiles()) {
    if (other.device == info.st_dev && other.inode == info.st_ino && !SharesAllow(other, access, share)) {
      ::close(fd);
      return ERROR_SHARING_VIOLATION;
    }
  }
  if (truncate && ::ftruncate(fd, 0) != 0) {
    const int error = LastOsError();
    ::close(fd);
    return error;
  }
  OpenFiles().push_back({this, info.st_dev, info.st_ino, access, share});
  m_fd = fd;
  m_device = info.st_dev;
  m_inode = info.st_ino;
  return 0;
}

int CFileHandle::Close() {
  if (!IsValid()) return ERROR_INVALID_HANDLE;
  {
    std::lock_guard lock(OpenFilesLock());
    std::erase_if(OpenFiles(), [this](const SOpenFile& file) { return file.owner == this; });
  }
  // The descriptor is gone whatever close reports, so it is never closed twice.
  const int result = ::close(m_fd);
  m_fd = -1;
  // EINTR counts as success here, since the descriptor has already been released.
  return result == 0 || errno == EINTR ? 0 : LastOsError();
}

int CFileHandle::Read(void* buffer, int count, int& done) {
  done = 0;
  if (!IsValid()) return ERROR_INVALID_HANDLE;
  auto* bytes = static_cast<BYTE*>(buffer);
  // Short reads are repeated until count is reached. A read of 0 bytes means the end of the file
  // and ends the loop with success: asking for 100 bytes with 60 left gives done 60 and 0.
  while (done < count) {
    const ssize_t got = ::read(m_fd, bytes + done, size_t(count - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return LastOsError();
    if (got == 0) break;
    done += int(got);
  }
  return 0;
}

int CFileHandle::Write(const void* buffer, int count, int& done) {
  done = 0;
  if (!IsValid()) return ERROR_INVALID_HANDLE;
  const auto* bytes = static_cast<const BYTE*>(buffer);
  while (done < count) {
    const ssize_t put = ::write(m_fd, bytes + done, size_t(count - done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return LastOsError();
    // A write that takes no bytes ends the loop, returning 0 with done short of count.
    if (put == 0) break;
    done += int(put);
  }
  return 0;
}

int CFileHandle::Seek(std::int64_t offset, NOrigin origin, std::int64_t& newPosition) {
  newPosition = 0;
  if (!IsValid()) return ERROR_INVALID_HANDLE;
  const int whence = origin == NOrigin::Begin ? SEEK_SET : origin == NOrigin::Current ? SEEK_CUR : SEEK_END;
  // The platform refuses a position before the start with its own code.
  std::int64_t base = 0;
  // The base is found first so that a negative target is refused without moving the position. For
  // example, at position 10, Current with an offset of -20 gives -10 and returns
  // ERROR_NEGATIVE_SEEK.
  if (whence == SEEK_CUR) base = ::lseek(m_fd, 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat info {};
    base = ::fstat(m_fd, &info) == 0 ? info.st_size : -1;
  }
  if (base < 0) return LastOsError();
  if (base + offset < 0) return ERROR_NEGATIVE_SEEK;
  const off_t result = ::lseek(m_fd, off_t(offset), whence);
  if (result < 0) return LastOsError();
  newPosition = result;
  return 0;
}

int CFileHandle::GetSize(std::int64_t& size) {
  size = 0;
  if (!IsValid()) return ERROR_INVALID_HANDLE;
  struct stat info {};
  if (::fstat(m_fd, &info) != 0) return LastOsError();
  size = info.st_size;
  return 0;
}

int CFileHandle::Truncate(std::int64_t length) {
  if (!IsValid()) return ERROR_INVALID_HANDLE;
  return ::ftruncate(m_fd, off_t(length)) == 0 ? 0 : LastOsError();
}

int CFileHandle::Sync() {
  if (!IsValid()) return ERROR_INVALID_HANDLE;
  if (::fsync(m_fd) == 0) return 0;
  // A file system with nothing to push to a disk says so with one of these.
  return errno == EINVAL || errno == EROFS ? 0 : LastOsError();
}
