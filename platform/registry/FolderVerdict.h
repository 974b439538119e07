#pragma once
// What the settings store makes of its folder: whether it is the user's alone (FolderWriters.h),
// and if not, why, in a phrase for the user.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/registry/AccountFiles.h"

struct SFolderVerdict {
  std::string otherWriters;  // what lets others write in the folder
  std::string unusable;      // what keeps the folder from being judged or used at all

  bool IsTrusted() const { return otherWriters.empty() && unusable.empty(); }
};

// The verdict on a folder of the given status and access ACL bytes (ReadAccessAclBytes) for the
// user.
SFolderVerdict JudgeFolder(const struct stat& folder, const std::vector<BYTE>& aclBytes, uid_t user,
                           const SAccountFiles& accounts);
