#!/usr/bin/env python3
"""ZalConfig as a screen reader sees it.

Starts a virtual X server, a private D-Bus session with the AT-SPI bus and registry, a
simulated ZAL device and ZalConfig with its accessibility bridge on; then drives the
program with key presses on the X server (xdotool) and reads its accessibility tree
through pyatspi, the client library that screen readers use. Each window is checked as a
table of controls: role, name, description and states.

Exit status: 0 when every check holds, 1 when one fails or the session cannot be set up,
77 (reported as skipped) only when the packages it needs are not installed; with
ZAL_REQUIRE_SCREEN_READER=1 in the environment (as CI sets it) a missing package is a
failure too.
"""

import argparse
import importlib.util
import itertools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT = 20.0  # seconds: upper bound for anything the program or the bus does

TOOLS = {
    "Xvfb": "xvfb",
    "dbus-daemon": "dbus",
    "dbus-send": "dbus",
    "xdotool": "xdotool",
}
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Failure(Exception):
    pass


# ---------------------------------------------------------------------------------------
# What a screen reader must find. Each row: role, name as announced, description (None:
# not checked), states that must be set, states that must not be set. The name announced
# is that of the labels the control is labelled by, or else its own name: a list is named
# by its value, the item shown, and announced by its label.

def field(name, description):
    return ("text", name, description, {"editable", "enabled", "focusable"}, {"read only"})


MAIN_DIALOG = [
    field("Delay between shut-down command and power-off", "seconds, 10 to 6000"),
    field("Control signal settling time for turn-on edge", "milliseconds, 0 to 65535"),
    field("Control signal settling time for turn-off edge", "milliseconds, 0 to 65535"),
    field("Button settling time for short presses", "milliseconds, 0 to 65535"),
    field("Button settling time for long presses", "milliseconds, 0 to 65535"),
    field("Low battery condition settling time", "seconds, 0 to 65"),
    field("Low battery thershold", "volts, 0 to 6553.5"),
    field("Acoustic signals before power will be turned off", "seconds, 0 to 4294967"),
    field("Limited on-time in ms", "minutes, 0 to 71582"),
    field("Minimum time between turning off and re-turning on", "seconds, 0 to 4294967"),
    field("Time the OS needs to boot", "seconds, 0 to 4294967"),
    ("text", "Firmware Rev.", "", {"read only"}, {"enabled", "focusable"}),
    ("push button", "Exit", None, {"enabled", "focusable"}, {"is default"}),
    ("push button", "Write to ZAL", None, {"enabled", "focusable"}, {"is default"}),
    ("push button", "Read from ZAL", None, {"enabled", "focusable"}, {"is default"}),
    ("push button", "COM Setup...", None, {"enabled", "focusable"}, {"is default"}),
]

COM_SETUP = [
    ("push button", "OK", None, {"enabled", "focusable", "focused", "is default"}, set()),
    ("push button", "Cancel", None, {"enabled", "focusable"}, {"is default", "focused"}),
    ("combo box", "COM Interface:", None, {"enabled", "focusable"}, set()),
    # The device rows; with no adapter on the machine the list and Assign are disabled.
    ("text", "Stands for:",
     "The device that the selected COM name stands for, and whether it is present",
     {"read only"}, set()),
    ("combo box", "Found devices:",
     "The serial devices of this computer; Assign makes the selected COM name stand for the"
     " chosen one", set(), set()),
    ("push button", "Assign",
     "The selected COM name stands for the found device chosen above, from the next read or"
     " write", set(), {"is default"}),
    ("push button", "Default",
     "The selected COM name stands for its default device again, /dev/ttyS0 to /dev/ttyS3 for"
     " COM1 to COM4", set(), {"is default"}),
]

PROGRESS_WINDOW = [
    ("label", "Transferring data...", None, set(), set()),
    ("progress bar", "Transferring data...", None, {"enabled"}, set()),
]

ABOUT_BOX = [
    ("image", "ZalConfig icon", None, set(), set()),
    ("label", "ZalConfig Version 1.0", None, set(), set()),
    ("label", "ZAL power-supply controller", None, set(), set()),
    ("push button", "OK", None, {"enabled", "focusable", "focused", "is default"}, set()),
]

