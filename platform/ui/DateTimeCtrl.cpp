/*
 * Backs a date-time picker with the toolkit's date-time editor, which CreateWidget makes in local
 * time. Each setter and getter reaches the editor on the UI thread and answers FALSE, or empty
 * text, when the control has no editor. SetFormat turns a picture string into the editor's display
 * format, and the stamp overload of SetTime converts to local fields before going through the
 * field overload.
 */
#include "platform/ui/DateTimeCtrl.h"

#include <QDateTimeEdit>

#include "platform/gdi/QtString.h"
#include "platform/ui/UiCall.h"
#include "platform/ui/WndWidget.h"

namespace {

QDateTimeEdit* DateTimeEditor(const CWnd* wnd) { return static_cast<QDateTimeEdit*>(QtWidgetOf(wnd)); }

// The toolkit's display format of a picture: the same letters for days, months, years, hours,
// minutes and seconds; "t"/"tt" become the AM/PM marker; a lone "y" shows two digits; eras are
// not shown.
QString ToDisplayFormat(const CString& picture) {
  QString format;
  const int length = picture.GetLength();
  for (int i = 0; i < length;) {
    const char16_t ch = picture[i];
    // A quoted literal is copied with its quotes, and an unclosed quote copies the rest of the
    // picture.
    if (ch == u'\'') {
      const int end = picture.Find(u'\'', i + 1);
      const int stop = end < 0 ? length : end + 1;
      format += ToQString(picture.Mid(i, stop - i));
      i = stop;
      continue;
    }
    // run counts repeats of the same letter, so "yyyy" gives run 4 and the switch sees the whole
    // group at once.
    int run = 1;
    while (i + run < length && picture[i + run] == ch) ++run;
    switch (ch) {
      // Any run of t, one letter or more, becomes a single "AP".
      case u't':
        format += QStringLiteral("AP");
        break;
      case u'y':
        // For example, "y" becomes "yy", while "yyyy" stays "yyyy".
        format += run == 1 ? QStringLiteral("yy") : QString(run, QChar(u'y'));
        break;
      case u'g':
        break;
      default:
        format += QString(run, QChar(ch));
        break;
    }
    i += run;
  }
  return format;
}

}  // namespace

std::unique_ptr<WndWidget> CDateTimeCtrl::CreateWidget(CWnd* parent) {
  QWidget* parentWidget = QtWidgetOf(parent);
  auto widget = std::make_unique<WndWidgetOf<QDateTimeEdit>>(*this, parentWidget);
  widget->setTimeSpec(Qt::LocalTime);
  return widget;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR picture) {
  return CallOnUiThread([&]() -> BOOL {
    QDateTimeEdit* editor = DateTimeEditor(this);
    if (!editor || !picture) return FALSE;
    editor->setDisplayFormat(ToDisplayFormat(picture));
    return TRUE;
  });
}

BOOL CDateTimeCtrl::SetTime(const SLocalTime& local) {
  return CallOnUiThread([&]() -> BOOL {
    QDateTimeEdit* editor = DateTimeEditor(this);
    if (!editor) return FALSE;
    editor->setDateTime(QDateTime(QDate(local.year, local.month, local.day),
                                  QTime(local.hour, local.minute, local.second), Qt::LocalTime));
    return TRUE;
  });
}

BOOL CDateTimeCtrl::GetTime(SLocalTime& local) const {
  return CallOnUiThread([&]() -> BOOL {
    QDateTimeEdit* editor = DateTimeEditor(this);
    if (!editor) return FALSE;
    const QDateTime value = editor->dateTime();
    local.year = value.date().year();
    local.month = value.date().month();
    local.day = value.date().day();
    local.hour = value.time().hour();
    local.minute = value.time().minute();
    local.second = value.time().second();
    // The toolkit numbers Monday 1 through Sunday 7; modulo 7 makes Sunday 0, Monday 1 and
    // Saturday 6.
    local.dayOfWeek = value.date().dayOfWeek() % 7;
    return TRUE;
  });
}

BOOL CDateTimeCtrl::SetTime(std::int64_t stamp) {
  SLocalTime local;
  // A stamp that fails to convert leaves the editor as it was.
  if (!StampToLocalTime(stamp, local)) return FALSE;
  return SetTime(local);
}

CString CDateTimeCtrl::GetDisplayText() const {
  return CallOnUiThread([&] {
    QDateTimeEdit* editor = DateTimeEditor(this);
    return editor ? FromQString(editor->text()) : CString();
  });
}
