#!/usr/bin/env python3
"""zdtool settings and the program's start where the settings file or its file system fails the
store in ways this machine's own do not (put under the settings folder by the file-system-quirks
library in LD_PRELOAD):
- a settings file of 100 values that cannot be read whole (its reads failing with EIO from the
  first or from one part way on; mode 0200 for the user nobody) is neither taken for no settings nor replaced: a
  get and a start say why once, every set fails and says so once, and the file keeps its bytes;
- a settings file that is a link loop or the start of a chain of 41 links is named at the first
  read, as the set names it;
- the user's own settings file of 20 values edited by hand: indented, or with a blank after a key
  line, its values are read and a start writes nothing; in UTF-16, or with a value whose closing
  quote is missing, it is named once with its first line that cannot be read, and a start leaves it
  as it is;
- reads of the settings file that fail for a moment at the start (the first one to three): the start
  says why once and writes no default over the user's values;
- a file system that shows every file writable by others and keeps no modes (FAT, CIFS with
  fixed file modes): in a folder that lets nobody else in, the values set are read back and no
  refused copy is made, through sets and starts; in one that lets others in, every set fails
  and says why, once, and the refused copies stay one;
- the same file system where no file can be made (a full disk, a full quota, a file system
  mounted read-only): the settings file of 10 values is not judged by the mode it is shown with,
  neither read nor moved aside; a get, a set and a start say the system's reason once, and once
  files can be made again every value is read;
- a file system that shows every file writable by others yet passes a change of mode on: the
  settings file the store writes is the user's alone underneath;
- without an absolute XDG_CONFIG_HOME or HOME, the settings go to the account's home folder
  (nobody's, which cannot be made), never under the working folder.
Skips a part that needs root and the user nobody without them."""

import errno
import os
import pwd
import subprocess
import sys
import tempfile

from zdtest_util import check

ZDTOOL, QUIRKS = sys.argv[1], sys.argv[2]
KEY = "Software\\Test\\Values"
SETTINGS_KEY = "Software\\Jovant\\ZD-Zedo\\Settings"
PORTS_KEY = "Software\\Jovant\\ZD-Zedo\\Ports"


def nobody():
    """The user nobody's entry, or None where this test cannot run programs as nobody."""
    if os.geteuid() != 0:
        return None
    try:
        return pwd.getpwnam("nobody")
    except KeyError:
        return None


