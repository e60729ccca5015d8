"""Starts Orca as its own launcher does, as one Orca among others.

The launcher refuses to start while another Orca of the same user runs, and
its --replace kills every such Orca by name: on a machine shared by several
test runs those are other runs' readers. Here the launcher's code runs with
that check left out and under the interpreter's own process name, so this
Orca neither waits for nor is taken for another; its debug log is written
line by line, so that a test reads what was spoken as it is spoken.

Usage: orca_alone.py ORCA-LAUNCHER [ORCA OPTIONS...]
"""

import builtins
import sys


def line_buffered_open(file, mode="r", *arguments, **options):
    # The debug log is read while Orca writes it: each line must reach the file as it is written.
    if "w" in mode and not arguments and "buffering" not in options:
        options["buffering"] = 1
    return builtins.open(file, mode, *arguments, **options)


def main():
    launcher = sys.argv[1]
    with open(launcher, encoding="utf-8") as source:
        code = compile(source.read(), launcher, "exec")
    namespace = {"__name__": "orca_launcher", "__file__": launcher}
    exec(code, namespace)
    namespace["otherOrcas"] = lambda: []
    namespace["setProcessName"] = lambda name: False
    namespace["open"] = line_buffered_open
    sys.argv = [launcher] + sys.argv[2:]
    return namespace["main"]()


if __name__ == "__main__":
    sys.exit(main())
