#!/usr/bin/python3
"""Reads the running bank editor over AT-SPI, as a screen reader does.

    editor_reader.py box TITLE       prints the text of the message box titled TITLE
    editor_reader.py window LANG     every shown control named and with a role; the list of
                                     questions with its rows and cells; the question form's
                                     fields by their names in English (en), or in Chinese (zh)

Exits 1 with a listing of what the reader sees when a check fails.
"""
import sys
import time
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The walking and waiting the exam window's reader does too (tests/app/atspi_reader.py),
# imported from the source tree, which stays free of compiled files.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "app"))
sys.dont_write_bytecode = True
import atspi_reader  # noqa: E402
from atspi_reader import showing  # noqa: E402

APP_NAME = "mockexam-editor"

# The form's fields as a reader names them, question 1 (true/false) shown, (the editor's accessible names) in English. In
# Chinese the same controls must be there with Chinese names; the wording is the catalogue's.
FIELDS = {
    "en": {
        "spin button": ["Id"],
        "text": ["Question text", "Option A", "Option B",
                 "Picture file name", "Explanation id", "Show questions containing"],
        "push button": ["Choose a picture file", "Remove the picture from the question"],
        "radio button": ["Answer 正确", "Answer 错误"],
        "table": ["Questions"],
        "page tab": ["Question", "Bank settings"],
        "menu item": ["File", "Edit", "View"],
    },
}

# Roles of controls a user works: each must have a name.
CONTROLS = {"push button", "check box", "radio button", "combo box", "text", "spin button",
            "table", "tree", "list", "page tab", "menu item", "toggle button",
            "date editor", "slider", "password text"}

# A table's cells are read through its table interface, not walked one by one.
TABLES = ("table", "tree")


def walk(acc):
    return atspi_reader.walk(acc, leaves=TABLES)


def fail(message, app=None):
    atspi_reader.fail(message, app, leaves=TABLES)


def has_chinese(text):
    return any("\u4e00" <= c <= "\u9fff" for c in text)


def bare(text):
    """A name with nothing to translate: a letter, a number, a file name, punctuation."""
    stripped = text.strip(" .:：&…()（）")
    return len(stripped) <= 1 or stripped.replace(".", "").isdigit() or "." in stripped


def box(title):
    app = atspi_reader.find_app(APP_NAME)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        Atspi.Accessible.clear_cache(app)
        for acc, _ in walk(app):
            if acc.get_role_name() in ("dialog", "alert", "frame") and acc.get_name() == title:
                texts = [a.get_name() for a, _ in walk(acc)
                         if a.get_role_name() == "label" and a.get_name()]
                buttons = [a.get_name() for a, _ in walk(acc)
                           if a.get_role_name() == "push button"]
                print("\n".join(texts))
                print("buttons: " + ", ".join(buttons))
                return
        time.sleep(0.2)
    fail(f"no box titled {title}", app)


def window(language):
    app = atspi_reader.find_app(APP_NAME)
    Atspi.Accessible.clear_cache(app)
    shown = [(acc, acc.get_role_name(), acc.get_name()) for acc, _ in walk(app) if showing(acc)]

    # The menus' items show only when a menu opens; the menu bar's own items always do.
    unnamed = [f"{role} in {acc.get_parent().get_role_name()} {acc.get_parent().get_name()!r}"
               for acc, role, name in shown if role in CONTROLS and not name]
    if unnamed:
        fail("controls without a name: " + "; ".join(unnamed), app)
    focusable_unknown = [acc for acc, role, _ in shown if role == "unknown" and
                         acc.get_state_set().contains(Atspi.StateType.FOCUSABLE)]
    if focusable_unknown:
        fail(f"{len(focusable_unknown)} focusable controls without a role", app)

    if language == "en":
        for role, names in FIELDS["en"].items():
            have = {name for _, r, name in shown if r == role}
            missing = [name for name in names if name not in have]
            if missing:
                fail(f"no {role} named {missing}", app)
    else:
        # Every name a reader says is Chinese, but for a bare letter, number or file name.
        english = sorted({f"{role} {name!r}" for _, role, name in shown
                          if (role in CONTROLS or role == "label") and name and
                          not has_chinese(name) and not bare(name)})
        if english:
            fail("names not in Chinese: " + "; ".join(english), app)
        for role, names in FIELDS["en"].items():
            count = sum(1 for _, r, name in shown if r == role and name)
            if count < len(names):
                fail(f"{count} named {role} controls, expected at least {len(names)}", app)

    # The list: its rows and cells, as a reader moves through them.
    table = next((acc for acc, role, name in shown if role == "table"), None)
    if table is None:
        fail("no table of questions", app)
    rows, columns = Atspi.Table.get_n_rows(table), Atspi.Table.get_n_columns(table)
    if rows != 100 or columns < 6:
        fail(f"the list has {rows} rows and {columns} columns, expected 100 and 6 or more", app)
    headers = [Atspi.Table.get_column_header(table, c).get_name() for c in range(columns)]
    if not all(headers[:6]):
        fail(f"the list's column headers {headers}", app)
    first = [Atspi.Table.get_accessible_at(table, 0, c).get_name() for c in range(4)]
    last = [Atspi.Table.get_accessible_at(table, rows - 1, c).get_name() for c in range(4)]
    if first[0] != "1" or not first[2].startswith("判断题1：") or last[0] != "100":
        fail(f"the list's first row reads {first}, its last {last}", app)
    print(f"list: {rows} rows; headers {headers}; first row {first}; last row {last}")

    # The form shows the question selected in the list: its text field reads its text.
    texts = [Atspi.Text.get_text(acc, 0, -1) for acc, role, _ in shown if role == "text"]
    if "判断题1：本题答案为正确。" not in texts:
        fail(f"no text field reads the question's text: {texts}", app)
    # Labels beside the fields, which a reader says before the field.
    labels = [name for _, role, name in shown if role == "label" and name]
    print("form labels: " + ", ".join(labels))


def main():
    Atspi.init()
    if len(sys.argv) == 3 and sys.argv[1] == "box":
        box(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "window" and sys.argv[2] in ("en", "zh"):
        window(sys.argv[2])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
