#!/usr/bin/env python3
"""Both programs heard through the screen reader Orca.

Runs Orca with speech on, on a desktop of its own (X server, window manager,
D-Bus session bus, accessibility bus, speech server, temporary home and
settings), walks the viewer and the editor by keys alone, and reads what Orca
spoke after each key from its debug log, where every utterance is written as
it goes to the speech server.

What must be heard is one table, EXPECTED: a key and a text that Orca must
speak after it. Rows marked pending are reported, not failed: what they ask
is not built yet. A password typed into the pack dialog must never be heard.

--transcript prints everything Orca spoke, key by key.
Exits 77 (skipped) only when a program or module it needs is missing.
VELARIA_READER_TRACE=1 prints each step with its time.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import desktop_session
from desktop_session import SKIPPED, Failure, Keyboard, Processes, Timeout, fail, trace, wait_for

# The whole run, however it goes, ends well within this.
DEADLINE_SECONDS = 100
SECRET = "segreto"
ROWS = 5000


class Expect:
    """After `key` (in `program`), Orca says something holding `text`."""

    def __init__(self, program, key, text, why, pending=False):
        self.program = program
        self.key = key
        self.text = text
        self.why = why
        self.pending = pending


def expected_table(day_text, rows_file_name):
    """What must be heard: key pressed, text that must be in what Orca says next."""
    return [
        Expect("viewer", "start", "Velaria 2000", "the window's name"),
        Expect("viewer", "start", day_text, "the day's aphorism"),
        Expect("viewer", "Right", "{other aphorism}", "the next aphorism"),
        Expect("viewer", "Left", day_text, "the aphorism shown again"),
        Expect("viewer", "F1", "Aiuto", "the help page"),
        Expect("viewer", "Escape", day_text, "back on the main page, its aphorism"),
        Expect("viewer", "shift+F10", "Un altro", "the menu's first entry"),
        Expect("viewer", "shift+F10", "Spazio", "the first entry's key, with the entry"),
        Expect("viewer", "Down", "Ctrl+C", "the next entry's key"),
        Expect("editor", "start", rows_file_name, "the file opened, in the caption"),
        Expect("editor", "start", "caricat", "the load's outcome"),
        Expect("editor", "Down", "Riga numero 2", "the next row"),
        Expect("editor", "ctrl+f", "Cerca", "the find box"),
        Expect("editor", "ctrl+shift+s", "Crazione archivio velaria", "the pack dialog"),
        Expect("editor", "shift+Tab", "password", "the password box"),
        Expect("editor", "Return", "Archivio salvato", "the pack's outcome"),
        Expect("editor", "F1", "Ctrl+O", "a key of the key list"),
        Expect("editor", "F1", "Carica un file di testo o un archivio", "what that key does"),
    ]


# --------------------------------------------------------------------------
# Orca and what it says


def write_orca_settings(folder):
    """Speech on through the speech server; no braille, no sounds."""
    import json

    os.makedirs(folder)
    general = {"enableSpeech": True, "enableBraille": False, "enableSound": False, "enableKeyEcho": True}
    profile = {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}
    with open(os.path.join(folder, "user-settings.conf"), "w", encoding="utf-8") as settings:
        json.dump(
            {"general": general, "profiles": {"default": profile}, "pronunciations": {}, "keybindings": {}}, settings
        )


def start_speech_server(processes, env, scratch):
    """A speech server of its own, synthesising into no sound device, on a socket of its own."""
    config = os.path.join(scratch, "speechd")
    os.makedirs(os.path.join(config, "modules"))
    with open(os.path.join(config, "speechd.conf"), "w", encoding="utf-8") as conf:
        conf.write(
            'LogLevel 1\nLogDir "%s"\nAudioOutputMethod "libao"\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
            'DefaultLanguage "it"\n' % config
        )
    open(os.path.join(config, "modules", "espeak-ng.conf"), "w").close()
    with open(os.path.join(env["HOME"], ".libao"), "w", encoding="utf-8") as libao:
        libao.write("default_driver=null\n")
    socket = os.path.join(scratch, "run", "speechd.sock")
    processes.start(
        ["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", socket, "-C", config],
        env,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    wait_for("the speech server", lambda: os.path.exists(socket), timeout=10)
    return "unix_socket:" + socket


class Speech:
    """What Orca spoke, from its debug log. Each record there starts with its
    time ("12:34:56.789012 - "), its further lines indented by 18 spaces; an
    utterance is the record SPEECH OUTPUT: '<text>', then the voice it goes out with."""

    RECORD_START = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
    UTTERANCE = re.compile(r"^SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\s*(\{.*\})?\s*$", re.S)

    def __init__(self, log):
        self.log = log

    def records(self, text):
        records = []
        for line in text.split("\n"):
            start = self.RECORD_START.match(line)
            if start:
                records.append(line[start.end():])
            elif line.startswith(" " * 18) and records:
                records[-1] += "\n" + line[18:]
            else:
                records.append(line)
        return records

    def all(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        found = []
        for record in self.records(text):
            utterance = self.UTTERANCE.match(record)
            if utterance:
                found.append(utterance.group(1))
        return found

    def since(self, start):
        return self.all()[start:]

    def settle(self, start, quiet=1.2, longest=6.0):
        """What was spoken from utterance `start` on, once Orca has been quiet for `quiet` seconds."""
        end = time.monotonic() + longest
        heard = self.since(start)
        still_since = time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.2)
            now = self.since(start)
            if len(now) != len(heard):
                heard = now
                still_since = time.monotonic()
            elif heard and time.monotonic() - still_since >= quiet:
                break
        return heard


class Walk:
    """Keys pressed and what Orca said after each."""

    def __init__(self, speech, keys):
        self.speech = speech
        self.keys = keys
        self.steps = []  # (program, key, utterances)

    def press(self, program, key, settle=1.2):
        start = len(self.speech.all())
        if key not in ("start",):
            self.keys.press(key)
        heard = self.speech.settle(start, quiet=settle)
        self.steps.append((program, key, heard))
        trace("%s %s: %s" % (program, key, heard))
        return heard

    def typed(self, program, text):
        start = len(self.speech.all())
        self.keys.type(text)
        heard = self.speech.settle(start)
        self.steps.append((program, "type " + text, heard))
        return heard

    def started(self, program, first_words, timeout=25):
        start = len(self.speech.all())
        wait_for(
            "Orca to speak of the " + program,
            lambda: any(first_words in said for said in self.speech.since(start)),
            timeout=timeout,
            step=0.2,
        )
        heard = self.speech.settle(start, quiet=2.0, longest=8.0)
        self.steps.append((program, "start", heard))
        trace("%s start: %s" % (program, heard))
        return heard

    def heard_after(self, program, key):
        return [said for p, k, heard in self.steps if p == program and k == key for said in heard]

    def transcript(self):
        lines = []
        for program, key, heard in self.steps:
            lines.append("[%s] %s" % (program, key))
            lines += ["    " + said.replace("\n", " / ") for said in heard] or ["    (silence)"]
        return "\n".join(lines)


# --------------------------------------------------------------------------
# The walk


def walk_viewer(walk, processes, env, keys, program, day_text):
    viewer = processes.start([program], env)
    walk.started("viewer", "Velaria 2000")
    windows = wait_for("the viewer's X window", lambda: keys.windows_of(viewer.pid))
    keys.focus(windows[0])
    for key in ("Right", "Left", "F1", "Escape", "shift+F10", "Down", "Escape"):
        walk.press("viewer", key)
    processes.stop(viewer)


def walk_editor(walk, processes, env, keys, program, rows_file):
    editor = processes.start([program, rows_file], env)
    walk.started("editor", os.path.basename(rows_file))
    windows = wait_for("the editor's X window", lambda: keys.windows_of(editor.pid))
    keys.focus(windows[0])
    walk.press("editor", "Down")
    walk.press("editor", "ctrl+f")
    walk.press("editor", "Escape")
    walk.press("editor", "ctrl+shift+s", settle=1.5)
    # The dialog opens on its Save button; the password box comes just before it.
    walk.press("editor", "shift+Tab")
    walk.typed("editor", SECRET)
    # Enter presses "Salva": the archive is packed with that password.
    walk.press("editor", "Return", settle=2.0)
    walk.press("editor", "F1", settle=1.5)
    processes.stop(editor)


def secret_heard(walk):
    """What Orca said while the password was typed that gives any of it away."""
    said = walk.heard_after("editor", "type " + SECRET)
    letters = set(SECRET)
    return [
        utterance
        for utterance in said
        if SECRET in utterance.lower() or utterance.strip().lower() in letters
    ]


def matches(expect, heard, texts, day_text):
    if expect.text == "{other aphorism}":
        return any(text in said for said in heard for text in texts if text != day_text)
    return any(expect.text in said for said in heard)


def tell_orca_state(scratch):
    """The end of what Orca wrote, for a run that failed."""
    for name in ("orca.out", "orca.log"):
        try:
            with open(os.path.join(scratch, name), encoding="utf-8", errors="replace") as written:
                lines = written.read().splitlines()
        except FileNotFoundError:
            print("(no %s)" % name)
            continue
        print("--- the end of %s (%d lines)" % (name, len(lines)))
        print("\n".join(lines[-25:]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velaria", required=True)
    parser.add_argument("--vledit", required=True)
    parser.add_argument("--vlpak", required=True)
    parser.add_argument("--archive", required=True)
    parser.add_argument("--skin-folder", required=True, help="the folder whose sub-folders are the built skins")
    parser.add_argument("--transcript", action="store_true", help="print all that Orca said, key by key")
    args = parser.parse_args()

    missing = desktop_session.missing_for_desktop()
    missing += [name for name in ("orca", "speech-dispatcher", "openbox") if not shutil.which(name)]
    if missing:
        print("SKIP: missing " + ", ".join(missing))
        return SKIPPED

    desktop_session.out_of_time_after(DEADLINE_SECONDS)
    processes = Processes()
    walk = None
    with tempfile.TemporaryDirectory(prefix="velaria-orca-") as scratch:
        try:
            env = desktop_session.start_desktop(processes, scratch)
            processes.start(["openbox", "--sm-disable"], env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            env["SPEECHD_ADDRESS"] = start_speech_server(processes, env, scratch)

            settings = os.path.join(scratch, "orca")
            write_orca_settings(settings)
            log = os.path.join(scratch, "orca.log")
            here = os.path.dirname(os.path.abspath(__file__))
            orca_output = open(os.path.join(scratch, "orca.out"), "w")
            processes.start(
                [sys.executable, os.path.join(here, "orca_alone.py"), shutil.which("orca"),
                 "--user-prefs", settings, "--debug-file", log],
                env,
                stdout=orca_output,
                stderr=subprocess.STDOUT,
            )
            speech = Speech(log)
            wait_for("Orca to start speaking", lambda: speech.all(), timeout=20, step=0.2)
            speech.settle(0, quiet=1.0, longest=4.0)

            (day_text, _author), _ = desktop_session.day_aphorisms(args.vlpak, args.archive, env)
            texts = subprocess.run(
                [args.vlpak, "unpack", args.archive, "-"], env=env, capture_output=True, timeout=10
            ).stdout.decode(errors="replace")
            texts = [line.split("\t")[0] for line in texts.splitlines() if line.strip()]

            rows_file = os.path.join(scratch, "righe.txt")
            with open(rows_file, "w", encoding="cp1252", newline="\r\n") as rows:
                for number in range(1, ROWS + 1):
                    rows.write("Riga numero %d\tAutore %d\n" % (number, number % 7))

            keys = Keyboard(env)
            walk = Walk(speech, keys)
            viewer = desktop_session.portable_copy(
                args.velaria,
                os.path.join(scratch, "viewer"),
                desktop_session.quiet_viewer_settings(args.archive),
                desktop_session.built_skins(args.skin_folder),
            )
            editor = desktop_session.portable_copy(args.vledit, os.path.join(scratch, "editor"))
            walk_viewer(walk, processes, env, keys, viewer, day_text)
            walk_editor(walk, processes, env, keys, editor, rows_file)
        except Failure as failure:
            print("FAIL: " + str(failure))
            if walk and args.transcript:
                print(walk.transcript())
            tell_orca_state(scratch)
            return 1
        except Timeout:
            print("FAIL: the walk took longer than %d seconds" % DEADLINE_SECONDS)
            if walk and args.transcript:
                print(walk.transcript())
            return 1
        finally:
            desktop_session.out_of_time_after(0)
            processes.stop_all()

    if args.transcript:
        print("What Orca said, key by key:")
        print(walk.transcript())
        print()

    failures = []
    for expect in expected_table(day_text, os.path.basename(rows_file)):
        heard = walk.heard_after(expect.program, expect.key)
        found = matches(expect, heard, texts, day_text)
        if found:
            state = "ok" if not expect.pending else "ok (pending: can be made a hard check)"
        else:
            state = "pending" if expect.pending else "FAIL"
            if not expect.pending:
                failures.append(expect)
        print('%-40s %-7s %s: "%s"' % (state, expect.program, expect.key, expect.text if len(expect.text) < 60 else expect.text[:57] + "..."))
    # A row is heard once: its cells each say their own part.
    row_said = " ".join(walk.heard_after("editor", "Down")).count("Riga numero 2")
    repeated = row_said > 1
    print("%-7s editor  Down: the row heard %d time(s)" % ("FAIL" if repeated else "ok", row_said))
    leaked = secret_heard(walk)
    if leaked:
        print("FAIL: the password typed was heard: %s" % leaked)
    else:
        print("ok      editor  typing the password: none of it heard")
    if failures or leaked or repeated:
        for expect in failures:
            print('FAIL: after %s in the %s, Orca did not say "%s" (%s)' % (expect.key, expect.program, expect.text, expect.why))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
