#pragma once
// Where a memory printer context hands its finished pages, one at a time (see PrintTarget.h).

class CPrintedPage;

class IPrintedPageSink {
 public:
  virtual ~IPrintedPageSink() = default;
  // Called by EndPage with the page just finished, which lasts for the call only. False when
  // the page could not be taken (a file that cannot be written): EndPage then fails.
  virtual bool TakePage(const CPrintedPage& page) = 0;
};
