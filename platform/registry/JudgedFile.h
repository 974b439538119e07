#pragma once
// A file of the settings folder, opened only where what is there passes the judgement of
// FileVerdict.h. What is there is judged by its status first, the name not followed and a link by
// the way it leads (JudgedWay.h) and the file it names, and only what passes is opened (without
// waiting, should it have become a pipe meanwhile): a pipe or a device planted there is never
// opened. The file is opened in the folder where the way ended, by its name there, not by a path
// followed again. The file opened is judged again, with its access ACL, so that what passed is
// what is read.
//
// The folder is the user's alone when a file of it is opened, so its names change only by the
// user's doing; so do the folders and links on the way a link there leads, or the way is refused.
// The file the way ends in may still be another than the one looked at (the user may replace it),
// which is why the opened file itself is judged.
//
// A file's mode that lets others write is no fault where it says nothing (ShownModes.h): the file
// is the name itself, in a settings folder that lets nobody else in, on a file system that keeps
// no modes. Where no file can be made to learn whether the file system keeps modes (a full disk
// or quota, a file system mounted read-only), such a file is neither refused nor opened: it
// cannot be opened for the reason no file can be made, and is looked at again at the next use.

#include <string>

#include "platform/base/FolderEntries.h"
#include "platform/registry/AccountFiles.h"
#include "platform/registry/FileStamp.h"
#include "platform/registry/JudgedWay.h"

// What tells one version of a name of the folder from another: the stamp of the name itself, not
// followed, and of the file it leads to (the same where the name is no link; the empty stamp
// where it leads nowhere).
struct SNameStamp {
  SFileStamp name;
  SFileStamp file;

  bool operator==(const SNameStamp&) const = default;
};

// The stamp of the name in the folder as it is now.
SNameStamp StampOfName(int folderFd, const char* name);

class CJudgedFile {
 public:
  // Opens the name in the folder for `access` (O_RDONLY or O_RDWR) where what is there passes.
  // `lockName`, where given, names the store's lock file in the folder: a link that leads to it
  // fails, since the settings and the lock are never one file (a save replaces the settings file,
  // which would take the lock's file off its name, and the lock clears away what is not its own).
  CJudgedFile(int folderFd, const char* name, int access, const SAccountFiles& accounts,
              const char* lockName = nullptr);
  ~CJudgedFile();
  CJudgedFile(const CJudgedFile&) = delete;
  CJudgedFile& operator=(const CJudgedFile&) = delete;

  // Something is there under the name, be it a link that names nothing.
  bool IsThere() const { return m_there; }
  bool IsRefused() const { return !m_refusal.empty(); }
  // Why what is there does not pass, as a phrase for the user; empty where it passes.
  const std::string& Refusal() const { return m_refusal; }
  // Open on the file where it passes and could be opened, else -1.
  int Fd() const { return m_fd; }
  // The errno value of the failed open of a file that passed its judgement by status, else 0:
  // also of why no file could be made to judge a mode that may only be shown.
  int OpenError() const { return m_openError; }
  // Hands the descriptor to the caller, who closes it.
  int Release();
  // The stamp of what was judged.
  const SNameStamp& Stamp() const { return m_stamp; }
  // The folder where the way of the name ended, held open, and the file's name there (the name
  // itself in the settings folder where it is no link): where the file that passed is replaced.
  // -1 where the way ended before such a folder, WayError telling why.
  int FileFolderFd() const { return m_way.FolderFd(); }
  const std::string& FileName() const { return m_way.FileName(); }
  int WayError() const { return m_way.Error(); }

 private:
  void SetStamp(const struct stat& name, const struct stat* named);
  // The status given, as it is judged: without the bits that let others in where the mode says
  // nothing.
  struct stat Judged(const struct stat& status) const;
  // Judges the open file, given as `named` where the name is a link, else as `name`.
  void Judge(const struct stat& name, const struct stat* named, const SAccountFiles& accounts);
  // Refuses the file of that status where it is the file under the folder's name `lockName`.
  void RefuseLockFile(int folderFd, const char* lockName, const struct stat& file);

  CJudgedWay m_way;
  int m_fd = -1;
  int m_openError = 0;
  bool m_there = false;
  bool m_modeSaysNothing = false;
  // The errno value of why no file could be made to tell whether the mode says nothing, where the
  // mode alone fails the file; else 0.
  int m_modeUnjudged = 0;
  std::string m_refusal;
  SNameStamp m_stamp;
};

// Frees the name in the folder of what was judged there, where the name still holds it, so that
// the user's own file can be made there (SetAside, FolderEntries.h). A regular file of the user's
// own with one name may hold what the user has nowhere else (settings written before its mode
// changed): it is kept beside, under a random name ending in ".refused". Anything else is
// removed, or kept under its random name where it cannot be. The folder is the user's alone:
// removing a name cannot touch the file a link there names, and nobody else can put a name back
// in its place. Another process of the user's that judged the same entry may have put its own
// file there since the look: that file stays, and EAGAIN is given. Where `keptOnly`, only what is
// to be kept is moved, and anything else stays.
SSetAside SetAsideJudged(int folderFd, const char* name, const CJudgedFile& judged, bool keptOnly = false);
