#!/usr/bin/env python3
"""Both programs as a screen reader meets them.

Starts an X server, a D-Bus session bus and the accessibility bus with its
registry, all of its own, runs the viewer and the editor on them with Qt's
AT-SPI bridge switched on, and walks their accessible trees with the same
client library a screen reader uses. The viewer's pages and dialogs are
reached by keys alone (xdotool), as a user without a mouse reaches them.

Every control must carry a name and a role that says what it is, and every
button and link must take the focus; the viewer's window must be a window named by its
title whose description holds the day's aphorism.

Exits 77 (skipped) only when a program or module it needs is missing.
VELARIA_READER_TRACE=1 prints each step with its time.
"""

import argparse
import ctypes
import datetime
import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
PR_SET_CHILD_SUBREAPER = 36
# The whole run, however it goes, ends well within this.
DEADLINE_SECONDS = 75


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


# Runs while waiting: hands the client library the events that have come in.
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


# --------------------------------------------------------------------------
# The walk


class Tree:
    """What a screen reader finds in one program's windows."""

    def __init__(self, pyatspi, pid):
        self.atspi = pyatspi
        self.pid = pid
        roles = pyatspi
        self.window_roles = {roles.ROLE_FRAME, roles.ROLE_WINDOW, roles.ROLE_DIALOG}
        # What a control may be: each says to the listener what it does.
        self.control_roles = {
            roles.ROLE_PUSH_BUTTON,
            roles.ROLE_TOGGLE_BUTTON,
            roles.ROLE_CHECK_BOX,
            roles.ROLE_RADIO_BUTTON,
            roles.ROLE_COMBO_BOX,
            roles.ROLE_TEXT,
            roles.ROLE_ENTRY,
            roles.ROLE_PASSWORD_TEXT,
            roles.ROLE_SPIN_BUTTON,
            roles.ROLE_LIST,
            roles.ROLE_LIST_BOX,
            roles.ROLE_TABLE,
            roles.ROLE_TREE_TABLE,
            roles.ROLE_PAGE_TAB,
            roles.ROLE_PAGE_TAB_LIST,
            roles.ROLE_MENU_ITEM,
            roles.ROLE_CHECK_MENU_ITEM,
            roles.ROLE_SLIDER,
            roles.ROLE_LINK,
            roles.ROLE_SCROLL_BAR,
        }
        # Read through their items, which are thousands for the editor's list.
        self.item_holders = {
            roles.ROLE_LIST,
            roles.ROLE_LIST_BOX,
            roles.ROLE_TABLE,
            roles.ROLE_TREE_TABLE,
            roles.ROLE_TREE,
        }

    def application(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def windows(self):
        app = self.application()
        if app is None:
            return []
        found = []
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and self.showing(window):
                found.append(window)
        return found

    def showing(self, node):
        states = node.getState()
        return states.contains(self.atspi.STATE_SHOWING) and states.contains(self.atspi.STATE_VISIBLE)

    def nodes(self, root, depth=0):
        """`root` and every shown node below it, lists and tables without their items."""
        if root is None or depth > 40 or not self.showing(root):
            return
        yield root
        if root.getRole() in self.item_holders:
            return
        for i in range(root.childCount):
            yield from self.nodes(root.getChildAtIndex(i), depth + 1)

    def gone(self, node):
        try:
            return not self.showing(node)
        except Exception:
            return True

    def describe(self, node):
        return '%s "%s"' % (node.getRoleName(), node.name)

    def problems(self, root, where):
        """Every control below `root` without a name, or whose role says nothing."""
        trace("walk " + where)
        found = []
        for index, node in enumerate(self.nodes(root)):
            role = node.getRole()
            focusable = node.getState().contains(self.atspi.STATE_FOCUSABLE)
            if index == 0:
                if role in self.window_roles and not node.name.strip():
                    found.append("%s: a window without a name" % where)
                continue
            if role == self.atspi.ROLE_SCROLL_BAR:
                continue  # named by the view it scrolls
            if focusable and role not in self.control_roles and not self.hands_focus_to_tabs(node):
                found.append("%s: a focusable %s says nothing of what it is" % (where, self.describe(node)))
            elif role == self.atspi.ROLE_COMBO_BOX:
                # On this desktop a box's name is its value; what it is for, a reader takes from its label.
                if not any(label.strip() for label in self.labels(node)):
                    found.append('%s: a combo box showing "%s" tied to no label' % (where, node.name))
            elif role in self.control_roles and not node.name.strip() and not any(self.labels(node)):
                found.append("%s: a %s without a name" % (where, node.getRoleName()))
            if role in (self.atspi.ROLE_PUSH_BUTTON, self.atspi.ROLE_LINK) and not focusable:
                found.append("%s: %s cannot take the focus" % (where, self.describe(node)))
        return found

    def labels(self, node):
        """The names of the labels that `node` is labelled by."""
        names = []
        for relation in node.getRelationSet():
            if relation.getRelationType() == self.atspi.RELATION_LABELLED_BY:
                names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        return names

    def hands_focus_to_tabs(self, node):
        """A tab control: the focus it is given goes to its row of tabs, which is named."""
        return any(
            node.getChildAtIndex(i) is not None and node.getChildAtIndex(i).getRole() == self.atspi.ROLE_PAGE_TAB_LIST
            for i in range(node.childCount)
        )

    def controls(self, root, role):
        return [node for node in self.nodes(root) if node.getRole() == role]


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


class Focus:
    """Where the focus is, as a reader hears it: from the focus events."""

    def __init__(self, pyatspi):
        self.atspi = pyatspi
        self.current = None
        pyatspi.Registry.registerEventListener(self.changed, "object:state-changed:focused")

    def changed(self, event):
        if event.detail1:
            self.current = event.source

    def menu_item(self):
        if self.current is not None and self.current.getRole() == self.atspi.ROLE_MENU_ITEM:
            return self.current
        return None


def check_viewer(pyatspi, keys, focus, viewer, aphorisms):
    """The viewer's window, and each of its pages and dialogs, reached by keys."""
    tree = Tree(pyatspi, viewer.pid)
    problems = []

    window = wait_for("the viewer's window", lambda: next(iter(tree.windows()), None), timeout=20)
    x_windows = wait_for("the viewer's X window", lambda: keys.windows_of(viewer.pid))
    title = keys.run("getwindowname", x_windows[0])
    if window.getRole() not in tree.window_roles:
        problems.append("the viewer's window is a %s, not a window" % window.getRoleName())
    if window.name != title:
        problems.append('the viewer\'s window is named "%s", its title is "%s"' % (window.name, title))
    description = window.description
    if not any(text in description and author in description for text, author in aphorisms):
        problems.append(
            'the viewer\'s window describes itself as "%s", without the day\'s aphorism %s'
            % (description, aphorisms[0])
        )

    problems += tree.problems(window, "viewer, main page")
    buttons = tree.controls(window, pyatspi.ROLE_PUSH_BUTTON)
    if len(buttons) < 2:
        problems.append("the viewer's main page shows %d buttons, not its menu and close buttons" % len(buttons))

    keys.focus(x_windows[0])

    def shown_page_names():
        return {node.name for node in tree.nodes(window) if node.name} - {window.name}

    main_names = shown_page_names()

    def back_to_main(where):
        keys.press("Escape")
        wait_for("the main page after " + where, lambda: shown_page_names() == main_names)

    # F1: the help page.
    keys.press("F1")
    wait_for("the help page", lambda: shown_page_names() != main_names)
    problems += tree.problems(window, "viewer, help page")
    back_to_main("the help page")

    # A popup menu is no window of the application's: a reader meets it, as here,
    # through the entry that takes the focus.
    def open_menu():
        focus.current = None
        keys.press("shift+F10")
        return wait_for("the viewer's popup menu", lambda: focus.menu_item() and focus.menu_item().parent)

    def menu_items(menu):
        return [node for node in tree.nodes(menu) if node.getRole() == pyatspi.ROLE_MENU_ITEM]

    def choose(menu, index):
        """Down until the entry at `index` has the focus, then Enter."""
        wanted = menu_items(menu)[index].name
        for _ in range(24):
            item = wait_for("an entry of the menu to take the focus", focus.menu_item, timeout=3)
            if item.name == wanted:
                keys.press("Return")
                return wanted
            before = item.name
            keys.press("Down")
            # A key can come before the menu holds the keyboard: then it goes again.
            try:
                wait_for("the next menu entry", lambda: focus.menu_item() and focus.menu_item().name != before, 1)
            except Failure:
                pass
        fail('the menu entry "%s" was never reached by the arrow keys' % wanted)

    # The menu by Shift+F10, then each entry that leads to a page or dialog.
    menu = open_menu()
    problems += tree.problems(menu, "viewer, popup menu")
    if len(menu_items(menu)) < 8:
        fail("the viewer's popup menu shows %d entries" % len(menu_items(menu)))
    keys.press("Escape")
    wait_for("the menu to close", lambda: tree.gone(menu))

    # Entries: Un altro, Copia, Impostazioni, Aspetto, Aiuto, Vai al sito, Informazioni, Esci.
    for index, where in ((2, "settings page"), (6, "information page")):
        name = choose(open_menu(), index)
        wait_for("the " + where, lambda: name in shown_page_names())
        problems += tree.problems(window, "viewer, " + where)
        if where == "settings page":
            if not tree.controls(window, pyatspi.ROLE_CHECK_BOX):
                problems.append("the settings page shows no check box")
        back_to_main("the " + where)

    # The appearance dialog, each of its tabs.
    choose(open_menu(), 3)
    dialog = wait_for(
        "the appearance dialog", lambda: next((w for w in tree.windows() if w.getRole() == pyatspi.ROLE_DIALOG), None)
    )
    tab_row = wait_for("the appearance dialog's tabs", lambda: tree.controls(dialog, pyatspi.ROLE_PAGE_TAB_LIST))[0]
    for tab in tree.controls(tab_row, pyatspi.ROLE_PAGE_TAB):
        # The row of tabs is named by the tab shown.
        if tab_row.name != tab.name:
            tab.queryAction().doAction(0)
            wait_for("the tab " + tab.name, lambda: tab_row.name == tab.name)
        problems += tree.problems(dialog, 'appearance dialog, tab "%s"' % tab.name)
    dialog_windows = [w for w in keys.windows_of(viewer.pid) if w not in x_windows]
    if dialog_windows:
        keys.focus(dialog_windows[-1])
    keys.press("Escape")
    wait_for("the appearance dialog to close", lambda: len(tree.windows()) == 1)
    return problems


def check_editor(pyatspi, keys, editor):
    tree = Tree(pyatspi, editor.pid)
    problems = []
    window = wait_for(
        "the editor's window", lambda: next((w for w in tree.windows() if tree.controls(w, pyatspi.ROLE_TABLE)), None), 20
    )
    problems += tree.problems(window, "editor")
    tables = tree.controls(window, pyatspi.ROLE_TABLE)
    if not tables or not tables[0].name:
        problems.append("the editor's slot list is no named table")

    x_windows = wait_for("the editor's X window", lambda: keys.windows_of(editor.pid))
    keys.focus(x_windows[0])
    # The find bar.
    keys.press("ctrl+f")
    wait_for("the find bar", lambda: len(tree.controls(window, pyatspi.ROLE_TEXT)) >= 2)
    problems += tree.problems(window, "editor with its find bar")
    keys.press("Escape")

    # The pack dialog.
    keys.press("ctrl+shift+s")
    dialog = wait_for(
        "the pack dialog", lambda: next((w for w in tree.windows() if w.getRole() == pyatspi.ROLE_DIALOG), None)
    )
    wait_for("the pack dialog's controls", lambda: tree.controls(dialog, pyatspi.ROLE_PUSH_BUTTON))
    problems += tree.problems(dialog, "pack dialog")
    if not tree.controls(dialog, pyatspi.ROLE_PASSWORD_TEXT):
        problems.append("the pack dialog's password box is no password text")
    if len(tree.controls(dialog, pyatspi.ROLE_TEXT)) < 3:
        problems.append("the pack dialog shows fewer than three text boxes")
    keys.press("Escape")
    wait_for("the pack dialog to close", lambda: not any(w.getRole() == pyatspi.ROLE_DIALOG for w in tree.windows()))
    return problems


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velaria", required=True)
    parser.add_argument("--vledit", required=True)
    parser.add_argument("--vlpak", required=True)
    parser.add_argument("--archive", required=True)
    parser.add_argument("--skin-folder", required=True, help="the folder whose sub-folders are the built skins")
    args = parser.parse_args()

    launcher = find_bus_launcher()
    missing = [name for name in ("Xvfb", "dbus-daemon", "xdotool") if not shutil.which(name)]
    if not launcher:
        missing.append("at-spi-bus-launcher")
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import Gio  # noqa: F401

        if importlib.util.find_spec("pyatspi") is None:
            raise ImportError("pyatspi")
    except (ImportError, ValueError):
        missing.append("python3-pyatspi")
    if missing:
        print("SKIP: missing " + ", ".join(missing))
        return SKIPPED

    def out_of_time(signum, frame):
        raise Timeout()

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(DEADLINE_SECONDS)
    processes = Processes()
    with tempfile.TemporaryDirectory(prefix="velaria-reader-") as scratch:
        try:
            env = {
                key: value
                for key, value in os.environ.items()
                if key not in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "SESSION_MANAGER")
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
                [launcher, "--launch-immediately"], env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
            )
            wait_for("the accessibility bus", lambda: name_has_owner(env, "org.a11y.Bus"), timeout=15, step=0.1)

            # The client library finds the buses through the environment it starts in.
            os.environ.clear()
            os.environ.update(env)
            import pyatspi

            aphorisms = day_aphorisms(args.vlpak, args.archive, env)
            viewer_settings = (
                "[Impostazioni]\nChiudi automaticamente=0\nRiproduci musica=0\nDatabase velaria=%s\nEffetto=0\n"
                % args.archive
            )
            skins = [
                entry.path
                for entry in os.scandir(args.skin_folder)
                if entry.is_dir() and os.path.exists(os.path.join(entry.path, "skin.ini"))
            ]
            viewer_program = portable_copy(args.velaria, os.path.join(scratch, "viewer"), viewer_settings, skins)
            editor_program = portable_copy(args.vledit, os.path.join(scratch, "editor"))
            keys = Keyboard(env)
            focus = Focus(pyatspi)
            from gi.repository import GLib

            global pump_events

            def pump_events():
                while GLib.MainContext.default().iteration(False):
                    pass

            problems = []
            viewer = processes.start([viewer_program], env)
            problems += check_viewer(pyatspi, keys, focus, viewer, aphorisms)
            processes.stop(viewer)

            editor = processes.start([editor_program, args.archive], env)
            problems += check_editor(pyatspi, keys, editor)
            processes.stop(editor)

            if problems:
                print("What a screen reader could not announce:")
                for problem in problems:
                    print("  " + problem)
                return 1
            print("Every control of both programs has a name and a role.")
            return 0
        except Failure as failure:
            print("FAIL: " + str(failure))
            return 1
        except Timeout:
            print("FAIL: the walk took longer than %d seconds" % DEADLINE_SECONDS)
            return 1
        finally:
            signal.alarm(0)
            processes.stop_all()


if __name__ == "__main__":
    sys.exit(main())
