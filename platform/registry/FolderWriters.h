#pragma once
// Whether anybody but the user may write in a folder, by its owner, mode and group. Group write
// is harmless where the folder's owner is the group's one member: the owner's primary group that
// is no other user's primary group and lists no other member, or a group that lists the owner
// alone and is no other user's primary group. Such per-user groups are what makes a folder made
// under umask 002 group-writable.

#include <sys/stat.h>

#include <string>

#include "platform/registry/AccountFiles.h"

// What lets users other than `user` write in the folder, as a phrase for the user ("group staff
// has other members"); empty when only `user` may.
std::string OtherWritersOf(const struct stat& folder, uid_t user, const SAccountFiles& accounts);