# Roles of controls that take input or show a value: each must have a name of its own.
NAMED_ROLES = {"text", "push button", "combo box", "progress bar", "check box", "radio button",
               "spin button", "slider", "toggle button"}


# ---------------------------------------------------------------------------------------
# The session: X server, D-Bus, AT-SPI, zalsim, ZalConfig.

class Session:
    def __init__(self, bin_dir, out_dir):
        self.bin_dir = bin_dir
        self.out_dir = out_dir
        self.tmp = tempfile.mkdtemp(prefix="zal-a11y-")
        self.procs = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                 "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "QT_QPA_PLATFORM",
                                 "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR")}
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.app = None

    def spawn(self, argv, **kw):
        proc = subprocess.Popen(argv, env=self.env, start_new_session=True, **kw)
        self.procs.append(proc)
        return proc

    def close(self):
        # Last started, first stopped; each by its own process group.
        for proc in reversed(self.procs):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                    proc.wait(5)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    try:
                        os.killpg(proc.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                    proc.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def read_line(self, proc, what):
        line = proc.stdout.readline().decode().strip()
        if not line:
            raise Failure("%s did not start (exit status %s)" % (what, proc.poll()))
        return line

    def start_x(self):
        r, w = os.pipe()
        proc = self.spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                           "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                          stderr=open(os.path.join(self.tmp, "xvfb.err"), "w"))
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start: " + open(os.path.join(self.tmp, "xvfb.err")).read())
        self.env["DISPLAY"] = ":" + number

    def start_bus(self):
        proc = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.read_line(proc, "dbus-daemon")
        self.spawn([BUS_LAUNCHER, "--launch-immediately"], stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            reply = subprocess.run(["dbus-send", "--session", "--print-reply",
                                    "--dest=org.a11y.Bus", "/org/a11y/bus",
                                    "org.a11y.Bus.GetAddress"],
                                   env=self.env, capture_output=True, text=True)
            if reply.returncode == 0 and "string" in reply.stdout:
                return
            time.sleep(0.1)
        raise Failure("the AT-SPI bus launcher did not register org.a11y.Bus on the session bus")

    def start_device(self, *args):
        proc = self.spawn([os.path.join(self.bin_dir, "zalsim"),
                           "--state", os.path.join(self.tmp, "state.ini"),
                           "--log", os.path.join(self.tmp, "frames.log")] + list(args),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        device = self.read_line(proc, "zalsim")
        config = os.path.join(self.tmp, "config")
        os.mkdir(config)
        with open(os.path.join(config, "ZalConfig.INI"), "w") as f:
            f.write("[Ports]\nCOM3=%s\n" % device)
        self.env["XDG_CONFIG_HOME"] = config

    def start_program(self):
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        # In the sanitizer build: libxkbcommon-x11 copies the X server's keymap names with
        # strndup() from buffers that hold no terminating zero, which AddressSanitizer's
        # strict string checks report as an overflow inside that library. Everything else
        # stays checked.
        # Leaks are not counted in this run: on a real X display with the AT-SPI bridge on,
        # Qt Gui now and then leaves one object of its own unfreed at exit (88 bytes,
        # allocated inside libQt6Gui, seen in one sanitizer run of four). The dialogs' own
        # leaks are checked by every offscreen dialog test of the sanitizer build, and
        # memory errors stay checked here.
        asan = env.get("ASAN_OPTIONS")
        if asan:
            env["ASAN_OPTIONS"] = ":".join(
                "strict_string_checks=0" if o.startswith("strict_string_checks=") else o
                for o in asan.split(":")) + ":detect_leaks=0"
        self.app = subprocess.Popen([os.path.join(self.bin_dir, "ZalConfig")], env=env,
                                    start_new_session=True)
        self.procs.append(self.app)

    def keys(self, window_title, *keys):
        """Gives the X focus to the window `window_title` and presses `keys` there."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^%s$" % window_title], env=self.env, capture_output=True,
                               text=True).stdout.split()
        if not found:
            raise Failure("no window %r on the X server to press %s in" % (window_title, keys))
        subprocess.run(["xdotool", "windowfocus", "--sync", found[-1]], env=self.env, check=True,
                       timeout=WAIT)
        for key in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=self.env, check=True,
                           timeout=WAIT)
            time.sleep(0.1)

    def focus_window_name(self):
        """The title of the window that has the X input focus, for a failure's message."""
        return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=self.env,
                              capture_output=True, text=True, timeout=WAIT).stdout.strip()

    def program_windows(self):
        """The X windows of the program that are on screen."""
        return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid), ""],
                                  env=self.env, capture_output=True, text=True).stdout.split())

    def wait_new_window(self, before):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if self.program_windows() - before:
                return
            time.sleep(0.1)
        raise Failure("no new window of the program came up")

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", text], env=self.env, check=True,
                       timeout=WAIT)


