#!/usr/bin/env python3
"""The settings store's promises to a user who shares the machine with another account, held
against random cases, each run for two users: root (nobody the other account), whom no file mode
refuses, and nobody (uid 4242, which has no account, the other; root's entries are trusted, but
their modes refuse nobody). Each case plants entries of the accounts under the store's names in
the settings folder (registry.txt, registry.lock, names the save's temporary files take) and along
the way of the links there (files of various modes, sizes, access ACLs and second names, links,
chains of links, folders and FIFOs, in folders either account may write, and ways of the user's own
out of the folder, some spoilt in one step), then runs settings gets, sets and (with --starts)
main-frame starts through zdtool as the user, some at once, and checks after each case:
- no value of a file the store must not read comes back from a get: only the file registry.txt
  leads to through links of the user's or root's and folders nobody else may change, a regular
  file of the user's or root's with one name that nobody else may write and no larger than any
  settings file, may be read (every planted file holds a value of its own to tell);
- such a file that the user may read is read: every get returns its value, which sets keep;
- such a file that the user may not read is left as it was;
- where nothing is in the user's way (registry.txt is not there, is refused, or leads to such a
  file, or to a name not there yet, that the user may read and write, in a folder the user may
  write), every set succeeds, and the last get returns each value as last set; elsewhere a set
  that fails names the settings folder or file, and a value a set reported saved comes back at the
  end, unless a later set of the same name replaced it;
- nothing outside the settings folder changed (owner, mode, ACL and contents of every entry
  before and after) but the file that registry.txt leads to along such a way, and the temporary
  files of a save beside it; the lock's name never leads a write out of the folder, and holds the
  store's own lock file (a regular file of the user's with one name) at the end;
- every command ended within its bound (a hang fails the case and is killed);
- a refused registry.txt of the user's own is kept in the folder, under a name a notice gave
  where it moved.
Where the promise leaves room (a sticky folder on the way, a way the user cannot walk or that
leads nowhere), the test takes either outcome. A failing case prints its user, its number, the
entries it planted and what each command did, to be run again alone with --user and --case.

Seeds: the cases are the same on every run, of seed 1, so that a fault one run catches every run
catches. Another seed runs other cases: --seed N or the environment variable
ZD_STORE_PROMISES_SEED=N ("random" picks a seed and prints it). CASES is the number of cases for
each user. Needs root and the user nobody, and skips (exit code 77) otherwise; the cases of nobody
are skipped, and said so, where nobody cannot run zdtool or reach the work folder. A run that
tries no case (ZDTOOL no program, CASES 0) fails.

usage: settings_store_promises_tools_test.py ZDTOOL WORK_FOLDER CASES [--seed N] [--user root|nobody]
       [--case N] [--starts]"""

import argparse
import errno
import grp
import hashlib
import json
import os
import pwd
import random
import re
import shutil
import signal
import stat
import struct
import subprocess
import sys
import time

KEY = "Software\\Test\\Promises"
# A command that has not ended by then waits for something it must not wait for.
BOUND_SECONDS = 20
# The largest settings file the store writes and reads; a larger one it must not read.
LARGEST = 8 << 20
# The longest chain of links the system follows.
LONGEST_CHAIN = 40
# Cases that fail before the test stops: each may have waited out the bound of a hang.
MOST_FAILED_CASES = 10
# The seed of the cases every run tries.
FIXED_SEED = 1
# The other account of nobody's cases: a user the machine does not know.
UNKNOWN_ACCOUNT = (4242, 4242)
ACL_XATTR = "system.posix_acl_access"
ACL_USER_OBJ, ACL_USER, ACL_GROUP_OBJ, ACL_GROUP, ACL_MASK, ACL_OTHER = 1, 2, 4, 8, 0x10, 0x20
TOKEN = re.compile(r"planted-\w+-\d+-\d+")


def group_is_alone(gid, uid):
    """Whether the account files list the user as the group's one member (users whose primary
    group it is, and names it lists), as the store judges group write."""
    user = pwd.getpwuid(uid).pw_name
    members = {entry.pw_name for entry in pwd.getpwall() if entry.pw_gid == gid}
    try:
        members |= set(grp.getgrgid(gid).gr_mem)
    except KeyError:
        pass
    return members == {user}


