#include "platform/registry/FolderVerdict.h"

#include "platform/registry/AccessAcl.h"
#include "platform/registry/FolderWriters.h"

SFolderVerdict JudgeFolder(const struct stat& folder, const std::vector<BYTE>& aclBytes, uid_t user,
                           const SAccountFiles& accounts) {
  SFolderVerdict verdict;
  SAccessAcl acl;
  // An ACL that cannot be made out could let anybody write.
  if (!ParseAccessAcl(aclBytes, acl))
    verdict.unusable = "its access list is malformed";
  else
    verdict.otherWriters = OtherWritersOf(folder, acl, user, accounts);
  return verdict;
}
