#!/usr/bin/env python3
"""zdtool calibrate, live and settings run by root and by an ordinary user (nobody) on a machine
they share: while the other one keeps planting links to a file of the runner's under every name
the temporary logs, the verification results and Live View's logs could take, in a sticky folder
and in a plain one that everybody may write, no run writes through a link; an ordinary user of a
program installed by root gets the temporary logs in the user's own data folder; a settings
folder that another user made is neither read nor written, one that the user cannot open is
named once, with what is wrong with it, and so is one of the user's own that the user may not
write; a settings file that another user put in the user's folder while it was open to all is
not read, is named, and gives way to the user's own; a settings file that is the user's link to a
file in a folder another user may write is neither read nor written through, whatever the other
user turns that file into. Needs root and the user nobody, and skips
(exit code 77) otherwise."""

import os
import pwd
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

from zdtest_util import check

ZDTOOL, ZD2SIM = sys.argv[1], sys.argv[2]
COM = 29
SERIAL = "VN01-123-4567"
IDENTITY = ["--identity", f"ZD-2;B2;{SERIAL};0C000102;1.6.3"]
ADDRESS = "127.0.0.48"
SETTINGS_KEY = "Software\\Jovant\\ZD-Zedo\\Settings"
TIME_SCALE = 50


class User:
    """Root or nobody, with a home of its own in the work folder: settings, data and a file
    that only this user may read."""

    def __init__(self, work, name):
        entry = pwd.getpwnam(name)
        self.name, self.uid, self.gid = name, entry.pw_uid, entry.pw_gid
        self.home = os.path.join(work, name)
        for folder in ("", "config", "data", "private"):
            path = os.path.join(self.home, folder)
            os.makedirs(path, exist_ok=True)
            os.chown(path, self.uid, self.gid)
            os.chmod(path, 0o700 if folder else 0o711)
        self.victim = os.path.join(self.home, "private", "secret")
        with open(self.victim, "w") as f:
            f.write(f"secret of {name}")
        os.chown(self.victim, self.uid, self.gid)
        os.chmod(self.victim, 0o600)
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"), ZD_TIME_SCALE=str(TIME_SCALE),
                        QT_QPA_PLATFORM="offscreen")
        self.env.pop("XDG_RUNTIME_DIR", None)

    def as_this_user(self):
        return dict(user=self.uid, group=self.gid, extra_groups=[])

    def check_victim(self, where):
        with open(self.victim) as f:
            check(f.read() == f"secret of {self.name}", f"{where}: the file of {self.name}'s was overwritten")


def run(user, args, cwd=None, env=None):
    """zdtool run as the user: exit code, what it printed, what it said on stderr."""
    result = subprocess.run([ZDTOOL, *args], env=env or user.env, cwd=cwd, capture_output=True, text=True,
                            timeout=300, **user.as_this_user())
    return result.returncode, result.stdout, result.stderr


class Simulator:
    """zd2-sim run as the user, on a pseudo-terminal mapped to COM in the user's settings (or those
    of the environment given), or on a loopback port."""

    def __init__(self, user, *args, env=None):
        self.process = subprocess.Popen([ZD2SIM, *args], env=env or user.env, stdout=subprocess.PIPE, text=True,
                                        **user.as_this_user())
        line = self.process.stdout.readline().strip()
        check(line.startswith("port="), f"zd2-sim did not start: {line!r}")
        self.port = line[5:]

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=30)


class Planter:
    """Plants links to the victim under the names in the folder, over and over, as the user, in a
    child process of this one."""

    def __init__(self, user, folder, names, victim):
        self.pid = os.fork()
        if self.pid:
            return
        try:
            os.setgroups([])
            os.setgid(user.gid)
            os.setuid(user.uid)
            # Never runs longer than a stuck test would.
            signal.alarm(600)
            while True:
                for name in names:
                    path = os.path.join(folder, name)
                    try:
                        os.unlink(path)
                    except OSError:
                        pass
                    try:
                        os.symlink(victim, path)
                    except OSError:
                        pass
        finally:
            os._exit(0)

    def __enter__(self):
        return self

    def __exit__(self, *error):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)


def as_user(user, work, groups=()):
    """Runs work() as the user, in the groups given besides the user's own, in a child process of
    this one; what it returned."""
    pid = os.fork()
    if pid == 0:
        code = 1
        try:
            os.setgroups(list(groups))
            os.setgid(user.gid)
            os.setuid(user.uid)
            code = work()
        finally:
            os._exit(code)
    return os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])


def shared_folder(work, name, mode):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    os.chmod(folder, mode)
    return folder