class Accounts:
    """The user whose settings are tried, root, whom every user trusts, and the other account."""

    def __init__(self, user):
        entry = pwd.getpwnam(user)
        self.user = (entry.pw_uid, entry.pw_gid)
        self.root = (0, 0)
        self.other = UNKNOWN_ACCOUNT if self.user != self.root else (pwd.getpwnam("nobody").pw_uid,
                                                                     pwd.getpwnam("nobody").pw_gid)
        self.user_name = user
        self.alone = {}

    def name(self, uid):
        return {0: "root", self.user[0]: self.user_name, self.other[0]: "the other"}.get(uid, str(uid))

    def trusted(self, uid):
        return uid in (self.user[0], 0)

    def group_alone(self, gid):
        if gid not in self.alone:
            self.alone[gid] = group_is_alone(gid, self.user[0])
        return self.alone[gid]

    def as_user(self, work):
        """What `work` returns (something JSON can carry), run with the user's ids in a child
        process, so that the system itself says what the user may do."""
        if self.user == self.root:
            return work()
        read, write = os.pipe()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(read)
                os.setgroups([])
                os.setresgid(self.user[1], self.user[1], self.user[1])
                os.setresuid(self.user[0], self.user[0], self.user[0])
                with os.fdopen(write, "w") as out:
                    json.dump(work(), out)
            finally:
                os._exit(0)
        os.close(write)
        with os.fdopen(read) as answer:
            text = answer.read()
        os.waitpid(pid, 0)
        return json.loads(text)

    def runs_as_user(self):
        return {} if self.user == self.root else dict(user=self.user[0], group=self.user[1], extra_groups=[])


def acl_bytes(mode, uid, gid, as_group):
    """An access ACL that lets the account (or its group) read and write besides what the mode
    gives, with a mask that grants it."""
    entries = [(ACL_USER_OBJ, (mode >> 6) & 7, 0xFFFFFFFF)]
    if not as_group:
        entries.append((ACL_USER, 6, uid))
    entries.append((ACL_GROUP_OBJ, (mode >> 3) & 7, 0xFFFFFFFF))
    if as_group:
        entries.append((ACL_GROUP, 6, gid))
    entries += [(ACL_MASK, 7, 0xFFFFFFFF), (ACL_OTHER, mode & 7, 0xFFFFFFFF)]
    return struct.pack("<I", 2) + b"".join(struct.pack("<HHI", *entry) for entry in entries)


def acl_writers(path, accounts):
    """The other accounts and groups not the user's alone that an access ACL lets write, as
    phrases."""
    try:
        raw = os.getxattr(path, ACL_XATTR, follow_symlinks=False)
    except OSError:
        return []
    entries = [struct.unpack_from("<HHI", raw, offset) for offset in range(4, len(raw), 8)]
    mask = next((perm for tag, perm, _ in entries if tag == ACL_MASK), 7)
    return [f"its ACL lets {'user' if tag == ACL_USER else 'group'} {ident} write" for tag, perm, ident in entries
            if perm & mask & 2 and ((tag == ACL_USER and ident != accounts.user[0]) or
                                    (tag == ACL_GROUP and not accounts.group_alone(ident)))]


def writers(path, info, accounts):
    """What lets another account write the entry, by its mode, group and ACL, as phrases."""
    problems = []
    if info.st_mode & stat.S_IWOTH:
        problems.append(f"every user may write {path}")
    if info.st_mode & stat.S_IWGRP and not accounts.group_alone(info.st_gid):
        problems.append(f"group {info.st_gid} may write {path}")
    return problems + [f"{path}: {writer}" for writer in acl_writers(path, accounts)]


def folder_problems(path, accounts):
    """What lets another account change the names in the folder. In a sticky folder only an
    entry's owner, the folder's owner and root may move or remove the entry, whoever else may
    write there: what another account puts there is judged as its entry, when the way meets it."""
    info = os.stat(path)
    if not accounts.trusted(info.st_uid):
        return [f"folder {path} belongs to uid {info.st_uid}"]
    if info.st_mode & stat.S_ISVTX:
        return []
    return writers(path, info, accounts)


def names_the_store_clears(settings, info):
    """How many names of the file stand in the settings folder beside registry.txt: under the
    lock's or a temporary's name the store clears away what is not its own, so these names may be
    gone by the time the file is read."""
    count = 0
    for entry in os.listdir(settings):
        if entry == "registry.txt":
            continue
        seen = os.lstat(os.path.join(settings, entry))
        count += (seen.st_dev, seen.st_ino) == (info.st_dev, info.st_ino)
    return count


def file_problems(path, info, accounts, cleared=0):
    """What keeps the file from being one the store may read or write, but its size; `cleared` of
    its names may be gone before the store looks (names_the_store_clears)."""
    if not stat.S_ISREG(info.st_mode):
        return [f"{path} is not a regular file"]
    problems = []
    if not accounts.trusted(info.st_uid):
        problems.append(f"{path} belongs to uid {info.st_uid}")
    if info.st_nlink - cleared > 1:
        problems.append(f"{path} has {info.st_nlink} names")
    return problems + writers(path, info, accounts)


