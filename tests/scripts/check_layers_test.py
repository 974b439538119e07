#!/usr/bin/env python3
"""scripts/check-layers against throw-away trees: a clean tree, which holds every spelling the
check must let pass, passes without a word; each case plants one violation in a copy of it, and
the check must fail and name the planted file and line (or the planted folder) and nothing
else."""

import os
import subprocess
import sys
import tempfile

CLEAN_TREE = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\n",
    "README.md": "Write\n#include <QWidget>\nonly in platform/.\n",
    ".ci/run": "#!/bin/sh\nscripts/check-layers\n",
    ".cache/clangd/index.h": "#include <QWidget>\n",
    "scripts/run": "#!/bin/sh\n# include the build's output in the path\n",
    "cmake/Targets.cmake": "#include <QWidget>\n",
    "platform/base/Types.h": "#pragma once\n#include <cstdint>\n#include <unistd.h>\n",
    "platform/base/Window.h": '#include <QWidget>\n#include "Types.h"\n',
    "platform/base/Window.cpp":
        '#include "platform/base/Window.h"\n#include <sys/mman.h>\n#include "moc_Window.cpp"\n',
    "resources/ResourceIds.h": '#include "platform/base/Types.h"\n',
    "resources/bitmaps/logo.bmp": "BM\0\0#include <QWidget>\n",
    "device/Device.h": '#include "streamio/Stream.h"\n#include "../resources/ResourceIds.h"\n',
    "device/streamio/Stream.h":
        '#include "../../platform/base/Types.h"\n#include "./../streamio/./Buffer.h"\n',
    "device/streamio/Buffer.h": "#include <vector>\n#include <cstring>\n",
    "drivers/Driver.cpp": '#include <nlohmann/json.hpp>\n#include <device/Device.h>\n',
    "toolkit/ImagePng.cpp": "#include <png.h>\n#include <jpeglib.h>\n#include <jerror.h>\n",
    "toolkit/ImageJp2.cpp": "#include <openjpeg.h>\n#include <zlib.h>\n",
    "grid/org/Cell.inl": '#include "grid/Grid.hpp"\n',
    "grid/Grid.hpp": '#include "toolkit/Draw.h"\n',
    "toolkit/Draw.h": "#include <algorithm>\n",
    "appbase/Settings.h": '#include "grid/Grid.hpp"\n',
    "document/Document.h": '#include "appbase/Settings.h"\n',
    "connection/Holder.h": '#include "update/Check.h"\n  #  include <string>\n',
    "update/Check.h": '#include "login/Login.h"\n',
    "login/Login.h": '#include "connection/Holder.h"\n#include <filesystem>\n',
    "views/View.h": '#include "document/Document.h"\n#include "../login/Login.h"\n',
    "views/Table.def": "ROW(1)\n",
    "calibration/Live.h": '#include "views/View.h"\n',
    "app/Frame.h": '#include "calibration/Live.h"\n#include <views/View.h>\n',
    "tests/views/ViewTest.cpp":
        '#include <QWidget>\n#include <sys/socket.h>\n#include "app/Frame.h"\n',
    "tests/support/Helper.h": "#include <gtest/gtest.h>\n",
    "bench/DrawBench.cpp":
        "#include <QPainter>\n#include <malloc.h>\n#include <benchmark/benchmark.h>\n",
    "build/default/moc_Window.cpp": "#include <QWidget>\n",
}

