#pragma once
// A memory printer's sink that writes each page to PREFIX-N.png (N from 1) as the printer
// finishes it, so that a printout holds one page at a time.

#include <string>
#include <utility>

#include "platform/gdi/PrintTarget.h"

class CPagePictureWriter : public IPrintedPageSink {
 public:
  explicit CPagePictureWriter(std::string prefix) : m_prefix(std::move(prefix)) {}

  // A page that cannot be written fails the printer's EndPage.
  bool TakePage(const CPrintedPage& page) override;
  int GetPageCount() const { return m_pages; }
  bool AllWritten() const { return m_written == m_pages; }

 private:
  std::string m_prefix;
  int m_pages = 0;
  int m_written = 0;
};
