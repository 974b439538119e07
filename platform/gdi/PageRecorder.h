#pragma once
// The pages of a memory printer context. Each page is drawn on a recording (PageRecording),
// with the texts drawn on it beside. EndPage hands the finished page to the context's sink and
// drops it, or, for a context without a sink, keeps it. Drawing outside a page goes to a blank
// page of the context's own.

#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

#include "platform/gdi/PageRecording.h"
#include "platform/gdi/PrintedPage.h"
#include "platform/gdi/PrintedPageSink.h"

class PageRecorder {
 public:
  // sink: where finished pages go, borrowed; null keeps them.
  PageRecorder(int width, int height, IPrintedPageSink* sink);

  int Width() const { return m_outside.Width(); }
  int Height() const { return m_outside.Height(); }
  // What the context draws on: the open page, or its own page between pages.
  PageRecording& Current() { return m_page ? *m_page : m_outside; }
  bool PageOpen() const { return m_page != nullptr; }

  // Drops the kept pages of an earlier document.
  void StartDoc();
  void StartPage();
  // A text drawn on the open page; outside a page it is not kept.
  void AddText(const QString& text, QPoint at);
  // False when the sink did not take the page.
  bool EndPage();
  void AbortDoc();

  int KeptPageCount() const { return int(m_kept.size()); }
  // Kept page index, which must be in range.
  CPrintedPage KeptPage(int index) const;

 private:
  struct SKeptPage {
    std::unique_ptr<PageRecording> drawing;
    std::vector<SPrintedText> texts;
  };

  IPrintedPageSink* m_sink;
  PageRecording m_outside;
  std::unique_ptr<PageRecording> m_page;
  std::vector<SPrintedText> m_texts;
  int m_finished = 0;  // pages of the document finished so far
  std::vector<SKeptPage> m_kept;
};