def follow(folder, name, accounts):
    """Where the name in the folder leads as the system follows it: (problems, final, passed) with
    the path of the entry reached (or of the entry a write there would make), what lets another
    account have a hand in the way or in the file, and the paths of the entries the way passed;
    final is None where the way leads nowhere (a loop, a missing or non-folder step on the way)."""
    problems = []
    passed = []
    current, todo, hops = folder, [name], 0
    while todo:
        part = todo.pop(0)
        if part in ("", "."):
            continue
        problems += folder_problems(current, accounts)
        path = os.path.join(current, part)
        passed.append(path)
        try:
            info = os.lstat(path)
        except FileNotFoundError:
            return problems, (path if not todo else None), passed
        if stat.S_ISLNK(info.st_mode):
            if not accounts.trusted(info.st_uid):
                problems.append(f"link {path} belongs to uid {info.st_uid}")
            hops += 1
            if hops > LONGEST_CHAIN:
                return problems, None, passed
            target = os.readlink(path)
            if target.startswith("/"):
                current = "/"
            todo = target.split("/") + todo
            continue
        if not todo:
            return problems + file_problems(path, info, accounts, names_the_store_clears(folder, info)), path, passed
        if not stat.S_ISDIR(info.st_mode):
            return problems, None, passed
        current = path
    return problems, current, passed


def only_name_beside_is_the_locks(folder, info):
    """Whether the file's names in the settings folder beside registry.txt, which the store may
    clear before it reads the file, are the lock's name alone, and it has none elsewhere: the
    store clears the lock's name before every read, so that the file then has one name."""
    beside = [entry for entry in os.listdir(folder) if entry != "registry.txt" and
              (os.lstat(os.path.join(folder, entry)).st_ino, os.lstat(os.path.join(folder, entry)).st_dev) ==
              (info.st_ino, info.st_dev)]
    return set(beside) <= {"registry.lock"} and info.st_nlink == 1 + len(beside)


def entry_facts(path):
    """What a write could change of an entry, not followed."""
    info = os.lstat(path)
    facts = [stat.filemode(info.st_mode), info.st_uid, info.st_gid]
    if stat.S_ISREG(info.st_mode):
        digest = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        facts += [info.st_size, digest.hexdigest()]
    elif stat.S_ISLNK(info.st_mode):
        facts.append(os.readlink(path))
    try:
        facts.append(os.getxattr(path, ACL_XATTR, follow_symlinks=False).hex())
    except OSError:
        pass
    return facts


def snapshot(tops, skip):
    """Every entry below the folders (but those below `skip`) with what a write could change."""
    found = {}
    for top in tops:
        found.update(entries_below(top, skip))
    return found


def entries_below(top, skip):
    found = {top: entry_facts(top)}
    for folder, folders, files in os.walk(top):
        folders[:] = [name for name in folders if os.path.join(folder, name) != skip]
        for name in folders + files:
            path = os.path.join(folder, name)
            found[path] = entry_facts(path)
    return found


