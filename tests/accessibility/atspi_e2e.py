#!/usr/bin/python3
"""End to end: the real client read by an assistive-technology client.

    atspi_e2e.py <path to VelQtNetDisk>

Brings up a private desktop of its own: a session bus, Xvfb on a free
display, the AT-SPI bus launcher (whose accessibility bus starts the
registry daemon when the first application registers) and the client on
Qt's xcb platform. Then it reads the client over AT-SPI with pyatspi, as a
screen reader does: the caption buttons by name, the view buttons, the file
grids with their rows and header, the header check box toggled from the
reader, a press on "Transfer" switching the view, and "Close" ending the
client with exit code 0.

The order matters. Xvfb runs with -noreset: the launcher puts the
accessibility bus address on the root window (AT_SPI_BUS) and disconnects,
and a server that resets when its last client leaves would drop it. The
client starts only once the address is there: Qt 5's bridge reads it at
start and connects at once, while without it, with the launcher already on
the session bus, the bridge enables itself before its connection to the
accessibility bus exists and never registers ("Error in contacting
registry: Not connected to D-Bus server").

Exits 0 when every check passes, 1 when one fails, 77 (skipped) when
Xvfb, dbus-daemon, xprop, the AT-SPI launcher or pyatspi is missing.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SKIP = 77


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def wait_for(what, predicate, seconds=30.0, step=0.1):
    """Polls `predicate` until it gives something true; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(step)


class Failure(Exception):
    pass