class Settings:
    """A settings folder of its own in the work folder, and zdtool run on it (as `user`, an entry
    of the password database, where given), with the quirks given on its files."""

    def __init__(self, workdir, name, user=None, **quirks):
        self.config = os.path.join(workdir, name)
        self.folder = os.path.join(self.config, "ZD-Zedo")
        self.file = os.path.join(self.folder, "registry.txt")
        self.program_folder = os.path.join(workdir, "program-" + name)
        self.user = user
        os.makedirs(self.folder, mode=0o700)
        os.makedirs(self.program_folder)
        for path in (self.config, self.folder, self.program_folder):
            os.chmod(path, 0o700)
            if user:
                os.chown(path, user.pw_uid, user.pw_gid)
        self.env = dict(os.environ, XDG_CONFIG_HOME=self.config, QT_QPA_PLATFORM="offscreen")
        self.quirks = {"LD_PRELOAD": QUIRKS, "ZD_QUIRKS_FOLDER": self.folder,
                       # A sanitizer's run time stays first enough with the library before it.
                       "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0",
                       **quirks}

    def zdtool(self, *args, quirks=True, env=None, cwd=None):
        """Exit code, what zdtool printed and what it said on stderr."""
        run_env = dict(env or self.env, **(self.quirks if quirks else {}))
        as_user = dict(user=self.user.pw_uid, group=self.user.pw_gid, extra_groups=[]) if self.user else {}
        result = subprocess.run([ZDTOOL, *args], env=run_env, cwd=cwd, capture_output=True, text=True, timeout=120,
                                **as_user)
        check(result.returncode >= 0, f"zdtool {' '.join(args[:2])} ended by signal {-result.returncode}")
        return result.returncode, result.stdout, result.stderr

    def set(self, name, value, **options):
        return self.zdtool("settings", "set", KEY, name, value, **options)

    def get(self, **options):
        return self.zdtool("settings", "get", KEY, **options)

    def start(self, where):
        """The boxes of a start of the program's main frame, their texts as shown (zdtool writes a
        backslash of them doubled)."""
        rc, printed, errors = self.zdtool("frame", "--program-folder", self.program_folder, "disconnect")
        check(rc == 0, f"{where}: the start {rc} {printed}{errors}")
        return [line.partition("|")[2].replace("\\\\", "\\") for line in printed.splitlines()
                if line.startswith("box=")]

    def fill(self, count):
        """Writes a settings file of `count` values of the key, as the store writes it; returns
        what a get prints of them."""
        with open(self.file, "w") as f:
            f.write(f"; ZD-Zedo per-user settings\n[{KEY}]\n")
            f.write("".join(f'"Value{i:03}"=sz:"{"v" * 40}"\n' for i in range(count)))
        os.chmod(self.file, 0o600)
        if self.user:
            os.chown(self.file, self.user.pw_uid, self.user.pw_gid)
        return "".join(f"Value{i:03}=sz:{'v' * 40}\n" for i in range(count))

    def write_users_own(self, indent="", after_key="", encoding="utf-8", last_line=None):
        """Writes the user's own settings file of 20 values, the program's three and 17 ports, as the
        store writes it but with `indent` before each value line, `after_key` after each key line and
        `last_line`, where given, in the place of the last; returns what gets of the two keys print."""
        lines = ["; ZD-Zedo per-user settings", f"[{SETTINGS_KEY}]{after_key}",
                 f'{indent}"LanguageFile"=sz:"/opt/zd-zedo/ZD-Zedo"', f'{indent}"DataFolder"=sz:"/srv/zd-data"',
                 f"{indent}\"DTFormat\"=dword:00000203", f"[{PORTS_KEY}]{after_key}"]
        lines += [f'{indent}"COM{n}"=sz:"/dev/ttyUSB{n}"' for n in range(1, 18)]
        if last_line is not None:
            lines[-1] = last_line
        with open(self.file, "wb") as f:
            f.write(("\n".join(lines) + "\n").encode(encoding))
        os.chmod(self.file, 0o600)
        ports = "".join(f"COM{n}=sz:/dev/ttyUSB{n}\n" for n in range(1, 18))
        return "LanguageFile=sz:/opt/zd-zedo/ZD-Zedo\nDataFolder=sz:/srv/zd-data\nDTFormat=dword:515\n", ports

    def get_key(self, key, **options):
        return self.zdtool("settings", "get", key, **options)

    def refused_copies(self):
        return [name for name in os.listdir(self.folder) if name.endswith(".refused")]

    def unreadable(self, reason):
        return (f"The settings file {self.file} cannot be read ({reason}), so no settings are read from it, and none "
                f"are saved until it can be read.")


def check_told_once(where, settings, told):
    """A get, a set and a start each say why once, and change nothing."""
    with open(settings.file, "rb") as f:
        before = f.read()
    rc, printed, errors = settings.get()
    check(rc == 1 and printed == "" and errors == told + "\nThe key does not exist.\n",
          f"{where}: get {rc} {printed}{errors}")
    rc, printed, errors = settings.set("New", "dword:1")
    check(rc == 1 and errors == told + "\nThe value could not be written.\n", f"{where}: set {rc} {printed}{errors}")
    check(settings.start(where) == [told], f"{where}: the start did not show the one box {told!r}")
    with open(settings.file, "rb") as f:
        check(f.read() == before, f"{where}: the settings file was changed")


