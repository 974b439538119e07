/*
 * Strips trailing control characters from a string before it is used as a title.
 */
#include "platform/ui/WindowTitle.h"

#include "platform/gdi/QtString.h"

QString ToWindowTitle(const CString& text) {
  QString title = ToQString(text);
  qsizetype end = title.size();
  while (end > 0 && title.at(end - 1).category() == QChar::Other_Control) --end;
  title.truncate(end);
  return title;
}
