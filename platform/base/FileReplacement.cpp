#include "platform/base/FileReplacement.h"

// The toolkit's own save file does not fit here: it follows the target's links by name in user
// space whatever the folder, checks the target's writability once when it opens, replaces a
// pipe or a device like a file, keeps no owner, and reports its failures in categories of its
// own without the system's error number that the file exception names. What it would leave to
// add is the most of this file, so the replacement works on descriptors itself.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/base/ErrorCodes.h"
#include "platform/base/FolderEntries.h"
#include "platform/base/SystemPath.h"

namespace {

// The longest chain of links the system itself follows; a loop ends there too.
constexpr int kLongestChain = 40;
// A folder where every user may add and remove names: what another user put there may be put
// to stand in for what the saver expects.
bool EverybodyMayWrite(const struct stat& folder) { return folder.st_mode & S_IWOTH; }

// Whether a link in the folder is followed: the system follows links in a sticky folder that
// everybody may write only where the user or the folder's owner made them (where links are
// protected). Here that holds for every folder that everybody may write, sticky or not, and
// also where the system's protection is switched off: another user's link there may lead to a
// file of the saver's that a save would overwrite.
bool MayFollow(const struct stat& folder, const struct stat& link) {
  return !EverybodyMayWrite(folder) || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Whether the system lets this user write a file of the folder in place, as it does where
// regular files are protected: in a sticky folder that everybody may write, only a file of the
// user or of the folder's owner. A file another user made there first may have been made to
// receive the saver's data, which the new file would hand over with its owner and mode.
bool MayWriteInPlace(const struct stat& folder, const struct stat& file) {
  const bool protectedFolder = EverybodyMayWrite(folder) && (folder.st_mode & S_ISVTX);
  return !protectedFolder || file.st_uid == ::geteuid() || file.st_uid == folder.st_uid;
}

// The errno value that forbids replacing an entry of the folder, seen without following it, or
// 0. Only a regular file the user may write, and write in place, is replaced. Root may write
// every file, yet a file that nobody may write was made read-only on purpose and a save does
// not overwrite it, just as root runs only a file that somebody may run.
int EntryError(int folderFd, const struct stat& folder, const std::string& name, const struct stat& entry) {
  if (!S_ISREG(entry.st_mode) || !MayWriteInPlace(folder, entry)) return EACCES;
  if (::faccessat(folderFd, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return errno;
  return (entry.st_mode & 0222) == 0 ? EACCES : 0;
}

// Gives the new file the owner and group of the old one. Root keeps the owner of a file it
// saves for another user; others keep the group where they are in it.
void KeepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
    // What the saver may not set stays the saver's, as on a copy the saver makes: that is no
    // failure of the save.
  }
}

// Temporary names are random names beside the target's ending in ".saving".
constexpr std::string_view kTempEnding = ".saving";

std::string RandomTempName(const std::string& name) { return RandomName(name, kTempEnding); }

// Reads the folder's entry without following it: its status and, for a link, where it leads.
// The link is read through the very entry whose status is given, so that nobody can swap in
// another link between the check of its owner and the reading; an errno value.
int ReadEntry(int folder, const std::string& name, struct stat& entry, std::string& to) {
  const int fd = ::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fstat(fd, &entry) == 0 ? 0 : errno;
  if (error == 0 && S_ISLNK(entry.st_mode)) {
    char link[4096];
    const ssize_t length = ::readlinkat(fd, "", link, sizeof link);
    if (length < 0)
      error = errno;
    else if (std::size_t(length) == sizeof link)
      error = ENAMETOOLONG;
    else
      to.assign(link, std::size_t(length));
  }
  ::close(fd);
  return error;
}

// Removes the entry when it is a dead leftover: a regular file of this user with no other name
// that no replacement holds. Its lock is taken before the removal, so that a replacement that
// has just created it, and not yet locked it, finds it taken and makes another. A file system
// without locks keeps its leftovers, since a live one cannot be told from them there.
void RemoveIfDead(int folder, const char* name) {
  struct stat entry {};
  if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!IsOwnLoneFile(entry)) return;
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  struct stat now {};
  if (::fstat(fd, &opened) == 0 && IsSameFile(entry, opened) && LockFile(fd, F_RDLCK) == 0 &&
      ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(now, opened))
    ::unlinkat(folder, name, 0);
  ::close(fd);
}

// Removes the temporary files that replacements of this name left behind when their process
// was killed while it wrote, which with named temporary files is the whole file; files of other
// names, and every other file in the folder, stay.
void RemoveDeadLeftovers(int folder, const std::string& name) {
  // A folder this user may not list keeps its leftovers; the save goes on without the space.
  for (const std::string& entry : EntryNames(folder))
    if (IsRandomName(entry, name, kTempEnding)) RemoveIfDead(folder, entry.c_str());
}

}  // namespace

