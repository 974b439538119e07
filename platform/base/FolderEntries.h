#pragma once
// What the file code of this folder needs of a folder's entries, where the folder may be shared
// with other users who can put names in it: the folder and the name of a path, names beside an
// entry that nobody can foresee, the listing of leftovers among them, whether two entries are one
// file, the move aside that removes an entry only while it is the one looked at, the lock that
// marks a file as being written, and the mode a new file takes. Included by the sources of
// platform/base (the file replacement and the fresh files) and by the settings store's code for
// the entries of its folder (a refused entry, its lock file, its probes' leftovers).

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest name a folder entry takes on the file systems the program meets.
constexpr std::size_t kLongestEntryName = 255;
// The letters of the random part of a name beside an entry, and how many it has.
constexpr std::string_view kRandomNameLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomNameLength = 10;

// The folder of a path ("." for a bare name) and the entry's name in it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// What a random name beside `name` with `ending` starts with: the name, shortened where the whole
// would be longer than an entry takes (never inside a UTF-8 character), and a dot.
std::string RandomNamePrefix(const std::string& name, std::string_view ending);
// A name beside `name` that nobody can foresee: its prefix, random letters and `ending`.
std::string RandomName(const std::string& name, std::string_view ending);

// Whether the entry's name is one that RandomName gives beside `name` with `ending`.
bool IsRandomName(std::string_view entry, const std::string& name, std::string_view ending);

// The names of the open folder's entries, "." and ".." left out; none where it cannot be listed.
std::vector<std::string> EntryNames(int folder);
// Whether the entry, looked at without following it, is a regular file of this user with no
// other name: one this user's own code may have left, and nobody else holds by another name.
bool IsOwnLoneFile(const struct stat& entry);

bool IsSameFile(const struct stat& a, const struct stat& b);
// Whether the folder's entry of that name, not followed, is the open file.
bool NameHolds(int folder, const std::string& name, int fd);

// The ending of the random names that entries are moved to for their removal.
constexpr std::string_view kGoneEnding = ".gone";

// Moves the folder's entry of that name to a random name beside it that ends in `ending`, for a
// removal that must not take what another writer put under the name after the entry was looked
// at: the moved entry is looked at again under the random name, which nobody else uses, and
// removed there or put back. The random name, or empty with errno set where the entry could not
// be moved.
std::string MoveAside(int folder, const std::string& name, std::string_view ending = kGoneEnding);
// Puts an entry moved aside back under its name, where the name is still free; where another
// entry took it meanwhile, the moved one stays under the random name.
void PutBack(int folder, const std::string& aside, const std::string& name);

// Removes the entry under the random name it was moved aside to, a folder only where it is
// empty; false where it stays there.
bool RemoveMovedAside(int folder, const std::string& aside);

// What became of an entry set out of the way of its name (SetAside).
struct SSetAside {
  // 0, or the errno value of the move that failed; EAGAIN where the name held another entry by
  // then, which stays.
  int error = 0;
  // The random name the entry stays under, where it was to be kept or could not be removed
  // (another user's folder that holds entries); empty where it is gone.
  std::string keptAs;
};
// Frees the folder's name of its entry, held open as `held` (an O_PATH descriptor will do): the
// entry is moved aside (MoveAside, with `ending`) and, unless `keep`, removed there, a folder
// only where it is empty. An entry that cannot be removed stays under the random name rather than
// block the name; an entry put under the name by another writer since the look is put back.
SSetAside SetAside(int folder, const std::string& name, int held, std::string_view ending, bool keep);

// Locks the file (F_RDLCK or F_WRLCK) or unlocks it (F_UNLCK), without waiting; 0 or an errno
// value (a request interrupted by a signal is asked again). The lock belongs to the open file,
// not to the process: it holds against other opens of this same process too, and lasts while
// any descriptor of that open file stays open. It covers no byte of the file's data, so that
// readers are left alone wherever locks are enforced.
int LockFile(int fd, short type);
// Locks the file for writing, as LockFile does, or goes on without the lock where the file
// system gives no record locks at all: nothing there can tell a file still written from an
// earlier one. 0, or an errno value.
int LockForWriting(int fd);
// Whether a lock was refused since another open file holds one in its way.
bool HeldElsewhere(int error);

// Whether a change of mode failed since the file system cannot set modes at all (a FAT file
// system answers ENOSYS through FUSE and EPERM through the kernel's own driver) or will not set
// this one, rather than since something failed.
bool CannotSetModes(int error);

// Gives the new file `mode` (its permission bits); 0 or an errno value. Where the file system
// cannot set modes, the file keeps those it has as long as they give others nothing, and set no
// id, that `mode` does not: writing then goes on, and never opens a file up.
int GiveMode(int fd, mode_t mode);