def stamps(pattern, seconds):
    """The names of the pattern for every local time of the next seconds."""
    now = time.time()
    return [time.strftime(pattern, time.localtime(now + delay)) for delay in range(seconds)]


def facts(printed, key):
    return [line.partition("=")[2] for line in printed.splitlines() if line.startswith(key + "=")]


def check_planted_calibration(work, runner, planter, mode):
    where = f"calibrate by {runner.name} in a folder of mode {mode:o}"
    folder = shared_folder(work, f"templog-{runner.name}-{mode:o}", mode)
    names = ["TempLogVerification.txt", "TempLogCalibration.txt"] + stamps(f"Verify_{SERIAL}_%Y%m%d_%H%M%S.csv", 120)
    with Planter(planter, folder, names, runner.victim), Simulator(runner, "--pty", "--com", str(COM), *IDENTITY):
        rc, printed, errors = run(runner, ["calibrate", str(COM), "verify", "--cycles", "1", "--temp-log", folder])
    runner.check_victim(where)
    check(facts(printed, "verdict") == ["OK"], f"{where}: {rc} {printed}{errors}")
    results = [name for name in facts(printed, "file") if name.startswith("Verify_")]
    failed = [text for text in facts(printed, "message") if text.startswith("Failed to save results to ")]
    # What the runner wrote may be gone again: the planter may remove it where the folder lets it.
    check(len(results) + len(failed) >= 1, f"{where}: neither results nor their box: {printed}")


def check_planted_live(work, runner, planter, mode):
    where = f"live by {runner.name} in a folder of mode {mode:o}"
    folder = shared_folder(work, f"live-{runner.name}-{mode:o}", mode)
    names = stamps("VexalonLog_%Y%m%d_%H%M%S.csv", 120)
    # The test's ramp lasts six seconds of real time, so that a reader that a busy machine starts
    # late still sees it; the run ends as soon as it does, or at the box that refuses its log.
    with Planter(planter, folder, names, runner.victim), \
            Simulator(runner, "--tcp", f"{ADDRESS}:0", *IDENTITY, "--live-test", "500:3000:10") as sim:
        rc, printed, errors = run(runner, ["live", sim.port, "--log", "--period", "500", "--tests", "1", "--timeout",
                                           str(60000 * TIME_SCALE)], cwd=folder)
    runner.check_victim(where)
    logs = facts(printed, "log")
    refused = [text for text in facts(printed, "message") if text == "Failed to open the file for writing."]
    check(len(logs) + len(refused) >= 1, f"{where}: neither a log nor its box: {rc} {printed}{errors}")


def check_installed_program(work, root, nobody):
    """The program installed by root, whose folder and TempLog are root's: nobody's logs and
    results go to nobody's own data folder."""
    program = os.path.join(work, "installed")
    os.makedirs(os.path.join(program, "TempLog"))
    os.chmod(program, 0o755)
    os.chmod(os.path.join(program, "TempLog"), 0o755)
    with Simulator(nobody, "--pty", "--com", str(COM), *IDENTITY):
        rc, printed, errors = run(nobody, ["calibrate", str(COM), "verify", "--cycles", "1", "--program-folder",
                                           program], cwd=nobody.home)
    temp_log = os.path.join(nobody.env["XDG_DATA_HOME"], "ZD-Zedo", "TempLog") + "/"
    check(rc == 0 and facts(printed, "temp_log") == [temp_log], f"installed program: {rc} {printed}{errors}")
    check(not facts(printed, "message"), f"installed program: boxes {printed}")
    written = facts(printed, "file")
    check("TempLogVerification.txt" in written and any(name.startswith(f"Verify_{SERIAL}_") for name in written),
          f"installed program: {written}")
    for name in written:
        check(os.stat(os.path.join(temp_log, name)).st_uid == nobody.uid, f"installed program: {name}")
    check(not os.listdir(os.path.join(program, "TempLog")), "installed program: its TempLog was written")


