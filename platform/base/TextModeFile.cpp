#include "platform/base/TextModeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/base/FolderEntries.h"
#include "platform/base/FreshFile.h"
#include "platform/base/NamedFile.h"

namespace {

constexpr char kUtf8Suffix[] = ",ccs=UTF-8";
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The cookie of a text-mode stream: the file under it, which the cookie functions write with LF
// turned into CR LF, and the stream itself, by which the stream is listed while it is open.
struct STextModeCookie {
  std::FILE* file;
  std::FILE* stream = nullptr;
};

// The text-mode streams open now, with their cookies. A text-mode stream has no descriptor of its
// own, and fopencookie gives no way back from a stream to its cookie: the closes find here the
// file that a stream wrote.
std::mutex g_openTextStreamsLock;
std::unordered_map<std::FILE*, STextModeCookie*> g_openTextStreams;

ssize_t WriteCrLf(void* opaque, const char* data, size_t size) {
  auto* cookie = static_cast<STextModeCookie*>(opaque);
  std::string out;
  out.reserve(size + size / 8);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') out += '\r';
    out += data[i];
  }
  if (std::fwrite(out.data(), 1, out.size(), cookie->file) != out.size()) return 0;
  return ssize_t(size);
}

int CloseUnderlying(void* opaque) {
  std::unique_ptr<STextModeCookie> cookie(static_cast<STextModeCookie*>(opaque));
  {
    const std::lock_guard lock(g_openTextStreamsLock);
    g_openTextStreams.erase(cookie->stream);
  }
  return std::fclose(cookie->file);
}

// The descriptor of the file a stream writes: its own, or that of the file under a text-mode
// stream; -1 where neither is known.
int WrittenDescriptor(std::FILE* stream) {
  if (const int fd = ::fileno(stream); fd >= 0) return fd;
  const std::lock_guard lock(g_openTextStreamsLock);
  const auto found = g_openTextStreams.find(stream);
  return found == g_openTextStreams.end() ? -1 : ::fileno(found->second->file);
}

// Flushes and closes a stream opened for writing and tells which file it wrote: `closed` is all
// zeros where that is not known. True when all that was written reached the file: the stream's
// error flag, a failed last flush or a failed close make it false.
bool CloseKnowingFile(std::FILE* file, struct stat& closed) {
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  closed = {};
  const int fd = WrittenDescriptor(file);
  if (fd >= 0 && ::fstat(fd, &closed) != 0) closed = {};
  return std::fclose(file) == 0 && flushed;
}

// Removes the file written, not a newer one that took its name since.
void RemoveIfStillNamed(const char* path, const struct stat& written) {
  struct stat entry {};
  if (::lstat(path, &entry) == 0 && IsSameFile(entry, written)) std::remove(path);
}

// Opens a new file for writing with "w" or "w+" (see CreateFreshFile).
std::FILE* OpenFreshForWriting(const char* path, const std::string& mode) {
  const NFreshAccess access =
      mode.find('+') != std::string::npos ? NFreshAccess::ReadWrite : NFreshAccess::Write;
  const int fd = CreateFreshFile(path, access);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, mode.c_str());
  if (!file) ::close(fd);
  return file;
}

// Opens an existing file ("r", "r+") or one written at its end ("a", "a+") as fopen does, but
// without waiting on what stands under the name (see OpenNamedFile).
std::FILE* OpenNamedForStream(const char* path, const std::string& mode) {
  const bool update = mode.find('+') != std::string::npos;
  int flags = update ? O_RDWR : O_RDONLY;
  if (mode[0] == 'a') flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
  const int fd = OpenNamedFile(path, flags);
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

std::FILE* OpenTextModeFile(const char* path, const char* mode) {
  std::string base = mode;
  const std::size_t suffix = base.find(kUtf8Suffix);
  const bool utf8 = suffix != std::string::npos;
  if (utf8) base.erase(suffix);
  const bool writing = !base.empty() && base[0] == 'w';
  std::FILE* file = writing ? OpenFreshForWriting(path, base) : OpenNamedForStream(path, base);
  if (!file) return nullptr;
  if (utf8 && writing) std::fputs(kUtf8ByteOrderMark, file);
  if (base.find('b') != std::string::npos) return file;
  // The outer stream buffers; the underlying one is written through at each flush of the
  // outer one, so its own buffer holds nothing the outer flush did not push.
  std::fflush(file);
  std::setvbuf(file, nullptr, _IONBF, 0);
  auto cookie = std::make_unique<STextModeCookie>(STextModeCookie{file});
  cookie_io_functions_t functions{nullptr, &WriteCrLf, nullptr, &CloseUnderlying};
  std::FILE* text = fopencookie(cookie.get(), base.c_str(), functions);
  if (!text) {
    std::fclose(file);
    return nullptr;
  }
  cookie->stream = text;
  const std::lock_guard lock(g_openTextStreamsLock);
  g_openTextStreams.emplace(text, cookie.release());
  return text;
}

bool CloseWrittenFile(std::FILE* file, const char* path, bool written) {
  struct stat closed {};
  if (CloseKnowingFile(file, closed) && written) return true;
  RemoveIfStillNamed(path, closed);
  return false;
}

NLogClosed CloseLogFile(std::FILE* file, const char* path, bool written) {
  struct stat closed {};
  if (CloseKnowingFile(file, closed) && written) return NLogClosed::Whole;
  // The log is reopened by its name, never through a link put there since. One that cannot be
  // reopened, or whose name no longer holds a regular file of this user, is kept as it is: the
  // lines in it may still be whole. A newer file that took the name once the log was no longer
  // held is not the log, and is left as it is too.
  const int fd = ::open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? NLogClosed::Removed : NLogClosed::CutShort;
  struct stat info {};
  off_t end = -1;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      IsSameFile(info, closed))
    end = LastLineEnd(fd, info.st_size);
  if (end > 0 && ::ftruncate(fd, end) != 0) {
    // The cut line stays after the whole ones: they are worth more than a clean end.
  }
  ::close(fd);
  if (end != 0) return NLogClosed::CutShort;
  RemoveIfStillNamed(path, info);
  return NLogClosed::Removed;
}
