#!/usr/bin/env python3
"""End-to-end test of the zdtool project subcommands: a download buffer written byte by byte
becomes a project whose dump shows every value as the grid and summary show them."""

import ctypes
import os
import stat
import struct
import subprocess
import sys
import tempfile

from zdtest_util import check, measurement_record

ZDTOOL = sys.argv[1]


EXPECTED_DUMP = """measurements=2
[0]
id=1001
slot=3
date_time=07/15/2021 2:05 PM
peak_load_n=8000
peak_load=8.00 kN
area=1963 mm2
diameter=50.0 mm
load_rate=150 N/s
load_limit=16.00 kN
model_load_limit=16000
failure_mode_1=A 70%
failure_mode_2=B 30%
failure_mode_3=A 0%
peak_time=1.0 s
tear_off_time=5.7 s
device_name=ZD-2
serial_number=SN42
hw_serial=HW7
hw_revision=B
app_version=1.4.3
model=VA-216
cal_date=2023-05-17
comment=
selected=1
expanded=0
[1]
id=1002
slot=4
date_time=12/24/2021 8:30 AM
peak_load_n=9000
peak_load=2023 lbf
area=3.04 in2
diameter=1.97 in
load_rate=34 lbf/s
load_limit=3597 lbf
model_load_limit=16000
failure_mode_1=CD 100%
failure_mode_2=A 0%
failure_mode_3=A 0%
peak_time=1.3 s
tear_off_time=6.1 s
device_name=ZD-2
serial_number=SN42
hw_serial=HW7
hw_revision=B
app_version=1.4.3
model=VA-216
cal_date=2023-05-17
comment=
selected=1
expanded=0
summary_count=2
summary_mean=8.500 kN
summary_sd=0.707 kN
summary_min=8.00 kN
summary_max=9.00 kN
summary_range=1.00 kN
summary_comment=
"""

NOT_A_PROJECT = "This is not a ZD-Zedo project file or there was an error while reading.\n"
OTHER_LIMIT = "All data to be pasted must have the same load limit as that in the current project.\n"


def run(*args):
    return subprocess.run([ZDTOOL, *args], capture_output=True, text=True)


def run_bytes(*args):
    return subprocess.run([ZDTOOL, *args], capture_output=True)


class OpenWatch:
    """Counts the opens of a node, by any process, while it is watched (inotify)."""
    IN_OPEN = 0x20
    EVENT_HEADER = struct.Struct("iIII")

    def __init__(self, node):
        libc = ctypes.CDLL(None, use_errno=True)
        self.events = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        check(self.events >= 0 and libc.inotify_add_watch(self.events, os.fsencode(node), self.IN_OPEN) >= 0,
              f"no watch on {node}")

    def opens(self):
        count = 0
        while True:
            try:
                events = os.read(self.events, 4096)
            except BlockingIOError:
                return count
            at = 0
            while at < len(events):
                _, mask, _, length = self.EVENT_HEADER.unpack_from(events, at)
                count += bool(mask & self.IN_OPEN)
                at += self.EVENT_HEADER.size + length

    def close(self):
        os.close(self.events)


