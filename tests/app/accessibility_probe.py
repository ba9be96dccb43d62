#!/usr/bin/python3
"""Reads the running mockexam window over AT-SPI, as a screen reader does.

    accessibility_probe.py answering TITLE   the window, its labels and buttons by name; the
                                             countdown's name changes announced; an answer
                                             given through the reader's action
    accessibility_probe.py submit            presses 交卷 through the reader's action, which
                                             returns at once although a modal box opens
    accessibility_probe.py result            the result box's text; prints the score
    accessibility_probe.py review SCORE      the score label after the box is closed

Exits 1 with a listing of what the reader sees when a check fails.
"""
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The shared helpers are imported from the source tree, which stays free of compiled files.
sys.dont_write_bytecode = True
from atspi_reader import fail, find_app, showing, walk  # noqa: E402

APP_NAME = "mockexam"
COUNTDOWN = re.compile(r"^-?\d+:-?\d+$")
QUESTION = re.compile(r"^\d+、(判断题|单选题)\d+：本题答案为(正确|A)。$")
RESULT = re.compile(r"您的得分为:(\d+)分$")
SCORE = re.compile(r"^本次得分:(\d+)分$")


def shown(app, role):
    """Names of the showing objects of a role, fresh from the program."""
    Atspi.Accessible.clear_cache(app)
    return [(acc, acc.get_name()) for acc, _ in walk(app)
            if acc.get_role_name() == role and showing(acc)]


def wait_until(seconds, done):
    """Runs the event loop (so that events arrive) until done() or the time is up."""
    loop = GLib.MainLoop()
    deadline = time.monotonic() + seconds

    def poll():
        if done() or time.monotonic() > deadline:
            loop.quit()
            return False
        return True

    GLib.timeout_add(50, poll)
    loop.run()
    return done()


class NameChanges:
    """The accessible-name changes the program announces, as (role, new name)."""

    def __init__(self):
        self.seen = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:property-change:accessible-name")

    def on_event(self, event):
        self.seen.append((event.source.get_role_name(), event.source.get_name()))

    def labels(self, pattern):
        return [name for role, name in self.seen if role == "label" and pattern.match(name)]


def answering(title):
    app = find_app(APP_NAME)
    if not any(name == title for _, name in shown(app, "frame")):
        fail(f"no window named {title}", app)

    # A control that paints its own text and tells the reader nothing is a leaf filler.
    silent = [acc for acc, _ in walk(app)
              if acc.get_role_name() == "filler" and acc.get_child_count() == 0 and showing(acc)]
    if silent:
        fail(f"{len(silent)} shown controls are empty fillers", app)

    # The countdown's first text comes with the timer's first tick.
    labels = []
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        labels = [name for _, name in shown(app, "label")]
        if any(COUNTDOWN.match(name) for name in labels):
            break
        time.sleep(0.2)
    for fixed in ("剩余：", "跳转到第", "题"):
        if fixed not in labels:
            fail(f"no label named {fixed}", app)
    questions = [name for name in labels if QUESTION.match(name)]
    countdowns = [name for name in labels if COUNTDOWN.match(name)]
    if len(questions) != 1 or len(countdowns) != 1:
        fail(f"question labels {questions}, countdown labels {countdowns}", app)
    print(f"question: {questions[0]}\ncountdown: {countdowns[0]}")

    buttons = {name for _, name in shown(app, "push button")}
    wanted = {"上一题", "下一题", "交卷"} | {str(n) for n in range(1, 101)}
    if not wanted <= buttons:
        fail(f"push buttons missing: {sorted(wanted - buttons)}", app)
    if "答题后下一题" not in [name for _, name in shown(app, "check box")]:
        fail("no check box named 答题后下一题", app)
    if shown(app, "image"):
        fail("a picture is offered although the question has none", app)

    # The countdown ticks every second; a reader hears of it only through the events.
    changes = NameChanges()
    if not wait_until(5, lambda: len(set(changes.labels(COUNTDOWN))) >= 2):
        fail(f"countdown changes announced: {changes.labels(COUNTDOWN)}", app)
    print(f"countdown announced: {changes.labels(COUNTDOWN)[:2]}")

    # Answered as a reader would (the option's action); the window moves on to the next
    # question and announces its text.
    options = dict((name, acc) for acc, name in shown(app, "radio button"))
    right = "正确" if "正确" in options else "甲"
    if right not in options:
        fail(f"no option {right} among {sorted(options)}", app)
    options[right].do_action(0)
    if not wait_until(5, lambda: any(q != questions[0] for q in changes.labels(QUESTION))):
        fail(f"no new question announced after answering: {changes.seen}", app)
    print(f"next question announced: {changes.labels(QUESTION)[-1]}")


def submit():
    app = find_app(APP_NAME)
    buttons = [acc for acc, name in shown(app, "push button") if name == "交卷"]
    if len(buttons) != 1:
        fail("no push button named 交卷", app)
    started = time.monotonic()
    buttons[0].do_action(0)  # raises when the program sends no reply in time
    took = time.monotonic() - started
    if took > 2:
        fail(f"pressing 交卷 took {took:.1f} s to return")


def result():
    app = find_app(APP_NAME)
    texts = [name for _, name in shown(app, "label") if RESULT.search(name)]
    if len(texts) != 1:
        fail(f"result texts {texts}", app)
    print(RESULT.search(texts[0]).group(1))


def review(score):
    app = find_app(APP_NAME)
    scores = [name for _, name in shown(app, "label") if SCORE.match(name)]
    if scores != [f"本次得分:{score}分"]:
        fail(f"score labels {scores}, expected 本次得分:{score}分", app)
    print(f"score: {scores[0]}")


def main():
    Atspi.init()
    phase = sys.argv[1] if len(sys.argv) > 1 else ""
    if phase == "answering" and len(sys.argv) == 3:
        answering(sys.argv[2])
    elif phase == "submit" and len(sys.argv) == 2:
        submit()
    elif phase == "result" and len(sys.argv) == 2:
        result()
    elif phase == "review" and len(sys.argv) == 3:
        review(sys.argv[2])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
