/*
 * Answers who belongs to a group and what a user is called by reading passwd- and group-format
 * files named by the caller, both read afresh on every call. ReadGroupMembers joins the users
 * whose primary group the group is with the names the group file lists, matching listed names to
 * the user by name and number together. A file that cannot be opened yields no entries, so names
 * fall back to numbers.
 */
#include "platform/registry/AccountFiles.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct SUserEntry {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

struct SGroupEntry {
  std::string name;
  gid_t gid = 0;
  std::vector<std::string> members;
};

struct SFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Every entry of the file, read with the reentrant reader given (fgetpwent_r, fgetgrent_r). An
// entry longer than the buffer starts the file over with a larger one.
template <class TEntry, class TRecord, class TReader, class TConvert>
std::vector<TRecord> ReadEntries(const std::string& path, TReader reader, TConvert convert) {
  std::vector<char> buffer(4096);
  for (;;) {
    std::vector<TRecord> records;
    // The "e" mode flag opens the file close-on-exec.
    const std::unique_ptr<std::FILE, SFileCloser> file(std::fopen(path.c_str(), "re"));
    if (!file) return records;
    TEntry entry{};
    TEntry* found = nullptr;
    int error = 0;
    // The loop stops at the first nonzero return or missing entry; only ERANGE retries, and then
    // records read so far are dropped because the file is reread from its start.
    while ((error = reader(file.get(), &entry, buffer.data(), buffer.size(), &found)) == 0 && found)
      records.push_back(convert(*found));
    if (error != ERANGE) return records;
    // An entry needing 5000 bytes fails with 4096 and is read on the retry with 8192.
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<SUserEntry> ReadUsers(const std::string& path) {
  return ReadEntries<passwd, SUserEntry>(path, &::fgetpwent_r, [](const passwd& user) {
    return SUserEntry{user.pw_name, user.pw_uid, user.pw_gid};
  });
}

std::vector<SGroupEntry> ReadGroups(const std::string& path) {
  return ReadEntries<group, SGroupEntry>(path, &::fgetgrent_r, [](const group& entry) {
    SGroupEntry record{entry.gr_name, entry.gr_gid, {}};
    // gr_mem is a null-terminated array and may itself be null.
    for (char** member = entry.gr_mem; member && *member; ++member) record.members.emplace_back(*member);
    return record;
  });
}

}  // namespace

SGroupMembers ReadGroupMembers(gid_t group, uid_t user, const SAccountFiles& files) {
  SGroupMembers members;
  members.name = std::to_string(group);
  const std::vector<SUserEntry> users = ReadUsers(files.users);
  for (const SUserEntry& entry : users) {
    if (entry.gid != group) continue;
    // Only the first other member is kept, since any one is enough to show the group is shared.
    if (entry.uid == user)
      members.includesUser = true;
    else if (members.otherMember.empty())
      members.otherMember = entry.name;
  }
  for (const SGroupEntry& entry : ReadGroups(files.groups)) {
    if (entry.gid != group) continue;
    // A group number listed twice takes the last name, while the members of every listing count.
    members.name = entry.name;
    for (const std::string& name : entry.members) {
      // A user may be listed under any of the names the files give the user's number.
      const bool isUser = std::any_of(users.begin(), users.end(), [&](const SUserEntry& known) {
        return known.name == name && known.uid == user;
      });
      if (isUser)
        members.includesUser = true;
      else if (members.otherMember.empty())
        members.otherMember = name;
    }
  }
  return members;
}

std::string UserName(uid_t user, const SAccountFiles& files) {
  for (const SUserEntry& entry : ReadUsers(files.users))
    if (entry.uid == user) return entry.name;
  return std::to_string(user);
}
