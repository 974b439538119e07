#pragma once
// The shared folders that the link-planting tests run in: sticky or open to all, with root or
// nobody writing and the other planting links.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <ostream>
#include <string>

struct SPlantingCase {
  const char* name;
  mode_t folderMode;
  bool rootWrites;
};

// Test names and failures show the case by its name.
inline void PrintTo(const SPlantingCase& c, std::ostream* out) { *out << c.name; }

inline auto PlantingFolders() {
  return ::testing::Values(SPlantingCase{"StickyByRoot", 01777, true}, SPlantingCase{"StickyByUser", 01777, false},
                           SPlantingCase{"OpenByRoot", 0777, true}, SPlantingCase{"OpenByUser", 0777, false});
}

inline std::string PlantingCaseName(const ::testing::TestParamInfo<SPlantingCase>& info) { return info.param.name; }
