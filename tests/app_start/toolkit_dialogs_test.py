#!/usr/bin/env python3
"""The file dialogs and the Print dialog worked from the keyboard on a real X server (Xvfb at
1280 x 900), on the bare server or under a window manager whose focus follows the pointer (twm),
the keys coming from the X server through xdotool as in the typed-path test, whose helpers drive
the program here too. The program runs with the file-system-quirks library preloaded, which makes
every read of the file "kmsg" in the folder "held" wait for ever, as a read of /proc/kmsg does.

Save project as into the folder "held", typed with Return: the dialog lists it and saves the name
typed next there. Open project of "/proc", typed with Return: the dialog lists it and opens the
full path typed next. Open project with nothing typed: Tab reaches the Open button from the
field, and Return there leaves the dialog as it was; from the list's first entry, a folder, Tab
reaches the button again, whose Return shows that folder, where a name typed then is opened.
Save project as: Shift+Tab reaches the side bar, whose Down arrow goes to its second place, the
home folder, where the name typed then is saved. Print: an output file in a folder that does not
exist, with Return, brings the box saying that it is not writable, and a pipe named as the output
file the box saying that it is not a file; answered with Return, each box gives the keyboard back
to Print, which Escape then closes. Print's "..." button opens a file dialog that lists the folder
"held" and takes the name typed next, to which Print then prints. On the bare server the pointer
rests in the main window beside Print meanwhile. Each key waits for the window it is meant for to
have the keyboard, and each typed text is read back from its field (through the clipboard, by
Ctrl+A and Ctrl+C) before the next key. Exits 77 (skipped) when Xvfb, xdotool, xclip, xwd or twm
is missing.

toolkit_dialogs_test.py PROGRAM ZDTOOL QUIRKS_LIBRARY [--window-manager] [PICTURE_FOLDER]: with
a folder, the dialogs listing "held" and "/proc", the side bar with its place shown, the Print
dialog's boxes and its chooser are kept there as PNG pictures for a person to look at, with the
program's log; a failed case adds pictures of the windows shown as it failed, and the failure
names the folder."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY = os.path.abspath(sys.argv.pop(3))
FRAMED = "--window-manager" in sys.argv
if FRAMED:
    sys.argv.remove("--window-manager")
sys.path.insert(0, HERE)
import typed_path_test as typed  # noqa: E402
from typed_path_test import Program, check, dialogs, keep, keep_over  # noqa: E402
from run_under_x_server import start_window_manager  # noqa: E402
from x_server import skip_without, start_x_server, use_folders_in  # noqa: E402
from x_windows import find_window, keys_go_to, stop_program, visible_windows, wait_for, xdotool  # noqa: E402
from xwd_picture import read_window  # noqa: E402
from zdtest_util import three_test_project  # noqa: E402

# Names of this run alone, so that a project saved in "/" by mistake is known as this run's.
HELD_NAME = "saved-in-held-%d" % os.getpid()
HOME_NAME = "saved-at-home-%d" % os.getpid()
INSIDE_NAME = "inside-%d" % os.getpid()
PRINTED_NAME = "printed-%d.pdf" % os.getpid()


def type_name_and_save(program, dialog, title, name, expected, what):
    """Types the name into the dialog's field, presses Return, and sees the project at expected."""
    program.type_into(name, what)
    check(program.press_return(dialog, title, what) is None, what + ": a question came up")
    if program.shows_project(expected, what):
        check(os.path.isfile(expected), what + ": nothing is at " + expected)


def save_into_held_folder(program, held):
    what = "Save project as into a folder holding a file whose read never returns"
    dialog = program.open_dialog(["alt+f", "a"], "Save As", what)
    if not dialog:
        return
    program.type_into(held, what)
    xdotool("key", "Return")
    keep("held-folder-listed", dialog)
    type_name_and_save(program, dialog, "Save As", HELD_NAME, os.path.join(held, HELD_NAME + ".jvd"), what)


def open_after_listing_proc(program, project):
    what = "Open project after listing /proc"
    dialog = program.open_dialog(["alt+f", "o"], "Open", what)
    if not dialog:
        return
    program.type_into("/proc", what)
    xdotool("key", "Return")
    keep("proc-listed", dialog)
    type_name_and_save(program, dialog, "Open", project, project, what)


