#include "platform/ui/ShellExecute.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "platform/base/SystemPath.h"
#include "platform/registry/RegistryStore.h"

extern char** environ;

namespace {

constexpr INT_PTR kStarted = 33;
constexpr INT_PTR kNotStarted = 2;

// The opener's end is collected beside the program, which never waits for it, so that no
// ended opener is kept as a child.
void CollectWhenEnded(pid_t child) {
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

}  // namespace

INT_PTR ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR, LPCTSTR directory, int) {
  if (!file || !*file) return kNotStarted;
  if (verb && CString(verb) != CString(u"open")) return kNotStarted;
  CString opener = u"xdg-open";
  RegGetString(kShellSettingsKey, kShellOpenCommandValue, opener);
  std::string program = ToSystemPath(opener);
  std::string document = ToSystemPath(CString(file));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (directory && *directory)
    posix_spawn_file_actions_addchdir_np(&actions, ToSystemPath(CString(directory)).c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The opener lives on in a session of its own, as a program started from the desktop does.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char* arguments[] = {program.data(), document.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return kNotStarted;
  CollectWhenEnded(child);
  return kStarted;
}
