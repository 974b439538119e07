#include "platform/registry/FolderWriters.h"

std::string OtherWritersOf(const struct stat& folder, uid_t user, const SAccountFiles& accounts) {
  if (folder.st_uid != user) return "it belongs to " + UserName(folder.st_uid, accounts);
  if (folder.st_mode & S_IWOTH) return "every user may write in it";
  if ((folder.st_mode & S_IWGRP) == 0) return {};
  const SGroupMembers members = ReadGroupMembers(folder.st_gid, user, accounts);
  if (!members.otherMember.empty()) return "group " + members.name + " has other members";
  if (!members.includesUser) return "group " + members.name + " is not yours alone";
  return {};
}
