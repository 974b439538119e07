/*
 * Keeps one folder's verdict with the key it was judged under. Each Judge call rebuilds the key,
 * restating both account files, and reruns JudgeFolder only where any part differs.
 */
#include "platform/registry/FolderVerdictCache.h"

SFolderVerdict CFolderVerdictCache::Judge(const struct stat& folder, const std::vector<BYTE>& aclBytes,
                                          uid_t user) {
  SKey key{user,
           folder.st_dev,
           folder.st_ino,
           folder.st_mode,
           folder.st_uid,
           folder.st_gid,
           aclBytes,
           StampOf(m_accounts.users),
           StampOf(m_accounts.groups)};
  // m_valid keeps the default m_key from matching on the first call.
  if (m_valid && key == m_key) return m_verdict;
  m_verdict = JudgeFolder(folder, aclBytes, user, m_accounts);
  m_key = std::move(key);
  m_valid = true;
  return m_verdict;
}

SFileStamp CFolderVerdictCache::StampOf(const std::string& path) {
  struct stat info {};
  // A missing or unreadable account file gives the empty stamp, so its later appearance still
  // changes the key.
  if (::stat(path.c_str(), &info) != 0) return {};
  return StampOfStatus(info);
}