def open_by_tab_to_the_button(program, inside):
    what = "Open project by Tab to the Open button"
    dialog = program.open_dialog(["alt+f", "o"], "Open", what)
    if not dialog:
        return
    # With nothing typed and nothing chosen, from the field through the type of files to the
    # button, whose Return leaves the dialog as it is, and back to the field.
    xdotool("key", "--delay", "300", "Tab", "Tab")
    keep("open-button-reached", dialog)
    xdotool("key", "--delay", "300", "Return", "shift+Tab", "shift+Tab")
    # The folder of the projects shown, from the field back to the list, whose first entry (the
    # folder) is chosen, then on to the button again, whose Return shows that folder; the name is
    # typed into the field two stops back.
    program.type_into(os.path.dirname(os.path.dirname(inside)), what)
    xdotool("key", "--delay", "300", "Return", "shift+Tab", "Down", "Up", "Tab", "Tab", "Tab", "Return",
            "shift+Tab", "shift+Tab")
    type_name_and_save(program, dialog, "Open", INSIDE_NAME, inside, what)


def save_at_home_through_the_side_bar(program, home):
    what = "Save project as in the side bar's second place"
    dialog = program.open_dialog(["alt+f", "a"], "Save As", what)
    if not dialog:
        return
    # From the field back through the list to the side bar, down to its second place, then on
    # through the list to the field.
    xdotool("key", "--delay", "300", "shift+Tab", "shift+Tab", "Down")
    keep("side-bar-place", dialog)
    xdotool("key", "--delay", "300", "Tab", "Tab")
    type_name_and_save(program, dialog, "Save As", HOME_NAME, os.path.join(home, HOME_NAME + ".jvd"), what)


def open_print(program, what):
    """Opens Print; on the bare server the pointer then rests in the main window beside it, where
    keys that no window has the focus for would go."""
    dialog = program.open_dialog(["alt+f", "p"], "Print", what)
    if dialog and not FRAMED:
        xdotool("mousemove", "--window", program.frame, "60", "700")
        if not check(wait_for(lambda: keys_go_to(dialog), 10), what + ": Print did not take the keyboard"):
            return None
    return dialog


def type_output_file(path):
    """Types the path into Print's output file field, from the printer's name on through
    Properties to the field."""
    xdotool("key", "--delay", "300", "Tab", "Tab", "ctrl+a")
    xdotool("type", "--delay", "40", path)


def box_over_print(program, dialog, picture, what):
    """Return in Print, which brings a box over it that takes the keyboard; the box or None."""
    box = program.press_return(dialog, "Print", what)
    if not check(box is not None, what + ": Return brought no box over Print"):
        return None
    if not check(wait_for(lambda: keys_go_to(box), 10), what + ": the box did not take the keyboard"):
        return None
    keep_over(picture, dialog, box)
    return box


def keyboard_back_in_print(dialog, box, what):
    """Answers the box over Print with Return, waits until the keyboard is back in Print and
    then leaves Print with Escape."""
    xdotool("key", "Return")
    if not check(wait_for(lambda: box not in visible_windows(), 10), what + ": the box stayed after Return"):
        return
    # Escape pressed before the keyboard is back would go elsewhere and leave Print up.
    if not check(wait_for(lambda: keys_go_to(dialog), 10),
                 what + ": the keyboard did not come back to Print after its box"):
        return
    xdotool("key", "Escape")
    check(wait_for(lambda: dialog not in visible_windows(), 10), what + ": Print stayed after Escape")


def escape_after_print_box(program, folder):
    what = "Print after its box saying that the output file is not writable"
    dialog = open_print(program, what)
    if not dialog:
        return
    unwritable = os.path.join(folder, "missing", "out.pdf")
    type_output_file(unwritable)
    box = box_over_print(program, dialog, "print-not-writable", what)
    if box:
        keyboard_back_in_print(dialog, box, what)
    check(not os.path.exists(unwritable), what + ": " + unwritable + " was made")


def print_to_a_pipe(program, pipe):
    what = "Print to a pipe named as the output file"
    dialog = open_print(program, what)
    if not dialog:
        return
    type_output_file(pipe)
    # Without a box the program waits in the pipe's open, for a reader that never comes.
    box = box_over_print(program, dialog, "print-to-a-pipe", what)
    if box:
        keyboard_back_in_print(dialog, box, what)
    check(stat.S_ISFIFO(os.stat(pipe).st_mode), what + ": " + pipe + " is no longer a pipe")


def print_file_chosen_in_held_folder(program, held):
    what = "Print to a file chosen with '...' in a folder holding a file whose read never returns"
    dialog = open_print(program, what)
    if not dialog:
        return
    # From the printer's name on through Properties and the output file's field to its "..."
    # button.
    xdotool("key", "--delay", "300", "Tab", "Tab", "Tab", "space")
    # Found by its title: under the window manager its frame is a new window too.
    chooser = wait_for(lambda: next(iter(dialogs("Print to File")), None), 30)
    if not check(chooser is not None, what + ": '...' opened no dialog"):
        return
    if not program.keyboard_in(chooser, what + ": the chooser did not take the keyboard"):
        return
    program.type_into(held, what)
    xdotool("key", "Return")
    keep("print-chooser-held-folder-listed", chooser)
    program.type_into(PRINTED_NAME, what)
    if not check(return_until_gone(chooser), what + ": the chooser stayed after Return three times"):
        return
    if not program.keyboard_in(dialog, what + ": the keyboard did not come back to Print after the chooser"):
        return
    keep("print-file-chosen", dialog)
    printed = os.path.join(held, PRINTED_NAME)
    check(program.press_return(dialog, "Print", what) is None, what + ": a box came up over Print")
    check(wait_for(lambda: os.path.isfile(printed) and os.path.getsize(printed) > 0, 30),
          what + ": nothing was printed to " + printed)


