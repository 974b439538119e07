/*
 * Records every asynchronous sound request. When a real display platform runs, it also plays the
 * sound with a detached player, taken from the shell settings with aplay as the starting value.
 */
#include "platform/ui/PlaySound.h"

#include <QGuiApplication>
#include <QProcess>
#include <mutex>

#include "platform/gdi/QtPath.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/ShellExecute.h"

namespace {

std::mutex g_requestsLock;
std::vector<CString> g_requests;

CString BesideTheProgram(const CString& name) {
  // A name with a slash stays as it is. A bare name such as ding.wav resolves beside the program,
  // e.g. /x/bin/ding.wav for /x/bin/tool.
  if (name.Find(u'/') >= 0) return name;
  const CString program = GetModuleFileName(nullptr);
  return program.Left(program.ReverseFind(u'/') + 1) + name;
}

bool HasScreen() {
  const QString platform = QGuiApplication::platformName();
  // The offscreen and minimal platforms count as having no screen.
  return !platform.isEmpty() && platform != QStringLiteral("offscreen") &&
         platform != QStringLiteral("minimal");
}

}  // namespace

BOOL PlaySound(LPCTSTR sound, HMODULE, DWORD flags) {
  // Empty names and synchronous requests are refused and are not recorded.
  if (!sound || !*sound || !(flags & SND_ASYNC)) return FALSE;
  {
    std::lock_guard lock(g_requestsLock);
    g_requests.emplace_back(sound);
  }
  // Without a screen, the request is only recorded and is reported as played.
  if (!HasScreen()) return TRUE;
  CString player = u"aplay";
  RegGetString(kShellSettingsKey, kPlaySoundCommandValue, player);
  // A detached player never holds up the caller, however long the sound or the audio device.
  return QProcess::startDetached(ToQtPath(player), {ToQtPath(BesideTheProgram(sound))}) ? TRUE : FALSE;
}

std::vector<CString> GetSoundRequests() {
  std::lock_guard lock(g_requestsLock);
  // The caller gets a copy taken under the lock.
  return g_requests;
}

void ClearSoundRequests() {
  std::lock_guard lock(g_requestsLock);
  g_requests.clear();
}
