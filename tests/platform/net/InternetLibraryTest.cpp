#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/net/InternetSession.h"

namespace {

// Whether libcurl is mapped into this process.
bool InternetLibraryLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcurl.so") != std::string::npos) return true;
  return false;
}

// The program does not load libcurl (and the libraries it needs) at start-up: the first internet
// session loads it. Run in a process of its own, which has loaded nothing for other tests.
TEST(InternetLibrary, TheFirstSessionLoadsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool before = InternetLibraryLoaded();
        CInternetSession session;
        std::exit(!before && session.IsOpen() && InternetLibraryLoaded() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
