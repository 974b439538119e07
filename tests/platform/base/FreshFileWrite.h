#pragma once
// A fresh file written as the program writes its logs, in a child process of a test, which
// tells by its exit code how it went.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/base/FreshFile.h"

// The exit codes of WriteFreshFile besides the errno value of a failed creation: the text was
// written into the file under the name, or into a file that lost its name meanwhile.
constexpr int kWrittenUnderTheName = 0;
constexpr int kWrittenNameless = 200;

inline int WriteFreshFile(const std::string& path, const std::string& text) {
  const int fd = CreateFreshFile(path.c_str(), NFreshAccess::Write);
  if (fd < 0) return errno;
  struct stat opened {};
  struct stat named {};
  const bool holds = ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                     opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
  const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  ::close(fd);
  if (!written) return EIO;
  return holds ? kWrittenUnderTheName : kWrittenNameless;
}
