#!/usr/bin/env python3
"""End-to-end test of zdtool live against zd2-sim on a loopback TCP port and on a
pseudo-terminal: the Live View dialog connects, starts the reader, writes one CSV log per test
with a row per sampling period and no frame lost, and plots each test in its window; a link that
hangs up ends the sampling with one box; a second session sees the operator's test again. With
the arguments "without-locks" and the path of refuse-calls, the logs of runs on a file system
that grants no record locks."""

import errno
import glob
import os
import re
import subprocess
import sys
import tempfile

from zdtest_util import Simulator, check, refusing_calls

ZDTOOL, ZD2SIM = sys.argv[1], sys.argv[2]
ADDRESS = "127.0.0.47"
COM = 17
HEADER = ("RcvBuff;DeltaT(s);Time(s);SampledForce(N);minForce;meanForce;maxForce;minCurrent(mA);meanCurrent;"
          "maxCurrent;DriveState;Samples;SampleIdx;MissedSamples;")
# Two operator tests, the first after the reader has settled: 3000 N at 250 N/s, then 4000 N at
# 400 N/s. Where their logs are checked, the second is stopped 9 s into its ramp and a slower
# time scale lets each last at least 4.5 s of real time, so that a busy machine that holds up
# the dialog for a couple of seconds (its plot window, the test's start) still leaves it several
# sampling periods.
TWO_TESTS_TIME_SCALE = "2"
TWO_TESTS = ["--identity", "ZD-2;2;VN02-123-4567;0C000102;1.6.3",
             "--live-test", "2000:3000:250", "--live-test", "500:4000:400"]


class LiveLink(Simulator):
    def __init__(self, env, link, *options):
        where = ["--tcp", f"{ADDRESS}:0"] if link == "tcp" else ["--pty", "--com", str(COM)]
        super().__init__(ZD2SIM, env, *where, *options)
        if link != "tcp":
            self.port = f"COM{COM}:"


def live(env, folder, *args, through=()):
    """zdtool live run in the folder, where its logs go; `through` is a program and its options
    that run zdtool."""
    result = subprocess.run([*through, ZDTOOL, "live", *args], env=env, cwd=folder, capture_output=True, text=True,
                            timeout=120)
    check(result.returncode == 0, f"zdtool live {args} exited {result.returncode}: {result.stdout}{result.stderr}")
    return result.stdout


def facts(printed):
    lines = printed.splitlines()
    single = dict(line.split("=", 1) for line in lines if not line.startswith(("log=", "message=")))
    logs = [line[4:] for line in lines if line.startswith("log=")]
    messages = [line[8:] for line in lines if line.startswith("message=")]
    return single, logs, messages


