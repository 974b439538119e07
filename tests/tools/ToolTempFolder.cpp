/*
 * Creates a uniquely named folder under the system temp folder and deletes it, with everything in
 * it, on destruction.
 */
#include "tests/tools/ToolTempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

CToolTempFolder::CToolTempFolder() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "zdtool-XXXXXX").string();
  // mkdtemp fills in the X's of the pattern itself; if it fails, m_path stays empty.
  if (!error && mkdtemp(pattern.data())) m_path = pattern;
}

CToolTempFolder::~CToolTempFolder() {
  if (m_path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}
