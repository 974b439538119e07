#pragma once
// File systems that keep no file modes (FAT, CIFS mounted with fixed file modes, many FUSE file
// systems) show every file with the mode of their mount, often one that lets every user write.
// There a file's mode says nothing of the file: the store cannot give its files another, and a
// file refused for its mode would come back with the same mode at every save. In a settings
// folder that lets no other user in, nobody else can reach its files whatever they show; in a
// folder that lets others in, a file shown writable by others may be theirs to write.

#include <sys/stat.h>

#include <string>

#include "platform/registry/AccountFiles.h"

// Whether the folder's file system keeps no modes: a file made there for the user alone is shown
// with bits that let others in. The file is made without a name where the file system allows it,
// else under a random name that goes at once (and that the next such look removes, should its
// process have been killed before). False where no file can be made there, with `unmadeError`
// the errno value of why (a full disk or quota, a file system mounted read-only); else it is 0.
bool FileSystemKeepsNoModes(int folderFd, int& unmadeError);

// Whether the open folder is the user's and lets no other user in: its mode lets neither its group
// nor the others search it, and it has no access list entries beyond those.
bool FolderLetsNobodyElseIn(int folderFd);

// The status given without the bits its mode grants the group and the others.
struct stat WithoutOthersBits(const struct stat& status);

// Why a file that the store makes in the folder now would be refused for the mode it is shown with
// (JudgeFile), as a phrase for the user; empty where it would pass, also where the folder lets
// nobody else in.
std::string WhyNewFilesWouldBeRefused(int folderFd, const SAccountFiles& accounts);
