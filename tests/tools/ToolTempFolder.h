#pragma once
// A folder of the tool's own under the system's temporary folder, made unique when the object
// is made and removed with all it holds when it goes: for what the program would put beside
// itself, so that a run leaves nothing in the folder it runs from.

#include <string>

class CToolTempFolder {
 public:
  CToolTempFolder();
  ~CToolTempFolder();
  CToolTempFolder(const CToolTempFolder&) = delete;
  CToolTempFolder& operator=(const CToolTempFolder&) = delete;

  // Empty when no folder could be made.
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};
