/*
 * Splits a parameter string into arguments by quoting rules, then runs a program with those
 * arguments and waits for it to end. RunProgramAndWait passes SplitCommandLine's result to
 * QProcess and reports the start and the end to the tap set by SetProgramRunTap, one static value
 * that each call replaces.
 */
#include "platform/ui/ProgramRun.h"

#include <QProcess>
#include <QStringList>

#include "platform/gdi/QtPath.h"

// Blanks outside quotes end an argument, and a quoted empty pair still gives one: `a ""` yields
// "a" and "".
std::vector<CString> SplitCommandLine(const CString& parameters) {
  std::vector<CString> arguments;
  CString current;
  bool inArgument = false;
  bool quoted = false;
  const int length = parameters.GetLength();
  for (int i = 0; i < length; ++i) {
    const char16_t ch = parameters[i];
    if ((ch == u' ' || ch == u'\t') && !quoted) {
      if (inArgument) arguments.push_back(current);
      current.Empty();
      inArgument = false;
      continue;
    }
    inArgument = true;
    if (ch == u'\\') {
      int backslashes = 0;
      while (i < length && parameters[i] == u'\\') {
        ++backslashes;
        ++i;
      }
      // A run of backslashes before a quote gives half of them: `\\\"` gives one backslash and a
      // literal quote; an even run leaves the quote to open or close quoting.
      if (i < length && parameters[i] == u'"') {
        for (int k = 0; k < backslashes / 2; ++k) current += u'\\';
        if (backslashes % 2) {
          current += u'"';
        } else {
          --i;  // the quote acts on the next round
        }
      } else {
        for (int k = 0; k < backslashes; ++k) current += u'\\';
        // Steps back so the loop's increment lands on the character after the run.
        --i;
      }
      continue;
    }
    if (ch == u'"') {
      // Inside quotes, a doubled quote is one literal quote, and quoting goes on.
      if (quoted && i + 1 < length && parameters[i + 1] == u'"') {
        current += u'"';
        ++i;
      } else {
        quoted = !quoted;
      }
      continue;
    }
    current += ch;
  }
  if (inArgument) arguments.push_back(current);
  return arguments;
}

namespace {

SProgramRunTap& InstalledProgramRunTap() {
  static SProgramRunTap tap;
  return tap;
}

}  // namespace

SProgramRunTap SetProgramRunTap(SProgramRunTap tap) {
  // The previous tap is handed back so that a caller can put it back afterwards.
  SProgramRunTap previous = std::move(InstalledProgramRunTap());
  InstalledProgramRunTap() = std::move(tap);
  return previous;
}

bool RunProgramAndWait(const CString& path, const CString& parameters, DWORD& exitCode) {
  const std::vector<CString> split = SplitCommandLine(parameters);
  QStringList arguments;
  for (const CString& argument : split) arguments << ToQtPath(argument);
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(ToQtPath(path), arguments);
  // Waits with no time limit; when the start fails, the tap is never called.
  if (!process.waitForStarted(-1)) return false;
  if (InstalledProgramRunTap().started) InstalledProgramRunTap().started(path, split);
  process.waitForFinished(-1);
  // A crashed program reports DWORD(-1) in place of its exit code.
  exitCode = process.exitStatus() == QProcess::NormalExit ? DWORD(process.exitCode()) : DWORD(-1);
  if (InstalledProgramRunTap().ended) InstalledProgramRunTap().ended(exitCode);
  return true;
}
