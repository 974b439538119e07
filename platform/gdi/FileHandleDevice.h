#pragma once
// A platform file handle as a write-only stream for Qt's writers that take a device (the PDF
// writer). The bytes go straight to the handle; the first write that fails is kept, since the
// writer itself goes on, so that its document is not taken for a whole one.

#include <QIODevice>

#include "platform/base/FileHandle.h"

class FileHandleDevice : public QIODevice {
 public:
  CFileHandle& Handle() { return m_file; }
  // 0, or the Windows error number of the first write that failed since the device was opened.
  int WriteError() const { return m_nWriteError; }

  bool open(OpenMode mode) override;
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  CFileHandle m_file;
  int m_nWriteError = 0;
};
