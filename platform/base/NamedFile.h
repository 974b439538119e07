#pragma once
// Opening a file that a user named: a project, a file to export to, a log, a certificate bundle
// or a language module chosen in the settings. Only a regular file is opened: an open of a FIFO
// waits until its other end is opened (for ever, where nobody opens it), and an open of a
// device acts on it (a serial port raises its control lines), so what the name holds is looked
// at first, and anything but a regular file is refused unopened. The name may change between
// the look and the open, so it is opened without blocking and without taking a terminal for
// the process, looked at again through the open descriptor, and kept only where that is a
// regular file; the descriptor then blocks again as a file's does.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The descriptor open with `flags` (O_CLOEXEC added; O_CREAT makes a missing file with `mode`),
// or -1 with errno set: EACCES where the name holds anything but a regular file (a folder, a
// FIFO, a device, a socket), otherwise the error of the open.
int OpenNamedFile(const char* path, int flags, mode_t mode = 0666);

// The whole file's bytes, read through OpenNamedFile; false where it cannot be opened or read
// or is longer than `limit` bytes.
bool ReadNamedFile(const char* path, std::string& contents, std::size_t limit = SIZE_MAX);
