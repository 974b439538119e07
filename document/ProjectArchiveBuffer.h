#pragma once
// The buffer of the archives that write and read a project image, in a file or on the clipboard.

inline constexpr int kProjectArchiveBuffer = 1024;
