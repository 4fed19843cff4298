#!/usr/bin/python3
"""Every program as a screen reader meets it, over the accessibility bus: the roles,
names, descriptions and texts of its controls, and how often its LED displays speak.

Usage: test_atspi.py BIN_DIR [PROGRAM]. Each program gets its own Xvfb and, through
dbus-run-session, its own session, accessibility bus and runtime folder, so that no
other program's registry stands in the way."""

import os
import re
import subprocess
import sys
import tempfile
import time

from a11y_session import (application, check, failures, find, fresh, run_each_in_own_session,
                          start_xvfb, text_of, wait_for, walk)

PROGRAMS = ["dotclock", "clockfx", "tickertape", "pegjump", "glyphforge", "dotpaint"]
run_each_in_own_session("GLIMMRA_ATSPI_SESSION", PROGRAMS)

import pyatspi  # noqa: E402  (only inside the private session)
from gi.repository import GLib  # noqa: E402

BIN = os.path.abspath(sys.argv[1])


def count_events(kind, source, seconds):
    """The events of one kind from one object while the bus is listened to."""
    seen = []

    def listener(event):
        if event.source == source:
            seen.append(event)

    pyatspi.Registry.registerEventListener(listener, kind)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listener, kind)
    return len(seen)


def character_boxes(display, program):
    """Every character of the display's text has a box on its LEDs, and the point in a
    box gives its character back. A clock's digit may be rolling in, off the grid, so
    the boxes are asked again for a while."""
    text = display.queryText()
    component = display.queryComponent()
    area = component.getExtents(pyatspi.DESKTOP_COORDS)
    for _ in range(10):
        content = text.getText(0, -1)
        boxes = [text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
                 for i in range(text.characterCount)]
        shown = [(i, b) for i, b in enumerate(boxes) if b[2] > 0 and b[3] > 0]
        if len(shown) >= len(content.replace("\n", "")) > 0:
            break
        time.sleep(0.15)
    check(len(shown) >= len(content.replace("\n", "")) > 0,
          f"{program}: each character has a box: {len(shown)} of {len(content)}")
    inside = all(area.x <= b[0] and b[0] + b[2] <= area.x + area.width and
                 area.y <= b[1] and b[1] + b[3] <= area.y + area.height for _, b in shown)
    check(inside, f"{program}: the boxes lie on the display")
    lefts = [b[0] for _, b in shown if b[1] == shown[0][1][1]]
    check(lefts == sorted(set(lefts)), f"{program}: a line's boxes go left to right")
    back = [text.getOffsetAtPoint(b[0] + b[2] // 2, b[1] + b[3] // 2, pyatspi.DESKTOP_COORDS)
            for _, b in shown]
    check(back == [i for i, _ in shown], f"{program}: a point in a box gives its character")
    check(text.getOffsetAtPoint(area.x + area.width + 5, area.y + area.height + 5,
                                pyatspi.DESKTOP_COORDS) == -1,
          f"{program}: a point off the display gives no character")


def builtin_glyph(code):
    """A glyph of the built-in character set, its rows one after another."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "glimmra", "src",
                        "builtin_charset.txt")
    lines = open(path, encoding="utf-8-sig").read().split("\n")
    for i, line in enumerate(lines):
        if line.split("#")[0].strip() == str(code) and i + 8 < len(lines):
            return "".join(row.rstrip()[:6] for row in lines[i + 1:i + 9])
    return None


class Program:
    def __init__(self, name, display, cwd):
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", ASAN_OPTIONS="detect_leaks=0")
        env.pop("WAYLAND_DISPLAY", None)
        self.display = display
        self.process = subprocess.Popen([os.path.join(BIN, name)], cwd=cwd, env=env)
        self.app = application(name)

    def keys(self, caption, *keys):
        env = dict(os.environ, DISPLAY=self.display)
        window = subprocess.run(["xdotool", "search", "--name", "^" + re.escape(caption) + "$"],
                                env=env, capture_output=True, text=True).stdout.split()
        if window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=env)
            for key in keys:
                subprocess.run(["xdotool", "key", key], env=env)
                time.sleep(0.05)
        time.sleep(0.8)

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def buttons_named(app, program):
    """Every button says in words what it does."""
    for acc in walk(app):
        if fresh(acc).getRoleName() in ("push button", "check box") and acc.parent.getRoleName() != "table":
            check(re.search(r"[A-Za-zÄÖÜäöüß]{3}", acc.name or "") is not None,
                  f"{program}: {acc.getRoleName()} '{acc.name}' is named in words")


def test_dotclock(display, cwd):
    p = Program("dotclock", display, cwd)
    check(p.app is not None, "dotclock is on the accessibility bus")
    if p.app:
        clock = wait_for(lambda: find(p.app, "label", pattern=r"Datum und Uhrzeit: .+, \d\d:\d\d"))
        check(clock is not None, "dotclock: the display is named with the date and the minute")
        if clock:
            lines = text_of(clock).split("\n")
            check(len(lines) == 2 and re.fullmatch(r"\s*\d\d:\d\d:\d\d", lines[1]) is not None,
                  f"dotclock: its text holds the date and the time with seconds: {lines!r}")
            check(count_events("object:text-changed", clock, 3.5) == 0,
                  "dotclock: the seconds raise no text events")
            check(fresh(clock).getState().contains(pyatspi.STATE_FOCUSABLE),
                  "dotclock: the display can take the focus")
            character_boxes(clock, "dotclock")
    p.end()


def test_clockfx(display, cwd):
    p = Program("clockfx", display, cwd)
    check(p.app is not None, "clockfx is on the accessibility bus")
    if p.app:
        clock = wait_for(lambda: find(p.app, "label", pattern=r"Uhrzeit: \d\d:\d\d"))
        check(clock is not None, "clockfx: the display is named with the time")
        if clock:
            # The digits roll for a fifth of each second; the text is the settled time.
            samples = []
            for _ in range(16):
                samples.append(text_of(fresh(clock)))
                time.sleep(0.13)
            frames = [s for s in samples if not re.fullmatch(r"\d\d:\d\d:\d\d", s or "")]
            check(not frames, f"clockfx: its text is always the settled time: {frames}")
            character_boxes(clock, "clockfx")
    p.end()


def test_tickertape(display, cwd):
    p = Program("tickertape", display, cwd)
    check(p.app is not None, "tickertape is on the accessibility bus")
    if p.app:
        ticker = wait_for(lambda: find(p.app, "label", "Laufschrift: QX-Glimmra-Laufschrift"))
        check(ticker is not None and ticker.description == "QX-Glimmra-Laufschrift",
              "tickertape: the display tells its whole text in its name and description")
        if ticker:
            check(text_of(ticker) == "QX-Glimmra-Laufschrift",
                  f"tickertape: its text is the whole text, not the part shown: {text_of(ticker)!r}")
        if ticker:
            check(count_events("object:text-changed", ticker, 2.0) == 0,
                  "tickertape: scrolling raises no text events")
    p.end()


def test_pegjump(display, cwd):
    p = Program("pegjump", display, cwd)
    check(p.app is not None, "pegjump is on the accessibility bus")
    if p.app:
        board = find(p.app, "table", "Spielbrett, 32 Stifte")
        check(board is not None, "pegjump: the board is a table named with its 32 pegs")
        if board:
            table = board.queryTable()
            check((table.nRows, table.nColumns, board.childCount) == (7, 7, 33),
                  "pegjump: 7 x 7 with 33 cells")
            check(table.getAccessibleAt(0, 0) is None, "pegjump: no cell in a cut corner")
            check(table.getAccessibleAt(3, 3).name.startswith("Loch"), "pegjump: the centre is a hole")
            check(table.getAccessibleAt(1, 3).name.startswith("Stift"), "pegjump: (3, 1) holds a peg")
            p.keys("QX-Glimmra-Nimm", "Up", "Up", "space")
            lifted = fresh(table.getAccessibleAt(1, 3))
            check(lifted.name.startswith("Stift in der Hand") and
                  lifted.getState().contains(pyatspi.STATE_SELECTED),
                  f"pegjump: the lifted peg is selected: '{lifted.name}'")
            check(lifted.getState().contains(pyatspi.STATE_FOCUSED) and
                  not fresh(table.getAccessibleAt(3, 3)).getState().contains(pyatspi.STATE_FOCUSED),
                  "pegjump: the cell under the keyboard's cursor has the focus")
            p.keys("QX-Glimmra-Nimm", "Down", "Down", "Return")
            check(find(p.app, "table", "Spielbrett, 31 Stifte") is not None,
                  "pegjump: after a jump by keys the board counts 31 pegs")
            check(fresh(table.getAccessibleAt(2, 3)).name.startswith("Loch"),
                  "pegjump: the jumped peg's cell is a hole")
        buttons_named(p.app, "pegjump")
    p.end()


def test_glyphforge(display, cwd):
    p = Program("glyphforge", display, cwd)
    check(p.app is not None, "glyphforge is on the accessibility bus")
    if p.app:
        grid = find(p.app, "table", "Zeichenraster")
        check(grid is not None and grid.description == "Code 65: A",
              "glyphforge: the editing grid is a table and tells the code being edited")
        if grid:
            table = grid.queryTable()
            check((table.nRows, table.nColumns) == (8, 6), "glyphforge: 8 rows of 6 cells")
            cell = table.getAccessibleAt(0, 0)
            check(cell.getRoleName() == "check box", "glyphforge: the cells are check boxes")

            def checked():
                return "".join("#" if fresh(table.getAccessibleAt(r, c)).getState().contains(
                    pyatspi.STATE_CHECKED) else "." for r in range(8) for c in range(6))
            check(checked() == builtin_glyph(65), f"glyphforge: the cells of A are checked: {checked()}")
            # Typing a character chooses its code; the grid then shows its glyph.
            p.keys("QX-Glimmra-ZeichenEditor", "minus")
            check(fresh(grid).description == "Code 45: -", "glyphforge: typing - edits code 45")
            check(checked() == builtin_glyph(45), f"glyphforge: the cells of - are checked: {checked()}")
        check(find(p.app, "table", "Ablage") is not None, "glyphforge: the scratch grid is a table")
        for name in ("Nach oben verschieben", "Nach links verschieben", "Nach rechts verschieben",
                     "Nach unten verschieben", "In die Ablage kopieren", "Aus der Ablage einfügen"):
            check(find(p.app, "push button", name) is not None, f"glyphforge: a button '{name}'")
        check(find(p.app, "scroll bar", "Zeichencode") is not None, "glyphforge: the scroll bar is named")
        buttons_named(p.app, "glyphforge")
    p.end()


def test_dotpaint(display, cwd):
    p = Program("dotpaint", display, cwd)
    check(p.app is not None, "dotpaint is on the accessibility bus")
    if p.app:
        canvas = find(p.app, "image", "Zeichenfläche")
        check(canvas is not None and canvas.description == "120 mal 120 LEDs",
              "dotpaint: the canvas is a graphic with its size")
        palette = find(p.app, "table", "Farbauswahl")
        check(palette is not None, "dotpaint: the palette is a table")
        if palette:
            table = palette.queryTable()
            check((table.nRows, table.nColumns) == (6, 36), "dotpaint: 6 rows of 36 colours")
            for row, column, name in ((0, 0, "Rot 0, Grün 0, Blau 0"), (5, 0, "Rot 255, Grün 0, Blau 0"),
                                      (0, 1, "Rot 0, Grün 0, Blau 51"), (5, 35, "Rot 255, Grün 255, Blau 255")):
                check(table.getAccessibleAt(row, column).name == name,
                      f"dotpaint: palette cell ({column}, {row}) is '{name}'")
        position = find(p.app, "label", "Position")
        check(position is not None, "dotpaint: the position display is named by its frame")
        for name in ("Zeichnen", "Text schreiben", "Zeichenfläche löschen", "Bild nach oben verschieben",
                     "Bild nach unten verschieben", "Bild nach rechts verschieben",
                     "Bild nach links verschieben"):
            check(find(p.app, "push button", name) is not None, f"dotpaint: a button '{name}'")
        buttons_named(p.app, "dotpaint")
        if position and canvas:
            # The canvas has the focus first; its cursor starts in the middle.
            p.keys("QX-Glimmra-Draw", "Right", "Right", "Down")
            check(text_of(fresh(position)) == "x= 62\ny= 61",
                  f"dotpaint: the position display reads as text: {text_of(position)!r}")
            # Twenty steps in about a second: the display changes each time, its events
            # come a few times a second.
            env = dict(os.environ, DISPLAY=p.display)
            seen = []

            def listener(event):
                if event.source == position:
                    seen.append(time.time())

            pyatspi.Registry.registerEventListener(listener, "object:text-changed")
            subprocess.Popen(["xdotool", "key", "--delay", "50"] + ["Right"] * 20, env=env)
            GLib.timeout_add(2500, lambda: pyatspi.Registry.stop() or False)
            pyatspi.Registry.start()
            pyatspi.Registry.deregisterEventListener(listener, "object:text-changed")
            # A change is a delete and an insert; at most four changes a second.
            check(0 < len(seen) <= 2 * 4 * 3,
                  f"dotpaint: {len(seen)} text events for 20 changes in 2.5 s")
            check(text_of(fresh(position)) == "x= 82\ny= 61", "dotpaint: the display follows at the end")
    p.end()


def main():
    # Asking the registry starts the accessibility bus, which the programs then find.
    pyatspi.Registry.getDesktop(0).childCount
    server, display = start_xvfb(300)
    try:
        with tempfile.TemporaryDirectory() as cwd:
            for test in (test_dotclock, test_clockfx, test_tickertape, test_pegjump,
                         test_glyphforge, test_dotpaint):
                if test.__name__[len("test_"):] in sys.argv[2:]:
                    test(display, cwd)
    finally:
        server.terminate()
        server.wait()
    if failures:
        print(f"{len(failures)} failed", flush=True)
        sys.exit(1)


main()
