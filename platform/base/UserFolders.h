#pragma once
// The user's base folders, where per-user files go: the folder an XDG variable names
// (XDG_CONFIG_HOME, XDG_DATA_HOME), else one below the home folder. A variable counts only as an
// absolute path: a relative one would put the files wherever the program was started. HOME
// counts so too; without it, the account's home folder from the password database stands in.

#include <string>

// The folder the variable names where it is an absolute path, else `belowHome` (".config") below
// the home folder; empty where no home folder is known either.
std::string UserBaseFolder(const char* variable, const char* belowHome);
