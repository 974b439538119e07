// A settings read in a settings folder that the user's own group may write (0770 in a group whose
// one member is the user, as a folder made under umask 002 is) against one in a folder of the
// user's alone (0700). The group's folder is judged by the account files, which are read only
// when they or the folder change: goal, the read there takes at most 2 times as long.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/PrivateSettingsMain.h"
#include "bench/RatioReporter.h"
#include "platform/registry/RegistryStore.h"

namespace {

const CString kKey = u"Software\\Jovant\\ZD-Zedo\\Settings";

// Reads one setting over and over in the settings folder with the mode given, in the user's own
// group.
void ReadIn(benchmark::State& state, mode_t mode) {
  if (!RegSetDword(kKey, u"DTFormat", 0x0203)) {
    state.SkipWithError("the setting could not be written");
    return;
  }
  const std::string folder = std::string(std::getenv("XDG_CONFIG_HOME")) + "/ZD-Zedo";
  if (::chown(folder.c_str(), ::geteuid(), ::getegid()) != 0 || ::chmod(folder.c_str(), mode) != 0) {
    state.SkipWithError("the settings folder's group and mode could not be set");
    return;
  }
  DWORD value = 0;
  if (!RegGetDword(kKey, u"DTFormat", value)) {
    state.SkipWithError("the settings folder was refused: the user's group has other members");
    return;
  }
  for (auto _ : state) {
    RegGetDword(kKey, u"DTFormat", value);
    benchmark::DoNotOptimize(value);
  }
  ::chmod(folder.c_str(), 0700);
}

void BM_ReadInTheUsersOwnFolder(benchmark::State& state) { ReadIn(state, 0700); }
BENCHMARK(BM_ReadInTheUsersOwnFolder)->Unit(benchmark::kMicrosecond);

void BM_ReadInASoleMemberGroupsFolder(benchmark::State& state) { ReadIn(state, 0770); }
BENCHMARK(BM_ReadInASoleMemberGroupsFolder)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithPrivateSettings(argc, argv, "settings-read-bench", [](RatioReporter& reporter) {
    if (const double ratio = reporter.Ratio("BM_ReadInASoleMemberGroupsFolder", "BM_ReadInTheUsersOwnFolder");
        ratio > 0)
      reporter.goals.AtMost("sole-member group's folder / user's own folder", ratio, 2.0);
  });
}