def run_bounded(*args):
    """Runs zdtool, ending the test where it does not end by itself within half a minute, as a
    run that waits on what it was given to open would not."""
    try:
        return subprocess.run([ZDTOOL, *args], capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        sys.exit(f"FAILED: zdtool {' '.join(args)} waited on what it was given")


def main():
    with tempfile.TemporaryDirectory() as folder:
        os.environ["XDG_CONFIG_HOME"] = folder
        os.environ["TZ"] = "Europe/Berlin"
        path = lambda name: os.path.join(folder, name)
        with open(path("download.bin"), "wb") as out:
            out.write(measurement_record(3, (2021, 7, 15, 14, 5, 9), 1001, 1, 8000, 57, 20, [(0, 70), (2, 30), (0, 0)]))
            out.write(measurement_record(4, (2021, 12, 24, 8, 30, 0), 1002, 0, 9000, 61, 26,
                                         [(5, 100), (0, 0), (0, 0)]))
        identity = ["--device-name", "ZD-2", "--serial", "SN42", "--hw-serial", "HW7", "--hw-rev", "B",
                    "--app-version", "1.4.3", "--model", "VA-216", "--cal-date", "2023-05-17"]
        made = run("project-new", path("download.bin"), path("a.jvd"), *identity, "--load-limit", "16000")
        check(made.returncode == 0 and made.stdout == "measurements=2\n", "project-new: " + made.stderr)

        dump = run("project-dump", path("a.jvd"))
        check(dump.returncode == 0, "project-dump: " + dump.stderr)
        check(dump.stdout == EXPECTED_DUMP, "dump differs:\n" + dump.stdout)

        resaved = run("project-resave", path("a.jvd"), path("b.jvd"))
        check(resaved.returncode == 0, "project-resave: " + resaved.stderr)
        with open(path("a.jvd"), "rb") as a, open(path("b.jvd"), "rb") as b:
            check(a.read() == b.read(), "a re-saved project differs from the saved one")

        # A project that nobody may write is not saved over, nor is a loop of links: the save fails
        # with the file error box naming the chosen file, and both stay as they were.
        os.chmod(path("b.jvd"), 0o444)
        with open(path("b.jvd"), "rb") as f:
            kept = f.read()
        locked = run("project-resave", path("a.jvd"), path("b.jvd"))
        check(locked.returncode == 1 and
              locked.stderr == "A file error occurred while accessing %s (error 5).\n" % path("b.jvd"),
              "re-saving over a read-only project: %d %s" % (locked.returncode, locked.stderr))
        with open(path("b.jvd"), "rb") as f:
            check(f.read() == kept, "the read-only project keeps its bytes")
        check(stat.S_IMODE(os.stat(path("b.jvd")).st_mode) == 0o444, "the read-only project keeps its mode")
        check(sorted(os.listdir(folder)) == ["a.jvd", "b.jvd", "download.bin"], "nothing left beside it")
        os.symlink("f.jvd", path("e.jvd"))
        os.symlink("e.jvd", path("f.jvd"))
        loop = run("project-resave", path("a.jvd"), path("e.jvd"))
        check(loop.returncode == 1 and
              loop.stderr == "A file error occurred while accessing %s (error 1921).\n" % path("e.jvd"),
              "saving through a loop of links: %d %s" % (loop.returncode, loop.stderr))
        check(os.readlink(path("e.jvd")) == "f.jvd" and os.readlink(path("f.jvd")) == "e.jvd",
              "the loop stays a loop of links")

        # A name is the system's bytes, UTF-8 or not: the project is saved, read and merged under
        # that very name, and no file with U+FFFD in its place appears.
        odd = os.path.join(os.fsencode(folder), b"bad\xffname.jvd")
        before = set(os.listdir(os.fsencode(folder)))
        saved = run_bytes("project-resave", path("a.jvd"), odd)
        check(saved.returncode == 0, "saving to a name that is not UTF-8: %r" % saved.stderr)
        check(set(os.listdir(os.fsencode(folder))) == before | {b"bad\xffname.jvd"},
              "the save wrote its own name and no other")
        with open(path("a.jvd"), "rb") as a, open(odd, "rb") as b:
            check(a.read() == b.read(), "the project under the odd name is the saved one")
        dumped = run_bytes("project-dump", odd)
        check(dumped.returncode == 0 and dumped.stdout == EXPECTED_DUMP.encode(),
              "reading a project whose name is not UTF-8: %r" % dumped.stderr)
        overlong = os.path.join(os.fsencode(folder), b"m\xc0\xaf.jvd")
        twice = run_bytes("project-merge", odd, odd, overlong)
        check(twice.returncode == 0 and twice.stdout == b"measurements=4\n",
              "merging projects whose names are not UTF-8: %r" % twice.stderr)
        check(os.path.isfile(overlong) and not os.path.exists(path("m/.jvd")),
              "an overlong form of '/' in a name is two bytes of that name")
        os.remove(odd)
        os.remove(overlong)

        merged = run("project-merge", path("a.jvd"), path("b.jvd"), path("m.jvd"))
        check(merged.returncode == 0 and merged.stdout == "measurements=4\n", "project-merge: " + merged.stderr)

        run("project-new", path("download.bin"), path("small.jvd"), "--load-limit", "6000")
        refused = run("project-merge", path("a.jvd"), path("small.jvd"), path("r.jvd"))
        check(refused.returncode == 1 and refused.stderr == OTHER_LIMIT, "merge of another load limit")
        check(not os.path.exists(path("r.jvd")), "a refused merge wrote a project")

        # A FIFO that nobody writes is not read as a project, nor is a project saved into it: both
        # end at once, the open saying that it is no project and the save that it is no file.
        os.mkfifo(path("pipe.jvd"))
        piped = run_bounded("project-dump", path("pipe.jvd"))
        check(piped.returncode == 1 and piped.stderr == NOT_A_PROJECT,
              "dump of a FIFO: %d %s" % (piped.returncode, piped.stderr))
        into = run_bounded("project-resave", path("a.jvd"), path("pipe.jvd"))
        check(into.returncode == 1 and
              into.stderr == "A file error occurred while accessing %s: it is not a file (error 5).\n" % path("pipe.jvd"),
              "saving into a FIFO: %d %s" % (into.returncode, into.stderr))
        check(stat.S_ISFIFO(os.lstat(path("pipe.jvd")).st_mode), "the FIFO stays a FIFO")
        os.remove(path("pipe.jvd"))

        # Nor is a serial port named as a project opened, for reading or to be saved into: an open
        # would raise its control lines, which may reset the modem or instrument behind it. A
        # pseudo-terminal's slave stands for the port.
        master, slave = os.openpty()
        port = os.ttyname(slave)
        watch = OpenWatch(port)
        dumped = run_bounded("project-dump", port)
        check(dumped.returncode == 1 and dumped.stderr == NOT_A_PROJECT,
              "dump of a terminal: %d %s" % (dumped.returncode, dumped.stderr))
        into = run_bounded("project-resave", path("a.jvd"), port)
        check(into.returncode == 1 and
              into.stderr == "A file error occurred while accessing %s: it is not a file (error 5).\n" % port,
              "saving into a terminal: %d %s" % (into.returncode, into.stderr))
        check(watch.opens() == 0, "a terminal named as a project was opened")
        watch.close()
        os.close(slave)
        os.close(master)

        with open(path("bad.jvd"), "wb") as out:
            out.write(b"\xfe\x03\x00a\x00b\x00c\x00")
        bad = run("project-dump", path("bad.jvd"))
        check(bad.returncode == 1 and bad.stderr == NOT_A_PROJECT, "dump of a damaged file")
        with open(path("unmarked.bin"), "wb") as out:
            out.write(b"\x01" * 238)
        broken = run("project-new", path("unmarked.bin"), path("x.jvd"))
        check(broken.returncode == 1 and not os.path.exists(path("x.jvd")),
               "a buffer without record markers makes no project")
    print("zdtool project subcommands passed")


main()
