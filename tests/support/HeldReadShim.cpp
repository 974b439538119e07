// A library preloaded into a program (LD_PRELOAD) that holds every read of one regular file for
// as long as the process lives, as a read of /proc/kmsg with nothing logged, or of a file on a
// mount whose server has gone, never returns. ZD_HELD_READ_FILE names the file; reads of every
// other file go on as they are. Opening the file, and looking at its name, kind and size, go on
// too: only what reads its content waits.

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

struct SHeldFile {
  bool named = false;
  dev_t device = 0;
  ino_t inode = 0;
};

const SHeldFile& HeldFile() {
  static const SHeldFile held = [] {
    SHeldFile file;
    struct stat status {};
    const char* path = std::getenv("ZD_HELD_READ_FILE");
    if (path && ::stat(path, &status) == 0) file = SHeldFile{true, status.st_dev, status.st_ino};
    return file;
  }();
  return held;
}

bool IsHeld(int fd) {
  const SHeldFile& held = HeldFile();
  struct stat status {};
  return held.named && ::fstat(fd, &status) == 0 && status.st_dev == held.device && status.st_ino == held.inode;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  using Read = ssize_t (*)(int, void*, size_t);
  static const Read next = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
  if (IsHeld(fd))
    for (;;) ::pause();
  return next(fd, buffer, size);
}
