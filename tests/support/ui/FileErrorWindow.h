#pragma once
// A window whose handler of one message lets a file error go, as a handler that fails to write
// a file does: the error names kFileErrorPath.

#include "platform/ui/MessageMap.h"
#include "platform/ui/Wnd.h"

class CFileErrorWindow : public CWnd {
  DECLARE_MESSAGE_MAP()

 public:
  static constexpr UINT kLetFileErrorGo = WM_USER + 5;
  static constexpr const char16_t* kFileErrorPath = u"/read-only/summary.csv";

 private:
  LRESULT OnLetFileErrorGo(WPARAM, LPARAM);
};