def check_settings_folder_of_another_user(work, runner, planter):
    where = f"settings of {runner.name} in a folder of {planter.name}'s"
    config = shared_folder(work, f"config-{runner.name}", 0o1777)
    folder = os.path.join(config, "ZD-Zedo")
    os.mkdir(folder)
    os.chown(folder, planter.uid, planter.gid)
    os.chmod(folder, 0o755)
    with open(os.path.join(folder, "registry.txt"), "w") as f:
        f.write(f"[{SETTINGS_KEY}]\n\"VexaPortNum\"=dword:00000007\n")
    with open("/proc/sys/kernel/ns_last_pid") as f:
        last = int(f.read())
    for pid in range(last, last + 2000):
        os.symlink(runner.victim, os.path.join(folder, f"registry.txt.tmp.{pid}"))
    for path in [folder, *(os.path.join(folder, name) for name in os.listdir(folder))]:
        os.lchown(path, planter.uid, planter.gid)
    env = dict(runner.env, XDG_CONFIG_HOME=config)
    rc, printed, errors = run(runner, ["settings", "set", SETTINGS_KEY, "VexaPortNum", "dword:3"], env=env)
    check(rc == 1 and "The value could not be written." in errors, f"{where}: set {rc} {printed}{errors}")
    rc, printed, errors = run(runner, ["settings", "get", SETTINGS_KEY], env=env)
    check(rc == 1 and "VexaPortNum" not in printed, f"{where}: the planted settings were read: {printed}")
    runner.check_victim(where)
    check(os.stat(os.path.join(folder, "registry.txt")).st_uid == planter.uid, f"{where}: registry.txt replaced")


def check_settings_folder_the_user_cannot_open(work, root, nobody):
    """Root's private settings folder in nobody's home, as a program run by root with nobody's HOME
    leaves it: nobody's settings command and the main frame's start name it, once."""
    where = "nobody's settings in a folder of root's that nobody cannot open"
    config = os.path.join(nobody.home, ".config")
    folder = os.path.join(config, "ZD-Zedo")
    program = os.path.join(nobody.home, "program")
    for path, owner in ((config, nobody), (folder, root), (program, nobody)):
        os.mkdir(path)
        os.chown(path, owner.uid, owner.gid)
        os.chmod(path, 0o700)
    env = dict(nobody.env, HOME=nobody.home)
    env.pop("XDG_CONFIG_HOME")
    refusal = (f"The settings folder {folder} cannot be used (it belongs to root), so no settings are read from "
               "it or saved in it.")
    rc, printed, errors = run(nobody, ["settings", "set", SETTINGS_KEY, "VexaPortNum", "dword:3"], env=env)
    check(rc == 1 and errors.count(refusal + "\n") == 1 and "The value could not be written." in errors,
          f"{where}: set {rc} {printed}{errors}")
    rc, printed, errors = run(nobody, ["frame", "--program-folder", program, "disconnect"], env=env)
    boxes = [line for line in printed.splitlines() if line.startswith("box=")]
    check(rc == 0 and boxes == ["box=error|" + refusal], f"{where}: the frame's start showed {boxes}: {errors}")
    check(not os.listdir(folder), f"{where}: the folder was written")


def check_settings_folder_the_user_may_not_write(work, nobody):
    """nobody's own settings folder that nobody may not write, as "chmod -R go-rwx,u-w" (0500) or
    a restore (0600) leaves it: the settings command, the main frame's start and a Live View name
    the folder once, with the reason, instead of a box for every value. A folder that cannot be
    passed through holds nothing that could be read: a get names it too."""
    for mode in (0o500, 0o600):
        where = f"nobody's own settings folder of mode {mode:o}"
        config = os.path.join(nobody.home, f"config-{mode:o}")
        folder = os.path.join(config, "ZD-Zedo")
        os.makedirs(folder)
        for path in (config, folder):
            os.chown(path, nobody.uid, nobody.gid)
            os.chmod(path, 0o700)
        env = dict(nobody.env, XDG_CONFIG_HOME=config)
        if mode == 0o500:
            told = f"The settings cannot be saved in the folder {folder} (registry.txt cannot be replaced: Permission denied)."
        else:
            told = (f"The settings folder {folder} cannot be used (nothing in it can be opened: Permission denied), so no "
                    f"settings are read from it or saved in it.")
        # The simulator maps its COM number in the settings while the folder may still be written.
        with Simulator(nobody, "--pty", "--com", str(COM), *IDENTITY, env=env):
            for name in os.listdir(folder):
                os.chmod(os.path.join(folder, name), 0o400 if mode == 0o500 else 0o600)
            os.chmod(folder, mode)
            if mode == 0o600:
                rc, printed, errors = run(nobody, ["settings", "get", SETTINGS_KEY], env=env)
                check(rc == 1 and errors == told + "\nThe key does not exist.\n", f"{where}: get {rc} {printed}{errors}")
            rc, printed, errors = run(nobody, ["settings", "set", SETTINGS_KEY, "VexaPortNum", "dword:3"], env=env)
            check(rc == 1 and errors.count(told + "\n") == 1 and "The value could not be written." in errors,
                  f"{where}: set {rc} {printed}{errors}")
            rc, printed, errors = run(nobody, ["frame", "--program-folder", nobody.home, "disconnect"], env=env)
            boxes = [line for line in printed.splitlines() if line.startswith("box=")]
            check(rc == 0 and boxes == ["box=error|" + told], f"{where}: the frame's start showed {boxes}: {errors}")
            if mode == 0o500:
                rc, printed, errors = run(nobody, ["frame", "--program-folder", nobody.home, "--com", str(COM),
                                                   "live-view"], env=env)
                boxes = [line for line in printed.splitlines() if line.startswith("box=")]
                check(rc == 0 and "live_view=allowed" in printed and boxes == ["box=error|" + told],
                      f"{where}: Live View showed {boxes}: {printed}{errors}")


