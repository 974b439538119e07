#pragma once
// What the settings store makes of a file it opens in its folder. The folder is the user's alone
// (FolderVerdict.h), but another user may have put a file there while it was not, and the name
// stays when the user closes the folder again: a file of the other user's, a link to one, a pipe,
// a device. A file passes where it is a regular file of the user's or root's with one name that
// nobody but the user may write, by its mode or by its access ACL, as FolderWriters.h judges a
// folder (a file of root's is judged as the user's: root may write it anyway). A link passes
// where the link is the user's or root's with one name, the file it names passes, and so does the
// way there: every further link on the way is the user's or root's with one name, and nobody but
// the user may write in any folder on the way, by its mode or by its access ACL, so that nobody
// else can turn the way towards another file. Folders of root's (/, /home) are judged as the
// user's, and in a sticky folder of the user's or root's (/tmp) what is the user's or root's
// passes: others may add names there but not move or remove these.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/registry/AccountFiles.h"

// Why the name in the folder is not to be used, as a phrase for the user ("it belongs to bob");
// empty where it passes. `name` is the status of the name itself, not followed; `named` that of
// the file a link there names, or null where the name is no link or names nothing; `aclBytes`
// the named file's access ACL bytes (ReadAccessAclBytes), none where it has none.
std::string JudgeFile(const struct stat& name, const struct stat* named, const std::vector<BYTE>& aclBytes,
                      uid_t user, const SAccountFiles& accounts);

// Why the way may not go through the folder of that path, status and access ACL bytes, to its
// entry whose status is given (null where the entry is not there), as a phrase for the user ("it
// is a link through the folder /srv/team, which other users may write: group team has other
// members"); empty where it may.
std::string JudgeFolderOnTheWay(const std::string& path, const struct stat& folder,
                                const std::vector<BYTE>& aclBytes, const struct stat* entry, uid_t user,
                                const SAccountFiles& accounts);

// Why the way may not follow the link of that path and status, beyond the name itself, as a
// phrase for the user ("it is a link through /srv/team/reg.txt, a link of bob's"); empty where it
// may.
std::string JudgeLinkOnTheWay(const std::string& path, const struct stat& link, uid_t user,
                              const SAccountFiles& accounts);
