#pragma once
// What tells one version of a file from another where files are replaced whole by renaming: its
// device and inode, size and modification time. A file that is not there has the empty stamp.

#include <sys/stat.h>

#include <ctime>

struct SFileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::time_t seconds = 0;
  long nanoseconds = 0;

  bool operator==(const SFileStamp&) const = default;
};

// The stamp of the file whose status is given.
SFileStamp StampOfStatus(const struct stat& file);
