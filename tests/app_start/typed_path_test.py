#!/usr/bin/env python3
"""Paths typed into the program's file dialogs on a real X server under a window manager whose
focus follows the pointer (twm on Xvfb at 1280 x 900), the keys coming from the X server through
xdotool and the pointer moved into each dialog as the user's hand would. A project is open from a
folder that also holds an older project file. Save project as: the full path of that file typed
and Return pressed (again while the completion list under the field takes the first) brings the
question whether to replace it, and Yes saves the project as that file, nothing else being
written in the folder or in "/". Open project: a typed full path and Return open that file. Then
relative paths go where they name from the dialog's folder: "sub/NAME" with the Save button's
shortcut, "../NAME" without an extension (the default one added), and a folder typed with Return
shows that folder, where the next name is saved. The main window's title names each saved or
opened file. The full path of a name in a folder that does not exist, with Return, brings a
message over the dialog; answered with Return, it leaves the dialog open with the path still typed
(Return brings the message again), and nothing is made. Last, Open project of a file that is not a
project: the box saying so, answered with Return where the pointer rests, gives the keyboard back
to the main window, whose menu keys then open the Open dialog again. Each typed path is read back
from its field (through the clipboard) before the next key. Exits 77 (skipped) when Xvfb, xdotool,
xclip, xwd or twm is missing.

typed_path_test.py PROGRAM ZDTOOL [PICTURE_FOLDER]: with a folder, the dialog as typed in, its
completion list, the replace question, the dialog with the message about the missing folder over
it, the box over a file that is not a project and the main window after it are kept there as PNG
pictures for a person to look at."""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "platform", "ui_xserver"))
from run_under_x_server import start_window_manager  # noqa: E402
from x_server import skip_without, start_x_server, use_folders_in  # noqa: E402
from x_windows import (field_text, find_window, keys_go_to, stop_program, visible_windows, wait_for,  # noqa: E402
                       where_keys_go, xdotool)
from xwd_picture import XwdPicture, read_settled_window  # noqa: E402
from zdtest_util import three_test_project  # noqa: E402

PROGRAM, ZDTOOL = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
PICTURES = sys.argv[3] if len(sys.argv) > 3 else None
# Names of this run alone, so that a project saved in "/" by mistake is known as this run's.
OLD_NAME = "older-%d.jvd" % os.getpid()
OTHER_NAME = "other-%d.jvd" % os.getpid()
NOT_A_PROJECT_NAME = "not-a-project-%d.jvd" % os.getpid()
OLD_CONTENT = b"an older project\n"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def dialogs(title):
    return set(xdotool("search", "--onlyvisible", "--name", "^%s$" % title).stdout.split())


def keep(name, window):
    """The window's picture as NAME.png in the picture folder, once it has stopped changing."""
    if PICTURES:
        read_settled_window(window).save_png(os.path.join(PICTURES, name + ".png"))


class WindowOverWindow:
    """The picture of a window with another window's picture over it where the screen shows it."""

    def __init__(self, under, over):
        self.under, self.over = read_settled_window(under), read_settled_window(over)
        (ux, uy), (ox, oy) = window_position(under), window_position(over)
        self.width, self.height = self.under.width, self.under.height
        self.offset = (ox - ux, oy - uy)

    def pixel(self, x, y):
        at = (x - self.offset[0], y - self.offset[1])
        if 0 <= at[0] < self.over.width and 0 <= at[1] < self.over.height:
            return self.over.pixel(*at)
        return self.under.pixel(x, y)

    save_png = XwdPicture.save_png


def window_position(window):
    """The window's place on the screen."""
    place = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window).stdout.split())
    return int(place["X"]), int(place["Y"])


def keep_over(name, under, over):
    """The window under with the window over it as NAME.png in the picture folder, once they have
    stopped changing. (The screen's own picture, read at the root window, leaves a message box of
    the toolkit black.)"""
    if PICTURES:
        WindowOverWindow(under, over).save_png(os.path.join(PICTURES, name + ".png"))


