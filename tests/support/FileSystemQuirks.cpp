// A file system this machine lacks, put under one folder of a program by LD_PRELOAD, for tests of
// what the program makes of it:
//   ZD_QUIRKS_FOLDER      the folder (an absolute path) whose files have the quirks below;
//   ZD_QUIRKS_FILE_MODE   the mode (octal permission bits) that every regular file there is shown
//                         with, as FAT or CIFS with fixed file modes show them, and that no chmod
//                         changes (it succeeds, as with FAT's "quiet" option);
//   ZD_QUIRKS_MODES_SET   set (to anything): a chmod there does change the file's mode, which is
//                         still shown as ZD_QUIRKS_FILE_MODE gives, as a file system that passes
//                         the change on to a server that keeps it shows;
//   ZD_QUIRKS_CREATE_ERROR
//                         an errno value (a number): every file that an open would make there
//                         (one without a name, one made exclusively, one whose name is free) is
//                         refused with it, as on a full disk (ENOSPC) or quota (EDQUOT) or a file
//                         system mounted read-only (EROFS); files that are there open as before;
//   ZD_QUIRKS_FAILING_FILE and ZD_QUIRKS_FAILED_READ
//                         the name of files there, and the first read of such a file in the
//                         process (1 the first of all) that fails with EIO, as every read after
//                         it does, as on a failing disk; the reads before it succeed.
//   ZD_QUIRKS_FAILED_READS
//                         where given, how many reads fail so: the reads after them succeed again,
//                         as where a disk or a server fails for a moment.
//   ZD_QUIRKS_HELD_FILE   the name of files there whose reads never return, as a read of
//                         /proc/kmsg with nothing logged, or of a file on a mount whose server
//                         has gone, waits for ever; opening such a file and looking at its name,
//                         kind and size go on.
// The calls a program makes of the C library are answered so: the stat family, the chmod family,
// the open family and read. The folder itself, its subfolders and what lies outside it are left alone.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* QuirksFolder() {
  const char* folder = std::getenv("ZD_QUIRKS_FOLDER");
  return folder && folder[0] == '/' ? folder : nullptr;
}

// Whether the path lies below the quirks folder.
bool InFolder(const char* path) {
  const char* folder = QuirksFolder();
  if (!folder) return false;
  const std::size_t length = std::strlen(folder);
  return std::strncmp(path, folder, length) == 0 && path[length] == '/';
}

// The path of the open file, as the system tells it; empty where it does not.
void PathOfFd(int fd, char* path, std::size_t size) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = ::readlink(link, path, size - 1);
  path[length > 0 ? length : 0] = '\0';
}

// The path that a call given a folder and a name in it reaches, the name not followed.
void PathAt(int dirfd, const char* name, int flags, char* path, std::size_t size) {
  if (name[0] == '/') {
    std::snprintf(path, size, "%s", name);
    return;
  }
  if (name[0] == '\0' && (flags & AT_EMPTY_PATH)) {
    PathOfFd(dirfd, path, size);
    return;
  }
  char folder[PATH_MAX];
  if (dirfd != AT_FDCWD)
    PathOfFd(dirfd, folder, sizeof folder);
  else if (!::getcwd(folder, sizeof folder))
    folder[0] = '\0';
  std::snprintf(path, size, "%s/%s", folder, name);
}

// The permission bits that regular files of the folder are shown with, or -1 where none are set.
long ShownFileMode() {
  const char* mode = std::getenv("ZD_QUIRKS_FILE_MODE");
  return mode && *mode ? std::strtol(mode, nullptr, 8) : -1;
}

template <class TMode>
TMode Shown(int dirfd, const char* name, int flags, TMode mode) {
  const long shown = ShownFileMode();
  if (shown < 0 || !S_ISREG(mode)) return mode;
  char path[PATH_MAX];
  PathAt(dirfd, name, flags, path, sizeof path);
  return InFolder(path) ? TMode((mode & S_IFMT) | mode_t(shown)) : mode;
}

template <class TFunction>
TFunction* Next(const char* name) {
  return reinterpret_cast<TFunction*>(::dlsym(RTLD_NEXT, name));
}

// Whether a change of the mode of what the folder and the name given reach does nothing: a regular
// file of the quirks folder (one without a name included).
bool ModeKept(int dirfd, const char* name, int flags) {
  char path[PATH_MAX];
  PathAt(dirfd, name, flags, path, sizeof path);
  struct stat status {};
  return ShownFileMode() >= 0 && !std::getenv("ZD_QUIRKS_MODES_SET") && InFolder(path) &&
         Next<int(int, const char*, struct stat*, int)>("fstatat")(dirfd, name, &status, flags) == 0 &&
         S_ISREG(status.st_mode);
}

std::atomic<long> readsOfFailingFile{0};

