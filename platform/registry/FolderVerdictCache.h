#pragma once
// The verdict on the settings folder (JudgeFolder), kept while nothing it rests on changes: the
// folder's device, inode, mode, owner and group, its access ACL (which can change without the
// mode), the user, and the account files' stamps (FileStamp.h). Judging a folder that a group
// may write reads the account files, which on a machine of many accounts takes far longer than
// the read of a setting it guards. One folder is remembered, the store's. Not safe from several
// threads at once: the caller guards it.

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/registry/AccountFiles.h"
#include "platform/registry/FileStamp.h"
#include "platform/registry/FolderVerdict.h"

class CFolderVerdictCache {
 public:
  explicit CFolderVerdictCache(SAccountFiles accounts) : m_accounts(std::move(accounts)) {}

  // The verdict on the folder of the status and access ACL bytes given, for the user.
  SFolderVerdict Judge(const struct stat& folder, const std::vector<BYTE>& aclBytes, uid_t user);

 private:
  struct SKey {
    uid_t user = 0;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    std::vector<BYTE> aclBytes;
    SFileStamp users;
    SFileStamp groups;

    bool operator==(const SKey&) const = default;
  };

  static SFileStamp StampOf(const std::string& path);

  SAccountFiles m_accounts;
  bool m_valid = false;
  SKey m_key;
  SFolderVerdict m_verdict;
};
