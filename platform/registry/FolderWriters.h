#pragma once
// Whether anybody but the user may write in a folder, by its owner, mode, group and access ACL.
// Group write is harmless where the folder's owner is the group's one member: the owner's
// primary group that is no other user's primary group and lists no other member, or a group
// that lists the owner alone and is no other user's primary group. Such per-user groups are what
// makes a folder made under umask 002 group-writable. Where the folder has an extended access
// ACL, its mode's group bits show the ACL's mask: then every entry that lets a user or a group
// write (after the mask) must name the owner or such a group of the owner's.

#include <sys/stat.h>

#include <string>

#include "platform/registry/AccessAcl.h"
#include "platform/registry/AccountFiles.h"

// What lets users other than `user` write in the folder, as a phrase for the user ("group staff
// has other members"); empty when only `user` may. `acl` is the folder's access ACL, empty where
// it has none.
std::string OtherWritersOf(const struct stat& folder, const SAccessAcl& acl, uid_t user,
                           const SAccountFiles& accounts);