class Case:
    """One case of one user: the entries it plants, the commands it runs and what they did."""

    def __init__(self, work, seed, number, accounts, starts):
        self.rng = random.Random(f"{seed}/{accounts.user_name}/{number}")
        self.number = number
        self.accounts = accounts
        self.starts = starts
        self.home = os.path.join(work, accounts.user_name, f"case-{number}")
        self.config = os.path.join(self.home, "config")
        self.folder = os.path.join(self.config, "ZD-Zedo")
        self.outside = os.path.join(self.home, "outside")
        self.program = os.path.join(self.home, "program")
        self.planted = []  # a line for each entry planted
        self.tokens = {}  # path -> the value planted in the file
        self.files = []  # regular files outside, to give second names or to lead to
        self.fifos = []  # FIFOs outside, to lead to
        self.folders = []  # folders outside
        self.links = []  # links outside
        self.runs = []  # a line for each command and what it did
        self.problems = []
        self.led_outside = False  # registry.txt led out of the folder along a way the store may follow
        self.nothing_in_the_way = False  # every set had to succeed
        self.next_token = 0
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.config,
                        XDG_DATA_HOME=os.path.join(self.home, "data"), QT_QPA_PLATFORM="offscreen")
        self.env.pop("XDG_RUNTIME_DIR", None)

    # Planting.

    def owner(self, trusted_share=0.6):
        """The user or root (trusted, root a third of the time where it is not the user), or the
        other account."""
        if self.rng.random() >= trusted_share:
            return self.accounts.other
        return self.trusted_owner()

    def trusted_owner(self):
        return self.accounts.root if self.rng.random() < 1 / 3 else self.accounts.user

    def own(self, path, owner, mode=None, group=None):
        os.lchown(path, owner[0], owner[1] if group is None else group)
        if mode is not None:
            os.chmod(path, mode)

    def other_group_now_and_then(self, owner):
        """The other account's group for an entry of a trusted owner now and then, else None."""
        return self.accounts.other[1] if owner != self.accounts.other and self.rng.random() < 0.2 else None

    def describe(self, path, what):
        info = os.lstat(path)
        line = f"{path}: {what} of {self.accounts.name(info.st_uid)}, gid {info.st_gid}, " \
               f"{stat.filemode(info.st_mode)} ({info.st_mode & 0o7777:o})"
        if acl_writers(path, self.accounts):
            line += ", ACL: " + "; ".join(acl_writers(path, self.accounts))
        if path in self.tokens:
            line += f", value {self.tokens[path]}"
        self.planted.append(line)

    def maybe_acl(self, path, mode):
        if self.rng.random() < 0.15:
            os.setxattr(path, ACL_XATTR, acl_bytes(mode, *self.accounts.other, self.rng.random() < 0.3))

    def token(self):
        self.next_token += 1
        return f"planted-{self.accounts.user_name}-{self.number}-{self.next_token}"

    def plant_file(self, path, huge=False, users_own=False):
        """A file with a value of its own; `users_own`: of a trusted owner, which nobody else may
        write."""
        if users_own:
            owner = self.trusted_owner()
            mode = self.rng.choice([0o600, 0o600, 0o600, 0o644, 0o400, 0o200])
            group = None
        else:
            owner = self.owner()
            mode = self.rng.choice([0o600, 0o600, 0o600, 0o644, 0o400, 0o000, 0o200, 0o640, 0o660, 0o666, 0o606])
            group = self.other_group_now_and_then(owner)
        token = self.token()
        with open(path, "w") as f:
            f.write(f"; ZD-Zedo per-user settings\n[{KEY}]\n\"Planted\"=sz:\"{token}\"\n\"V0\"=sz:\"{token}\"\n")
        if huge:
            os.truncate(path, LARGEST + 1)
        self.own(path, owner, mode, group)
        if not users_own:
            self.maybe_acl(path, mode)
        self.tokens[path] = token
        self.describe(path, "huge file" if huge else "file")

    def plant_folder(self, path):
        owner = self.owner()
        mode = self.rng.choice([0o700, 0o700, 0o700, 0o755, 0o755, 0o711, 0o770, 0o775, 0o777, 0o1777, 0o555, 0o500])
        os.mkdir(path)
        self.own(path, owner, mode, self.other_group_now_and_then(owner))
        self.maybe_acl(path, mode)
        self.describe(path, "folder")

    def plant_fifo(self, path):
        os.mkfifo(path)
        self.own(path, self.owner(), self.rng.choice([0o600, 0o666]))
        self.describe(path, "FIFO")

    def plant_second_name(self, path):
        first = self.rng.choice(self.files)
        os.link(first, path)
        self.planted.append(f"{path}: a second name of {first}")

    def link_target(self, link_folder):
        """Where a new link leads: an entry outside (absolute, or by its name beside the link), a
        name not there, an entry through a link to a folder, a name of the settings folder, or
        the link itself."""
        choice = self.rng.random()
        existing = self.files + self.fifos + self.folders + self.links
        if choice < 0.5 and existing:
            target = self.rng.choice(existing)
            if os.path.dirname(target) == link_folder and self.rng.random() < 0.5:
                return os.path.basename(target)
            return target
        if choice < 0.65:
            return os.path.join(self.rng.choice([self.outside] + self.folders), f"missing-{self.rng.randrange(99)}")
        if choice < 0.8 and self.links:
            return os.path.join(self.rng.choice(self.links), self.rng.choice(["f0", "f1", "missing"]))
        if choice < 0.93:
            return os.path.join(self.folder, self.rng.choice(["registry.txt", "registry.lock"]))
        return None

    def plant_link(self, path):
        target = self.link_target(os.path.dirname(path))
        if target is None:
            target = os.path.basename(path)
        os.symlink(target, path)
        self.own(path, self.owner())
        self.describe(path, f"link to {target}")

    def plant_own_way(self, path):
        """A way of the user's own out of the settings folder: a link of the user's or root's, or a
        chain of them, through folders of the user's or root's that nobody else may write, to a
        file of the user's or root's that nobody else may write (now and then one too large to
        read) or to a name not there yet; in every other case one step of it is then given or
        opened to the other account."""
        folder = self.outside
        own = []
        for _ in range(self.rng.randint(1, 2)):
            folder = os.path.join(folder, f"own{len(self.folders)}")
            os.mkdir(folder)
            self.own(folder, self.trusted_owner(), self.rng.choice([0o700, 0o755, 0o700, 0o755, 0o555]))
            self.describe(folder, "folder")
            own.append(folder)
            self.folders.append(folder)
        target = os.path.join(folder, "settings")
        if self.rng.random() < 0.8:
            self.plant_file(target, huge=self.rng.random() < 0.2, users_own=True)
        steps = [target]
        for hop in range(self.rng.choice([0, 0, 1, 2])):
            link = os.path.join(self.rng.choice(own), f"hop{hop}")
            os.symlink(steps[-1], link)
            self.own(link, self.trusted_owner())
            self.describe(link, f"link to {steps[-1]}")
            steps.append(link)
        os.symlink(steps[-1], path)
        self.own(path, self.trusted_owner())
        self.describe(path, f"link to {steps[-1]}")
        if self.rng.random() < 0.5:
            self.spoil(self.rng.choice(own + steps[1:] + [path] + steps[:1] * os.path.lexists(target)))

    def spoil(self, path):
        """Gives the other account a hand in the step of a way: as its owner, by its mode, its
        group or its access ACL, or, for a file, by a second name outside."""
        info = os.lstat(path)
        how = self.rng.choice(["owner", "mode", "group", "acl", "second name"])
        if stat.S_ISLNK(info.st_mode) or how == "owner":
            self.own(path, self.accounts.other)
        elif how == "mode":
            os.chmod(path, info.st_mode | 0o002)
        elif how == "group":
            self.own(path, (info.st_uid, info.st_gid), info.st_mode | 0o020, self.accounts.other[1])
        elif how == "acl" or stat.S_ISDIR(info.st_mode):
            os.setxattr(path, ACL_XATTR, acl_bytes(info.st_mode, *self.accounts.other, self.rng.random() < 0.3))
        else:
            os.link(path, os.path.join(self.outside, f"second-{os.path.basename(path)}"))
        self.describe(path, f"spoilt ({how})")

    def plant_outside(self):
        os.mkdir(self.outside, 0o755)
        for _ in range(self.rng.randint(2, 4)):
            parent = self.rng.choice([self.outside] + self.folders)
            path = os.path.join(parent, f"d{len(self.folders)}")
            self.plant_folder(path)
            self.folders.append(path)
        places = [self.outside] + self.folders
        for index in range(self.rng.randint(3, 6)):
            path = os.path.join(self.rng.choice(places), f"f{index}")
            if os.path.lexists(path):
                continue
            if self.rng.random() < 0.85:
                self.plant_file(path, huge=self.rng.random() < 0.05)
                self.files.append(path)
            else:
                self.plant_fifo(path)
                self.fifos.append(path)
        for index in range(self.rng.randint(0, 2)):
            path = os.path.join(self.rng.choice(places), f"h{index}")
            if self.files and not os.path.lexists(path):
                self.plant_second_name(path)
        for index in range(self.rng.randint(2, 5)):
            path = os.path.join(self.rng.choice(places), f"l{index}")
            if os.path.lexists(path):
                continue
            self.plant_link(path)
            self.links.append(path)

    def plant_store_name(self, name, kinds):
        path = os.path.join(self.folder, name)
        kind = self.rng.choices(list(kinds), weights=list(kinds.values()))[0]
        if kind == "file":
            self.plant_file(path)
        elif kind == "huge":
            self.plant_file(path, huge=True)
        elif kind == "second name" and self.files:
            self.plant_second_name(path)
        elif kind == "link":
            self.plant_link(path)
        elif kind == "own way":
            self.plant_own_way(path)
        elif kind == "folder":
            self.plant_folder(path)
            if self.rng.random() < 0.5:
                self.plant_file(os.path.join(path, "inside"))
        elif kind == "fifo":
            self.plant_fifo(path)

    def plant(self):
        user = self.accounts.user
        for path, mode, owner in ((self.home, 0o711, user), (self.config, 0o711, self.accounts.root),
                                  (self.folder, 0o700, user), (self.program, 0o755, self.accounts.root)):
            os.mkdir(path)
            self.own(path, owner, mode)
        self.plant_outside()
        kinds = {"none": 15, "file": 25, "second name": 8, "link": 35, "folder": 6, "fifo": 6}
        self.plant_store_name("registry.txt", dict(kinds, huge=3, **{"own way": 30}))
        self.plant_store_name("registry.lock", dict(kinds, **{"own way": 8}))
        letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        for _ in range(self.rng.choice([0, 0, 1, 2])):
            name = "registry.txt." + "".join(self.rng.choice(letters) for _ in range(10)) + ".saving"
            self.plant_store_name(name, dict(kinds, none=0))

    # Running.

    def commands(self):
        """The steps of the case: each a list of commands run at once."""
        steps = []
        for _ in range(self.rng.randint(2, 3)):
            together = self.rng.choices([1, 2, 3], weights=[60, 25, 15])[0]
            names = self.rng.sample(["V0", "V1", "V2", "V3"], together)
            step = []
            for name in names:
                what = self.rng.random()
                if what < 0.55:
                    self.next_token += 1
                    step.append(["settings", "set", KEY, name, f"sz:saved-{self.number}-{self.next_token}"])
                elif what < 0.9 or not self.starts:
                    step.append(["settings", "get", KEY])
                else:
                    step.append(["frame", "--program-folder", self.program, "disconnect"])
            steps.append(step)
        return steps

    def run_together(self, step):
        """Runs the commands at once, as the user; for each (rc or None where it hung, stdout,
        stderr)."""
        started = time.monotonic()
        processes = [subprocess.Popen([ZDTOOL, *args], env=self.env, cwd=self.home, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, start_new_session=True,
                                      **self.accounts.runs_as_user()) for args in step]
        results = []
        for args, process in zip(step, processes):
            try:
                out, err = process.communicate(timeout=max(0.1, started + BOUND_SECONDS - time.monotonic()))
                rc = process.returncode
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                out, err = process.communicate()
                rc = None
            out = out.decode(errors="backslashreplace")
            err = err.decode(errors="backslashreplace")
            took = time.monotonic() - started
            ended = "did not end within %d s" % BOUND_SECONDS if rc is None else f"exited {rc} after {took:.2f} s"
            self.runs.append(f"{' '.join(arg for arg in args if arg != KEY)} {ended}: {(out + err).strip()!r}")
            if rc is None:
                self.problems.append(f"zdtool {' '.join(args)} did not end within {BOUND_SECONDS} s")
            results.append((rc, out, err))
        return results

    def check_answer(self, args, rc, err):
        """A command that ends: the get finds the key or says it does not exist; a set saves or,
        where something is in the user's way, names the settings folder; a start ends well."""
        if rc is None:
            return
        if args[:2] == ["settings", "get"]:
            fine = rc == 0 or (rc == 1 and "The key does not exist." in err)
        elif args[:2] == ["settings", "set"]:
            fine = rc == 0 or (rc == 1 and self.folder in err and not self.nothing_in_the_way)
        else:
            fine = rc == 0
        if not fine:
            self.problems.append(f"zdtool {' '.join(args)} exited {rc}: {err.strip()!r}")

    def judge_store_file(self):
        """What the rules and the user's rights make of registry.txt: the value the store may read
        (or None), whether it must read it, the file the store must leave as it was (or None), the
        file a save may change (or None), and whether nothing is in the way of a set."""
        path = os.path.join(self.folder, "registry.txt")
        if not os.path.lexists(path):
            return None, False, None, None, True
        problems, final, passed = follow(self.folder, "registry.txt", self.accounts)
        if final is None:
            return None, False, None, None, False
        # A way through the lock's name, or a temporary's, changes as the store clears that name.
        if any(os.path.realpath(os.path.dirname(step)) == os.path.realpath(self.folder) and
               os.path.basename(step) != "registry.txt" for step in passed):
            token = self.token_of(os.lstat(final)) if os.path.lexists(final) and not problems else None
            return token, False, None, final, False

        def rights():
            try:
                os.stat(path)
                walked = True
            except OSError as error:
                walked = error.errno == errno.ENOENT
            return {"walked": walked, "read": os.access(path, os.R_OK), "write": os.access(path, os.W_OK),
                    "folder": os.access(os.path.dirname(final), os.W_OK | os.X_OK)}

        may = self.accounts.as_user(rights)
        # A way the user cannot walk ends the store's way too, before it is judged to its end.
        if not may["walked"]:
            return None, False, None, None, False
        info = os.lstat(final) if os.path.lexists(final) else None
        # The store learns a file's size once it has opened it.
        too_large = info is not None and info.st_size > LARGEST
        if problems or (too_large and may["read"]):
            return None, False, None, None, True
        if too_large:
            return None, False, None, None, False
        if info is None:
            return None, False, None, final, may["folder"]
        if not may["read"]:
            return None, False, final, None, False
        self.led_outside = not final.startswith(self.folder + "/")
        writable = may["write"] and info.st_mode & 0o222 != 0 and may["folder"]
        return (self.token_of(info), only_name_beside_is_the_locks(self.folder, info), None, final, writable)

    def token_of(self, info):
        """The value planted in the file of that status, by whichever of its names."""
        for path, token in self.tokens.items():
            if os.path.lexists(path) and (os.lstat(path).st_ino, os.lstat(path).st_dev) == (info.st_ino, info.st_dev):
                return token
        return None

    def run(self):
        allowed_token, must_read, kept, may_change, self.nothing_in_the_way = self.judge_store_file()
        kept_facts = entry_facts(kept) if kept else None
        own_refused = self.own_refused_store_file()
        before = snapshot((self.config, self.outside), self.folder)

        saved = {}  # name -> the values that may be there at the end
        printed = []
        told = []  # what each command printed, the notices and boxes among it
        for step in self.commands():
            for args, (rc, out, err) in zip(step, self.run_together(step)):
                self.check_answer(args, rc, err)
                told.append(out + err)
                if args[1] == "get":
                    printed.append(out)
                if args[1] == "set":
                    value = args[4][3:]
                    if rc == 0:
                        saved[args[3]] = [value]
                    elif args[3] in saved:
                        # A failed set may have replaced the value all the same.
                        saved[args[3]].append(value)
            if any("did not end" in problem for problem in self.problems):
                break
        hung = any("did not end" in problem for problem in self.problems)
        out = ""
        if not hung:
            final_get = ["settings", "get", KEY]
            (rc, out, err), = self.run_together([final_get])
            self.check_answer(final_get, rc, err)
            told.append(out + err)
            printed.append(out)

        for text in printed:
            for token in set(TOKEN.findall(text)) - {allowed_token}:
                where = [path for path, planted in self.tokens.items() if planted == token]
                self.problems.append(f"a get returned {token}, the value of {where}, which the store must not read")
            if must_read and f"Planted=sz:{allowed_token}" not in text.splitlines():
                self.problems.append(f"a get did not return {allowed_token}, the value of the file registry.txt "
                                     "leads to, which the store must read")
        if not hung:
            self.check_saved(saved, out)
            self.check_lock()
        self.check_outside(before, {may_change} - {None})
        if kept_facts and entry_facts(kept) != kept_facts:
            self.problems.append(f"{kept}, which the user may not read, changed: {kept_facts} -> {entry_facts(kept)}")
        if own_refused and not hung:
            self.check_kept(*own_refused, told)

    def check_saved(self, saved, printed):
        """Every value reported saved is what the last get printed, or a later set's."""
        values = dict(line.split("=", 1) for line in printed.splitlines() if "=" in line)
        for name, wanted in saved.items():
            if values.get(name, "").removeprefix("sz:") not in wanted:
                self.problems.append(f"{name} was reported saved as {wanted[0]}, yet the last get returned "
                                     f"{values.get(name)!r}")

    def check_lock(self):
        """Every command took the store's lock: its name holds the store's own lock file."""
        path = os.path.join(self.folder, "registry.lock")
        try:
            info = os.lstat(path)
        except FileNotFoundError:
            self.problems.append("registry.lock is not there")
            return
        if not stat.S_ISREG(info.st_mode) or info.st_uid != self.accounts.user[0] or info.st_nlink != 1:
            self.problems.append(f"registry.lock is no lock file of the store's own: {stat.filemode(info.st_mode)}, "
                                 f"uid {info.st_uid}, {info.st_nlink} names")

    def own_refused_store_file(self):
        """The path and contents of a registry.txt of the user's own that the store must refuse,
        or None."""
        path = os.path.join(self.folder, "registry.txt")
        try:
            info = os.lstat(path)
        except FileNotFoundError:
            return None
        # Removing one of two names loses nothing: the other keeps the file, and the outside check
        # keeps it unchanged.
        if not stat.S_ISREG(info.st_mode) or info.st_uid != self.accounts.user[0] or info.st_nlink > 1:
            return None
        if not file_problems(path, info, self.accounts) and info.st_size <= LARGEST:
            return None
        return path, entry_facts(path)[3:5]

    def check_kept(self, path, contents, told):
        """A refused registry.txt of the user's own is still there, or kept in the folder under a
        name a message gave."""
        for name in os.listdir(self.folder):
            kept = os.path.join(self.folder, name)
            if os.path.isfile(kept) and not os.path.islink(kept) and os.lstat(kept).st_size == contents[0] \
                    and entry_facts(kept)[3:5] == contents:
                if kept != path and not any(name in text for text in told):
                    self.problems.append(f"the refused registry.txt of the user's was kept as {kept}, which no "
                                         "message named")
                return
        self.problems.append("the refused registry.txt of the user's own is gone, not kept beside")

    def check_outside(self, before, may_change):
        after = snapshot((self.config, self.outside), self.folder)
        beside = {(os.path.dirname(path), os.path.basename(path) + ".") for path in may_change}
        for path in sorted(set(before) | set(after)):
            if before.get(path) == after.get(path) or path in may_change:
                continue
            if path not in before and any(os.path.dirname(path) == folder and
                                          os.path.basename(path).startswith(prefix) for folder, prefix in beside):
                continue
            self.problems.append(f"{path} outside the settings folder changed: {before.get(path)} -> "
                                 f"{after.get(path)}")

    def report(self, seed):
        user = self.accounts.user_name
        lines = [f"FAILED: case {self.number} of {user}, seed {seed} (run it alone with --seed {seed} --user {user} "
                 f"--case {self.number})"]
        lines += ["  " + problem for problem in self.problems]
        lines += ["  planted:"] + ["    " + line for line in self.planted]
        lines += ["  ran:"] + ["    " + line for line in self.runs]
        print("\n".join(lines), flush=True)


