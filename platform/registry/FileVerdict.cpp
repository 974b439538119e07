#include "platform/registry/FileVerdict.h"

#include "platform/registry/AccessAcl.h"
#include "platform/registry/FolderWriters.h"

namespace {

bool IsUsersOrRoots(uid_t owner, uid_t user) { return owner == user || owner == 0; }

// What lets others write the file, as a phrase, or empty.
std::string WritersOfFile(const struct stat& file, const std::vector<BYTE>& aclBytes, uid_t user,
                          const SAccountFiles& accounts) {
  SAccessAcl acl;
  // An ACL that cannot be made out could let anybody write.
  if (!ParseAccessAcl(aclBytes, acl)) return "its access list is malformed";
  // Root may write every file: who else may is judged as for a file of the user's.
  struct stat asUsers = file;
  asUsers.st_uid = user;
  return OtherWritersOf(asUsers, acl, user, accounts);
}

// What keeps the file itself (no link) from passing, as a phrase, or empty.
std::string FileProblem(const struct stat& file, const std::vector<BYTE>& aclBytes, uid_t user,
                        const SAccountFiles& accounts) {
  if (!S_ISREG(file.st_mode)) return "it is not a regular file";
  if (!IsUsersOrRoots(file.st_uid, user)) return "it belongs to " + UserName(file.st_uid, accounts);
  if (file.st_nlink > 1) return "it has more than one name";
  return WritersOfFile(file, aclBytes, user, accounts);
}

// What keeps the file a link names from passing, as a phrase that follows "it is a link to", or
// empty.
std::string NamedFileProblem(const struct stat& file, const std::vector<BYTE>& aclBytes, uid_t user,
                             const SAccountFiles& accounts) {
  if (!S_ISREG(file.st_mode)) return "something that is not a regular file";
  if (!IsUsersOrRoots(file.st_uid, user)) return "a file of " + UserName(file.st_uid, accounts) + "'s";
  if (file.st_nlink > 1) return "a file with more than one name";
  const std::string writers = WritersOfFile(file, aclBytes, user, accounts);
  return writers.empty() ? std::string() : "a file that other users may write: " + writers;
}

}  // namespace

std::string JudgeFile(const struct stat& name, const struct stat* named, const std::vector<BYTE>& aclBytes,
                      uid_t user, const SAccountFiles& accounts) {
  if (!S_ISLNK(name.st_mode)) return FileProblem(name, aclBytes, user, accounts);
  if (named) {
    if (const std::string problem = NamedFileProblem(*named, aclBytes, user, accounts); !problem.empty())
      return "it is a link to " + problem;
  }
  if (!IsUsersOrRoots(name.st_uid, user)) return "it is a link of " + UserName(name.st_uid, accounts) + "'s";
  if (name.st_nlink > 1) return "it is a link with more than one name";
  return {};
}

std::string JudgeFolderOnTheWay(const std::string& path, const struct stat& folder,
                                const std::vector<BYTE>& aclBytes, const struct stat* entry, uid_t user,
                                const SAccountFiles& accounts) {
  const std::string through = "it is a link through the folder " + path + ", ";
  if (!IsUsersOrRoots(folder.st_uid, user))
    return through + "which belongs to " + UserName(folder.st_uid, accounts);
  // Only the owner of an entry of a sticky folder, the folder's owner and root may move or remove
  // it, whoever else may write in the folder.
  if ((folder.st_mode & S_ISVTX) && (!entry || IsUsersOrRoots(entry->st_uid, user))) return {};
  SAccessAcl acl;
  if (!ParseAccessAcl(aclBytes, acl)) return through + "whose access list is malformed";
  struct stat asUsers = folder;
  asUsers.st_uid = user;
  const std::string writers = OtherWritersOf(asUsers, acl, user, accounts);
  return writers.empty() ? std::string() : through + "which other users may write: " + writers;
}

std::string JudgeLinkOnTheWay(const std::string& path, const struct stat& link, uid_t user,
                              const SAccountFiles& accounts) {
  const std::string through = "it is a link through " + path + ", ";
  if (!IsUsersOrRoots(link.st_uid, user))
    return through + "a link of " + UserName(link.st_uid, accounts) + "'s";
  if (link.st_nlink > 1) return through + "a link with more than one name";
  return {};
}
