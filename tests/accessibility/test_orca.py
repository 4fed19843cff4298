#!/usr/bin/python3
"""The programs as a blind user meets them: the screen reader runs with no synthesizer
and writes what it says to its debug log; the test moves the focus with real keys and
reads the spoken lines back.

Usage: test_orca.py BIN_DIR [PROGRAM...]. Each program gets its own Xvfb and, through
dbus-run-session, its own session, accessibility bus and screen reader: a reader started
again on the same bus may stall before it is up. With GLIMMRA_ORCA_KEEP=DIR the spoken
lines and the log of each program are kept in DIR/PROGRAM.speech and DIR/PROGRAM.log."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from a11y_session import check, failures, run_each_in_own_session, start_xvfb

PROGRAMS = ["dotclock", "clockfx", "tickertape", "glyphforge", "dotpaint"]
run_each_in_own_session("GLIMMRA_ORCA_SESSION", PROGRAMS)

BIN = os.path.abspath(sys.argv[1])
ONLY = sys.argv[2:]
KEEP = os.environ.get("GLIMMRA_ORCA_KEEP")


def launcher(directory):
    """A copy of the screen reader's launcher that writes its log line by line, and that
    does not look for readers of other sessions (each test has a bus of its own)."""
    source = open(shutil.which("orca") or "/usr/bin/orca", encoding="utf-8").read()
    patched = source.replace("open(args.debug_file, 'w')",
                             "open(args.debug_file, 'w', buffering=1)")
    patched = patched.replace("    if otherOrcas():\n", "    if False:\n")
    # Speech stays on, so that everything it would say is logged, but goes to no
    # synthesizer: no speech server is started.
    quiet = "from orca import settings\nsettings.speechServerFactory = ''\n" \
            "settings.speechFactoryModules = []\n"
    patched = patched.replace("from orca import settings\n", quiet)
    if patched.count("buffering=1") != 1 or "    if False:\n" not in patched \
            or quiet not in patched:
        raise SystemExit("the screen reader's launcher has changed; cannot patch it")
    path = os.path.join(directory, "orca-launcher")
    with open(path, "w", encoding="utf-8") as f:
        f.write(patched)
    # Run by the interpreter it names, which has its modules.
    interpreter = source.split("\n", 1)[0][2:].strip().split()
    return interpreter + [path]


class Reader:
    """The screen reader with its own settings, logging what it says to no synthesizer."""

    def __init__(self, display, directory):
        self.log = os.path.join(directory, "orca.log")
        self.prefs = os.path.join(directory, "prefs")
        os.makedirs(self.prefs, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=display, GTK_USE_PORTAL="0", NO_AT_BRIDGE="1")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.command = launcher(directory) + ["--debug-file", self.log, "-d", "braille",
                                              "-u", self.prefs]
        # On a busy machine a start now and then stalls before it is up: once more.
        for _ in range(2):
            self.ready = self.start(45)
            if self.ready:
                break
            self.end()

    def start(self, seconds):
        """Starts it; whether it is up, as its log says, within `seconds`."""
        self.process = subprocess.Popen(self.command, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        end = time.time() + seconds
        while time.time() < end and self.process.poll() is None:
            if "Startup complete" in self.text():
                return True
            time.sleep(0.2)
        return "Startup complete" in self.text()

    def text(self):
        try:
            return open(self.log, encoding="utf-8", errors="replace").read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Every line spoken so far."""
        text = self.text()
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?(?:\{|$)", text, re.M)

    def since(self, mark):
        return self.spoken()[mark:]

    def mark(self):
        return len(self.spoken())

    def wait(self, done, seconds, mark=0):
        """Waits until the lines spoken since `mark` satisfy `done`; returns them."""
        end = time.time() + seconds
        while time.time() < end:
            lines = self.since(mark)
            if done(lines):
                return lines
            time.sleep(0.2)
        return self.since(mark)

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Program:
    def __init__(self, name, display, cwd, caption):
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", ASAN_OPTIONS="detect_leaks=0")
        env.pop("WAYLAND_DISPLAY", None)
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self.process = subprocess.Popen([os.path.join(BIN, name)], cwd=cwd, env=env)
        self.window = self.find(caption)

    def find(self, caption, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    "^" + re.escape(caption) + "$"],
                                   env=self.env, capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
            time.sleep(0.2)
        return None

    def activate(self, window=None):
        subprocess.run(["xdotool", "windowfocus", "--sync", window or self.window], env=self.env)

    def keys(self, *keys, delay=0.3):
        for key in keys:
            subprocess.run(["xdotool", "key", key], env=self.env)
            time.sleep(delay)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "80", text], env=self.env)

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def said(lines, pattern):
    return [l for l in lines if re.search(pattern, l)]


