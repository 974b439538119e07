#pragma once
// The way from a name of the settings folder to the file it leads to, followed one entry at a
// time as the system follows a path, and judged as it goes (FileVerdict.h): every link after the
// name itself, and every folder that holds an entry on the way. Entries are only looked at and
// links read, nothing is opened but for its path, and at most as many links are followed as the
// system would follow. The way ends in the folder that holds the file, held open, and the file's
// name there: the file is read and replaced there, so that what was judged is what is used, and
// no path is followed again by another rule. The settings folder, where the way starts, is judged
// already (FolderVerdict.h); so is the name itself, with the file, by JudgeFile.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/registry/AccountFiles.h"

class CJudgedWay {
 public:
  CJudgedWay(int folderFd, const char* name, const SAccountFiles& accounts);
  ~CJudgedWay();
  CJudgedWay(const CJudgedWay&) = delete;
  CJudgedWay& operator=(const CJudgedWay&) = delete;

  // Something is there under the name, be it a link that leads nowhere.
  bool IsThere() const { return m_there; }
  // The status of the name itself, not followed, where it is there.
  const struct stat& NameStatus() const { return m_name; }
  // The folder that holds the file the way ends in, held open for its path alone; -1 where the
  // way ends before it (Error tells why).
  int FolderFd() const { return m_folder; }
  // The file's name in that folder.
  const std::string& FileName() const { return m_fileName; }
  // The status of the file, not followed, where it is there; else null.
  const struct stat* FileStatus() const { return m_fileThere ? &m_file : nullptr; }
  // Why the way is not to be taken, as a phrase for the user; empty where it may be.
  const std::string& Refusal() const { return m_refusal; }
  // The errno value that ended the way before the folder of a file (ENOENT where a folder on the
  // way is not there, ELOOP where there are too many links); 0 where it reached one.
  int Error() const { return m_error; }

 private:
  // Looks at the next part of the way in the folder the way is in, judges the folder for it and
  // goes on to what it leads to; false where the way ends there. `first`: the part is the name
  // itself.
  bool Step(const std::string& part, bool first, const SAccountFiles& accounts);
  // Judges the folder the way is in, for its entry of the status given (null: none there).
  void JudgeFolder(const struct stat* entry, const SAccountFiles& accounts);
  // Judges the link, held open for its path, of the status and path given (empty for the name
  // itself), and puts its text on the way still to go; false where the way ends there.
  bool Follow(int link, const struct stat& status, const std::string& path, const SAccountFiles& accounts);
  // Goes on in the folder held open as `fd`, of that path.
  void Enter(int fd, const std::string& path);
  // The path of the folder the way is in, for the user.
  const std::string& Path();
  // Notes why the way is refused; the first reason stays. The way is followed to its end all the
  // same, so that what is wrong with the file itself is named first.
  void Refuse(const std::string& reason);
  // Ends the way before the folder of a file, for the errno value given; false.
  bool Fail(int error);

  uid_t m_user;
  int m_settingsFolder;  // the caller's, open while the way is judged
  int m_folder = -1;     // the folder the way is in, and where it ends
  bool m_inSettingsFolder = true;
  std::string m_path;               // m_folder's path; empty until needed in the settings folder
  std::vector<std::string> m_rest;  // the parts of the way still to go, the next one last
  int m_links = 0;
  bool m_there = false;
  struct stat m_name {};
  std::string m_fileName;
  bool m_fileThere = false;
  struct stat m_file {};
  std::string m_refusal;
  int m_error = 0;
};