def user_can_run(accounts, work):
    """Whether the user may run zdtool and reach the work folder."""
    return accounts.as_user(lambda: os.access(ZDTOOL, os.X_OK) and os.access(work, os.X_OK))


def main():
    global ZDTOOL
    parser = argparse.ArgumentParser()
    parser.add_argument("zdtool")
    parser.add_argument("work")
    parser.add_argument("cases", type=int, help="the number of cases for each user")
    parser.add_argument("--seed", default=os.environ.get("ZD_STORE_PROMISES_SEED", str(FIXED_SEED)),
                        help="the seed of the cases, or random")
    parser.add_argument("--user", choices=["root", "nobody"], default=None, help="run the cases of one user")
    parser.add_argument("--case", type=int, default=None)
    parser.add_argument("--starts", action="store_true", help="run main-frame starts among the commands")
    options = parser.parse_args()
    ZDTOOL = os.path.abspath(options.zdtool)
    work = os.path.abspath(options.work)
    # A tool that is not there would skip every case, and a run that tried nothing would pass.
    if not (os.path.isfile(ZDTOOL) and os.access(ZDTOOL, os.X_OK)):
        print(f"failed: {ZDTOOL} is no program that can be run")
        sys.exit(1)
    if os.geteuid() != 0:
        print("skipped: these tests act as a second user, which only root can do")
        sys.exit(77)
    try:
        pwd.getpwnam("nobody")
    except KeyError:
        print("skipped: the machine has no user nobody to act as a second user")
        sys.exit(77)
    seed = random.SystemRandom().randrange(1 << 32) if options.seed == "random" else int(options.seed)
    print(f"seed {seed}", flush=True)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.chmod(work, 0o711)
    started = time.monotonic()
    numbers = [options.case] if options.case is not None else range(options.cases)
    failed = ran = led_outside = nothing_in_the_way = 0
    for user in [options.user] if options.user else ["root", "nobody"]:
        accounts = Accounts(user)
        os.mkdir(os.path.join(work, user), 0o711)
        if not user_can_run(accounts, work):
            print(f"the cases of {user} skipped: {user} cannot run {ZDTOOL} or reach {work}")
            continue
        for number in numbers:
            ran += 1
            case = Case(work, seed, number, accounts, options.starts)
            case.plant()
            case.run()
            led_outside += case.led_outside
            nothing_in_the_way += case.nothing_in_the_way
            if case.problems:
                case.report(seed)
                failed += 1
                if failed >= MOST_FAILED_CASES:
                    break
            else:
                shutil.rmtree(case.home)
        if failed >= MOST_FAILED_CASES:
            print(f"stopped after {failed} failed cases")
            break
    print(f"{ran} cases ({led_outside} with registry.txt leading out of the folder along a way the store may "
          f"follow, {nothing_in_the_way} with nothing in the way of a set), {failed} failed, "
          f"{time.monotonic() - started:.1f} s")
    if ran == 0:
        print("failed: no case ran")
        sys.exit(1)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
