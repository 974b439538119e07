#include "platform/base/NamedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Whether the name holds something that is no regular file; the name is looked at, not opened.
bool HoldsNoFile(const char* path) {
  struct stat entry {};
  return ::stat(path, &entry) == 0 && !S_ISREG(entry.st_mode);
}

// Where an open failed because of what the name holds, which no open of a file fails with: a
// FIFO that nobody reads refuses a writer that does not wait (ENXIO), as does a socket; a
// device without its driver gives ENXIO or ENODEV; a folder refuses writing (EISDIR). The name
// is looked at, never opened again, to tell these from other causes.
int RefusalOf(const char* path, int openError) {
  if (openError != ENXIO && openError != ENODEV && openError != EISDIR) return openError;
  return HoldsNoFile(path) ? EACCES : openError;
}

// Closes the descriptor of a failed open and reports the error.
int CloseFailing(int fd, int error) {
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

int OpenNamedFile(const char* path, int flags, mode_t mode) {
  // Opening a device acts on it (a serial port raises its control lines, which may reset a
  // modem or an instrument), so what is no file is refused before any open. An exclusive create
  // opens nothing that is there.
  const bool exclusive = (flags & O_CREAT) && (flags & O_EXCL);
  if (!exclusive && HoldsNoFile(path)) {
    errno = EACCES;
    return -1;
  }
  int fd;
  do fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    errno = RefusalOf(path, errno);
    return -1;
  }
  // The name may have been given to something else between the look and the open.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return CloseFailing(fd, errno);
  if (!S_ISREG(info.st_mode)) return CloseFailing(fd, EACCES);
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return CloseFailing(fd, errno);
  return fd;
}

bool ReadNamedFile(const char* path, std::string& contents, std::size_t limit) {
  const int fd = OpenNamedFile(path, O_RDONLY);
  if (fd < 0) return false;
  contents.clear();
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || contents.size() + std::size_t(got) > limit) {
      ::close(fd);
      return got == 0;
    }
    contents.append(block, std::size_t(got));
  }
}
