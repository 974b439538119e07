#pragma once
// What tells one version of a file from another where files are replaced whole by renaming: its
// device and inode, size, modification time and status-change time. An edit in place that keeps
// the size can set the modification time back to what it was; the status-change time nobody can
// set, and it moves with the edit and with the setting of the modification time. A file that is
// not there has the empty stamp.

#include <sys/stat.h>

#include <ctime>

struct SFileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::time_t modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
  std::time_t changedSeconds = 0;
  long changedNanoseconds = 0;

  bool operator==(const SFileStamp&) const = default;
};

// The stamp of the file whose status is given.
SFileStamp StampOfStatus(const struct stat& file);