# ---------------------------------------------------------------------------------------
# Reading the tree.

class Tree:
    def __init__(self, pyatspi, session):
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.session = session
        self.log = []
        self.context = GLib.MainContext.default()
        # The progress bar's values as a screen reader hears of them: from its events.
        self.bar_values = []
        pyatspi.Registry.registerEventListener(self.on_value, "object:property-change:accessible-value")

    def on_value(self, event):
        try:
            if event.source.getRoleName() == "progress bar":
                self.bar_values.append(event.source.queryValue().currentValue)
        except Exception as e:  # the window has gone meanwhile
            self.bar_values.append(str(e))

    def pump(self, seconds):
        """Delivers the events that came meanwhile, for `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            while self.context.iteration(False):
                pass
            if time.monotonic() >= deadline:
                return
            time.sleep(0.02)

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "ZalConfig":
                return app
        return None

    def windows(self):
        app = self.application()
        if app is None:
            return []
        app.clear_cache()
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def wait_window(self, name, role=None, gone=False):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if self.session.app.poll() is not None:
                raise Failure("ZalConfig ended (status %s) while waiting for %r"
                              % (self.session.app.returncode, name))
            match = [w for w in self.windows()
                     if w is not None and w.name == name and (role is None or w.getRoleName() == role)
                     and "showing" in self.states(w)]
            if gone and not match:
                return None
            if match and not gone:
                return match[-1]
            self.pump(0.1)
        raise Failure("the window %r %s" % (name, "did not go away" if gone else "did not appear"))

    def states(self, acc):
        return {self.pyatspi.stateToString(s) for s in acc.getState().getStates()}

    def wait_states(self, acc, states):
        """Waits until `acc` has `states`: the window system hands the focus to a new
        window a moment after it is shown, later still on a loaded machine."""
        deadline = time.monotonic() + WAIT
        while not states <= self.states(acc) and time.monotonic() < deadline:
            self.pump(0.1)

    def descendants(self, acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            yield child
            yield from self.descendants(child)

    def announced_name(self, acc):
        labels = [target.name
                  for relation in acc.getRelationSet()
                  if relation.getRelationType() == self.pyatspi.RELATION_LABELLED_BY
                  for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
                  if target is not None]
        return " ".join(labels) if labels else acc.name

    def describe(self, acc, depth=0):
        name = self.announced_name(acc)
        if name != acc.name:
            name = "%s (labelled by %r)" % (acc.name, name)
        line = "%s%s | %r | %r | %s" % ("  " * depth, acc.getRoleName(), name, acc.description,
                                         ",".join(sorted(self.states(acc))))
        try:
            value = acc.queryValue()
            line += " | value %g of %g..%g" % (value.currentValue, value.minimumValue,
                                              value.maximumValue)
        except NotImplementedError:
            pass
        lines = [line]
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                lines += self.describe(child, depth + 1)
        return lines

    def check_window(self, window, table, failures):
        """Checks `window` against `table`; appends what differs to `failures`."""
        self.log += self.describe(window) + [""]
        controls = list(self.descendants(window))
        for role, name, description, present, absent in table:
            found = [c for c in controls
                     if c.getRoleName() == role and self.announced_name(c) == name]
            where = "%r: %s %r" % (window.name, role, name)
            if len(found) != 1:
                failures.append("%s: found %d times" % (where, len(found)))
                continue
            control = found[0]
            if description is not None and control.description != description:
                failures.append("%s: description %r, expected %r"
                                % (where, control.description, description))
            states = self.states(control)
            if not present <= states:
                failures.append("%s: lacks the states %s%s" % (where, sorted(present - states),
                                " (the X focus is on %r)" % self.session.focus_window_name()
                                if "focused" in present else ""))
            if absent & states:
                failures.append("%s: has the states %s" % (where, sorted(absent & states)))
        for c in controls:
            if c.getRoleName() in NAMED_ROLES and not self.announced_name(c):
                failures.append("%r: a %s has no name" % (window.name, c.getRoleName()))


def control(tree, window, role, name):
    for c in tree.descendants(window):
        if c.getRoleName() == role and tree.announced_name(c) == name:
            return c
    raise Failure("%r has no %s %r" % (window.name, role, name))


def labels(tree, window):
    return [c.name for c in tree.descendants(window) if c.getRoleName() == "label"]


def check_value(bar, current, minimum, maximum, failures, when):
    value = bar.queryValue()
    got = (value.currentValue, value.minimumValue, value.maximumValue)
    if got != (current, minimum, maximum):
        failures.append("progress bar %s: value %g of %g..%g, expected %g of %g..%g"
                        % ((when,) + got + (current, minimum, maximum)))


# ---------------------------------------------------------------------------------------
# The checks, in the order a user meets the windows.

def run(session, pyatspi, failures):
    tree = Tree(pyatspi, session)
    try:
        main = tree.wait_window("ZAL Configuration Utility", "dialog")
        tree.wait_states(control(tree, main, "text", MAIN_DIALOG[0][1]), {"focused"})
        tree.check_window(main, MAIN_DIALOG, failures)
        first = control(tree, main, "text", MAIN_DIALOG[0][1])
        if "focused" not in tree.states(first):
            failures.append("the delay field does not have the focus at start")

        # Communication Setup through its mnemonic; the focus starts on OK.
        session.keys("ZAL Configuration Utility", "alt+s")
        setup = tree.wait_window("Communication Setup", "dialog")
        tree.wait_states(control(tree, setup, "push button", "OK"), {"focused"})
        tree.check_window(setup, COM_SETUP, failures)
        port = control(tree, setup, "combo box", "COM Interface:")
        items = [c.name for c in tree.descendants(port) if c.getRoleName() == "list item"]
        if items != ["COM1", "COM2", "COM3", "COM4"]:
            failures.append("the port list holds %r" % items)
        # Its own name is the item it shows: the application's port, COM3.
        if port.name != "COM3":
            failures.append("the port list shows %r, not COM3" % port.name)
        session.keys("Communication Setup", "Escape")
        tree.wait_window("Communication Setup", gone=True)

        # A refused entry: the prompt while the progress window stands with an empty bar.
        session.keys("ZAL Configuration Utility", "ctrl+a")
        session.type_text("abc")
        session.keys("ZAL Configuration Utility", "alt+w")
        box = tree.wait_window("ZalConfig", "alert")
        progress = tree.wait_window("ZAL Data Transfer")
        tree.check_window(progress, PROGRESS_WINDOW, failures)
        check_value(control(tree, progress, "progress bar", "Transferring data..."),
                    0, 0, 100, failures, "before the first step")
        tree.wait_states(control(tree, box, "push button", "OK"), {"focused"})
        tree.check_window(box, [("push button", "OK", None, {"focused", "enabled"}, set())],
                          failures)
        if "Please enter a positive integer." not in labels(tree, box):
            failures.append("the prompt's box shows %r, not its text" % labels(tree, box))
        session.keys("ZalConfig", "Return")
        tree.wait_window("ZAL Data Transfer", gone=True)
        # The refused field has the focus with its text selected: put the default back.
        session.type_text("120")

        # A read whose sixth answer is damaged: the transaction's box comes while the bar
        # stands at five of twelve steps, and the read goes on to the end.
        tree.pump(0.5)
        tree.bar_values.clear()
        session.keys("ZAL Configuration Utility", "alt+r")
        box = tree.wait_window("ZalConfig", "alert")
        progress = tree.wait_window("ZAL Data Transfer")
        bar = control(tree, progress, "progress bar", "Transferring data...")
        check_value(bar, 5, 0, 12, failures, "at the sixth parameter")
        if "Checksum Error" not in labels(tree, box):
            failures.append("the transaction's box shows %r, not its text" % labels(tree, box))
        session.keys("ZalConfig", "Return")
        tree.wait_window("ZAL Data Transfer", gone=True)
        tree.pump(0.5)
        # Each of the twelve steps was announced as it came; what the reader got when it
        # asked for the value (the program answers between two exchanges, so it may hear
        # of a later step, never of an earlier one; after the last the window is gone).
        steps = tree.bar_values
        tree.log.append("progress bar values read at its announcements during the read: %r" % steps)
        # Once the window has gone, reading fails (or gives nonsense): up to then the values
        # only grow, and one was read after the box, while the read went on.
        read = list(itertools.takewhile(lambda v: not isinstance(v, str) and 1 <= v <= 12, steps))
        if len(steps) != 12 or read != sorted(read) or not any(v > 5 for v in read):
            failures.append("the progress bar announced %r during the read, not the steps 1 to 12"
                            % steps)

        # The About box through the window's own menu: Shift+F10, then its mnemonic.
        shown = session.program_windows()
        session.keys("ZAL Configuration Utility", "shift+F10")
        session.wait_new_window(shown)  # the menu, which takes the keys while it is up
        subprocess.run(["xdotool", "key", "a"], env=session.env, check=True, timeout=WAIT)
        about = tree.wait_window("About ZalConfig", "dialog")
        tree.wait_states(control(tree, about, "push button", "OK"), {"focused"})
        tree.check_window(about, ABOUT_BOX, failures)
        session.keys("About ZalConfig", "Escape")
        tree.wait_window("About ZalConfig", gone=True)

        # The help window: a window named after the manual, and in it the manual's text,
        # named too, with the focus, so that a reader starts reading there.
        session.keys("ZAL Configuration Utility", "F1")
        help_window = tree.wait_window("ZalConfig Help", "frame")
        manual = control(tree, help_window, "label", "ZalConfig Help")
        tree.wait_states(manual, {"focused"})
        tree.check_window(help_window, [("label", "ZalConfig Help", None, {"focused", "read only"}, set())],
                          failures)
        text = manual.queryText()
        if "The main window" not in text.getText(0, text.characterCount):
            failures.append("the help window's text does not hold the main window's topic")

        # Esc ends the program, and the help window with it.
        session.keys("ZAL Configuration Utility", "Escape")
        try:
            status = session.app.wait(WAIT)
        except subprocess.TimeoutExpired:
            raise Failure("ZalConfig did not end on Esc")
        if status != 0:
            failures.append("ZalConfig ended with status %d" % status)
    finally:
        os.makedirs(session.out_dir, exist_ok=True)
        with open(os.path.join(session.out_dir, "accessibility_tree.txt"), "w") as f:
            f.write("\n".join(tree.log) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", required=True, help="where ZalConfig and zalsim are")
    parser.add_argument("--out-dir", required=True, help="where the trees read are written")
    args = parser.parse_args()

    missing = sorted({pkg for tool, pkg in TOOLS.items() if shutil.which(tool) is None})
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append("at-spi2-core")
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("python3-pyatspi")
    if missing:
        if os.environ.get("ZAL_REQUIRE_SCREEN_READER") == "1":
            print("FAIL: not installed: %s (scripts/setup installs them); "
                  "ZAL_REQUIRE_SCREEN_READER=1, so this is a failure, not a skip" % " ".join(missing))
            return 1
        print("SKIP: not installed: %s (scripts/setup installs them)" % " ".join(missing))
        return SKIP

    session = Session(args.bin_dir, args.out_dir)
    failures = []
    try:
        session.start_x()
        session.start_bus()
        # The library reads the bus addresses when it is loaded, so only now.
        os.environ.update({k: session.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                         "XDG_RUNTIME_DIR")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        import pyatspi
        # A slow device, so that a reader can follow the steps of a transfer; its answers to
        # command 9 (the sixth parameter) are damaged, so that a message box stops a read
        # half-way.
        session.start_device("--fault", "bad-checksum:9", "--turnaround", "150")
        session.start_program()
        run(session, pyatspi, failures)
    except (Failure, subprocess.SubprocessError, OSError) as e:
        failures.append(str(e))
    finally:
        session.close()
    for f in failures:
        print("FAIL: " + f)
    print("%s; the trees read are in %s" % ("FAILED" if failures else "passed",
                                            os.path.join(args.out_dir, "accessibility_tree.txt")))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
