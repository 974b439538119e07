#pragma once
// The settings store's lock between processes, held for one read or change of the store; the
// threads of one process are kept apart by the store itself. The lock is a file of the store's
// own in its folder that holds nothing: a regular file of the user's with one name, opened without
// following a link and only for reading, which is all a lock needs (a file restored read-only
// serves). Whatever else is under its name (a file its owner may not read, a link, even one of the
// user's dotfile manager, a folder, a pipe, another user's file that a process of theirs may hold
// locked for ever) is
// exchanged for a file of the store's own, locked already, and removed, or left under its random
// name where it cannot be removed. The name is never free meanwhile: another process may have
// cleared the same entry first and hold the lock of its own file there, which is then what the
// exchange takes off the name, and which goes only once that process let go (a file system that
// cannot exchange two entries has the entry moved aside first). A process that took the lock of
// a file that left the name meanwhile holds nothing, so the lock holds only while the name still
// holds the locked file.
// Every retry is bounded: a lock that cannot be had fails the change that needs it, with the
// reason, except where the file system grants no locks at all (NFS without its lock manager),
// where the store goes on without one, as every file written does, and tells the user so
// (NoLockReason): a lock refused since another holds it is waited for instead.

#include <string>

class CStoreFileLock {
 public:
  // Takes the lock of the file of that name in the open folder, waiting while another process
  // holds it.
  CStoreFileLock(int folderFd, const char* name);
  ~CStoreFileLock();
  CStoreFileLock(const CStoreFileLock&) = delete;
  CStoreFileLock& operator=(const CStoreFileLock&) = delete;

  // The lock could not be had: a change would not keep another process's change from being lost.
  bool Failed() const { return !m_reason.empty(); }
  // What failed, naming the file ("registry.lock cannot be locked"), and the system's reason, for
  // the user; empty where the lock is held or none is to be had.
  const std::string& FailedStep() const { return m_step; }
  const std::string& Reason() const { return m_reason; }
  // The system's reason where the file system grants no locks at all and the store goes on
  // without one, for the user; else empty.
  const std::string& NoLockReason() const { return m_noLockReason; }

 private:
  void Fail(const char* name, const char* step, const std::string& reason);

  int m_fd = -1;
  std::string m_step;
  std::string m_reason;
  std::string m_noLockReason;
};
