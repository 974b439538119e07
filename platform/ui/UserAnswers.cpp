#include "platform/ui/UserAnswers.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <cstdio>
#include <map>

#include "platform/gdi/QtString.h"
#include "platform/ui/ActivationReturn.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WindowTitle.h"
#include "platform/ui/Wnd.h"

namespace {

struct SButtonLook {
  int id;
  const char* text;
  QMessageBox::ButtonRole role;
};

constexpr SButtonLook kButtons[] = {
    {IDOK, "OK", QMessageBox::AcceptRole},
    {IDCANCEL, "Cancel", QMessageBox::RejectRole},
    {IDABORT, "&Abort", QMessageBox::RejectRole},
    {IDRETRY, "&Retry", QMessageBox::AcceptRole},
    {IDIGNORE, "&Ignore", QMessageBox::AcceptRole},
    {IDYES, "&Yes", QMessageBox::YesRole},
    {IDNO, "&No", QMessageBox::NoRole},
    {IDTRYAGAIN, "&Try Again", QMessageBox::AcceptRole},
    {IDCONTINUE, "&Continue", QMessageBox::AcceptRole},
};

QMessageBox::Icon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The program's sink: a modal Qt message box on the UI thread.
class CInteractiveAnswers : public CUserAnswerSink {
 public:
  int OnMessageBox(const SMessageBoxRequest& request) override {
    // Without a user interface (a command-line tool, or after the UI application ended) the
    // text goes to standard error and the default button answers: widgets may only be made
    // on the UI thread.
    if (!IsUiThread()) {
      std::fprintf(stderr, "%s: %s\n", request.caption.ToUtf8().c_str(), request.text.ToUtf8().c_str());
      return DefaultMessageBoxAnswer(request.type);
    }
    CString text = request.text;
    text.Replace(u"\r\n", u"\n");
    // Made before the box, it outlives it: the activation goes back once the box is gone.
    const CActivationReturn activationReturn(static_cast<const CWnd*>(request.owner));
    // The box belongs to the window it goes over, and goes with it when that window is
    // destroyed while the box is up, as an owned window does; the pointer then sees it gone.
    QPointer<QMessageBox> box =
        new QMessageBox(IconOf(request.type), ToWindowTitle(request.caption), ToQString(text),
                        QMessageBox::NoButton, activationReturn.Window());
    box->setTextFormat(Qt::PlainText);
    std::map<QAbstractButton*, int> answers;
    const int defaultAnswer = DefaultMessageBoxAnswer(request.type);
    const int escapeAnswer = EscapeMessageBoxAnswer(request.type);
    for (int id : MessageBoxButtons(request.type)) {
      for (const auto& look : kButtons) {
        if (look.id != id) continue;
        QPushButton* button = box->addButton(QString::fromUtf8(look.text), look.role);
        answers[button] = id;
        if (id == defaultAnswer) box->setDefaultButton(button);
        if (id == escapeAnswer) box->setEscapeButton(button);
      }
    }
    box->exec();
    if (!box) return escapeAnswer;
    auto it = answers.find(box->clickedButton());
    const int answer = it != answers.end() ? it->second : escapeAnswer;
    delete box;
    return answer;
  }
};

CInteractiveAnswers g_interactive;
std::atomic<CUserAnswerSink*> g_sink{nullptr};

}  // namespace

CUserAnswerSink& GetUserAnswerSink() {
  CUserAnswerSink* sink = g_sink.load();
  return sink ? *sink : g_interactive;
}

CUserAnswerSink* SetUserAnswerSink(CUserAnswerSink* sink) { return g_sink.exchange(sink); }