class Program:
    """The program's main window, driven by keys. Framed: under the window manager, whose focus
    follows the pointer; else on the bare server, where each window takes the focus itself."""

    def __init__(self, frame, framed=True):
        self.frame = frame
        self.framed = framed

    def title(self):
        return xdotool("getwindowname", self.frame).stdout.strip()

    def shows_project(self, path, what):
        """The main window's title names the project's path within 30 s."""
        return check(wait_for(lambda: self.title().endswith(" - " + path), 30),
                     "%s: the main window's title is '%s', not naming %s" % (what, self.title(), path))

    def open_dialog(self, keys, title, what):
        """Opens the dialog by the menu's keys, moves the pointer into it, over its list, and
        waits until the keys typed next reach it."""
        xdotool("mousemove", "--window", self.frame, "60", "700")
        wait_for(lambda: keys_go_to(self.frame), 10)
        xdotool("key", "--delay", "200", *keys)
        dialog = wait_for(lambda: next(iter(dialogs(title)), None), 30)
        if not check(dialog is not None, what + ": no '%s' dialog opened" % title):
            return None
        # Over its list on the bare server too, where the pointer does not lead the keys.
        xdotool("mousemove", "--window", dialog, "300", "150")
        taken = self.keyboard_in(dialog, "%s: the '%s' dialog did not take the keyboard" % (what, title))
        return dialog if taken else None

    def keyboard_in(self, window, failure):
        """Waits until the keys reach the window: on the bare server it takes the server's focus
        itself, a moment after it is shown; under the window manager the pointer is moved into
        it, as the user's hand would, and the window manager then leaves the server's focus at
        the pointer (where the window came up under the pointer, the focus it took stays)."""
        if self.framed:
            xdotool("mousemove", "--window", window, "300", "150")
        return check(wait_for(lambda: keys_go_to(window), 10), failure + where_keys_go())

    def type_into(self, text, what):
        """Types the text into the field that has the keyboard and sees that the field holds it
        (the keys that read it back come after the typed ones, so they find every typed key
        handled); the windows that were visible before."""
        known = visible_windows()
        xdotool("type", "--delay", "40", text)
        held = field_text()
        check(held == text, "%s: the field holds %r after %r was typed" % (what, held, text))
        return known

    def press_return(self, dialog, title, what):
        """Return, and again while the dialog stays with nothing new over it (the first one may go
        to the completion list). The question that came up over the dialog, or None once the
        dialog has gone."""
        # A Return is pressed again only after ten seconds without an answer, which a sanitizer
        # build on a loaded machine can take: one pressed sooner would reach the next window.
        for _ in range(3):
            xdotool("key", "Return")
            outcome = wait_for(lambda: (dialogs(title) - {dialog}) or dialog not in visible_windows(), 10)
            if outcome is True:
                return None
            if outcome:
                return next(iter(outcome))
        check(False, what + ": the dialog stayed after Return three times")
        return None


def replace_by_full_path(program, folder, saved_project):
    what = "Save project as with a full path"
    old = os.path.join(folder, OLD_NAME)
    before = sorted(os.listdir(folder))
    dialog = program.open_dialog(["alt+f", "a"], "Save As", what)
    if not dialog:
        return
    known = program.type_into(old, what)
    keep("typed-path-save-dialog", dialog)
    popup = wait_for(lambda: next(iter(visible_windows() - known), None), 5)
    if popup:
        keep("typed-path-completion-list", popup)
    question = program.press_return(dialog, "Save As", what)
    if check(question is not None, what + ": Return brought no question whether to replace " + old):
        keep("typed-path-replace-question", question)
        # The window manager gives the keys to the window under the pointer.
        xdotool("mousemove", "--window", question, "20", "20")
        xdotool("key", "alt+y")
        check(wait_for(lambda: dialog not in visible_windows(), 30), what + ": the dialog stayed after Yes")
    if program.shows_project(old, what):
        with open(old, "rb") as saved:
            check(saved.read() == saved_project, what + ": " + old + " does not hold the project")
    check(sorted(os.listdir(folder)) == before, what + ": the folder's files changed to %s" % os.listdir(folder))
    check(not os.path.exists("/" + OLD_NAME), what + ": the project was written to /" + OLD_NAME)


def open_by_full_path(program, folder):
    what = "Open project with a full path"
    other = os.path.join(folder, OTHER_NAME)
    dialog = program.open_dialog(["alt+f", "o"], "Open", what)
    if not dialog:
        return
    program.type_into(other, what)
    check(program.press_return(dialog, "Open", what) is None, what + ": a question came up")
    program.shows_project(other, what)


def save_relative(program, keys, typed, expected, what):
    """Save project as with the typed text and then the keys; the project lands at expected."""
    dialog = program.open_dialog(["alt+f", "a"], "Save As", what)
    if not dialog:
        return
    program.type_into(typed, what)
    for key in keys:
        if key == "Return":
            check(program.press_return(dialog, "Save As", what) is None, what + ": a question came up")
        else:
            xdotool("key", key)
    check(wait_for(lambda: dialog not in visible_windows(), 30), what + ": the dialog stayed")
    if program.shows_project(expected, what):
        check(os.path.isfile(expected), what + ": nothing was saved at " + expected)


def save_in_typed_folder(program, folder):
    what = "Save project as into a typed folder"
    dialog = program.open_dialog(["alt+f", "a"], "Save As", what)
    if not dialog:
        return
    program.type_into("sub", what)
    # The folder is shown in the same dialog: the name typed next is saved there.
    xdotool("key", "Return")
    program.type_into("inside", what)
    check(program.press_return(dialog, "Save As", what) is None, what + ": a question came up")
    expected = os.path.join(folder, "sub", "inside.jvd")
    if program.shows_project(expected, what):
        check(os.path.isfile(expected), what + ": nothing was saved at " + expected)


def files_under(folder):
    return sorted(os.path.join(place, name) for place, folders, files in os.walk(folder) for name in folders + files)


