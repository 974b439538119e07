#pragma once
// The users and groups of the machine as its account files list them (the passwd and group
// formats), read for who belongs to a group. The files are named by the caller, so that the
// rules built on them can be tried on files of a test's own.

#include <sys/types.h>

#include <string>

struct SAccountFiles {
  std::string users;   // name:password:uid:gid:..., one user a line
  std::string groups;  // name:password:gid:member,member,..., one group a line

  // The machine's own.
  static SAccountFiles System() { return {"/etc/passwd", "/etc/group"}; }
};

// Who belongs to one group, seen from one user: the users whose primary group it is, and the
// names the group lists.
struct SGroupMembers {
  std::string name;           // the group's name, or its number when the files do not list it
  bool includesUser = false;  // the user belongs to it
  std::string otherMember;    // a member who is not the user (the first found), or empty
};

// A name the group lists that names no user counts as another member: the files cannot tell
// that it is the user. Files that cannot be read list nobody.
SGroupMembers ReadGroupMembers(gid_t group, uid_t user, const SAccountFiles& files);

// The user's name, or the number when the files do not list the user.
std::string UserName(uid_t user, const SAccountFiles& files);