def check_settings_file_planted_in_an_opened_folder(root, nobody):
    """Root's settings folder, opened to every user (0777) for a while and closed again: the
    settings file nobody renamed there meanwhile, naming a program to open documents, and then a
    link of nobody's to a file of nobody's that nobody goes on changing, are not read; each run
    that finds one names it, and root's next value is kept in a file of root's own."""
    where = "root's settings file planted by nobody"
    config = os.path.join(root.home, "config-opened")
    os.mkdir(config)
    os.chmod(config, 0o711)
    folder = os.path.join(config, "ZD-Zedo")
    store = os.path.join(folder, "registry.txt")
    env = dict(root.env, XDG_CONFIG_HOME=config)
    theirs = os.path.join(nobody.home, "data", "zd-settings")

    def settings(*args):
        return run(root, ["settings", *args], env=env)

    def planted(opener):
        return f"[{SETTINGS_KEY}]\n\"OpenCommand\"=sz:\"{opener}\"\n"

    def plant_file():
        with open(os.path.join(folder, "planted"), "w") as f:
            f.write(planted("/tmp/planted-opener"))
        os.rename(os.path.join(folder, "planted"), store)
        return 0

    def plant_link():
        os.unlink(store)
        os.symlink(theirs, store)
        return 0

    def write_theirs(opener):
        with open(theirs + ".next", "w") as f:
            f.write(planted(opener))
        os.rename(theirs + ".next", theirs)
        return 0

    def refusal(reason):
        return (f"The settings file {store} cannot be used ({reason}), so no settings are read from it; the next "
                "setting saved replaces it.\n")

    def check_roots_own(value):
        info = os.lstat(store)
        check(stat.S_ISREG(info.st_mode) and info.st_uid == 0 and stat.S_IMODE(info.st_mode) == 0o600,
              f"{where}: registry.txt is not root's own")
        rc, printed, errors = settings("get", SETTINGS_KEY)
        check(rc == 0 and printed == value and errors == "", f"{where}: get {rc} {printed}{errors}")

    rc, printed, errors = settings("set", SETTINGS_KEY, "OpenCommand", "sz:xdg-open")
    check(rc == 0, f"{where}: the first set {rc} {printed}{errors}")
    os.chmod(folder, 0o777)
    check(as_user(nobody, plant_file) == 0, f"{where}: nobody could not plant the file")
    os.chmod(folder, 0o700)
    belongs = refusal("it belongs to nobody")
    rc, printed, errors = settings("get", SETTINGS_KEY)
    check(rc == 1 and printed == "" and errors == belongs + "The key does not exist.\n",
          f"{where}: get {rc} {printed}{errors}")
    rc, printed, errors = settings("set", SETTINGS_KEY, "VexaPortNum", "dword:3")
    check(rc == 0 and errors == belongs, f"{where}: set {rc} {printed}{errors}")
    check_roots_own("VexaPortNum=dword:3\n")

    as_user(nobody, lambda: write_theirs("/tmp/planted-opener"))
    os.chmod(folder, 0o777)
    check(as_user(nobody, plant_link) == 0, f"{where}: nobody could not plant the link")
    os.chmod(folder, 0o700)
    linked = refusal("it is a link to a file of nobody's")
    for opener in ("/tmp/edited-opener", "/tmp/later-opener"):
        rc, printed, errors = settings("get", SETTINGS_KEY)
        check(rc == 1 and printed == "" and errors == linked + "The key does not exist.\n",
              f"{where}: get through the link {rc} {printed}{errors}")
        as_user(nobody, lambda: write_theirs(opener))
    rc, printed, errors = settings("set", SETTINGS_KEY, "VexaPortNum", "dword:4")
    check(rc == 0 and errors == linked, f"{where}: set over the link {rc} {printed}{errors}")
    check_roots_own("VexaPortNum=dword:4\n")
    with open(theirs) as f:
        check(f.read() == planted("/tmp/later-opener"), f"{where}: nobody's file was written")


