/*
 * Passes each write to the handle in pieces of at most INT_MAX bytes, counting the bytes each
 * piece took. Once a write error is kept, every later write returns -1 until open clears it.
 */
#include "platform/gdi/FileHandleDevice.h"

#include <algorithm>
#include <climits>

bool FileHandleDevice::open(OpenMode mode) {
  m_nWriteError = 0;
  return QIODevice::open(mode);
}

qint64 FileHandleDevice::readData(char*, qint64) { return -1; }

qint64 FileHandleDevice::writeData(const char* data, qint64 size) {
  qint64 written = 0;
  while (written < size && m_nWriteError == 0) {
    // A write longer than INT_MAX bytes goes in several pieces.
    const int count = int(std::min<qint64>(size - written, INT_MAX));
    int done = 0;
    m_nWriteError = m_file.Write(data + written, count, done);
    written += done;
  }
  return m_nWriteError ? -1 : written;
}
