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
import importlib.util
import os
import sys
import tempfile

import desktop_session
from desktop_session import (
    SKIPPED,
    Failure,
    Keyboard,
    Processes,
    Timeout,
    day_aphorisms,
    fail,
    portable_copy,
    trace,
    wait_for,
)

# The whole run, however it goes, ends well within this.
DEADLINE_SECONDS = 75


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
        # A notification is what was said of the page, not part of it.
        return {
            node.name for node in tree.nodes(window) if node.name and node.getRole() != pyatspi.ROLE_NOTIFICATION
        } - {window.name}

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velaria", required=True)
    parser.add_argument("--vledit", required=True)
    parser.add_argument("--vlpak", required=True)
    parser.add_argument("--archive", required=True)
    parser.add_argument("--skin-folder", required=True, help="the folder whose sub-folders are the built skins")
    args = parser.parse_args()

    missing = desktop_session.missing_for_desktop()
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("python3-pyatspi")
    if missing:
        print("SKIP: missing " + ", ".join(missing))
        return SKIPPED

    desktop_session.out_of_time_after(DEADLINE_SECONDS)
    processes = Processes()
    with tempfile.TemporaryDirectory(prefix="velaria-reader-") as scratch:
        try:
            env = desktop_session.start_desktop(processes, scratch)

            # The client library finds the buses through the environment it starts in.
            os.environ.clear()
            os.environ.update(env)
            import pyatspi

            aphorisms = day_aphorisms(args.vlpak, args.archive, env)
            viewer_settings = desktop_session.quiet_viewer_settings(args.archive)
            skins = desktop_session.built_skins(args.skin_folder)
            viewer_program = portable_copy(args.velaria, os.path.join(scratch, "viewer"), viewer_settings, skins)
            editor_program = portable_copy(args.vledit, os.path.join(scratch, "editor"))
            keys = Keyboard(env)
            focus = Focus(pyatspi)
            from gi.repository import GLib

            def pump_events():
                while GLib.MainContext.default().iteration(False):
                    pass

            desktop_session.pump_events = pump_events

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
            desktop_session.out_of_time_after(0)
            processes.stop_all()


if __name__ == "__main__":
    sys.exit(main())