def return_until_gone(window):
    """Return, and again while the window stays (the first one may go to the completion list);
    whether the window went."""
    for _ in range(3):
        xdotool("key", "Return")
        if wait_for(lambda: window not in visible_windows(), 10):
            return True
    return False


def keep_failure_pictures():
    """Pictures of the program's windows as they are when a case failed."""
    if not typed.PICTURES:
        return
    for number, window in enumerate(sorted(visible_windows(), key=int)):
        try:
            read_window(window).save_png(os.path.join(typed.PICTURES, "failed-%d-%s.png" % (number, window)))
        except Exception as error:  # a window that went meanwhile, or one xwd cannot read
            print("no picture of window %s: %s" % (window, error))


def main():
    skip_without("Xvfb", "xdotool", "xclip", "xwd", *(["twm"] if FRAMED else []))
    if typed.PICTURES:
        os.makedirs(typed.PICTURES, exist_ok=True)
        # The pictures of an earlier run's failure would pass for this run's.
        for name in os.listdir(typed.PICTURES):
            if name.startswith("failed-"):
                os.remove(os.path.join(typed.PICTURES, name))
    with tempfile.TemporaryDirectory() as folder:
        use_folders_in(folder)
        projects, home = os.path.join(folder, "projects"), os.path.join(folder, "home")
        held, inside = os.path.join(projects, "held"), os.path.join(projects, "a-folder")
        for made in (projects, home, held, inside):
            os.mkdir(made)
        project = three_test_project(typed.ZDTOOL, dict(os.environ, QT_QPA_PLATFORM="offscreen"), projects)
        shutil.copyfile(project, os.path.join(inside, INSIDE_NAME + ".jvd"))
        kmsg = os.path.join(held, "kmsg")
        with open(kmsg, "wb") as out:
            out.write(b"<6>a kernel message\n")
        pipe = os.path.join(folder, "pipe.pdf")
        os.mkfifo(pipe)
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        server, display = start_x_server(folder, 1280, 900)
        os.environ["DISPLAY"] = display
        program = manager = None
        try:
            manager = start_window_manager(folder) if FRAMED else None
            log = open(os.path.join(typed.PICTURES or folder, "program.log"), "wb")
            # A preloaded library does not come before the address sanitizer's, which then lets
            # it be.
            sanitizer = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
            environment = dict(os.environ, HOME=home, LD_PRELOAD=LIBRARY, ZD_QUIRKS_FOLDER=held,
                               ZD_QUIRKS_HELD_FILE="kmsg", ASAN_OPTIONS=sanitizer)
            program = subprocess.Popen([typed.PROGRAM, project], cwd=folder, stdout=log, stderr=log,
                                       stdin=subprocess.DEVNULL, env=environment)
            frame = wait_for(lambda: find_window("ZD-Zedo"), 30)
            if check(frame is not None, "the main window did not appear"):
                driven = Program(frame, framed=FRAMED)
                cases = [lambda: save_into_held_folder(driven, held),
                         lambda: open_after_listing_proc(driven, project),
                         lambda: open_by_tab_to_the_button(driven, os.path.join(inside, INSIDE_NAME + ".jvd")),
                         lambda: save_at_home_through_the_side_bar(driven, home),
                         lambda: escape_after_print_box(driven, folder),
                         lambda: print_to_a_pipe(driven, pipe),
                         lambda: print_file_chosen_in_held_folder(driven, held)]
                # A case that fails leaves the program hung or a dialog up, where the next ones
                # would only fail too.
                for case in cases:
                    case()
                    if typed.failures:
                        keep_failure_pictures()
                        break
        finally:
            if manager:
                manager.terminate()
                manager.wait(timeout=30)
            stop_program(program, server)
            for name in (HELD_NAME, HOME_NAME):
                if os.path.isfile("/" + name + ".jvd"):
                    os.remove("/" + name + ".jvd")
    for failure in typed.failures:
        print("FAILED: " + failure)
    if typed.failures and typed.PICTURES:
        print("The pictures and the program's log are in " + os.path.abspath(typed.PICTURES))
    sys.exit(1 if typed.failures else 0)


main()
