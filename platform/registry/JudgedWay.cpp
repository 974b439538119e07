#include "platform/registry/JudgedWay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/registry/AccessAcl.h"
#include "platform/registry/FileVerdict.h"

namespace {

// The most links followed on one way, as many as the system follows in one path: a loop ends
// there.
constexpr int kLinksOnTheWay = 40;
// The longest text of a link that is followed.
constexpr std::size_t kLongestLinkText = 4096;

// Puts the parts of a link's text on the way still to go, the first one last. An empty part (of
// "a//b", or after a slash at the end) stays in the folder, as "." does.
void PushWayParts(const std::string& text, std::vector<std::string>& rest) {
  std::vector<std::string> parts;
  std::size_t start = text[0] == '/' ? 1 : 0;
  for (;;) {
    const std::size_t slash = text.find('/', start);
    const std::string part =
        text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    parts.push_back(part.empty() ? "." : part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  rest.insert(rest.end(), parts.rbegin(), parts.rend());
}

// The path of the folder held open, as the system tells it; "." where it does not.
std::string PathOfHeldFolder(int fd) {
  char path[kLongestLinkText];
  const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  return length > 0 && std::size_t(length) < sizeof path ? std::string(path, std::size_t(length)) : ".";
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string PathAbove(const std::string& folder) {
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return folder + "/..";
  return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string SystemText(int error) { return std::generic_category().message(error); }

}  // namespace

CJudgedWay::CJudgedWay(int folderFd, const char* name, const SAccountFiles& accounts)
    : m_user(::geteuid()), m_settingsFolder(folderFd) {
  m_folder = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (m_folder < 0) {
    m_error = errno;
    return;
  }
  m_rest.push_back(name);
  for (bool first = true; !m_rest.empty(); first = false) {
    const std::string part = std::move(m_rest.back());
    m_rest.pop_back();
    if (!Step(part, first, accounts)) return;
  }
}

CJudgedWay::~CJudgedWay() {
  if (m_folder >= 0) ::close(m_folder);
}

bool CJudgedWay::Step(const std::string& part, bool first, const SAccountFiles& accounts) {
  const bool last = m_rest.empty();
  if (part == "." && !last) return true;
  const int entry = ::openat(m_folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (entry < 0) {
    if (errno != ENOENT || !last) return Fail(errno);
    // The file is not there yet: the way ends in its folder, where a save makes it.
    JudgeFolder(nullptr, accounts);
    m_fileName = part;
    return false;
  }
  struct stat status {};
  if (::fstat(entry, &status) != 0) {
    const int error = errno;
    ::close(entry);
    return Fail(error);
  }
  JudgeFolder(&status, accounts);
  if (first) {
    m_there = true;
    m_name = status;
  }
  if (S_ISLNK(status.st_mode)) {
    const bool goOn = Follow(entry, status, first ? std::string() : PathInFolder(Path(), part), accounts);
    ::close(entry);
    return goOn;
  }
  if (last) {
    ::close(entry);
    m_fileName = part;
    m_fileThere = true;
    m_file = status;
    return false;
  }
  if (!S_ISDIR(status.st_mode)) {
    ::close(entry);
    return Fail(ENOTDIR);
  }
  Enter(entry, part == ".." ? PathAbove(Path()) : PathInFolder(Path(), part));
  return true;
}

void CJudgedWay::JudgeFolder(const struct stat* entry, const SAccountFiles& accounts) {
  if (m_inSettingsFolder) return;
  struct stat folder {};
  std::vector<BYTE> aclBytes;
  const int error = ::fstat(m_folder, &folder) == 0 ? ReadAccessAclBytes(m_folder, aclBytes) : errno;
  if (error != 0)
    return Refuse("it is a link through the folder " + Path() +
                  ", whose access list cannot be read: " + SystemText(error));
  Refuse(JudgeFolderOnTheWay(Path(), folder, aclBytes, entry, m_user, accounts));
}

bool CJudgedWay::Follow(int link, const struct stat& status, const std::string& path,
                        const SAccountFiles& accounts) {
  if (!path.empty()) Refuse(JudgeLinkOnTheWay(path, status, m_user, accounts));
  if (++m_links > kLinksOnTheWay) return Fail(ELOOP);
  char text[kLongestLinkText];
  const ssize_t length = ::readlinkat(link, "", text, sizeof text);
  if (length < 0) return Fail(errno);
  if (std::size_t(length) == sizeof text) return Fail(ENAMETOOLONG);
  // The system follows an empty link nowhere.
  if (length == 0) return Fail(ENOENT);
  const std::string to(text, std::size_t(length));
  PushWayParts(to, m_rest);
  if (to[0] != '/') return true;
  const int top = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) return Fail(errno);
  Enter(top, "/");
  return true;
}

void CJudgedWay::Enter(int fd, const std::string& path) {
  ::close(m_folder);
  m_folder = fd;
  m_path = path;
  m_inSettingsFolder = false;
}

const std::string& CJudgedWay::Path() {
  if (m_path.empty()) m_path = PathOfHeldFolder(m_settingsFolder);
  return m_path;
}

void CJudgedWay::Refuse(const std::string& reason) {
  if (m_refusal.empty()) m_refusal = reason;
}

bool CJudgedWay::Fail(int error) {
  m_error = error;
  ::close(m_folder);
  m_folder = -1;
  return false;
}