def save_into_missing_folder(program, folder):
    what = "Save project as into a folder that does not exist"
    missing = os.path.join(folder, "missing")
    before = files_under(folder)
    title = program.title()
    dialog = program.open_dialog(["alt+f", "a"], "Save As", what)
    if not dialog:
        return
    program.type_into(os.path.join(missing, "x"), what)
    # The second Return finds the path still typed and brings the message again.
    for press in ("first", "second"):
        message = program.press_return(dialog, "Save As", what)
        if not check(message is not None, "%s: the %s Return brought no message over the dialog" % (what, press)):
            return
        if press == "first":
            keep_over("typed-path-missing-folder", dialog, message)
        xdotool("mousemove", "--window", message, "20", "20")
        xdotool("key", "Return")
        check(wait_for(lambda: message not in visible_windows(), 30), what + ": the message stayed after Return")
        if not check(dialog in visible_windows(), "%s: the dialog closed after the %s message" % (what, press)):
            return
        if not program.keyboard_in(dialog, "%s: the keyboard did not come back to the dialog after the %s message"
                                   % (what, press)):
            return
    xdotool("key", "Escape")
    check(wait_for(lambda: dialog not in visible_windows(), 30), what + ": the dialog stayed after Escape")
    check(not os.path.exists(missing), what + ": " + missing + " was made")
    check(files_under(folder) == before, what + ": the files changed to %s" % files_under(folder))
    check(program.title() == title, what + ": the main window's title changed to '%s'" % program.title())


def keys_after_not_a_project(program, folder):
    what = "Open project of a file that is not a project"
    dialog = program.open_dialog(["alt+f", "o"], "Open", what)
    if not dialog:
        return
    program.type_into(os.path.join(folder, NOT_A_PROJECT_NAME), what)
    check(program.press_return(dialog, "Open", what) is None, what + ": a question came up over the dialog")
    box = wait_for(lambda: next(iter(dialogs("ZD-Zedo")), None), 30)
    if not check(box is not None, what + ": no box said that the file is not a project"):
        return
    # Typed without moving the pointer: the box takes the keys as it comes up, and then the main
    # window as it goes.
    check(wait_for(lambda: keys_go_to(box), 10),
          what + ": the box did not take the keyboard")
    keep("not-a-project-box", box)
    xdotool("key", "Return")
    if not check(wait_for(lambda: box not in visible_windows(), 10), what + ": the box stayed after Return"):
        return
    keep("not-a-project-main-window-after-box", program.frame)
    xdotool("key", "--delay", "200", "alt+f", "o")
    again = wait_for(lambda: next(iter(dialogs("Open")), None), 10)
    if check(again is not None, what + ": Alt+F and O typed after the box opened no Open dialog"):
        xdotool("key", "Escape")


def main():
    skip_without("Xvfb", "xdotool", "xclip", "xwd", "twm")
    with tempfile.TemporaryDirectory() as folder:
        use_folders_in(folder)
        projects = os.path.join(folder, "projects")
        os.mkdir(projects)
        os.mkdir(os.path.join(projects, "sub"))
        project = three_test_project(ZDTOOL, dict(os.environ, QT_QPA_PLATFORM="offscreen"), projects)
        with open(project, "rb") as source:
            saved_project = source.read()
        shutil.copyfile(project, os.path.join(projects, OTHER_NAME))
        with open(os.path.join(projects, OLD_NAME), "wb") as out:
            out.write(OLD_CONTENT)
        with open(os.path.join(projects, NOT_A_PROJECT_NAME), "wb") as out:
            out.write(b"no project at all\n")
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        server, display = start_x_server(folder, 1280, 900)
        os.environ["DISPLAY"] = display
        program = manager = None
        try:
            manager = start_window_manager(folder)
            log = open(os.path.join(folder, "program.log"), "wb")
            program = subprocess.Popen([PROGRAM, project], cwd=folder, stdout=log, stderr=log,
                                       stdin=subprocess.DEVNULL)
            frame = wait_for(lambda: find_window("ZD-Zedo"), 30)
            if check(frame is not None, "the main window did not appear"):
                driven = Program(frame)
                replace_by_full_path(driven, projects, saved_project)
                open_by_full_path(driven, projects)
                save_relative(driven, ["alt+s"], "sub/relative", os.path.join(projects, "sub", "relative.jvd"),
                              "Save project as 'sub/relative' with the Save button")
                save_relative(driven, ["Return"], "../up", os.path.join(projects, "up.jvd"),
                              "Save project as '../up' with Return")
                save_in_typed_folder(driven, projects)
                save_into_missing_folder(driven, projects)
                keys_after_not_a_project(driven, projects)
        finally:
            if manager:
                manager.terminate()
                manager.wait(timeout=30)
            stop_program(program, server)
            for name in (OLD_NAME, OTHER_NAME):
                if os.path.isfile("/" + name):
                    os.remove("/" + name)
    for failure in failures:
        print("FAILED: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