CFileReplacement::CFileReplacement(const CString& target) : m_strTarget(target) {
  int error = Resolve(ToSystemPath(target));
  if (error == 0) error = CreateTemp();
  m_nTargetError = Failed(error);
}

CFileReplacement::CFileReplacement(int folderFd, const std::string& name, const CString& target)
    : CFileReplacement(folderFd, name, target, kKeptMode) {}

CFileReplacement::CFileReplacement(int folderFd, const std::string& name, const CString& target,
                                   mode_t ownMode)
    : m_strTarget(target), m_name(name), m_ownMode(ownMode) {
  // A folder held for its path alone is opened for what a commit does with it (syncing it).
  m_folder = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = m_folder < 0 ? errno : TakeEntry();
  if (error == 0) error = CreateTemp();
  m_nTargetError = Failed(error);
}

CFileReplacement::~CFileReplacement() {
  if (!m_tempName.empty()) RemoveTempName();
  if (m_temp >= 0) ::close(m_temp);
  if (m_folder >= 0) ::close(m_folder);
}

// Only the file this replacement made goes, not one put under its name since.
void CFileReplacement::RemoveTempName() {
  if (NameHolds(m_folder, m_tempName, m_temp)) ::unlinkat(m_folder, m_tempName.c_str(), 0);
  m_tempName.clear();
}

// Follows the path's links, as far as they may be followed, to the folder and name of the file
// to replace; an errno value.
int CFileReplacement::Resolve(const std::string& path) {
  std::string file = path;
  for (int step = 0; step <= kLongestChain; ++step) {
    m_name = NameOf(file);
    if (m_name.empty() || m_name == "." || m_name == "..") return EISDIR;
    if (m_folder >= 0) ::close(m_folder);
    m_folder = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0) return errno;
    struct stat entry {};
    std::string to;
    if (const int error = ReadEntry(m_folder, m_name, entry, to)) return error == ENOENT ? 0 : error;
    struct stat folder {};
    if (::fstat(m_folder, &folder) != 0) return errno;
    if (!S_ISLNK(entry.st_mode)) {
      m_bTargetExisted = true;
      return EntryError(m_folder, folder, m_name, entry);
    }
    if (!MayFollow(folder, entry)) return EACCES;
    file = to[0] == '/' ? to : FolderOf(file) + "/" + to;
  }
  return ELOOP;
}