def check_unreadable_files(workdir):
    """A settings file of 100 values whose reads fail from the first or the second on, and one of
    mode 0200 for a user who may not read it (as a restore tool leaves it)."""
    cases = [("reads failing from the first", "eio-first", "1", "Input/output error"),
             ("reads failing from the second", "eio-second", "2", "Input/output error")]
    for where, name, failed_read, reason in cases:
        settings = Settings(workdir, name, ZD_QUIRKS_FAILING_FILE="registry.txt", ZD_QUIRKS_FAILED_READ=failed_read)
        values = settings.fill(100)
        check(os.path.getsize(settings.file) > 4096, f"{where}: the file is read in one piece")
        check_told_once(where, settings, settings.unreadable(reason))
        rc, printed, errors = settings.get(quirks=False)
        check(rc == 0 and printed == values, f"{where}: the values read without the failure: {printed}{errors}")

    user = nobody()
    if not user:
        print("skipped: a settings file of mode 0200 needs root and the user nobody")
        return
    os.chmod(workdir, 0o711)
    settings = Settings(workdir, "mode-200", user)
    values = settings.fill(100)
    os.chmod(settings.file, 0o200)
    check_told_once("a file of mode 0200", settings, settings.unreadable("Permission denied"))
    os.chmod(settings.file, 0o600)
    rc, printed, errors = settings.get()
    check(rc == 0 and printed == values, f"a file of mode 0200 made readable again: {printed}{errors}")


def check_settings_edited_by_hand(workdir):
    """The user's own settings file of 20 values as a person edits it: blanks around its lines are
    read; UTF-16 or a value whose closing quote is missing make it a file that cannot be read, named
    with its first such line."""
    for where, name, layout in (("value lines indented by two spaces", "indented", {"indent": "  "}),
                                ("a blank after each key line", "key-blank", {"after_key": " "})):
        settings = Settings(workdir, name)
        program, ports = settings.write_users_own(**layout)
        with open(settings.file, "rb") as f:
            before = f.read()
        for round_ in range(2):
            rc, printed, errors = settings.get_key(SETTINGS_KEY)
            check(rc == 0 and printed == program and errors == "", f"{where}: get {rc} {printed}{errors}")
            rc, printed, errors = settings.get_key(PORTS_KEY)
            check(rc == 0 and printed == ports and errors == "", f"{where}: get of the ports {rc} {printed}{errors}")
            check(settings.start(where) == [], f"{where}: the start showed a box")
            with open(settings.file, "rb") as f:
                check(f.read() == before, f"{where}: the start changed the settings file")
        rc, printed, errors = settings.set("New", "dword:1")
        check(rc == 0 and errors == "", f"{where}: set {rc} {printed}{errors}")
        rc, printed, errors = settings.get_key(PORTS_KEY)
        check(rc == 0 and printed == ports, f"{where}: the ports after a set {rc} {printed}{errors}")

    # What the message shows of the first line: the UTF-16 text's bytes that are no UTF-8 as the
    # replacement character, its zero bytes written out, cut after 60 characters.
    utf16_line = ("\ufffd\ufffd;\\x00 \\x00Z\\x00D\\x00-\\x00Z\\x00e\\x00d\\x00o\\x00 \\x00p\\x00e\\x...")
    cases = [("UTF-16 with a byte-order mark", "utf-16", {"encoding": "utf-16"}, f"line 1 is neither a key, a value "
              f"nor a comment: {utf16_line}"),
             ("a value whose closing quote is missing", "no-closing-quote",
              {"last_line": '"COM17"=sz:"/dev/ttyUSB17'},
              'line 23 is neither a key, a value nor a comment: "COM17"=sz:"/dev/ttyUSB17')]
    for where, name, layout, line in cases:
        settings = Settings(workdir, name)
        settings.write_users_own(**layout)
        told = settings.unreadable(line)
        rc, printed, errors = settings.get_key(SETTINGS_KEY)
        check(rc == 1 and printed == "" and errors == told + "\nThe key does not exist.\n",
              f"{where}: get {rc} {printed}{errors}")
        check_told_once(where, settings, told)


