#include "platform/registry/FolderWriters.h"

#include <linux/posix_acl.h>

namespace {

// What keeps the group from being the user's alone, as a phrase that follows its name; empty
// when the user is its one member.
std::string GroupProblem(const SGroupMembers& members) {
  if (!members.otherMember.empty()) return "has other members";
  if (!members.includesUser) return "is not yours alone";
  return {};
}

// The first entry of an extended ACL that lets somebody else write. The others' entry is the
// mode's other bits, which the caller has judged.
std::string AclWritersOf(const struct stat& folder, const SAccessAcl& acl, uid_t user,
                         const SAccountFiles& accounts) {
  for (const SAclEntry& entry : acl.entries) {
    if ((acl.Granted(entry) & ACL_WRITE) == 0) continue;
    if (entry.tag == ACL_USER && entry.id != user)
      return "its access list lets user " + UserName(entry.id, accounts) + " write in it";
    if (entry.tag != ACL_GROUP && entry.tag != ACL_GROUP_OBJ) continue;
    const gid_t group = entry.tag == ACL_GROUP ? entry.id : folder.st_gid;
    const SGroupMembers members = ReadGroupMembers(group, user, accounts);
    if (const std::string problem = GroupProblem(members); !problem.empty())
      return "its access list lets group " + members.name + " write in it, and " + members.name + " " +
             problem;
  }
  return {};
}

}  // namespace

std::string OtherWritersOf(const struct stat& folder, const SAccessAcl& acl, uid_t user,
                           const SAccountFiles& accounts) {
  if (folder.st_uid != user) return "it belongs to " + UserName(folder.st_uid, accounts);
  if (folder.st_mode & S_IWOTH) return "every user may write in it";
  if (acl.IsExtended()) return AclWritersOf(folder, acl, user, accounts);
  if ((folder.st_mode & S_IWGRP) == 0) return {};
  const SGroupMembers members = ReadGroupMembers(folder.st_gid, user, accounts);
  if (const std::string problem = GroupProblem(members); !problem.empty())
    return "group " + members.name + " " + problem;
  return {};
}