// The errno value with which an open of those flags, of the folder and name given, fails since it
// would make a file in the quirks folder; 0 where it goes on.
int CreationError(int dirfd, const char* name, int flags) {
  const char* error = std::getenv("ZD_QUIRKS_CREATE_ERROR");
  if (!error || (flags & (O_CREAT | __O_TMPFILE)) == 0) return 0;
  char path[PATH_MAX];
  PathAt(dirfd, name, 0, path, sizeof path);
  if (!InFolder(path)) return 0;
  struct stat there {};
  const int follow = flags & O_NOFOLLOW ? AT_SYMLINK_NOFOLLOW : 0;
  if ((flags & (O_EXCL | __O_TMPFILE)) == 0 &&
      Next<int(int, const char*, struct stat*, int)>("fstatat")(dirfd, name, &there, follow) == 0)
    return 0;
  return std::atoi(error);
}

// The mode argument of an open, there where the flags make a file.
mode_t ModeOf(int flags, va_list& arguments) {
  return (flags & (O_CREAT | __O_TMPFILE)) != 0 ? mode_t(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int fstatat(int dirfd, const char* name, struct stat* status, int flags) __THROW {
  const int result = Next<decltype(fstatat)>("fstatat")(dirfd, name, status, flags);
  if (result == 0) status->st_mode = Shown(dirfd, name, flags, status->st_mode);
  return result;
}

int fstatat64(int dirfd, const char* name, struct stat64* status, int flags) __THROW {
  const int result = Next<decltype(fstatat64)>("fstatat64")(dirfd, name, status, flags);
  if (result == 0) status->st_mode = Shown(dirfd, name, flags, status->st_mode);
  return result;
}

int fstat(int fd, struct stat* status) __THROW { return fstatat(fd, "", status, AT_EMPTY_PATH); }
int fstat64(int fd, struct stat64* status) __THROW { return fstatat64(fd, "", status, AT_EMPTY_PATH); }
int stat(const char* name, struct stat* status) __THROW { return fstatat(AT_FDCWD, name, status, 0); }
int stat64(const char* name, struct stat64* status) __THROW { return fstatat64(AT_FDCWD, name, status, 0); }
int lstat(const char* name, struct stat* status) __THROW {
  return fstatat(AT_FDCWD, name, status, AT_SYMLINK_NOFOLLOW);
}
int lstat64(const char* name, struct stat64* status) __THROW {
  return fstatat64(AT_FDCWD, name, status, AT_SYMLINK_NOFOLLOW);
}

int statx(int dirfd, const char* name, int flags, unsigned int mask, struct statx* status) __THROW {
  const int result = Next<decltype(statx)>("statx")(dirfd, name, flags, mask, status);
  if (result == 0) status->stx_mode = Shown(dirfd, name, flags, status->stx_mode);
  return result;
}

int fchmodat(int dirfd, const char* name, mode_t mode, int flags) __THROW {
  return ModeKept(dirfd, name, flags & AT_SYMLINK_NOFOLLOW)
             ? 0
             : Next<decltype(fchmodat)>("fchmodat")(dirfd, name, mode, flags);
}

int chmod(const char* name, mode_t mode) __THROW { return fchmodat(AT_FDCWD, name, mode, 0); }

int fchmod(int fd, mode_t mode) __THROW {
  return ModeKept(fd, "", AT_EMPTY_PATH) ? 0 : Next<decltype(fchmod)>("fchmod")(fd, mode);
}

int openat(int dirfd, const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  if (const int error = CreationError(dirfd, name, flags)) {
    errno = error;
    return -1;
  }
  return Next<int(int, const char*, int, ...)>("openat")(dirfd, name, flags, mode);
}

int openat64(int dirfd, const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return openat(dirfd, name, flags, mode);
}

int open(const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return openat(AT_FDCWD, name, flags, mode);
}

int open64(const char* name, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return openat(AT_FDCWD, name, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
  const char* failing = std::getenv("ZD_QUIRKS_FAILING_FILE");
  const char* failed = std::getenv("ZD_QUIRKS_FAILED_READ");
  const char* held = std::getenv("ZD_QUIRKS_HELD_FILE");
  if ((failing && failed) || held) {
    char path[PATH_MAX];
    PathOfFd(fd, path, sizeof path);
    const char* name = std::strrchr(path, '/');
    const bool quirky = InFolder(path) && name;
    if (quirky && held && std::strcmp(name + 1, held) == 0)
      for (;;) ::pause();
    if (quirky && failing && failed && std::strcmp(name + 1, failing) == 0) {
      const long number = ++readsOfFailingFile;
      const char* count = std::getenv("ZD_QUIRKS_FAILED_READS");
      if (number >= std::atol(failed) && (!count || number < std::atol(failed) + std::atol(count))) {
        errno = EIO;
        return -1;
      }
    }
  }
  return Next<decltype(read)>("read")(fd, buffer, size);
}

}  // extern "C"
