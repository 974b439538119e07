#include "platform/base/TextModeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/base/FreshFile.h"

namespace {

constexpr char kUtf8Suffix[] = ",ccs=UTF-8";
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The underlying file of a text-mode stream; the cookie functions turn LF into CR LF on the
// way out.
ssize_t WriteCrLf(void* cookie, const char* data, size_t size) {
  auto* file = static_cast<std::FILE*>(cookie);
  std::string out;
  out.reserve(size + size / 8);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') out += '\r';
    out += data[i];
  }
  if (std::fwrite(out.data(), 1, out.size(), file) != out.size()) return 0;
  return ssize_t(size);
}

int CloseUnderlying(void* cookie) { return std::fclose(static_cast<std::FILE*>(cookie)); }

// Opens a new file for writing with "w" or "w+" (see CreateFreshFile).
std::FILE* OpenFreshForWriting(const char* path, const std::string& mode, NFreshSharing sharing) {
  const NFreshAccess access =
      mode.find('+') != std::string::npos ? NFreshAccess::ReadWrite : NFreshAccess::Write;
  const int fd = CreateFreshFile(path, access, sharing);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode.c_str());
  if (!file) ::close(fd);
  return file;
}

// The length of the file up to the end of its last whole line: 0 when it has none, -1 when it
// cannot be read.
off_t LastLineEnd(int fd, off_t size) {
  char block[4096];
  for (off_t end = size; end > 0;) {
    const off_t start = end > off_t(sizeof block) ? end - off_t(sizeof block) : 0;
    const ssize_t got = ::pread(fd, block, size_t(end - start), start);
    if (got != end - start) return -1;
    for (ssize_t i = got; i > 0; --i) {
      if (block[i - 1] == '\n') return start + i;
    }
    end = start;
  }
  return 0;
}

}  // namespace

std::FILE* OpenSharedTextModeFile(const char* path, const char* mode, int shareFlag) {
  std::string base = mode;
  const std::size_t suffix = base.find(kUtf8Suffix);
  const bool utf8 = suffix != std::string::npos;
  if (utf8) base.erase(suffix);
  const bool writing = !base.empty() && base[0] == 'w';
  const NFreshSharing sharing = shareFlag == SH_DENYWR ? NFreshSharing::DenyWriters : NFreshSharing::DenyNone;
  std::FILE* file = writing ? OpenFreshForWriting(path, base, sharing) : std::fopen(path, base.c_str());
  if (!file) return nullptr;
  if (utf8 && writing) std::fputs(kUtf8ByteOrderMark, file);
  if (base.find('b') != std::string::npos) return file;
  // The outer stream buffers; the underlying one is written through at each flush of the
  // outer one, so its own buffer holds nothing the outer flush did not push.
  std::fflush(file);
  std::setvbuf(file, nullptr, _IONBF, 0);
  cookie_io_functions_t functions{nullptr, &WriteCrLf, nullptr, &CloseUnderlying};
  std::FILE* text = fopencookie(file, base.c_str(), functions);
  if (!text) std::fclose(file);
  return text;
}

std::FILE* OpenTextModeFile(const char* path, const char* mode) {
  return OpenSharedTextModeFile(path, mode, SH_DENYNO);
}

bool CloseWrittenFile(std::FILE* file, const char* path, bool written) {
  if (std::fflush(file) != 0 || std::ferror(file)) written = false;
  if (std::fclose(file) != 0) written = false;
  if (!written) std::remove(path);
  return written;
}

NLogClosed CloseLogFile(std::FILE* file, const char* path, bool written) {
  if (std::fflush(file) != 0 || std::ferror(file)) written = false;
  if (std::fclose(file) != 0) written = false;
  if (written) return NLogClosed::Whole;
  // The log is reopened by its name, never through a link put there since. One that cannot be
  // reopened, or whose name no longer holds a regular file of this user, is kept as it is: the
  // lines in it may still be whole.
  const int fd = ::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? NLogClosed::Removed : NLogClosed::CutShort;
  struct stat info {};
  off_t end = -1;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
    end = LastLineEnd(fd, info.st_size);
  if (end > 0 && ::ftruncate(fd, end) != 0) {
    // The cut line stays after the whole ones: they are worth more than a clean end.
  }
  ::close(fd);
  if (end != 0) return NLogClosed::CutShort;
  std::remove(path);
  return NLogClosed::Removed;
}