def check_reads_failing_for_a_moment(workdir):
    """The first one to three reads of the user's settings file fail (EIO), then reads work: the
    start says once that the file cannot be read, and writes no default over the values it could not
    read."""
    for failing in (1, 2, 3):
        where = f"the first {failing} reads failing"
        settings = Settings(workdir, f"eio-{failing}-reads", ZD_QUIRKS_FAILING_FILE="registry.txt",
                            ZD_QUIRKS_FAILED_READ="1", ZD_QUIRKS_FAILED_READS=str(failing))
        program, ports = settings.write_users_own()
        check(settings.start(where) == [settings.unreadable("Input/output error")],
              f"{where}: the start did not say once that the file cannot be read")
        rc, printed, errors = settings.get_key(SETTINGS_KEY, quirks=False)
        check(rc == 0 and printed == program, f"{where}: the user's values after the start {rc} {printed}{errors}")
        rc, printed, errors = settings.get_key(PORTS_KEY, quirks=False)
        check(rc == 0 and printed == ports, f"{where}: the ports after the start {rc} {printed}{errors}")


def check_link_ways_that_end_before_a_file(workdir):
    """The settings file a link in a loop, or the first of 41 links: the system follows 40."""
    def loop(settings):
        os.symlink("registry.txt", settings.file)

    def chain(settings):
        for i in range(41):
            os.symlink(f"link-{i + 1}", settings.file if i == 0 else os.path.join(settings.folder, f"link-{i}"))

    for where, name, plant in (("a link loop", "loop", loop), ("a chain of 41 links", "chain", chain)):
        settings = Settings(workdir, name)
        plant(settings)
        told = settings.unreadable("Too many levels of symbolic links")
        rc, printed, errors = settings.get()
        check(rc == 1 and errors == told + "\nThe key does not exist.\n", f"{where}: get {rc} {printed}{errors}")
        rc, printed, errors = settings.set("New", "dword:1")
        check(rc == 1 and errors == told + "\nThe value could not be written.\n",
              f"{where}: set {rc} {printed}{errors}")


def check_modes_the_file_system_shows(workdir):
    """Every file of the folder shown 0666, whatever its mode is set to."""
    where = "files shown writable by others in a folder that lets nobody else in"
    settings = Settings(workdir, "shown-0666", ZD_QUIRKS_FILE_MODE="0666")
    expected = ""
    for round_ in range(5):
        rc, printed, errors = settings.set(f"Early{round_}", f"dword:{round_}")
        check(rc == 0 and errors == "", f"{where}: set {round_} {rc} {printed}{errors}")
        expected += f"Early{round_}=dword:{round_}\n"
    for round_ in range(10):
        check(settings.start(where) == [], f"{where}: start {round_} showed a box")
        rc, printed, errors = settings.set(f"Late{round_}", f"dword:{round_}")
        check(rc == 0 and errors == "", f"{where}: set {round_} after a start {rc} {printed}{errors}")
        expected += f"Late{round_}=dword:{round_}\n"
    rc, printed, errors = settings.get()
    check(rc == 0 and printed == expected and errors == "", f"{where}: get {rc} {printed}{errors}")
    check(settings.refused_copies() == [], f"{where}: refused copies {settings.refused_copies()}")

    where = "files shown writable by others in a folder that lets others in"
    settings = Settings(workdir, "shown-0666-open", ZD_QUIRKS_FILE_MODE="0666")
    settings.fill(3)
    os.chmod(settings.folder, 0o711)
    told = (f"The settings cannot be saved in the folder {settings.folder} (registry.txt cannot be replaced: its file "
            f"system keeps no modes and shows every new file so (every user may write in it), and other users may "
            f"enter the folder).")
    for round_ in range(3):
        rc, printed, errors = settings.set("New", "dword:1")
        check(rc == 1 and errors.count(told + "\n") == 1 and errors.endswith("\nThe value could not be written.\n"),
              f"{where}: set {round_} {rc} {printed}{errors}")
        check(len(settings.refused_copies()) == 1, f"{where}: refused copies {settings.refused_copies()}")
        check(not os.path.exists(settings.file), f"{where}: a settings file was made")


