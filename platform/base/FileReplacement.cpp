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
#include <random>

#include "platform/base/ErrorCodes.h"
#include "platform/base/SystemPath.h"

namespace {

// The longest chain of links the system itself follows; a loop ends there too.
constexpr int kLongestChain = 40;
// The longest name a folder entry takes on the file systems the program meets.
constexpr std::size_t kLongestName = 255;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the system lets this user follow a link in the folder, as it does where links are
// protected: in a sticky folder that everybody may write, only a link of the user or of the
// folder's owner. This is checked here since the system's protection may be switched off.
bool MayFollow(const struct stat& folder, const struct stat& link) {
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The errno value that forbids replacing an entry of the folder, seen without following it, or
// 0. Only a regular file the user may write is replaced. Root may write every file, yet a file
// that nobody may write was made read-only on purpose and a save does not overwrite it, just as
// root runs only a file that somebody may run.
int EntryError(int folder, const std::string& name, const struct stat& entry) {
  if (!S_ISREG(entry.st_mode)) return EACCES;
  if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return errno;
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

// A name for the temporary file that nobody can foresee: the target's name, shortened where it
// must be (never inside a UTF-8 character), with random letters and ".saving".
std::string RandomTempName(const std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string suffix = ".";
  for (int i = 0; i < 10; ++i) suffix += kLetters[random() % (sizeof kLetters - 1)];
  suffix += ".saving";
  std::size_t keep = std::min(name.size(), kLongestName - suffix.size());
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep) + suffix;
}

}  // namespace

CFileReplacement::CFileReplacement(const CString& target) : m_strTarget(target) {
  int error = Resolve(ToSystemPath(target));
  if (error == 0) error = CreateTemp();
  m_nTargetError = OsErrorToWin(error);
}

CFileReplacement::~CFileReplacement() {
  if (!m_tempName.empty()) {
    // Only the file this replacement made goes, not one put under its name since.
    struct stat temp {};
    struct stat entry {};
    if (::fstat(m_temp, &temp) == 0 &&
        ::fstatat(m_folder, m_tempName.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(temp, entry))
      ::unlinkat(m_folder, m_tempName.c_str(), 0);
  }
  if (m_temp >= 0) ::close(m_temp);
  if (m_folder >= 0) ::close(m_folder);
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
    if (::fstatat(m_folder, m_name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(entry.st_mode)) {
      m_bTargetExisted = true;
      return EntryError(m_folder, m_name, entry);
    }
    struct stat folder {};
    if (::fstat(m_folder, &folder) != 0) return errno;
    if (!MayFollow(folder, entry)) return EACCES;
    char link[4096];
    const ssize_t length = ::readlinkat(m_folder, m_name.c_str(), link, sizeof link);
    if (length < 0) return errno;
    if (std::size_t(length) == sizeof link) return ENAMETOOLONG;
    const std::string to(link, std::size_t(length));
    file = to[0] == '/' ? to : FolderOf(file) + "/" + to;
  }
  return ELOOP;
}

// Creates the temporary file in the target's folder, readable by its owner alone while it is
// written when it is to replace a file; an errno value.
int CFileReplacement::CreateTemp() {
  const mode_t mode = m_bTargetExisted ? 0600 : 0666;
  // An unnamed file is linked in at the commit through its entry under /proc.
  if (::access("/proc/self/fd", X_OK) == 0) {
    m_temp = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (m_temp >= 0) return 0;
    // Without support in the file system (or the kernel), a named file takes its place.
    if (errno != EOPNOTSUPP && errno != EISDIR) return errno;
  }
  for (;;) {
    const std::string name = RandomTempName(m_name);
    m_temp = ::openat(m_folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (m_temp >= 0) {
      m_tempName = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
}

int CFileReplacement::OpenTemp(CFileHandle& file, DWORD access, DWORD share) {
  if (m_nTargetError) return m_nTargetError;
  const int fd = ::fcntl(m_temp, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return LastOsError();
  return file.OpenDescriptor(fd, access, share);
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
  // Somebody who may write the folder can change its entries at any time; a save reports
  // success only when the name holds the file it wrote.
  struct stat temp {};
  struct stat entry {};
  if (::fstat(m_temp, &temp) != 0) return errno;
  if (::fstatat(m_folder, m_name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  return SameFile(temp, entry) ? 0 : EACCES;
}

int CFileReplacement::Commit() {
  if (m_nTargetError) return m_nTargetError;
  if (m_bCommitted) return ERROR_INVALID_HANDLE;
  // The target may have changed while the file was written: made read-only, or replaced by a
  // link or something that is not a file.
  struct stat old {};
  const bool exists = ::fstatat(m_folder, m_name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return LastOsError();
  if (exists) {
    if (const int error = EntryError(m_folder, m_name, old)) return OsErrorToWin(error);
    KeepOwner(m_temp, old);
    // After the owner, since a change of owner clears the set-id bits. A file readable by its
    // owner alone must not become readable by others through a save.
    if (::fchmod(m_temp, old.st_mode & 07777) != 0) return LastOsError();
  }
  if (::fsync(m_temp) != 0) return LastOsError();
  if (const int error = NameTemp()) return OsErrorToWin(error);
  if (const int error = Rename()) return OsErrorToWin(error);
  m_bCommitted = true;
  // Some file systems cannot sync a folder (EINVAL); their entries are as safe as they get.
  if (::fsync(m_folder) == 0 || errno == EINVAL) return 0;
  return LastOsError();
}
