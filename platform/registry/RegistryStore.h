#pragma once
// The per-user settings store that stands in for the registry's current-user root. Keys are
// paths such as "Software\Jovant\ZD-Zedo\Settings"; each holds typed values (strings and
// DWORDs kept apart). Key paths and value names compare without regard to ASCII case, as the
// registry's do. The store is one text file, "$XDG_CONFIG_HOME/ZD-Zedo/registry.txt"
// (XDG_CONFIG_HOME defaults to ~/.config), replaced as a whole on every change. Every call sees
// the file as it is then, so that two running copies of the program see each other's settings;
// a read parses the file again only when it was replaced since this process last read or wrote
// it. Every call is safe from any thread and process. The store lives only in a folder of the
// user's own that nobody else may write, by its mode or by its access ACL (group write counts
// only where the user is the group's one member, see FolderWriters.h): in another folder
// (another user's, or one others may write) and in one that is there but cannot be opened, or
// cannot be made for a write, reads find no values and writes fail, nothing there is followed or
// written, and the user is told once why (SetRegStoreRefusalNotice). A folder that is not there
// yet is no fault: reads find no values there, and the first write makes it. The files of the
// folder are judged too (JudgedFile.h): a settings file that fails is not read, the user is told
// once, through the same notice, and the next write puts the user's own file in its place; a
// refused file of the user's own is not destroyed but kept beside, under a name the notice gives.
// A settings file larger than any the store writes (8 MiB) is refused so, without being read, and
// a change that would make one is not saved. A settings file that passed its judgement but cannot
// be opened or read whole (no permission to read it, a read that fails part way, a way of links
// that ends before it, a line that is neither a key, a value nor a comment, text in another
// encoding) is neither read in part nor replaced: reads find no values, changes fail, and the user
// is told once why, with the first line that cannot be read; blanks around a line, empty lines,
// CR LF line ends and a UTF-8 byte-order mark are read. A file's mode that a file system keeping
// no modes shows is no fault in a folder that lets nobody else in, and no change makes a file that
// the store would refuse for its mode (ShownModes.h). The lock file is the store's own
// (StoreFileLock.h). A change that cannot be saved in the user's own folder, or whose lock cannot
// be had, fails, and the user is told once why; where the file system grants no locks at all,
// changes are saved without one, and the user is told once that a change made at the same time by
// another process may be lost. The folder is taken from XDG_CONFIG_HOME and HOME only where they
// are absolute paths; the account's home folder stands in for HOME.

#include <functional>
#include <string>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/WinTypes.h"

// True when the key or any key below it holds a value, or the key was created.
bool RegKeyExists(const CString& keyPath);
// Creates the key when missing; false when the store cannot be written, or for a path that holds a
// line end, which the settings file has no room for.
bool RegCreateKey(const CString& keyPath);

// What a get found: true where the value is there with the type asked for. Otherwise it tells a
// value missing from the settings, read whole, from a value it could not read: the folder or the
// settings file refused, a read that failed, text the store cannot read. Only a missing value may
// be given a default that is written: where the settings could not be read, the value may be there.
struct SRegGet {
  enum EOutcome { kFound, kMissing, kNotRead };

  explicit operator bool() const { return outcome == kFound; }

  EOutcome outcome = kNotRead;
};

// Reads fail (output unchanged) when the key or the value is missing or has the other type, or
// when the settings cannot be read.
SRegGet RegGetString(const CString& keyPath, const CString& name, CString& value);
SRegGet RegGetDword(const CString& keyPath, const CString& name, DWORD& value);

// Writes create the key when missing and replace a value of the same name of either type.
// False when the store cannot be written, or the key cannot be made (the store is then unchanged).
bool RegSetString(const CString& keyPath, const CString& name, const CString& value);
bool RegSetDword(const CString& keyPath, const CString& name, DWORD value);
// One value of several written together: a string, or a DWORD when isDword is set.
struct SRegValue {
  static SRegValue String(const CString& name, const CString& text) { return {name, false, text, 0}; }
  static SRegValue Dword(const CString& name, DWORD value) { return {name, true, CString(), value}; }

  CString name;
  bool isDword = false;
  CString text;
  DWORD dword = 0;
};
// Writes all the values under the key in one change of the store, as the single writes above
// would one after the other; all of them or, when the store cannot be written, none.
bool RegSetValues(const CString& keyPath, const std::vector<SRegValue>& values);
// False when the value did not exist or the store cannot be written.
bool RegDeleteValue(const CString& keyPath, const CString& name);

// The names of the values directly under the key, in the order they were first written.
std::vector<CString> RegEnumValueNames(const CString& keyPath);

// The file that holds the store.
std::string RegStoreFilePath();

// Tells `notice` why the store's folder is refused, in a text that names the folder and what is
// wrong with it, or why its settings file is not read, naming the file and where a refused file of
// the user's own is kept: once for each folder, file and reason, at the first read or write after
// this call that finds it so, and only after that call has let the store go. Tells it too why a
// change could not be saved in a folder of the user's own, naming the folder, the file and the
// system's reason (a folder the user may not write, a lock the system will not give, a full disk):
// once for each reason, however many changes fail for it. The program sets it once per run; an
// empty function tells nobody.
void SetRegStoreRefusalNotice(std::function<void(const CString& text)> notice);
// True when the store's folder was refused at the last read or write, or the last change in the
// user's own folder could not be saved, and the notice has told why: a write that failed there
// needs no report of its own.
bool RegStoreRefusalWasTold();
// The text, as the notice tells it, that names what kept the last read or write from the store:
// the folder refused, else why the last change could not be saved, else the settings file not
// read; empty where nothing did. A report of a failed write may add it, for a user who closed
// the notice has no other way to learn why.
CString RegStoreRefusalText();
