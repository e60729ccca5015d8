"""A desktop of a test's own: an X server, a D-Bus session bus and the
accessibility bus with its registry, started in temporary folders and
stopped by the PIDs they were started with, plus keys typed through
xdotool and the built programs copied where their settings stay private.

Shared by the tests that meet the programs as a screen reader does.
"""

import ctypes
import datetime
import os
import select
import shutil
import signal
import subprocess
import time

SKIPPED = 77
PR_SET_CHILD_SUBREAPER = 36


class Failure(Exception):
    pass


class Timeout(Exception):
    pass


T0 = time.monotonic()


def trace(what):
    if os.environ.get("VELARIA_READER_TRACE"):
        print("%6.2f %s" % (time.monotonic() - T0, what), flush=True)


def fail(message):
    raise Failure(message)


# Runs while waiting: hands a client library the events that have come in.
pump_events = None


def wait_for(what, check, timeout=10.0, step=0.05):
    """Polls `check` until it gives something true; fails after `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        if pump_events:
            pump_events()
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(step)


def out_of_time_after(seconds):
    """Raises Timeout in the main thread once `seconds` have passed; 0 disarms."""

    def out_of_time(signum, frame):
        raise Timeout()

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(seconds)


class Processes:
    """The daemons and programs started here. Each runs in a session of its own,
    so that stopping it by its PID's process group also stops what it started
    (the accessibility bus launcher starts a bus and the registry)."""

    def __init__(self):
        self.started = []
        # What they start and leave behind becomes ours to wait for, not the system's.
        try:
            ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        except (OSError, AttributeError):
            pass

    def start(self, argv, env, **kwargs):
        process = subprocess.Popen(argv, env=env, start_new_session=True, **kwargs)
        self.started.append(process)
        return process

    def stop(self, process):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        # Whatever it started and left behind in its group goes too.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        if process.poll() is None:
            process.wait(timeout=5)

    def stop_all(self):
        for process in reversed(self.started):
            self.stop(process)
        self.started.clear()
        # Collect the ones their parents left to us.
        try:
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
        except ChildProcessError:
            pass


def read_line(stream_fd, timeout):
    """One line from a pipe, waiting at most `timeout` seconds."""
    data = b""
    end = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = end - time.monotonic()
        if left <= 0 or not select.select([stream_fd], [], [], left)[0]:
            return None
        chunk = os.read(stream_fd, 256)
        if not chunk:
            return None
        data += chunk
    return data.decode().strip()


def start_x_server(processes, env):
    readable, writable = os.pipe()
    # -noreset: by default the server resets whenever its last client leaves (an
    # xdotool call, the accessibility launcher) and refuses connections meanwhile,
    # which a program starting at that moment would take for no display at all.
    server = processes.start(
        ["Xvfb", "-displayfd", str(writable), "-screen", "0", "1366x768x24", "-nolisten", "tcp", "-noreset"],
        env,
        pass_fds=(writable,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(writable)
    number = read_line(readable, 20)
    os.close(readable)
    if not number or server.poll() is not None:
        fail("Xvfb did not start")
    return ":" + number


def start_session_bus(processes, env, folder):
    bus = processes.start(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1", "--address=unix:dir=" + folder],
        env,
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
    )
    address = read_line(bus.stdout.fileno(), 10)
    if not address:
        fail("the D-Bus session bus did not start")
    return address


def name_has_owner(env, name):
    from gi.repository import Gio, GLib

    connection = Gio.DBusConnection.new_for_address_sync(
        env["DBUS_SESSION_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None,
        None,
    )
    try:
        reply = connection.call_sync(
            "org.freedesktop.DBus",
            "/org/freedesktop/DBus",
            "org.freedesktop.DBus",
            "NameHasOwner",
            GLib.Variant("(s)", (name,)),
            GLib.VariantType("(b)"),
            Gio.DBusCallFlags.NONE,
            2000,
            None,
        )
        return reply.unpack()[0]
    finally:
        connection.close_sync(None)


def find_bus_launcher():
    for folder in ("/usr/libexec", "/usr/lib/at-spi2-core", "/usr/lib/at-spi2", "/usr/lib/x86_64-linux-gnu/at-spi2-core"):
        candidate = os.path.join(folder, "at-spi-bus-launcher")
        if os.access(candidate, os.X_OK):
            return candidate
    return None


def missing_for_desktop():
    """What this desktop needs and the system lacks, by package or program name."""
    missing = [name for name in ("Xvfb", "dbus-daemon", "xdotool") if not shutil.which(name)]
    if not find_bus_launcher():
        missing.append("at-spi-bus-launcher")
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Gio  # noqa: F401
    except (ImportError, ValueError):
        missing.append("python3-gi")
    return missing


def start_desktop(processes, scratch):
    """The environment of a desktop of its own, its folders in `scratch`:
    an X server, a session bus and the accessibility bus are running."""
    env = {
        key: value
        for key, value in os.environ.items()
        if key not in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "SESSION_MANAGER", "SPEECHD_ADDRESS")
    }
    for name in ("home", "config", "data", "cache", "run", "bus"):
        os.makedirs(os.path.join(scratch, name), mode=0o700)
    env.update(
        HOME=os.path.join(scratch, "home"),
        XDG_CONFIG_HOME=os.path.join(scratch, "config"),
        XDG_DATA_HOME=os.path.join(scratch, "data"),
        XDG_CACHE_HOME=os.path.join(scratch, "cache"),
        XDG_RUNTIME_DIR=os.path.join(scratch, "run"),
        GSETTINGS_BACKEND="memory",
        QT_QPA_PLATFORM="xcb",
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        SDL_AUDIODRIVER="dummy",
    )
    env["DISPLAY"] = start_x_server(processes, env)
    env["DBUS_SESSION_BUS_ADDRESS"] = start_session_bus(processes, env, os.path.join(scratch, "bus"))
    processes.start(
        [find_bus_launcher(), "--launch-immediately"], env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
    )
    wait_for("the accessibility bus", lambda: name_has_owner(env, "org.a11y.Bus"), timeout=15, step=0.1)
    return env


class Keyboard:
    """Keys sent to the X server as if typed, through xdotool."""

    def __init__(self, env):
        self.env = env

    def run(self, *arguments):
        result = subprocess.run(
            ["xdotool", *arguments], env=self.env, capture_output=True, text=True, timeout=10
        )
        return result.stdout.strip() if result.returncode == 0 else None

    def windows_of(self, pid):
        found = self.run("search", "--onlyvisible", "--pid", str(pid))
        return found.split() if found else []

    def focus(self, window):
        self.run("windowfocus", "--sync", window)

    def press(self, *keys):
        trace("keys " + " ".join(keys))
        for key in keys:
            self.run("key", "--delay", "40", key)
            time.sleep(0.1)

    def type(self, text):
        trace("type " + text)
        self.run("type", "--delay", "60", text)


def day_aphorisms(vlpak, archive, env):
    """The day's aphorism as (text, author): today's and, should the day turn while the viewer starts, tomorrow's."""
    found = []
    for day in (datetime.date.today(), datetime.date.today() + datetime.timedelta(days=1)):
        result = subprocess.run(
            [vlpak, "today", "--date", day.isoformat(), archive], env=env, capture_output=True, timeout=10
        )
        if result.returncode != 0:
            fail("vlpak today: " + result.stderr.decode(errors="replace"))
        lines = result.stdout.decode().split("\n")
        found.append((lines[0].strip('"'), lines[1].strip()))
    return found


def portable_copy(program, folder, settings=None, links=()):
    """The program alone in a folder of its own: its settings file is there, so nothing else is touched."""
    os.makedirs(folder)
    target = os.path.join(folder, os.path.basename(program))
    shutil.copy2(program, target)
    with open(target + ".INI", "w", encoding="cp1252", newline="\r\n") as ini:
        ini.write(settings or "")
    for source in links:
        os.symlink(source, os.path.join(folder, os.path.basename(source)))
    return target


def quiet_viewer_settings(archive):
    """The viewer's settings for a walk: the given archive, no music, no effect, no closing by itself."""
    return "[Impostazioni]\nChiudi automaticamente=0\nRiproduci musica=0\nDatabase velaria=%s\nEffetto=0\n" % archive


def built_skins(skin_folder):
    return [
        entry.path
        for entry in os.scandir(skin_folder)
        if entry.is_dir() and os.path.exists(os.path.join(entry.path, "skin.ini"))
    ]