def check_log(path, period, where):
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b""), f"{where}: CR LF line ends")
    rows = data.decode().split("\r\n")[:-1]
    check(rows[0] == HEADER, f"{where}: header {rows[0]!r}")
    check(len(rows) > 3, f"{where}: one row per period {rows}")
    previous = None
    for row in rows[1:]:
        fields = row.split(";")
        check(len(fields) == 15 and fields[-1] == "", f"{where}: row {row!r}")
        samples, index, missed = int(fields[11]), int(fields[12]), int(fields[13])
        check(missed == 0, f"{where}: frames lost {row!r}")
        if previous is not None and samples > 0:
            check(index - previous == samples, f"{where}: SampleIdx rises by Samples {row!r} after {previous}")
        if samples > 0:
            previous = index
    deltas = sorted(float(row.split(";")[1]) for row in rows[2:-1])
    # A loaded machine may hold up a tick by a period or more, and the next one comes the sooner
    # for it, or after the last row counted here: single periods and even their mean can stray,
    # while the median period holds whenever the timer keeps its pace.
    median = deltas[len(deltas) // 2]
    check(abs(median - period / 1000) < 0.05, f"{where}: periods {deltas}")


def two_tests(env, workdir, link):
    folder = os.path.join(workdir, link)
    os.makedirs(folder)
    # Settings of its own: a run without the diagnostic flag stores "bLogData" 0.
    env = dict(env, XDG_CONFIG_HOME=folder, ZD_TIME_SCALE=TWO_TESTS_TIME_SCALE)
    with LiveLink(env, link, *TWO_TESTS) as sim:
        printed = live(env, folder, sim.port, "--log", "--period", "500", "--timeout", "24000", "--pictures", folder)
    single, logs, messages = facts(printed)
    for picture in ("live_view.png", "plot_1.png"):
        with open(os.path.join(folder, picture), "rb") as f:
            check(f.read(8) == b"\x89PNG\r\n\x1a\n", f"{link}: {picture} is a PNG picture")
    check(single["device_info1"] == "ZD-2: Serial No.: VN02-123-4567  Firmware Version: 1.6.3", printed)
    check(single["device_info2"] ==
          "Test Settings: Load Limit: 16.00 kN  Load Rate: 100 N/s  Test Disc Area: 1963 mm2", printed)
    check(single["tests"] == "2" and single["lost"] == "0" and not messages, f"{link}: {printed}")
    check(len(logs) == 2 and all(re.fullmatch(r"VexalonLog_\d{8}_\d{6}\.csv", name) for name in logs),
          f"{link}: logs {logs}")
    for name in logs:
        check_log(os.path.join(folder, name), 500, f"{link} {name}")
    # Both tests share the one window, which shows the second.
    check("plot_2_title" not in single, f"{link}: same window {printed}")
    check(single["plot_1_title"].startswith("ZD-2 Test# 2:  Date:"), f"{link}: title {printed}")
    check(int(single["plot_1_points"]) > 3 and single["plot_1_force_axis_max"] == "6", f"{link}: plot {printed}")


def own_windows_without_log(env, workdir):
    folder = os.path.join(workdir, "own")
    os.makedirs(folder)
    # Settings of its own: a run without the diagnostic flag stores "bLogData" 0.
    env = dict(env, XDG_CONFIG_HOME=folder)
    # The second test starts some 16 s into the stream; the dialog is watched for 30 s, which
    # leaves a busy machine more than two seconds of real time to open its window.
    with LiveLink(env, "tcp", *TWO_TESTS) as sim:
        printed = live(env, folder, sim.port, "--own-window", "--timeout", "30000")
    single, logs, _ = facts(printed)
    check(not logs and not glob.glob(os.path.join(folder, "*.csv")), f"no log without the flag: {printed}")
    check(single["plot_1_title"].startswith("ZD-2 Test# 1:") and single["plot_2_title"].startswith("ZD-2 Test# 2:")
          and "plot_3_title" not in single, f"a window per test: {printed}")


def pressure_without_area(env, workdir):
    folder = os.path.join(workdir, "area")
    os.makedirs(folder)
    env = dict(env, XDG_CONFIG_HOME=folder)
    # N/mm2 with no test-disc area: the instrument is shown in kN, and 7 kN raise the axis to 8.
    # The test peaks 9 s into the stream; the dialog is watched for 20 s, more than two seconds
    # of real time beyond the peak.
    with LiveLink(env, "tcp", "--live-test", "2000:7000:1000", "--query", "@UU@=3", "--query", "@DA@=0000") as sim:
        printed = live(env, folder, sim.port, "--timeout", "20000")
    single, _, _ = facts(printed)
    check(single["device_info2"] ==
          "Test Settings: Load Limit: 16.00 kN  Load Rate: 100 N/s  Test Disc Area: 0 mm2", printed)
    check(single["plot_1_force_axis_max"] == "8", f"axis in kN: {printed}")


def second_session(env, workdir):
    """Live View started again against the same instrument: its operator's test plays again,
    as at the first session, instead of the dialog waiting for a test that never comes."""
    folder = os.path.join(workdir, "again")
    os.makedirs(folder)
    env = dict(env, XDG_CONFIG_HOME=folder)
    # The test peaks 8 s into each session's stream; each session is watched for 30 s, more than
    # four seconds of real time beyond the peak.
    with LiveLink(env, "tcp", "--live-test", "2000:3000:500") as sim:
        for session in (1, 2):
            printed = live(env, folder, sim.port, "--tests", "1", "--timeout", "30000")
            single, _, messages = facts(printed)
            check(single["tests"] == "1" and not messages, f"session {session}: {printed}")


def lost_connection(env, workdir, link):
    folder = os.path.join(workdir, "lost-" + link)
    os.makedirs(folder)
    # Settings of its own: a run without the diagnostic flag stores "bLogData" 0.
    env = dict(env, XDG_CONFIG_HOME=folder)
    # The cut comes 20 s into the stream, 18 s into a test of 30 s (3.6 s of real time): a busy
    # machine that holds up the dialog for a couple of seconds has still opened the test's log
    # before it. Periods of a second: between the reader's last frame and its sight of the
    # hang-up a period passes only if the machine holds the reader or the simulator that long.
    with LiveLink(env, link, "--live-test", "2000:3000:100", "--fault", "live-cut:2000") as sim:
        printed = live(env, folder, sim.port, "--log", "--period", "1000", "--timeout", "30000")
    single, logs, messages = facts(printed)
    check(single["lost"] == "1" and messages == [
        "Connection to the device has been lost. You may need to restart the device prior to starting Live View "
        "again."], f"{link}: lost connection: {printed}")
    # The sampling stopped with the connection, however late the dialog heard of it: the log
    # holds no rows past the last frame.
    with open(os.path.join(folder, logs[0]), "rb") as f:
        rows = f.read().decode().split("\r\n")[1:-1]
    check(rows and int(rows[-1].split(";")[11]) > 0, f"{link}: no empty rows after the cut: {rows[-3:]}")


def logs_without_record_locks(env, workdir, refuse_calls):
    """Where the file system grants no record locks (every lock request answered ENOLCK, as NFS
    without its lock manager answers), two runs each write their test's log, and no empty file
    is left beside them."""
    refusing = refusing_calls(refuse_calls, "--locks", errno.ENOLCK)
    folder = os.path.join(workdir, "without-locks")
    os.makedirs(folder)
    env = dict(env, XDG_CONFIG_HOME=folder)
    written = []
    # A test of 20 s (4 s of real time) from 2 s into the stream: a machine that holds up the
    # dialog for a couple of seconds still leaves it a second of sampling periods.
    for run in (1, 2):
        with LiveLink(env, "tcp", "--live-test", "2000:3000:150") as sim:
            printed = live(env, folder, sim.port, "--log", "--period", "500", "--timeout", "24000", through=refusing)
        single, logs, messages = facts(printed)
        check(single["tests"] == "1" and len(logs) == 1 and not messages, f"run {run}: {printed}")
        with open(os.path.join(folder, logs[0]), "rb") as f:
            rows = f.read().decode().split("\r\n")
        check(rows[0] == HEADER and len(rows) > 2, f"run {run}: {logs[0]} holds {rows}")
        written += logs
    files = sorted(glob.glob(os.path.join(folder, "*.csv")))
    check(files == sorted(os.path.join(folder, name) for name in written), f"logs {written}, files {files}")


def main():
    with tempfile.TemporaryDirectory() as workdir:
        env = dict(os.environ, XDG_CONFIG_HOME=workdir, ZD_TIME_SCALE="5", QT_QPA_PLATFORM="offscreen")
        if sys.argv[3:4] == ["without-locks"]:
            logs_without_record_locks(env, workdir, sys.argv[4])
            print("ok")
            return
        two_tests(env, workdir, "tcp")
        two_tests(env, workdir, "pty")
        own_windows_without_log(env, workdir)
        pressure_without_area(env, workdir)
        second_session(env, workdir)
        lost_connection(env, workdir, "tcp")
        lost_connection(env, workdir, "pty")
    print("ok")


main()