class Desktop:
    """The private session: every process it starts, stopped in reverse."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="velq-atspi-")
        self.processes = []
        self.env = dict(os.environ)
        # The client must reach this display, whatever the caller set.
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        # Settings stay in memory: nothing of the user's dconf is read or written.
        self.env["GSETTINGS_BACKEND"] = "memory"

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self.processes.append(process)
        return process

    def read_line_from(self, args, what):
        """Starts `args`, which writes one line to the pipe given as fd 3."""
        read_end, write_end = os.pipe()
        process = self.start([a.replace("{fd}", str(write_end)) for a in args], pass_fds=(write_end,),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            line = pipe.readline().strip()
        if not line:
            raise Failure(what + " did not start (exit code %s)" % process.poll())
        return line

    def start_session_bus(self):
        address = self.read_line_from(["dbus-daemon", "--session", "--nofork", "--print-address={fd}"],
                                      "the session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_display(self):
        # A free display of Xvfb's own choosing; no window manager is needed.
        number = self.read_line_from(["Xvfb", "-displayfd", "{fd}", "-screen", "0", "1600x1000x24",
                                      "-nolisten", "tcp", "-noreset"], "Xvfb")
        self.env["DISPLAY"] = ":" + number

    def root_property(self, name):
        result = subprocess.run(["xprop", "-root", name], env=self.env, capture_output=True, text=True)
        return result.stdout if "=" in result.stdout else ""

    def start_accessibility_bus(self):
        self.start([LAUNCHER, "--launch-immediately", "--a11y=1", "--screen-reader=1"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the accessibility bus address on the root window", lambda: self.root_property("AT_SPI_BUS"))

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


class Checks:
    def __init__(self):
        self.failures = 0

    def check(self, what, condition):
        print(("ok: " if condition else "FAIL: ") + what)
        if not condition:
            self.failures += 1
        return condition


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "dbus-daemon", "xprop"):
        if not shutil.which(tool):
            skip(tool + " is not installed")
    if not os.access(LAUNCHER, os.X_OK):
        skip("at-spi2-core is not installed")

    desktop = Desktop()
    client = None
    checks = Checks()
    try:
        desktop.start_session_bus()
        desktop.start_display()
        desktop.start_accessibility_bus()
        # pyatspi finds its buses from the environment when it is imported.
        os.environ.update(desktop.env)
        try:
            import pyatspi
        except ImportError:
            skip("python3-pyatspi is not installed")

        client = desktop.start([binary], cwd=os.path.dirname(binary))
        run(pyatspi, client, checks)
    except Failure as failure:
        checks.check(str(failure), False)
    finally:
        if client is not None and client.poll() is None:
            checks.check("the client is still running after Close", False)
        desktop.stop()
    print("%d failed" % checks.failures)
    return 1 if checks.failures else 0


def find(pyatspi, root, role, name):
    """The first descendant of `root` with `role` and `name`, breadth first;
    tables are not walked into (their cells are read through the table)."""
    queue = [root]
    while queue:
        node = queue.pop(0)
        if node is None:
            continue
        if node.getRole() == role and node.name == name:
            return node
        if node.getRole() != pyatspi.ROLE_TABLE:
            queue.extend(node[i] for i in range(node.childCount))
    return None


def has_state(node, state):
    return node.getState().contains(state)


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    names = action_names(node)
    if name not in names:
        raise Failure("%s has no action %s (it has %s)" % (node.name, name, names))
    node.queryAction().doAction(names.index(name))


def run(pyatspi, client, checks):
    def application():
        if client.poll() is not None:
            raise Failure("the client ended early with exit code %s" % client.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop[i]
            if app is not None and app.get_process_id() == client.pid:
                return app
        return None

    app = wait_for("the client to register with the accessibility registry", application)
    # The window's controls are there once its frame is.
    wait_for("the client's window", lambda: app.childCount > 0 and find(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "Close"))

    # The caption's icon-only controls, by the names the package gives them.
    close = find(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "Close")
    checks.check("the caption's Minimise button", find(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "Minimise") is not None)
    checks.check("the caption's Maximise box", find(pyatspi, app, pyatspi.ROLE_CHECK_BOX, "Maximise") is not None)
    checks.check("the caption's Close button", close is not None)

    my_disk = find(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "My Disk")
    transfer = find(pyatspi, app, pyatspi.ROLE_PUSH_BUTTON, "Transfer")
    checks.check("the view buttons My Disk and Transfer", my_disk is not None and transfer is not None)

    files = find(pyatspi, app, pyatspi.ROLE_TABLE, "My Disk files")
    transfers = find(pyatspi, app, pyatspi.ROLE_TABLE, "Transfers")
    if not checks.check("the two file grids as tables", files is not None and transfers is not None):
        raise Failure("no file grids to read")
    table = files.queryTable()
    checks.check("the My Disk grid has its 100 rows and 3 columns (%d x %d)" % (table.nRows, table.nColumns),
                 table.nRows == 100 and table.nColumns == 3)
    cell = table.getAccessibleAt(7, 1)
    checks.check("its cell 7, 1 reads 'item 7 1' (%r)" % cell.name, cell.name == "item 7 1")
    header = table.getColumnHeader(0)
    checks.check("its first column header reads 'file name' (%r)" % header.name, header.name == "file name")
    checks.check("the My Disk grid shows at start", has_state(files, pyatspi.STATE_SHOWING))
    checks.check("the Transfer grid does not", not has_state(transfers, pyatspi.STATE_SHOWING))

    # The check column and the header's check box, both painted by the grid.
    # (Qt 5's bridge does not pass the checkable state on; the toggle action
    # tells a check box.)
    row = table.getAccessibleAt(42, 0)
    checks.check("row 42's check cell can be toggled and is unchecked",
                 "Toggle" in action_names(row) and not has_state(row, pyatspi.STATE_CHECKED))
    checks.check("the header's check box can be toggled and is unchecked",
                 "Toggle" in action_names(header) and not has_state(header, pyatspi.STATE_CHECKED))
    do_action(header, "Toggle")
    checks.check("toggling it checks the header",
                 bool(wait_for("the header checked", lambda: has_state(header, pyatspi.STATE_CHECKED), 10)))
    checks.check("and, through the window, row 42", has_state(table.getAccessibleAt(42, 0), pyatspi.STATE_CHECKED))

    # A press from the reader clicks the button: the view changes.
    do_action(transfer, "Press")
    switched = wait_for("the Transfer view",
                        lambda: has_state(transfers, pyatspi.STATE_SHOWING)
                        and not has_state(files, pyatspi.STATE_SHOWING), 10)
    checks.check("pressing Transfer shows the Transfer grid and hides the My Disk grid", bool(switched))
    checks.check("the Transfer grid has its 100 rows", transfers.queryTable().nRows == 100)

    do_action(close, "Press")
    try:
        code = client.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the client did not end after Close")
    checks.check("pressing Close ends the client with exit code 0 (%d)" % code, code == 0)


if __name__ == "__main__":
    sys.exit(main())