def show(program, lines):
    print(f"--- {program} said:", flush=True)
    for l in lines:
        print("    " + l, flush=True)
    if KEEP:
        os.makedirs(KEEP, exist_ok=True)
        with open(os.path.join(KEEP, program + ".speech"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


DATE = r"\d\d\.\d\d\.\d{4}"
TIME = r"\d\d:\d\d"


def test_dotclock(reader, display, cwd):
    mark = reader.mark()
    p = Program("dotclock", display, cwd, "QX-Glimmra-Uhr")
    check(p.window is not None, "dotclock: the window shows")
    if p.window:
        # The first tick names the display with the date and time.
        time.sleep(2)
        p.activate()
        # A busy machine may keep the reader a while.
        lines = reader.wait(lambda l: said(l, TIME), 30, mark)
        check(said(lines, DATE) and said(lines, TIME),
              "dotclock: on activation the date and the time are spoken")
        # No new minute within the next seconds, unless one comes: at most one more line
        # with a time for each minute that passes.
        quiet = reader.mark()
        time.sleep(4)
        repeats = said(reader.since(quiet), TIME)
        check(len(repeats) <= 1, f"dotclock: the seconds are not spoken: {repeats}")
        # The next minute is spoken once, with the display focused.
        minute = reader.mark()
        first = (said(lines, TIME) or [None])[0]
        lines = reader.wait(lambda l: [x for x in said(l, TIME) if x != first], 65, minute)
        changed = [x for x in said(lines, TIME) if x != first]
        check(first is not None and len(changed) == 1,
              f"dotclock: the new minute is spoken once: {changed}")
        # "Where am I" (the keypad's Enter) reads the display again.
        again = reader.mark()
        p.keys("KP_Enter")
        lines = reader.wait(lambda l: said(l, DATE), 5, again)
        check(said(lines, DATE + ".*" + TIME), f"dotclock: where am I reads date and time: {lines}")
        show("dotclock", reader.since(mark))
    p.end()


def test_clockfx(reader, display, cwd):
    mark = reader.mark()
    p = Program("clockfx", display, cwd, "QX-Glimmra-Uhr 2")
    check(p.window is not None, "clockfx: the window shows")
    if p.window:
        time.sleep(2)
        p.activate()
        # A busy machine may keep the reader a while.
        lines = reader.wait(lambda l: said(l, TIME), 30, mark)
        check(said(lines, TIME), "clockfx: on activation the time is spoken")
        # Never a frame of the rolling digits: every line with digits holds whole times.
        time.sleep(3)
        lines = reader.since(mark)
        frames = [l for l in lines
                  if re.search(r"\d", l.replace("Uhr 2", "")) and not re.search(TIME, l)]
        check(not frames, f"clockfx: no animation frame is spoken: {frames}")
        show("clockfx", lines)
    p.end()


def test_tickertape(reader, display, cwd):
    mark = reader.mark()
    p = Program("tickertape", display, cwd, "QX-Glimmra-Laufschrift")
    check(p.window is not None, "tickertape: the window shows")
    if p.window:
        p.activate()
        lines = reader.wait(lambda l: said(l, "QX-Glimmra-Laufschrift"), 10, mark)
        # A new text through the menu's input box.
        # The menu by keys: Alt to the menu bar, down into "Laufschrift" to "Texteingabe".
        p.keys("alt", "Down", "Down", "Down", "Down", "Return")
        box = p.find("tickertape", 10)
        check(box is not None, "tickertape: the input box opens")
        if box:
            p.activate(box)
            p.keys("ctrl+a")
            p.type("Hallo Welt")
            new = reader.mark()
            p.keys("Return")
            p.activate()
            lines = reader.wait(lambda l: said(l, "Hallo Welt"), 10, new)
            check(len(said(lines, "Hallo Welt")) >= 1, "tickertape: the new text is spoken")
            scrolling = reader.mark()
            time.sleep(10)
            again = said(reader.since(scrolling), "Hallo|Welt")
            check(not again, f"tickertape: not spoken again while it scrolls: {again}")
        show("tickertape", reader.since(mark))
    p.end()


def test_glyphforge(reader, display, cwd):
    mark = reader.mark()
    p = Program("glyphforge", display, cwd, "QX-Glimmra-ZeichenEditor")
    check(p.window is not None, "glyphforge: the window shows")
    if p.window:
        p.activate()
        time.sleep(1)
        # Code 1 (Ctrl+A types it) by the keyboard, then the grid: cleared, two LEDs
        # drawn, stored and saved, all by keys.
        p.keys("ctrl+a")
        tabs = 0
        while tabs < 15 and not said(reader.since(mark), r"Zeichenraster"):
            p.keys("Tab")
            tabs += 1
        lines = reader.since(mark)
        check(said(lines, r"Zeichenraster"), "glyphforge: Tab reaches the editing grid")
        step = reader.mark()
        p.keys("Right", "Right", "Down")
        lines = reader.wait(lambda l: said(l, r"Spalte 3, Zeile 2"), 5, step)
        check(said(lines, r"Spalte 3, Zeile 2"), "glyphforge: the cell under the frame is spoken")
        was_on = bool(said(lines[-3:], r"Spalte 3, Zeile 2.*\ban\b"))
        step = reader.mark()
        p.keys("space")
        lines = reader.wait(lambda l: said(l, r"\b(an|aus)\b"), 5, step)
        check(said(lines, r"\baus\b" if was_on else r"\ban\b"),
              "glyphforge: toggling with Space is spoken")
        p.keys("Down", "Return")
        # "Ändern" by its access key stores the drawing; the menu's "Sichern" saves.
        p.keys("alt+n")
        time.sleep(0.5)
        p.keys("alt+z", "s")
        time.sleep(1.5)
        saved = os.path.join(cwd, "QXCharSet.txt")
        glyph = None
        if os.path.exists(saved):
            rows = open(saved, encoding="utf-8-sig").read().split("\n")
            for i, line in enumerate(rows):
                if line.split("#")[0].strip() == "1":
                    glyph = [r.rstrip()[:6] for r in rows[i + 1:i + 9]]
                    break
        check(glyph is not None, "glyphforge: the set is saved by keys")
        if glyph:
            # Code 1 is blank in the built-in set; the two LEDs toggled are lit.
            lit = [(x, y) for y, row in enumerate(glyph) for x, c in enumerate(row) if c == "#"]
            check(lit == [(2, 1), (2, 2)], f"glyphforge: the glyph drawn by keys is saved: {lit}")
        show("glyphforge", reader.since(mark))
    p.end()


def test_dotpaint(reader, display, cwd):
    mark = reader.mark()
    p = Program("dotpaint", display, cwd, "QX-Glimmra-Draw")
    check(p.window is not None, "dotpaint: the window shows")
    if p.window:
        p.activate()
        time.sleep(1)
        step = reader.mark()
        p.keys("Right", "Right", "Down")
        lines = reader.wait(lambda l: said(l, r"x 62, y 61"), 5, step)
        check(said(lines, r"x 62, y 61"), "dotpaint: the position under the frame is spoken")
        step = reader.mark()
        p.keys("space")
        lines = reader.wait(lambda l: said(l, r"x 62, y 61, Rot \d+ Grün \d+ Blau \d+"), 5, step)
        # Painted in the inner colour the window starts with, cyan.
        check(said(lines, r"x 62, y 61, Rot 0 Grün 255 Blau 255"),
              f"dotpaint: the painted colour is spoken: {lines}")
        # The palette: one colour a key, and a pick confirmed.
        tabs = 0
        while tabs < 25 and not said(reader.since(step), r"Farbauswahl"):
            p.keys("Tab")
            tabs += 1
        check(said(reader.since(step), r"Farbauswahl"), "dotpaint: Tab reaches the palette")
        step = reader.mark()
        p.keys("Down")
        lines = reader.wait(lambda l: said(l, r"Rot \d+, Grün"), 5, step)
        colours = sum(len(re.findall(r"Rot \d+, Grün \d+, Blau \d+", l)) for l in lines)
        check(colours == 1, f"dotpaint: one key reads one colour: {lines}")
        step = reader.mark()
        p.keys("space")
        lines = reader.wait(lambda l: said(l, r"Innenfarbe: Rot"), 5, step)
        check(said(lines, r"Innenfarbe: Rot \d+, Grün \d+, Blau \d+"),
              f"dotpaint: the pick is confirmed: {lines}")
        show("dotpaint", reader.since(mark))
    p.end()


def main():
    server, display = start_xvfb(700)
    directory = tempfile.mkdtemp(prefix="glimmra-orca-")
    try:
        for test in (test_dotclock, test_clockfx, test_tickertape, test_glyphforge,
                     test_dotpaint):
            name = test.__name__[len("test_"):]
            if (ONLY and name not in ONLY) or not os.path.exists(os.path.join(BIN, name)):
                continue
            # A reader of its own for each program: one that waits on a program that
            # has gone does not hold up the next.
            cwd = os.path.join(directory, name)
            os.makedirs(cwd)
            own = os.path.join(directory, name + "-reader")
            os.makedirs(own)
            reader = Reader(display, own)
            try:
                check(reader.ready and reader.process.poll() is None,
                      f"{name}: the screen reader runs")
                test(reader, display, cwd)
            finally:
                reader.end()
                if KEEP:
                    os.makedirs(KEEP, exist_ok=True)
                    shutil.copy(reader.log, os.path.join(KEEP, name + ".log"))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(directory, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failed", flush=True)
        sys.exit(1)


main()
