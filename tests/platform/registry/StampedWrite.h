#pragma once
// Files written in place with a modification time of the test's choosing, as account files
// edited by a tool that keeps their time. Each write comes after a tick of the clock that the
// file system stamps status changes with, so that two writes in a row never share one.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <string>
#include <thread>

// Returns once the clock that stamps status changes (coarse: it advances in ticks of a few
// milliseconds) is past the file's last status change.
inline void AwaitStatusClockPast(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > info.st_ctim.tv_sec ||
        (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec))
      return;
    std::this_thread::yield();
  }
}

// Writes the file in place (it keeps its inode) and gives it the modification time given, in
// seconds.
inline void WriteStamped(const std::string& path, const std::string& text, time_t seconds) {
  AwaitStatusClockPast(path);
  std::ofstream(path, std::ios::trunc) << text;
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}
