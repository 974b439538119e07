#!/usr/bin/env python3
"""The installed program: `cmake --install` of the build folder into a fresh prefix puts there
the program, the files it loads at run time, its desktop entry and icons, and nothing else; no
installed file names the build or source folder. The installed program, started through its link
in bin/, finds its own folder: offscreen it opens a project and paints its first frame, and on a
real X server (Xvfb, no window manager) a project opened there prints through File > Print into
the A4 PDF file of the setting PdfFile and exports through File > Export > CSV. The X server part
is skipped (exit 77) when Xvfb, xdotool, xclip or pdfinfo is missing, after the other checks have passed.

install_test.py CMAKE BUILD_FOLDER SOURCE_FOLDER PROGRAM_FOLDER ZDTOOL: PROGRAM_FOLDER is the
program's folder below the prefix (lib/zd-zedo)."""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
from x_server import start_x_server  # noqa: E402
from x_windows import (field_text, find_window, stop_program, visible_windows, wait_for,  # noqa: E402
                       wait_for_new_window, xdotool)
from zdtest_util import check, run_zdtool, three_test_project  # noqa: E402

CMAKE, BUILD, SOURCE, PROGRAM_FOLDER, ZDTOOL = sys.argv[1:6]
SKIPPED = 77
PRINTING_KEY = "Software\\Jovant\\ZD-Zedo\\Printing"
# A point in the first row of the measurement page, in the main window.
FIRST_ROW = ("100", "126")


def installed_files(prefix):
    """Every file and link below the prefix, by its path relative to it."""
    found = set()
    for folder, _, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), prefix))
    return found


def check_layout(prefix):
    expected = {"bin/zd-zedo", PROGRAM_FOLDER + "/zd-zedo", PROGRAM_FOLDER + "/beep-7.wav",
                "share/applications/zd-zedo.desktop"}
    expected |= {"share/icons/hicolor/%dx%d/apps/zd-zedo.png" % (size, size) for size in (16, 32, 64)}
    found = installed_files(prefix)
    check(found == expected, "installed %s, expected %s" % (sorted(found), sorted(expected)))
    link = os.path.join(prefix, "bin", "zd-zedo")
    check(os.path.islink(link) and not os.path.isabs(os.readlink(link)),
          "bin/zd-zedo is no relative link: %s" % link)
    check(os.path.realpath(link) == os.path.realpath(os.path.join(prefix, PROGRAM_FOLDER, "zd-zedo")),
          "bin/zd-zedo leads elsewhere: %s" % os.path.realpath(link))
    with open(os.path.join(prefix, "share/applications/zd-zedo.desktop")) as entry:
        lines = entry.read().splitlines()
    for line in ("[Desktop Entry]", "Type=Application", "Exec=zd-zedo %f", "Icon=zd-zedo"):
        check(line in lines, "the desktop entry lacks %r: %s" % (line, lines))


def check_no_build_paths(prefix):
    folders = {os.path.realpath(BUILD).encode(), os.path.realpath(SOURCE).encode()}
    for name in installed_files(prefix):
        path = os.path.join(prefix, name)
        if os.path.islink(path):
            continue
        with open(path, "rb") as installed:
            content = installed.read()
        for folder in folders:
            check(folder not in content, "%s names %s" % (name, folder.decode()))


def start_offscreen(program, project, folder, env):
    """The program's first frame offscreen with the project open; then it ends on SIGTERM with 0."""
    env = dict(env, QT_QPA_PLATFORM="offscreen", ZD_FIRST_PAINT_PROBE="1")
    process = subprocess.Popen([program, project], cwd=folder, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
    output = b""
    end = time.monotonic() + 60
    while b"first-paint" not in output and time.monotonic() < end:
        ready, _, _ = select.select([process.stdout], [], [], 1)
        if ready:
            chunk = os.read(process.stdout.fileno(), 4096)
            if not chunk:
                break
            output += chunk
    painted = b"first-paint" in output
    process.send_signal(signal.SIGTERM)
    try:
        code = process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        code = process.wait()
    check(painted, "the installed program painted no first frame offscreen: %s" % output.decode(errors="replace"))
    check(code == 0, "the installed program ended with %d on SIGTERM" % code)


def wait_for_file(path, timeout=60):
    """The file once its size stays the same for half a second, or None."""
    def settled():
        if not os.path.exists(path):
            return None
        size = os.path.getsize(path)
        time.sleep(0.5)
        return size > 0 and os.path.getsize(path) == size
    return wait_for(settled, timeout)


def typed_over_field(text):
    """Types the text over what the field with the keyboard holds; whether the field then holds it."""
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "20", text)
    return field_text() == text