int CFileReplacement::TakeEntry() {
  struct stat entry {};
  if (::fstatat(m_folder, m_name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? 0 : errno;
  struct stat folder {};
  if (::fstat(m_folder, &folder) != 0) return errno;
  m_bTargetExisted = true;
  return EntryError(m_folder, folder, m_name, entry);
}

// Creates the temporary file in the target's folder, readable by its owner alone while it is
// written when it is to replace a file, and locks it for as long as the replacement holds it,
// which tells it from a dead leftover; an errno value.
int CFileReplacement::CreateTemp() {
  RemoveDeadLeftovers(m_folder, m_name);
  const mode_t mode = m_ownMode != kKeptMode ? m_ownMode : m_bTargetExisted ? 0600 : 0666;
  // An unnamed file is linked in at the commit through its entry under /proc.
  if (::access("/proc/self/fd", X_OK) == 0) {
    m_temp = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (m_temp >= 0) {
      // Nobody else can reach a file without a name to lock it first; where the file system has
      // no locks, nothing takes it for a leftover between its link and its rename either.
      return LockForWriting(m_temp);
    }
    // Without support in the file system (or the kernel), a named file takes its place.
    if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
  }
  for (;;) {
    const std::string name = RandomTempName(m_name);
    m_temp = ::openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (m_temp < 0 && errno != EEXIST) return errno;
    if (m_temp < 0) continue;
    m_tempName = name;
    // Another replacement removing dead leftovers may have taken the new file for one before it
    // was locked: it holds the file's lock while it removes it, or has removed it already and
    // let go of the lock. The file goes, and another is made. A lock that fails otherwise fails
    // the replacement, whose file goes with it.
    const int locked = LockForWriting(m_temp);
    if (!HeldElsewhere(locked) && NameHolds(m_folder, m_tempName, m_temp)) return locked;
    RemoveTempName();
    ::close(m_temp);
    m_temp = -1;
  }
}

int CFileReplacement::OpenTemp(CFileHandle& file, DWORD access, DWORD share) {
  if (m_nTargetError) return m_nTargetError;
  const int fd = ::fcntl(m_temp, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return Failed(errno);
  return file.OpenDescriptor(fd, access, share);
}

int CFileReplacement::Failed(int errnoValue) {
  m_nSystemError = errnoValue;
  return OsErrorToWin(errnoValue);
}

// Gives an unnamed temporary file a fresh random name in the folder; an errno value.
int CFileReplacement::NameTemp() {
  if (!m_tempName.empty()) return 0;
  const std::string self = "/proc/self/fd/" + std::to_string(m_temp);
  for (;;) {
    const std::string name = RandomTempName(m_name);
    if (::linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      m_tempName = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
}

int CFileReplacement::Rename() {
  if (::renameat(m_folder, m_tempName.c_str(), m_folder, m_name.c_str()) != 0) return errno;
  m_tempName.clear();
  // The file is no temporary file any more: its lock would only stand in the way of programs
  // that lock the target itself.
  LockFile(m_temp, F_UNLCK);
  // Somebody who may write the folder can change its entries at any time; a save reports
  // success only when the name holds the file it wrote.
  struct stat temp {};
  struct stat entry {};
  if (::fstat(m_temp, &temp) != 0) return errno;
  if (::fstatat(m_folder, m_name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  return IsSameFile(temp, entry) ? 0 : EACCES;
}

int CFileReplacement::Commit() {
  if (m_nTargetError) return m_nTargetError;
  if (m_bCommitted) return ERROR_INVALID_HANDLE;
  // The target may have changed while the file was written: made read-only, or replaced by a
  // link or something that is not a file.
  struct stat old {};
  const bool exists = ::fstatat(m_folder, m_name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return Failed(errno);
  if (exists) {
    struct stat folder {};
    if (::fstat(m_folder, &folder) != 0) return Failed(errno);
    if (const int error = EntryError(m_folder, folder, m_name, old)) return Failed(error);
    KeepOwner(m_temp, old);
    // After the owner, since a change of owner clears the set-id bits. A file readable by its
    // owner alone must not become readable by others through a save.
    if (m_ownMode == kKeptMode)
      if (const int error = GiveMode(m_temp, old.st_mode & 07777)) return Failed(error);
  }
  // Given whether or not a file was there, since the umask may have taken bits of it at the
  // creation. A file system that cannot set modes keeps those it shows, as long as they open the
  // file up no more than the old file's did, as with the old file's mode.
  if (m_ownMode != kKeptMode && ::fchmod(m_temp, m_ownMode) != 0) {
    if (!CannotSetModes(errno)) return Failed(errno);
    if (exists)
      if (const int error = GiveMode(m_temp, old.st_mode & 07777)) return Failed(error);
  }
  if (::fsync(m_temp) != 0) return Failed(errno);
  if (const int error = NameTemp()) return Failed(error);
  if (const int error = Rename()) return Failed(error);
  m_bCommitted = true;
  // Some file systems cannot sync a folder (EINVAL); their entries are as safe as they get.
  if (::fsync(m_folder) == 0 || errno == EINVAL) return 0;
  return Failed(errno);
}
