#pragma once
// C files in the platform's text mode: a file opened for writing with mode "w" (or "a") writes
// every "\n" as CR LF, as the program's logs were always written, while the code that writes
// them keeps plain "\n". fflush and fclose work on the result as on any FILE. A mode ending in
// ",ccs=UTF-8" ("w+,ccs=UTF-8") writes a UTF-8 byte-order mark first.
//
// The program's logs and results are written in folders that other users may share, under names
// they can foresee: mode "w" therefore always makes a new file (CreateFreshFile), never opened
// through what is under the name. An earlier file of this user under the name is replaced by the
// new one; anything else there (a link, another user's file) makes the open fail.
//
// A file opened for writing is locked for writing while it is open (an open file description
// lock on a byte past its data, so it holds against other opens in this process too and leaves
// its data to readers): a second open for writing of its name fails with EACCES and leaves the
// file as it was, while readers open it as usual. A second writer would otherwise take the name,
// and with it the lines, of the first. That is the sharing the program's logs and results ask
// for, and the only one offered: others may read a file while it is written, and nobody else may
// write it. Where the file system grants no locks, the file is written without one, and nothing
// there tells a second writer that the first still writes it.

#include <cstdio>

// Opens the file for writing in text mode; "b" in the mode keeps the bytes as written. Null
// when the file cannot be opened (errno tells why). Modes "r" and "a" open what is under the
// name as fopen does, but only a regular file, and without waiting on a FIFO or a device there
// (EACCES).
std::FILE* OpenTextModeFile(const char* path, const char* mode);

// Closes a file opened for writing and keeps it only when all that was written reached it:
// `written` false (a write the caller saw fail), the stream's error flag, a failed last flush
// or a failed close remove the file, so that what was not written never passes for a whole
// file, nor stays behind as an empty one; a newer file that took its name is left alone. True
// when the file was kept.
bool CloseWrittenFile(std::FILE* file, const char* path, bool written);

// How a log was left by CloseLogFile.
enum class NLogClosed { Whole, CutShort, Removed };

// Closes a log opened for writing. When all that was written reached it, it is kept whole.
// Otherwise (a write the caller saw fail, the stream's error flag, a failed last flush or close)
// the lines that did reach it stay, and the file is cut back to the end of its last whole line,
// so that a full disk costs only the lines it refused; a log left without a whole line is removed.
// A log that cannot be reopened, or whose name no longer holds a regular file of this user, is
// kept as it is (CutShort), since the lines in it may still be whole; one whose name holds
// nothing any more counts as Removed. A newer file that holds the name now (the log's device and
// inode tell it) is never cut or removed: nothing is touched then (CutShort).
NLogClosed CloseLogFile(std::FILE* file, const char* path, bool written);
