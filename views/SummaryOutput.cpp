// The summary on paper and as a picture file.

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "appbase/LoadStringOrPlaceholder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/PrintDialog.h"
#include "resources/ResourceIds.h"
#include "toolkit/ImageObj.h"
#include "views/ExportFile.h"
#include "views/SummaryView.h"

namespace {

// The 52 letters whose mean width is the printout's character width.
const char16_t kAverageSample[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXY";
// This must match the sample's length, because the measured width is divided by it.
constexpr int kAverageSampleLength = 52;
constexpr int kSummaryJpegQuality = 90;

// Rounds to the nearest integer for non-negative inputs, with 64-bit arithmetic so the product
// cannot overflow. A zero denominator gives 0. For example, ScaleBy(1000, 3508, 2480) = (3508000 +
// 1240) / 2480 = 1415.
int ScaleBy(int value, int numerator, int denominator) {
  return denominator == 0 ? 0
                          : int((static_cast<long long>(value) * numerator + denominator / 2) / denominator);
}

}  // namespace

void CSummaryView::SetupFonts(CDC* dc, CPrintInfo* info, BOOL) {
  if (!dc || !info) return;
  m_printFont.DeleteObject();
  m_printFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                         CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
  CFont* old = dc->SelectObject(&m_printFont);
  m_nCharWidth = dc->GetTextExtent(kAverageSample, kAverageSampleLength).cx / kAverageSampleLength;
  const int pageWidth = dc->GetDeviceCaps(HORZRES);
  const int pageHeight = dc->GetDeviceCaps(VERTRES);
  // The window is the view's full width plus one character. Its height gives it the page's aspect
  // ratio, so the anisotropic mapping scales both directions alike.
  m_nPrintWindowWidth = GetTotalSize().cx + m_nCharWidth;
  m_nPrintWindowHeight = ScaleBy(m_nPrintWindowWidth, pageHeight, pageWidth);
  m_nPrintViewportWidth = pageWidth;
  m_nPrintViewportHeight = pageHeight;
  info->SetMaxPage(1);
  info->m_nCurPage = 1;
  dc->SelectObject(old);
}

void CSummaryView::OnEndPrinting(CDC*, CPrintInfo*) { m_printFont.DeleteObject(); }

void CSummaryView::PrintSummary() {
  if (!HasEntries()) return;
  // Asks for no page range and no print-to-file, and leaves copies to the printer's device mode.
  CPrintDialog dialog(FALSE, PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE);
  if (dialog.DoModal() != IDOK) return;
  CDC dc;
  dc.Attach(dialog.GetPrinterDC());
  dc.m_bPrinting = TRUE;
  if (dc.StartDoc(u"ZD-Zedo") > 0) {
    CPrintInfo info;
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    SetupFonts(&dc, &info, FALSE);
    PrintPages(dc, info);
    OnEndPrinting(&dc, &info);
  }
  dc.Detach();
}

void CSummaryView::PrintPages(CDC& dc, CPrintInfo& info) {
  // A page taller than the paper goes on on further sheets at the same scale; each drawing
  // tells how tall the page is on this printer.
  auto pageCount = [this] {
    // Rounds up: a drawn height of 2500 on windows 1000 high gives 3 sheets. The inner max keeps a
    // zero window height from dividing by zero.
    return std::max(1, (m_nDrawnHeight + m_nPrintWindowHeight - 1) / std::max(m_nPrintWindowHeight, 1));
  };
  bool ended = true;
  // The count is computed again on every pass, because each drawing updates the drawn height.
  // Printing stops at the first sheet whose EndPage fails.
  for (int page = 0; page < pageCount() && ended; ++page) {
    info.m_nCurPage = UINT(page + 1);
    dc.StartPage();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(m_nPrintWindowWidth, m_nPrintWindowHeight);
    dc.SetViewportExt(m_nPrintViewportWidth, m_nPrintViewportHeight);
    // The negative x origin leaves a one-character margin on the left, and the y origin moves each
    // sheet down by one window height.
    dc.SetWindowOrg(-m_nCharWidth, page * m_nPrintWindowHeight);
    DrawSummary(&dc);
    info.SetMaxPage(UINT(pageCount()));
    ended = dc.EndPage() > 0;
  }
  // If any sheet failed, the whole job is aborted rather than ended.
  if (ended)
    dc.EndDoc();
  else
    dc.AbortDoc();
}

bool CSummaryView::ExportImage(const CString& path, DWORD type) {
  CClientDC screen(this);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  CImageObj image;
  BYTE* buffer = nullptr;
  std::int32_t size = 0;
  bool encoded = false;
  // The content is drawn on white into a bitmap of the content's size, then encoded in memory.
  if (bitmap.CreateCompatibleBitmap(&screen, m_contentSize.cx, m_contentSize.cy)) {
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, m_contentSize.cx, m_contentSize.cy), RGB(255, 255, 255));
    OnDraw(&memory);
    memory.SelectObject(old);
    image.SetJpegQuality(kSummaryJpegQuality);
    encoded =
        image.CreateFromHBITMAP(HBITMAP(bitmap.GetSafeHandle())) && image.EncodeToMemory(buffer, size, type);
  }
  if (!encoded) {
    // A failed encoding may still have left a buffer, which is freed here.
    std::free(buffer);
    MessageBox(this, LoadStringOrPlaceholder(IDS_GRAPHIC_ENCODING_FAILED), CString(),
               MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // From here on the buffer is freed on every way out, including a throwing Write or Commit.
  std::unique_ptr<BYTE, decltype(&std::free)> owned(buffer, &std::free);
  // Written whole beside the chosen file before it takes its name: a write that fails leaves the
  // file that was there as it was.
  CExportFile file(path);
  file.Write(owned.get(), size);
  file.Commit();
  return true;
}
