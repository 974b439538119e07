#include "tests/support/ui/FileErrorWindow.h"

#include "platform/base/FileException.h"

// clang-format off
BEGIN_MESSAGE_MAP(CFileErrorWindow, CWnd)
  .OnMessage(kLetFileErrorGo, &CFileErrorWindow::OnLetFileErrorGo)
END_MESSAGE_MAP()
// clang-format on

LRESULT CFileErrorWindow::OnLetFileErrorGo(WPARAM, LPARAM) { ThrowFileException(13, kFileErrorPath); }