def check_no_file_can_be_made(workdir):
    """Files shown 0666 in a folder that lets nobody else in, where no file can be made to learn
    whether the file system keeps modes."""
    for where, name, error in (("a full disk", "full-disk", errno.ENOSPC),
                               ("a full quota", "full-quota", errno.EDQUOT),
                               ("a read-only file system", "read-only", errno.EROFS)):
        settings = Settings(workdir, "shown-0666-" + name, ZD_QUIRKS_FILE_MODE="0666",
                            ZD_QUIRKS_CREATE_ERROR=str(error))
        values = settings.fill(10)
        # The lock file the store made while files could be made.
        with open(os.path.join(settings.folder, "registry.lock"), "w"):
            pass
        check_told_once(where, settings, settings.unreadable(os.strerror(error)))
        check(settings.refused_copies() == [], f"{where}: refused copies {settings.refused_copies()}")
        del settings.quirks["ZD_QUIRKS_CREATE_ERROR"]
        rc, printed, errors = settings.get()
        check(rc == 0 and printed == values and errors == "", f"{where}, files made again: get {rc} {printed}{errors}")


def check_modes_set_underneath(workdir):
    """Files shown 0666 whatever their mode, which a change of mode still sets underneath."""
    where = "files shown writable by others whose modes are set"
    settings = Settings(workdir, "shown-0666-set", ZD_QUIRKS_FILE_MODE="0666", ZD_QUIRKS_MODES_SET="1")
    for round_ in range(2):
        rc, printed, errors = settings.set("Value", f"dword:{round_}")
        check(rc == 0 and errors == "", f"{where}: set {round_} {rc} {printed}{errors}")
        mode = os.stat(settings.file).st_mode & 0o7777
        check(mode == 0o600, f"{where}: the settings file has the mode {mode:o} after set {round_}")


def check_no_valid_config_home(workdir):
    """A relative XDG_CONFIG_HOME and no HOME: the settings go to the folder .config in the
    account's home, nobody's /nonexistent, which cannot be made; the working folder stays empty."""
    user = nobody()
    if not user:
        print("skipped: a home folder from the password database needs root and the user nobody")
        return
    settings = Settings(workdir, "relative", user)
    working = settings.program_folder
    env = dict(settings.env, XDG_CONFIG_HOME="config")
    env.pop("HOME", None)
    folder = os.path.join(user.pw_dir, ".config", "ZD-Zedo")
    check(not os.path.exists(user.pw_dir), f"the home folder of nobody, {user.pw_dir}, is there")
    rc, printed, errors = settings.set("New", "dword:1", quirks=False, env=env, cwd=working)
    check(rc == 1 and errors.startswith(f"The settings folder {folder} cannot be used ("),
          f"without HOME: set {rc} {printed}{errors}")
    check(os.listdir(working) == [], f"without HOME: the working folder holds {os.listdir(working)}")


def main():
    with tempfile.TemporaryDirectory() as workdir:
        check_unreadable_files(workdir)
        check_settings_edited_by_hand(workdir)
        check_reads_failing_for_a_moment(workdir)
        check_link_ways_that_end_before_a_file(workdir)
        check_modes_the_file_system_shows(workdir)
        check_no_file_can_be_made(workdir)
        check_modes_set_underneath(workdir)
        check_no_valid_config_home(workdir)
    print("settings on file systems that fail the store: all checks passed")


if __name__ == "__main__":
    main()
