#!/usr/bin/python3
"""The QML item LedMatrix as a screen reader meets it, over the accessibility bus: a
static text named by its printed text, following it when it changes, unless the program
named it.

Usage: test_atspi_quick.py BIN_DIR QML_FILE. The view gets its own Xvfb and, through
dbus-run-session, its own session and accessibility bus."""

import os
import subprocess
import sys
import time

from a11y_session import (application, check, failures, find, run_each_in_own_session, start_xvfb,
                          text_of, wait_for)

QML_FILE = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""
if os.environ.get("GLIMMRA_ATSPI_QUICK_SESSION") != "1":
    # Once, in a session of its own, for the view this build made.
    sys.argv[2:] = ["quick_view"]
    os.environ["GLIMMRA_QML_FILE"] = QML_FILE
run_each_in_own_session("GLIMMRA_ATSPI_QUICK_SESSION", ["quick_view"])

import pyatspi  # noqa: E402  (only inside the private session)

BIN = os.path.abspath(sys.argv[1])


def main():
    pyatspi.Registry.getDesktop(0).childCount
    server, display = start_xvfb(500)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", ASAN_OPTIONS="detect_leaks=0")
    env.pop("WAYLAND_DISPLAY", None)
    view = subprocess.Popen([os.path.join(BIN, "quick_view"), os.environ["GLIMMRA_QML_FILE"]],
                            env=env)
    try:
        app = application("quick_view")
        check(app is not None, "the QML view is on the accessibility bus")
        if app:
            shown = wait_for(lambda: find(app, "label", "Hallo Welt"), 20)
            check(shown is not None, "the display is a label named by its printed text")
            named = find(app, "label", "Eigener Name")
            check(named is not None, "a display named by the program keeps its name")
            changed = wait_for(lambda: find(app, "label", "Neu"), 20)
            check(changed is not None, "the name follows the printed text")
            if changed:
                text = text_of(changed)
                check(text == "Neu", f"its text is the printed text: {text!r}")
                # Each character has its cell's box, left to right on the display, and a
                # point in a box gives its character back.
                t = changed.queryText()
                area = changed.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                boxes = [t.getCharacterExtents(i, pyatspi.DESKTOP_COORDS) for i in range(3)]
                check(all(b[2] == 6 * 8 and b[3] == 8 * 8 for b in boxes),
                      f"each character's box is its cell of 6 x 8 LEDs: {boxes}")
                check([b[0] - area.x for b in boxes] == [1, 1 + 48, 1 + 96],
                      f"the boxes stand left to right from the frame: {boxes}")
                back = [t.getOffsetAtPoint(b[0] + b[2] // 2, b[1] + b[3] // 2,
                                           pyatspi.DESKTOP_COORDS) for b in boxes]
                check(back == [0, 1, 2], f"a point in a box gives its character: {back}")
                extents = changed.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                check(extents.width == 60 * 8 + 2 and extents.height == 8 * 8 + 2,
                      f"the display's box is its size: {extents.width} x {extents.height}")
    finally:
        view.terminate()
        view.wait(10)
        server.terminate()
        server.wait()
    if failures:
        print(f"{len(failures)} failed", flush=True)
        sys.exit(1)


main()