def print_and_export(program, project, folder, env):
    pdf = os.path.join(folder, "printout.pdf")
    csv = os.path.join(folder, "export.csv")
    run_zdtool(ZDTOOL, env, "settings", "set", PRINTING_KEY, "PdfFile", "sz:" + pdf)
    os.environ.update(env)
    os.environ["QT_QPA_PLATFORM"] = "xcb"
    server, display = start_x_server(folder, 1280, 900)
    os.environ["DISPLAY"] = display
    process = None
    try:
        with open(os.path.join(folder, "program.log"), "wb") as log:
            process = subprocess.Popen([program, project], cwd=folder, stdout=log, stderr=log,
                                       stdin=subprocess.DEVNULL)
        frame = wait_for(lambda: find_window("ZD-Zedo"), 60)
        check(frame is not None, "the installed program showed no main window on the X server")
        # Without a window manager nobody gives the new window the keyboard.
        xdotool("windowfocus", "--sync", frame)
        xdotool("key", "--delay", "100", "alt+f", "p")
        check(wait_for_file(pdf), "File > Print wrote no PDF file")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, timeout=60).stdout
        check(re.search(r"^Page size:\s+595 x 842 pts \(A4\)$", info, re.M), "the printout is not A4: %s" % info)

        # The export takes the selected tests: a click on the first row, then Select all.
        xdotool("windowfocus", "--sync", frame)
        xdotool("mousemove", "--window", frame, *FIRST_ROW, "click", "1")
        xdotool("key", "--delay", "100", "ctrl+a", "alt+f", "e", "Down", "Return")
        options = wait_for(lambda: find_window("Export to Microsoft Excel CSV"), 30)
        check(options is not None, "File > Export > CSV opened no options dialog")
        known = visible_windows()
        xdotool("windowfocus", "--sync", options)
        xdotool("key", "Return")
        chooser = wait_for_new_window(known, 30)
        check(chooser is not None, "Export in the options dialog asked for no file")
        xdotool("windowfocus", "--sync", chooser)
        # The file name field takes the keyboard once the dialog has laid itself out: until then
        # the name typed lands elsewhere, and it is typed again.
        check(wait_for(lambda: typed_over_field(csv), 60), "the file dialog's name field never held " + csv)
        xdotool("key", "Return")
        check(wait_for_file(csv), "the CSV export wrote no file")
        with open(csv, "rb") as exported:
            content = exported.read()
        for ident in (b"1001", b"1002", b"1003"):
            check(ident in content.replace(b"\0", b""), "the CSV export lacks test %s" % ident.decode())
    finally:
        stop_program(process, server)


def main():
    with tempfile.TemporaryDirectory() as folder:
        prefix = os.path.join(folder, "prefix")
        installing = subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], capture_output=True, text=True,
                                    timeout=120)
        check(installing.returncode == 0, "cmake --install failed: %s%s" % (installing.stdout, installing.stderr))
        check_layout(prefix)
        check_no_build_paths(prefix)

        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   XDG_DATA_HOME=os.path.join(folder, "data"), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
        os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
        project = three_test_project(ZDTOOL, dict(env, QT_QPA_PLATFORM="offscreen"), folder)
        program = os.path.join(prefix, "bin", "zd-zedo")
        start_offscreen(program, project, folder, env)
        check(os.path.isdir(os.path.join(prefix, PROGRAM_FOLDER, "TempLog")),
              "the installed program made its TempLog folder elsewhere than in its own folder")

        for tool in ("Xvfb", "xdotool", "xclip", "pdfinfo"):
            if shutil.which(tool) is None:
                print("%s is not installed: the printout and export on an X server are not tried" % tool)
                sys.exit(SKIPPED)
        print_and_export(program, project, folder, env)
    print("the installed program starts, prints and exports")


main()
