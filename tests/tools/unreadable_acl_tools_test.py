#!/usr/bin/env python3
"""The settings folder on a file system that misreports the size of its access ACL: every read of
the ACL's value is answered ERANGE, as if the ACL had grown since its size was asked (refuse-calls
answers so). A settings command refuses the folder as one whose ACL cannot be read, names it
once with the reason, and ends, well within the limit that this test sets it."""

import errno
import os
import subprocess
import sys
import tempfile

from zdtest_util import check, refusing_calls

ZDTOOL, REFUSE_CALLS = sys.argv[1], sys.argv[2]
SETTINGS_KEY = "Software\\Jovant\\ZD-Zedo\\Settings"
LIMIT_SECONDS = 30
ACL_NAME = "system.posix_acl_access"


def acl_entry(tag, permissions, ident=0xFFFFFFFF):
    return tag.to_bytes(2, "little") + permissions.to_bytes(2, "little") + ident.to_bytes(4, "little")


# Version 2, then the owner's entry (rwx), the owning group's, the mask's and the others' (none):
# the user's alone, and kept as an ACL since it has a mask.
ACL = (2).to_bytes(4, "little") + acl_entry(0x01, 7) + acl_entry(0x04, 0) + acl_entry(0x10, 0) + acl_entry(0x20, 0)


def main():
    refusing = refusing_calls(REFUSE_CALLS, "--attribute-reads", errno.ERANGE)
    with tempfile.TemporaryDirectory() as work:
        config = os.path.join(work, "config")
        folder = os.path.join(config, "ZD-Zedo")
        os.makedirs(folder, mode=0o700)
        try:
            os.setxattr(folder, ACL_NAME, ACL)
        except OSError as error:
            if error.errno != errno.EOPNOTSUPP:
                raise
            print(f"skipped: the file system of {work} keeps no ACLs")
            sys.exit(77)
        env = dict(os.environ, XDG_CONFIG_HOME=config)
        command = [*refusing, ZDTOOL, "settings", "set", SETTINGS_KEY, "VexaPortNum", "dword:3"]
        try:
            result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            sys.exit(f"FAILED: zdtool settings set did not end within {LIMIT_SECONDS} s")
        refusal = (f"The settings folder {folder} cannot be used (its access list cannot be read: "
                   f"{os.strerror(errno.ERANGE)}), so no settings are read from it or saved in it.")
        check(result.returncode == 1 and result.stderr.count(refusal + "\n") == 1 and
              "The value could not be written." in result.stderr,
              f"set exited {result.returncode}: {result.stdout}{result.stderr}")
        check(not os.listdir(folder), f"the folder was written: {os.listdir(folder)}")
    print("ok")


if __name__ == "__main__":
    main()
