/*
 * A page is open only between StartPage and EndPage, and StartPage replaces any open page and its
 * texts. EndPage moves the page and its texts out and numbers the page with m_finished, which
 * StartDoc and AbortDoc reset to zero.
 */
#include "platform/gdi/PageRecorder.h"

#include "platform/gdi/QtString.h"

PageRecorder::PageRecorder(int width, int height, IPrintedPageSink* sink)
    : m_sink(sink), m_outside(width, height) {}

void PageRecorder::StartDoc() {
  m_kept.clear();
  m_finished = 0;
}

void PageRecorder::StartPage() {
  m_page = std::make_unique<PageRecording>(Width(), Height());
  m_texts.clear();
}

void PageRecorder::AddText(const QString& text, QPoint at) {
  if (m_page) m_texts.push_back(SPrintedText{FromQString(text), at.x(), at.y()});
}

bool PageRecorder::EndPage() {
  std::unique_ptr<PageRecording> page = std::move(m_page);
  std::vector<SPrintedText> texts = std::move(m_texts);
  m_texts.clear();
  const int index = m_finished++;
  // The page is built for the sink from the recording, which is freed on return. It is kept only
  // when there is no sink.
  if (m_sink) return m_sink->TakePage(CPrintedPage(index, *page, texts));
  m_kept.push_back(SKeptPage{std::move(page), std::move(texts)});
  return true;
}

void PageRecorder::AbortDoc() {
  m_page.reset();
  m_texts.clear();
  StartDoc();
}

CPrintedPage PageRecorder::KeptPage(int index) const {
  const SKeptPage& kept = m_kept[std::size_t(index)];
  return CPrintedPage(index, *kept.drawing, kept.texts);
}
