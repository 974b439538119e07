#pragma once
// Access ACLs written out as the kernel keeps them in "system.posix_acl_access": version 2 in
// four bytes, then {tag, permissions, id} in 2, 2 and 4 bytes each, little-endian.

#include <linux/posix_acl.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/base/ByteOrder.h"

struct SAclLine {
  std::uint16_t tag;
  std::uint16_t perm;
  std::uint32_t id = 0xFFFFFFFF;  // the kernel's id of the entries that name nobody
};

constexpr std::uint16_t kRwx = ACL_READ | ACL_WRITE | ACL_EXECUTE;
constexpr std::uint16_t kRx = ACL_READ | ACL_EXECUTE;

inline std::vector<BYTE> AclBytes(const std::vector<SAclLine>& lines, DWORD version = 2) {
  std::vector<BYTE> bytes;
  PutLe32(bytes, version);
  for (const SAclLine& line : lines) {
    PutLe16(bytes, line.tag);
    PutLe16(bytes, line.perm);
    PutLe32(bytes, line.id);
  }
  return bytes;
}

// The owner's entry (rwx), `more`, and the others' (nothing): the ACL of a folder whose mode gives
// the others nothing.
inline std::vector<BYTE> OwnersAclWith(std::initializer_list<SAclLine> more) {
  std::vector<SAclLine> lines{{ACL_USER_OBJ, kRwx}};
  lines.insert(lines.end(), more);
  lines.push_back({ACL_OTHER, 0});
  return AclBytes(lines);
}
