#include "platform/registry/AccessAcl.h"

#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/xattr.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/base/ByteOrder.h"

namespace {

constexpr char kAccessAclName[] = "system.posix_acl_access";
constexpr std::size_t kAclHeaderSize = 4;
constexpr std::size_t kAclEntrySize = 8;
constexpr std::uint16_t kAllPermissions = ACL_READ | ACL_WRITE | ACL_EXECUTE;
// How often the ACL is read before a size that keeps changing under the read is given up.
constexpr int kAclReadRounds = 4;

bool IsNamed(std::uint16_t tag) { return tag == ACL_USER || tag == ACL_GROUP; }

// Whether the entries make an ACL the kernel would keep.
bool IsWellFormed(const std::vector<SAclEntry>& entries) {
  int owners = 0, owningGroups = 0, others = 0, masks = 0, named = 0;
  for (const SAclEntry& entry : entries) {
    if (entry.perm & ~kAllPermissions) return false;
    switch (entry.tag) {
      case ACL_USER_OBJ:
        ++owners;
        break;
      case ACL_GROUP_OBJ:
        ++owningGroups;
        break;
      case ACL_OTHER:
        ++others;
        break;
      case ACL_MASK:
        ++masks;
        break;
      case ACL_USER:
      case ACL_GROUP:
        ++named;
        break;
      default:
        return false;
    }
  }
  return owners == 1 && owningGroups == 1 && others == 1 && masks <= 1 && (named == 0 || masks == 1);
}

// ENODATA: the folder has no access ACL; EOPNOTSUPP: its file system keeps none.
int ErrorOfAclRead(int error) { return error == ENODATA || error == EOPNOTSUPP ? 0 : error; }

// The attribute of the open file into `value` (none: its size), as fgetxattr answers. A
// descriptor held for the path alone reads no attributes itself: the file is reached through its
// entry under /proc then.
ssize_t GetAclAttribute(int fd, void* value, std::size_t size) {
  const ssize_t got = ::fgetxattr(fd, kAccessAclName, value, size);
  if (got >= 0 || errno != EBADF) return got;
  return ::getxattr(("/proc/self/fd/" + std::to_string(fd)).c_str(), kAccessAclName, value, size);
}

}  // namespace

bool SAccessAcl::IsExtended() const {
  for (const SAclEntry& entry : entries)
    if (IsNamed(entry.tag) || entry.tag == ACL_MASK) return true;
  return false;
}

std::uint16_t SAccessAcl::Granted(const SAclEntry& entry) const {
  if (!IsNamed(entry.tag) && entry.tag != ACL_GROUP_OBJ) return entry.perm;
  for (const SAclEntry& mask : entries)
    if (mask.tag == ACL_MASK) return entry.perm & mask.perm;
  return entry.perm;
}

bool ParseAccessAcl(const std::vector<BYTE>& bytes, SAccessAcl& acl) {
  acl.entries.clear();
  if (bytes.empty()) return true;
  if (bytes.size() < kAclHeaderSize || (bytes.size() - kAclHeaderSize) % kAclEntrySize != 0) return false;
  if (GetLe32(bytes.data()) != POSIX_ACL_XATTR_VERSION) return false;
  std::vector<SAclEntry> entries;
  for (std::size_t at = kAclHeaderSize; at < bytes.size(); at += kAclEntrySize)
    entries.push_back({GetLe16(&bytes[at]), GetLe16(&bytes[at + 2]), GetLe32(&bytes[at + 4])});
  if (!IsWellFormed(entries)) return false;
  acl.entries = std::move(entries);
  return true;
}

int ReadAccessAclBytes(int folderFd, std::vector<BYTE>& bytes) {
  for (int round = 1;; ++round) {
    bytes.clear();
    const ssize_t size = GetAclAttribute(folderFd, nullptr, 0);
    if (size < 0) return ErrorOfAclRead(errno);
    bytes.resize(std::size_t(size));
    const ssize_t got = GetAclAttribute(folderFd, bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(std::size_t(got));
      return 0;
    }
    const int error = errno;
    bytes.clear();
    // ERANGE: the ACL grew between the two calls, and its size is asked again. A file system
    // that misreports the size answers so every time: after a few rounds the ACL counts as one
    // that cannot be read.
    if (error != ERANGE || round == kAclReadRounds) return ErrorOfAclRead(error);
  }
}
