/*
 * Builds a file's stamp from its status, marking it present, with nanosecond modification and
 * status-change times.
 */
#include "platform/registry/FileStamp.h"

SFileStamp StampOfStatus(const struct stat& file) {
  return {true,
          file.st_dev,
          file.st_ino,
          file.st_size,
          file.st_mtim.tv_sec,
          file.st_mtim.tv_nsec,
          file.st_ctim.tv_sec,
          file.st_ctim.tv_nsec};
}
