#!/usr/bin/env python3
"""zdtool settings, frame and text-export where the settings store's own lock is refused for
another reason than a file system without locks (the kernel answers every lock request with
ENOMEM or EIO through refuse-calls): every write of the settings fails, and the user is told so
once, naming the folder, the lock file and the system's reason, instead of a box for every value;
an export goes on with the choices the user made, and ends without another command's message.
Where the file system grants no locks at all (ENOLCK) the settings are written without the lock,
and each run that writes them says so once.
The user's own files that the store cannot take as they are (a link for the lock file, a settings
file every user may write or of 1 GiB) neither hold up nor lose the user's settings.
Skips (exit code 77) where this machine does not let a process refuse its own calls."""

import errno
import os
import subprocess
import sys
import tempfile

from zdtest_util import Simulator, check, measurement_record, refusing_calls

ZDTOOL, ZD2SIM, REFUSE_CALLS = sys.argv[1], sys.argv[2], sys.argv[3]
COM = 44
IDENTITY = "ZD-2;2;VN02-123-4567;0C000102;1.6.2"
KEY = "Software\\Test\\Values"
REASONS = {errno.ENOMEM: "Cannot allocate memory", errno.EIO: "Input/output error"}


def run(refusing, env, *args):
    """zdtool run with the locks refused: exit code, what it printed, what it said on stderr."""
    result = subprocess.run([*refusing, ZDTOOL, *args], env=env, capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout, result.stderr


def lines_of(text, prefix):
    return [line for line in text.splitlines() if line.startswith(prefix)]


def refused_lock(workdir, error):
    config = os.path.join(workdir, f"config-{error}")
    env = dict(os.environ, XDG_CONFIG_HOME=config, ZD_TIME_SCALE="20", QT_QPA_PLATFORM="offscreen",
               TZ="Europe/Berlin")
    refusing = refusing_calls(REFUSE_CALLS, "--locks", error)
    told = (f"The settings cannot be saved in the folder {config}/ZD-Zedo (registry.lock cannot be locked: "
            f"{REASONS[error]}).")
    where = f"locks refused with {REASONS[error]}"

    rc, printed, errors = run(refusing, env, "settings", "set", KEY, "A", "dword:7")
    check(rc == 1 and errors == told + "\nThe value could not be written.\n", f"{where}: set {rc} {printed}{errors}")

    # The simulator maps its COM number in the settings, with the locks granted.
    with Simulator(ZD2SIM, env, "--pty", "--com", str(COM), "--identity", IDENTITY):
        rc, printed, errors = run(refusing, env, "frame", "--program-folder", workdir, "--com", str(COM),
                                  "live-view")
    check(rc == 0 and "live_view=allowed" in printed, f"{where}: live view {rc} {printed}{errors}")
    check(lines_of(printed, "box=") == ["box=error|" + told], f"{where}: live view boxes {printed}")

    project = os.path.join(workdir, "two.jvd")
    rc, printed, errors = run(refusing, env, "text-export", project, os.path.join(workdir, f"clip-{error}.txt"),
                              "--target", "clipboard", "--data", "all", "--format", "report")
    check(lines_of(errors, "message=") == ["message=" + told], f"{where}: export boxes {errors}")
    check(lines_of(printed, "result=") == ["result=0"] and lines_of(printed, "measurements=") == ["measurements=2"],
          f"{where}: export {printed}")


def no_locks_to_be_had(workdir):
    config = os.path.join(workdir, "config-nolck")
    env = dict(os.environ, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="offscreen")
    refusing = refusing_calls(REFUSE_CALLS, "--locks", errno.ENOLCK)
    told = (f"The settings are saved in the folder {config}/ZD-Zedo without a lock, since its file system grants "
            f"none (registry.lock cannot be locked: No locks available): a setting that another running copy of the "
            f"program changes at the same time may be lost.")
    for value in (7, 8):
        rc, printed, errors = run(refusing, env, "settings", "set", KEY, "A", f"dword:{value}")
        check(rc == 0 and errors == told + "\n", f"without locks: set {rc} {printed}{errors}")
    rc, printed, errors = run(refusing, env, "settings", "get", KEY)
    check(rc == 0 and printed == "A=dword:8\n" and errors == "", f"without locks: get {rc} {printed}{errors}")
    # The start writes its missing values, and Exit the window's place: told once, at the start. A
    # run whose only save is Exit's is told there, once.
    for where, commands, told_before in (("the first run", ["disconnect", "exit"], "command=disconnect"),
                                         ("a later run", ["exit"], "closed=1")):
        rc, printed, errors = run(refusing, env, "frame", "--program-folder", workdir, *commands)
        lines = printed.splitlines()
        boxes = [line for line in lines if line.startswith("box=")]
        check(rc == 0 and boxes == ["box=error|" + told] and "closed=1" in lines and
              lines.index(boxes[0]) < lines.index(told_before), f"without locks: {where} showed {printed}{errors}")


def own_files_in_the_way(workdir):
    """The user's own files in the settings folder that the store cannot take as they are: the lock
    file a link to a file of the user's, as a dotfile manager makes one; the settings file made
    writable by every user; a sparse settings file of 1 GiB. Each command ends within seconds, and
    a settings file refused is named, and kept beside with its values under the name told."""
    config = os.path.join(workdir, "config-own")
    folder = os.path.join(config, "ZD-Zedo")
    store = os.path.join(folder, "registry.txt")
    env = dict(os.environ, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="offscreen")

    def zdtool(where, limit, *args):
        try:
            result = subprocess.run([ZDTOOL, *args], env=env, capture_output=True, text=True, timeout=limit)
        except subprocess.TimeoutExpired:
            check(False, f"{where}: {' '.join(args[:2])} did not end within {limit} s")
        check(result.returncode >= 0, f"{where}: {' '.join(args[:2])} ended by signal {-result.returncode}")
        return result.returncode, result.stdout, result.stderr

    def start(where):
        rc, printed, errors = zdtool(where, 20, "frame", "--program-folder", workdir, "disconnect")
        check(rc == 0, f"{where}: the start {rc} {printed}{errors}")
        return [line.partition("|")[2] for line in printed.splitlines() if line.startswith("box=")]

    where = "the lock file a link to the user's own file"
    rc, printed, errors = zdtool(where, 20, "settings", "set", KEY, "A", "dword:7")
    check(rc == 0, f"{where}: the first set {rc} {printed}{errors}")
    lock = os.path.join(folder, "registry.lock")
    dotfile = os.path.join(workdir, "dotfiles-registry.lock")
    os.close(os.open(dotfile, os.O_WRONLY | os.O_CREAT, 0o600))
    os.unlink(lock)
    os.symlink(dotfile, lock)
    check(start(where) == [], f"{where}: the start showed a box")
    rc, printed, errors = zdtool(where, 20, "settings", "set", KEY, "B", "dword:8")
    check(rc == 0 and errors == "", f"{where}: set {rc} {printed}{errors}")
    rc, printed, errors = zdtool(where, 20, "settings", "get", KEY)
    check(rc == 0 and printed == "A=dword:7\nB=dword:8\n", f"{where}: get {rc} {printed}{errors}")

    where = "the user's own settings file writable by every user"
    os.chmod(store, 0o666)
    refused = f"The settings file {store} cannot be used (every user may write in it), so no settings are read from it; "
    boxes = start(where)
    check(len(boxes) == 1 and boxes[0].startswith(refused + f"it is kept as {store}."), f"{where}: the start showed {boxes}")
    kept = boxes[0][len(refused + "it is kept as "):].partition(", ")[0]
    rc, printed, errors = zdtool(where, 20, "settings", "set", KEY, "C", "dword:9")
    check(rc == 0, f"{where}: set {rc} {printed}{errors}")
    with open(kept) as f:
        text = f.read()
    check('"A"=dword:00000007' in text and '"B"=dword:00000008' in text, f"{where}: {kept} holds {text!r}")

    where = "a settings file of 1 GiB"
    os.truncate(store, 1 << 30)
    rc, printed, errors = zdtool(where, 15, "settings", "get", KEY)
    told = (f"The settings file {store} cannot be used (it is larger than 8 MiB, the most a settings file may hold), "
            f"so no settings are read from it; it is kept as {store}.")
    check(rc == 1 and errors.startswith(told), f"{where}: get {rc} {printed}{errors}")


def main():
    with tempfile.TemporaryDirectory() as workdir:
        records = os.path.join(workdir, "two.bin")
        with open(records, "wb") as f:
            for i in range(2):
                f.write(measurement_record(i + 1, (2024, 3, 4, 10, 20, i), 100 + i, 1, 5000 + i, 570, 10,
                                           [(0, 100), (0, 0), (0, 0)]))
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(workdir, "config"))
        subprocess.run([ZDTOOL, "project-new", records, os.path.join(workdir, "two.jvd")], env=env, check=True,
                       capture_output=True)
        for error in (errno.ENOMEM, errno.EIO):
            refused_lock(workdir, error)
        no_locks_to_be_had(workdir)
        own_files_in_the_way(workdir)
    print("settings failures: all checks passed")


if __name__ == "__main__":
    main()