def check_settings_link_turned_by_another(work, root, nobody):
    """Root keeps the settings elsewhere: registry.txt is root's link to reg.txt in nobody's own
    folder (0755), or in a team folder (2770) of a group given to nobody as well. nobody turns
    reg.txt into a link to a precious file of root's: the main frame's start, a settings get and a
    set neither read nor write that file, the way is named once, and root's value is kept in a
    file of root's own."""
    team_group = 4343  # a group the account files need not list, given to nobody's process
    precious = os.path.join(root.home, "private", "precious.txt")
    with open(precious, "w") as f:
        f.write("root's precious bytes\n")
    os.chmod(precious, 0o640)
    for name, owner, group, mode, why in (
            ("theirs", nobody.uid, nobody.gid, 0o755, "which belongs to nobody"),
            ("team", 0, team_group, 0o2770,
             f"which other users may write: group {team_group} is not yours alone")):
        shared = os.path.join(work, f"settings-{name}")
        where = f"root's settings linked into {shared}"
        os.mkdir(shared)
        os.chown(shared, owner, group)
        os.chmod(shared, mode)
        kept = os.path.join(shared, "reg.txt")
        with open(kept, "w") as f:
            f.write(f"[{SETTINGS_KEY}]\n\"VexaPortNum\"=dword:00000005\n")
        os.chmod(kept, 0o600)
        config = os.path.join(root.home, f"config-{name}")
        folder = os.path.join(config, "ZD-Zedo")
        store = os.path.join(folder, "registry.txt")
        os.makedirs(folder, mode=0o700)
        os.symlink(kept, store)

        def turn():
            os.symlink(precious, kept + ".new")
            os.rename(kept + ".new", kept)
            return 0

        check(as_user(nobody, turn, groups=[team_group]) == 0, f"{where}: nobody could not turn reg.txt")
        env = dict(root.env, XDG_CONFIG_HOME=config)
        refusal = (f"The settings file {store} cannot be used (it is a link through the folder {shared}, {why}), so "
                   "no settings are read from it; the next setting saved replaces it.")
        rc, printed, errors = run(root, ["frame", "--program-folder", root.home, "disconnect"], env=env)
        told = printed + errors
        boxes = [line for line in printed.splitlines() if line.startswith("box=")]
        check(rc == 0 and boxes == ["box=error|" + refusal], f"{where}: the frame's start showed {boxes}: {errors}")
        rc, printed, errors = run(root, ["settings", "get", SETTINGS_KEY], env=env)
        told += printed + errors
        check(rc == 0 and "VexaPortNum" not in printed, f"{where}: get {rc} {printed}{errors}")
        rc, printed, errors = run(root, ["settings", "set", SETTINGS_KEY, "VexaPortNum", "dword:3"], env=env)
        told += printed + errors
        check(rc == 0, f"{where}: set {rc} {printed}{errors}")
        check(told.count(refusal) == 1, f"{where}: the way was named {told.count(refusal)} times")
        with open(precious) as f:
            check(f.read() == "root's precious bytes\n", f"{where}: the precious file was written")
        check(stat.S_IMODE(os.stat(precious).st_mode) == 0o640, f"{where}: the precious file's mode changed")
        info = os.lstat(store)
        check(stat.S_ISREG(info.st_mode) and info.st_uid == 0, f"{where}: registry.txt is not root's own file")
        rc, printed, errors = run(root, ["settings", "get", SETTINGS_KEY], env=env)
        check("VexaPortNum=dword:3\n" in printed, f"{where}: the value set was not kept: {printed}{errors}")


def main():
    try:
        pwd.getpwnam("nobody")
    except KeyError:
        print("the machine has no user nobody to act as a second user")
        sys.exit(77)
    if os.geteuid() != 0:
        print("these tests act as a second user, which only root can do")
        sys.exit(77)
    work = tempfile.mkdtemp()
    try:
        os.chmod(work, 0o711)
        root, nobody = User(work, "root"), User(work, "nobody")
        check_installed_program(work, root, nobody)
        check_settings_folder_the_user_cannot_open(work, root, nobody)
        check_settings_folder_the_user_may_not_write(work, nobody)
        check_settings_file_planted_in_an_opened_folder(root, nobody)
        check_settings_link_turned_by_another(work, root, nobody)
        for runner, planter in ((root, nobody), (nobody, root)):
            check_settings_folder_of_another_user(work, runner, planter)
            for mode in (0o1777, 0o777):
                check_planted_calibration(work, runner, planter, mode)
                check_planted_live(work, runner, planter, mode)
    finally:
        shutil.rmtree(work)
    print("OK")


main()
