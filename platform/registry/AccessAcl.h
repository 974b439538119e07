#pragma once
// A folder's POSIX access ACL, as the kernel keeps it in the "system.posix_acl_access" extended
// attribute (<linux/posix_acl_xattr.h>): a header of four bytes holding version 2, then an entry
// of eight bytes each {tag, permissions, id}, little-endian (16, 16 and 32 bits). Where a folder
// has named entries its mode's group bits show the ACL's mask, not what its group may do, so the
// mode alone does not tell who may write there.

#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

struct SAclEntry {
  std::uint16_t tag = 0;   // ACL_USER_OBJ, ACL_USER, ACL_GROUP_OBJ, ... of <linux/posix_acl.h>
  std::uint16_t perm = 0;  // ACL_READ, ACL_WRITE and ACL_EXECUTE
  std::uint32_t id = 0;    // the user or group of an ACL_USER or ACL_GROUP entry
};

struct SAccessAcl {
  std::vector<SAclEntry> entries;  // none: the folder has no ACL

  // Holds entries beyond the owner, the owning group and the others: the mode does not show them.
  bool IsExtended() const;
  // What the entry grants once the mask has limited it (the mask limits all but the owner and
  // the others).
  std::uint16_t Granted(const SAclEntry& entry) const;
};

// The ACL in the attribute's bytes (no bytes: no ACL); false, leaving `acl` empty, for bytes that
// are no ACL the kernel would keep (another version, a cut entry, an unknown tag or permission, the owner,
// the owning group or the others missing or twice, named entries without a mask).
bool ParseAccessAcl(const std::vector<BYTE>& bytes, SAccessAcl& acl);

// The attribute's bytes of the open folder (or file, also one held for its path alone): 0 and no
// bytes where the folder has no access ACL or its file system keeps none; else the errno of the
// failed read, ERANGE where the ACL's size changed under every one of a few reads.
int ReadAccessAclBytes(int folderFd, std::vector<BYTE>& bytes);