# Each case: what it plants, the files planted into the clean tree (a file of the same name is
# replaced; None plants an empty folder), and where the check's one finding must point.
VIOLATIONS = [
    ("upward, from the root", {"views/Up.cpp": '#include "app/Frame.h"\n'}, "views/Up.cpp:1:"),
    ("upward, beside the file", {"drivers/Up.cpp": '#include "../views/View.h"\n'},
     "drivers/Up.cpp:1:"),
    ("upward, two folders up",
     {"device/streamio/Up.cpp": '#include <vector>\n#include "../../toolkit/Draw.h"\n'},
     "device/streamio/Up.cpp:2:"),
    ("upward, in angle brackets", {"views/Up.cpp": "#include <calibration/Live.h>\n"},
     "views/Up.cpp:1:"),
    ("upward, indented", {"document/Up.cpp": '  #include "views/View.h"\n'},
     "document/Up.cpp:1:"),
    ("upward, spaced after the hash", {"document/Up.cpp": '#  include "views/View.h"\n'},
     "document/Up.cpp:1:"),
    ("upward, after a tab, without a space", {"document/Up.cpp": '\t#include"views/View.h"\n'},
     "document/Up.cpp:1:"),
    ("upward, into the side-by-side layers' neighbour",
     {"login/Up.cpp": '#include "views/View.h"\n'}, "login/Up.cpp:1:"),
    ("upward, from the lowest layer",
     {"platform/base/Up.cpp": '#include "resources/ResourceIds.h"\n'}, "platform/base/Up.cpp:1:"),
    ("upward, from a .hpp header", {"grid/Up.hpp": '#include "appbase/Settings.h"\n'},
     "grid/Up.hpp:1:"),
    ("upward, from an .inl file", {"toolkit/Up.inl": '#include "grid/Grid.hpp"\n'},
     "toolkit/Up.inl:1:"),
    ("upward, from a file of any name", {"views/Table.def": '#include "app/Frame.h"\n'},
     "views/Table.def:1:"),
    ("a test header", {"views/Up.cpp": '#include "tests/support/Helper.h"\n'}, "views/Up.cpp:1:"),
    ("a header at the root", {"Loose.h": "#pragma once\n", "views/Up.cpp": '#include "Loose.h"\n'},
     "views/Up.cpp:1:"),
    ("a macro", {"views/Up.cpp": "#include ZD_VIEW_HEADER\n"}, "views/Up.cpp:1:"),
    ("no name", {"views/Up.cpp": "#include <>\n"}, "views/Up.cpp:1:"),
    ("Qt", {"views/Up.cpp": "#include <QWidget>\n"}, "views/Up.cpp:1:"),
    ("Qt, in quotes", {"appbase/Up.cpp": '#include "QString"\n'}, "appbase/Up.cpp:1:"),
    ("Qt, included next", {"views/Up.cpp": "#include_next <QtCore/QString>\n"},
     "views/Up.cpp:1:"),
    ("a system header by its path", {"views/Up.cpp": '#include "/usr/include/stdio.h"\n'},
     "views/Up.cpp:1:"),
    ("POSIX", {"device/Up.cpp": "#include <unistd.h>\n"}, "device/Up.cpp:1:"),
    ("POSIX, indented", {"device/Up.cpp": "  #  include <sys/socket.h>\n"}, "device/Up.cpp:1:"),
    ("malloc.h", {"grid/Up.cpp": "#include <malloc.h>\n"}, "grid/Up.cpp:1:"),
    ("X11", {"views/Up.cpp": "#include <X11/Xlib.h>\n"}, "views/Up.cpp:1:"),
    ("libcurl", {"update/Up.cpp": "#include <curl/curl.h>\n"}, "update/Up.cpp:1:"),
    ("libusb", {"device/Up.cpp": "#include <libusb-1.0/libusb.h>\n"}, "device/Up.cpp:1:"),
    ("an image library outside the toolkit", {"views/Up.cpp": "#include <png.h>\n"},
     "views/Up.cpp:1:"),
    ("the JSON library outside the drivers", {"toolkit/Up.cpp": "#include <nlohmann/json.hpp>\n"},
     "toolkit/Up.cpp:1:"),
    ("a test framework", {"grid/Up.cpp": "#include <gtest/gtest.h>\n"}, "grid/Up.cpp:1:"),
    ("Qt, from a .hpp header", {"views/Up.hpp": "#include <QWidget>\n"}, "views/Up.hpp:1:"),
    ("Qt, from an .inl file", {"grid/Up.inl": "#include <QPainter>\n"}, "grid/Up.inl:1:"),
    ("a folder the check does not know", {"extras/Extra.cpp": "#include <vector>\n"}, "extras/"),
    ("an empty folder the check does not know", {"extras": None}, "extras/"),
    ("a source at the root", {"Main.cpp": '#include "app/Frame.h"\n'}, "Main.cpp:1:"),
    ("a source among the scripts", {"scripts/tool.cpp": "#include <cstdio>\n"},
     "scripts/tool.cpp:1:"),
]

def plant(root, path, text):
    full = os.path.join(root, path)
    if text is None:
        os.makedirs(full, exist_ok=True)
        return
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as file:
        file.write(text)


def run_check(check, tree):
    result = subprocess.run(["bash", check, tree], capture_output=True, text=True, timeout=120)
    return result.returncode, result.stdout + result.stderr


def main():
    check = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        clean = os.path.join(scratch, "clean")
        for path, text in CLEAN_TREE.items():
            plant(clean, path, text)
        code, report = run_check(check, clean)
        if code != 0 or report:
            failures.append("the clean tree failed (%d):\n%s" % (code, report))
        for number, (what, planted, named) in enumerate(VIOLATIONS):
            tree = os.path.join(scratch, "case%d" % number)
            for path, text in {**CLEAN_TREE, **planted}.items():
                plant(tree, path, text)
            code, report = run_check(check, tree)
            lines = report.splitlines()
            if code != 1 or len(lines) != 1 or not lines[0].startswith(named):
                failures.append("%s: expected one finding at %s and exit code 1, got %d:\n%s"
                                % (what, named, code, report))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
