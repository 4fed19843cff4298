"""What the accessibility tests share: one private session a program, a private X
server, the list of checks, and finding objects on the accessibility bus."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def run_each_in_own_session(marker, programs):
    """Outside a session (no `marker` set): runs this script once a program this build
    made (argv: BIN_DIR [PROGRAM...]), each in a session of its own through
    dbus-run-session, and exits with the result. Inside one, returns."""
    if os.environ.get(marker) == "1":
        return
    failed = []
    for program in sys.argv[2:] or programs:
        if not os.path.exists(os.path.join(sys.argv[1], program)):
            continue
        # A runtime folder of its own: the accessibility bus puts its socket there, and a
        # shared one would let another session's bus answer in place of this one's.
        runtime = tempfile.mkdtemp(prefix="glimmra-a11y-")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{marker: "1"})
        if subprocess.run(["dbus-run-session", "--", sys.executable, sys.argv[0], sys.argv[1],
                           program], env=env).returncode != 0:
            failed.append(program)
        shutil.rmtree(runtime, True)
    if failed:
        print("failed: " + ", ".join(failed), flush=True)
    sys.exit(1 if failed else 0)


def start_xvfb(first):
    """An Xvfb on the first free display from `first` on, and its name."""
    for n in range(first + os.getpid() % 200, first + 400):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp", "-noreset"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(f"/tmp/.X11-unix/X{n}") or server.poll() is not None:
                break
            time.sleep(0.05)
        if server.poll() is None and os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return server, f":{n}"
        server.kill()
        server.wait()
    raise SystemExit("no free X display")


def fresh(acc):
    # Names and states are read anew, not from the bus library's cache.
    try:
        acc.clear_cache()
    except AttributeError:
        pass
    return acc


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, role=None, name=None, pattern=None):
    for acc in walk(root):
        fresh(acc)
        if role is not None and acc.getRoleName() != role:
            continue
        if name is not None and acc.name != name:
            continue
        if pattern is not None and not re.fullmatch(pattern, acc.name or ""):
            continue
        return acc
    return None


def text_of(acc):
    try:
        t = acc.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, -1)


def wait_for(get, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        value = get()
        if value:
            return value
        time.sleep(0.2)
    return get()


def application(name):
    """The application of that name on the accessibility bus, once it has joined."""
    import pyatspi  # only inside the private session

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None
    # A sanitized build on a busy machine may take a while to join the bus.
    return wait_for(look, 40)
