#pragma once
// A new file for a log or a results file, which the program writes as it goes. The folder may be
// shared with other users who can put names in it, so nothing already under the file's name is
// ever opened for writing, followed or written: the file is created exclusively, never through a
// link. A name held by a regular file of this user that nobody writes any more (an earlier log
// under the same name) is given to a fresh file by a rename, which leaves the earlier file's data
// to any other name it has; anything else under the name (a link, a folder, a pipe, a device, a
// file of another user) is left alone and the creation fails.
//
// The new file is locked for writing (an open file description lock, so it holds against other
// opens in this process too) while its descriptor is open: a file being written is never given
// to a new one. The lock tells a file still written from an earlier one; a name whose file
// another writer holds so makes the creation fail. Where the file system gives no record locks
// (NFS without its lock manager) the file is written without one, and an earlier file of the
// name gives way whether or not it is still written, since nothing there can tell. Where it
// cannot set modes (FAT), a file that replaces an earlier one keeps the permissions it was made
// with, unless they give others more than the earlier file's did.
//
// A creation that fails leaves nothing it made under the name, except a file that another writer
// has meanwhile taken for an earlier one: that file is the other writer's to replace.

// What the new file's descriptor is open for.
enum class NFreshAccess { Write, ReadWrite };

// The descriptor of the new file, or -1 with errno set: EACCES for a name that is not this
// user's to replace or that another writer holds, otherwise the error of the step that failed.
int CreateFreshFile(const char* path, NFreshAccess access);
