"""What the screen-reader tests share: a program found on the accessibility bus, its objects
walked as a tree, and a failure that lists what a reader sees.

The readers import this module from beside them (tests/app) or with that folder put on
sys.path; the accessibility bus must be up and Atspi.init() called.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def showing(acc):
    return acc.get_state_set().contains(Atspi.StateType.SHOWING)


def walk(acc, depth=0, leaves=()):
    """acc and everything below it, each with its depth. The children of a role in `leaves`
    are not walked: a table's cells are read through its table interface instead."""
    yield acc, depth
    if acc.get_role_name() in leaves:
        return
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1, leaves)


def fail(message, app=None, leaves=()):
    print("FAILED: " + message, file=sys.stderr)
    if app is not None:
        print("--- what a reader sees (role, name, showing):", file=sys.stderr)
        for acc, depth in walk(app, leaves=leaves):
            print("  " * depth + f"{acc.get_role_name()} {acc.get_name()!r} {showing(acc)}",
                  file=sys.stderr)
    sys.exit(1)


def find_app(name, seconds=10):
    """The application called `name` on the bus, waited for while the program starts."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.1)
    fail(f"no application named {name} on the accessibility bus")
