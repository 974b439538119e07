#pragma once
// The calls that rename or remove a folder's entry, for tests that hand them over (HandedCalls.h)
// to act as another writer at the moment a folder's entry is changed.

#include <sys/syscall.h>

#include <vector>

inline const std::vector<int> kEntryChanges = {
    __NR_renameat, __NR_renameat2, __NR_unlinkat,
#ifdef __NR_rename
    __NR_rename,
#endif
#ifdef __NR_unlink
    __NR_unlink,
#endif
};
