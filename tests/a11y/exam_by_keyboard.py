#!/usr/bin/python3
"""A whole exam by keyboard alone, as a screen-reader user takes it.

The real program runs on a copy of the sample bank, on a virtual screen with a
window manager; this script only presses keys (no clicks) and reads what the
program shows through the accessibility bus: every question, the answer text
of every choice, the question number, and at the end the score sheet. Every
question is answered with its key (read from the bank copy), so the sheet must
say 1000/1000.

Arguments: the program, the folder of the sample bank. Run inside a D-Bus
session (exam_by_keyboard.sh starts one).
"""
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

TOTAL_SECONDS = 110  # the whole scenario, start-up included
QUESTIONS = 60
CANDIDATE = "Ada Keyboard"


class Failure(Exception):
    pass


class Desktop:
    """A virtual screen, a window manager and the program on a copy of the
    bank, all ended (and the copy removed) by close()."""

    def __init__(self, program, bank, screen="1280x1024x24", **environment):
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix="corvantis-a11y-")
        self.errors = tempfile.TemporaryFile()  # what the program wrote to stderr
        try:
            self.open(program, bank, screen, environment)
        except BaseException:
            self.close()
            raise

    def open(self, program, bank, screen, environment):
        shutil.copytree(bank, self.folder, dirs_exist_ok=True)
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", screen, "-nolisten", "tcp"],
                   pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        ready = os.path.join(self.folder, "window-manager-ready")
        self.start(["openbox", "--sm-disable", "--startup", "touch " + ready], env=self.env)
        wait_for("the window manager", lambda: os.path.exists(ready), 10, lambda: "nothing")
        # Qt's bridge to the accessibility bus, on whether or not a screen reader runs.
        self.env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **environment)
        self.program = self.start([program, self.folder], env=self.env, stderr=self.errors)

    def start(self, command, **options):
        options.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def program_log(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace")[-800:]

    def bank(self):
        return sqlite3.connect("file:%s?mode=ro" % os.path.join(self.folder, "varnex09.mdb"), uri=True)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


deadline = time.monotonic() + TOTAL_SECONDS

# The objects that told the bus they got the focus, as a screen reader hears it.
focus_events = []


def on_focus(event):
    if event.detail1:
        focus_events.append(event.source)


def wait_for(what, probe, seconds, on_screen):
    """probe() until it gives a true value, at most the given seconds."""
    end = min(time.monotonic() + seconds, deadline)
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):  # the bus's events
            pass
        try:
            value = probe()
        except Exception:  # an object that went away while it was read
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("waited %.0f s for %s; on screen: %s" % (seconds, what, on_screen()))
        time.sleep(0.02)


def press(desktop, *keys):
    subprocess.run(["xdotool", "key", "--delay", "15"] + list(keys), env=desktop.env, check=True)


def type_text(desktop, text):
    subprocess.run(["xdotool", "type", "--delay", "15", text], env=desktop.env, check=True)


def states(accessible):
    return accessible.getState()


def descendants(root):
    """Every object under root, breadth first."""
    queue = [root]
    while queue:
        accessible = queue.pop(0)
        yield accessible
        for index in range(accessible.childCount):
            child = accessible.getChildAtIndex(index)
            if child is not None:
                queue.append(child)


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return accessible.name


class Screen:
    """What the program shows, read through the accessibility bus."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.app = None

    def application(self):
        if self.app is None:
            registry = pyatspi.Registry.getDesktop(0)
            for index in range(registry.childCount):
                app = registry.getChildAtIndex(index)
                if app is not None and app.get_process_id() == self.desktop.program.pid:
                    app.set_cache_mask(pyatspi.Atspi.Cache.NONE)  # every read asks the program
                    self.app = app
        return self.app

    def windows(self):
        app = self.application()
        if app is None:
            return []
        found = []
        for index in range(app.childCount):
            window = app.getChildAtIndex(index)
            if window is not None and states(window).contains(pyatspi.STATE_SHOWING):
                found.append(window)
        return found

    def active(self):
        for window in self.windows():
            if states(window).contains(pyatspi.STATE_ACTIVE):
                return window
        return None

    def focused(self):
        window = self.active()
        if window is None:
            return None
        # The innermost: a menu bar keeps its state while its item has the focus;
        # but not a text box's inner area, which is no control of its own.
        found = None
        for accessible in descendants(window):
            if states(accessible).contains(pyatspi.STATE_FOCUSED) and accessible.getRole() != pyatspi.ROLE_FILLER:
                found = accessible
        return found

    def describe(self):
        if self.desktop.program.poll() is not None:
            return "nothing: the program ended with %s (%s)" % (
                self.desktop.program.returncode, self.desktop.program_log())
        try:
            windows = ", ".join("%r%s" % (w.name, " (active)" if states(w).contains(pyatspi.STATE_ACTIVE) else "")
                                for w in self.windows()) or "no window"
            focus = self.focused()
            focus = "%s %r %r" % (focus.getRoleName(), focus.name, text_of(focus)[:80]) if focus else "nothing"
            return "windows %s; focus on %s" % (windows, focus)
        except Exception as error:
            return "unreadable (%s)" % error

    def wait_window(self, title, seconds=10):
        def probe():
            window = self.active()
            return window if window is not None and window.name == title else None
        return wait_for("the active window %r" % title, probe, seconds, self.describe)

    def wait_focus(self, what, matches, seconds=5):
        def probe():
            focus = self.focused()
            return focus if focus is not None and matches(focus) else None
        return wait_for(what, probe, seconds, self.describe)

    def find(self, window, role, name):
        for accessible in descendants(window):
            if accessible.getRole() == role and accessible.name == name \
                    and states(accessible).contains(pyatspi.STATE_SHOWING):
                return accessible
        raise Failure("no %s named %r in %r; on screen: %s" % (role, name, window.name, self.describe()))


def is_choice(focus):
    return focus.name.startswith("Choice ") and focus.getRole() in (pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX)


def take_exam(desktop, screen):
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    bank = desktop.bank()
    screen.wait_window("Corvantis", 20)

    # Exam menu, Varnex Exam #1, the name, the test information, the notice.
    # Keys pressed while the new window is still taking the keyboard can be
    # lost: the menu is asked for again, a few times.
    for attempt in range(3):
        press(desktop, "alt+e")
        try:
            screen.wait_focus("the Exam menu's first entry", lambda f: f.name == "Varnex Exam #1", 3)
            break
        except Failure:
            if attempt == 2:
                raise
            press(desktop, "Escape")
            press(desktop, "Escape")
    press(desktop, "Return")
    screen.wait_window("Type_Name")
    press(desktop, "ctrl+a")
    type_text(desktop, CANDIDATE)
    press(desktop, "Return")
    wait_for("the test information window", lambda: screen.active() and any(
        a.name == "Next >>" for a in descendants(screen.active())), 10, screen.describe)
    first = screen.wait_focus("the focus in the test information's first box", lambda f: True)
    press(desktop, "Tab")  # goes to the next box and types nothing: the window stays
    screen.wait_focus("Tab to move on from %r" % first.name, lambda f: f.name != first.name)
    press(desktop, "alt+n")
    screen.wait_window("Please Note...")
    screen.wait_focus("OK in the start notice", lambda f: f.name == "OK")
    press(desktop, "space")
    exam = screen.wait_window("Exam #1")

    # The exam window's controls live as long as it: read them once, then ask
    # each for its state, text and description as the questions change.
    controls = {}
    for accessible in descendants(exam):
        if accessible.getRole() != pyatspi.ROLE_FILLER:
            controls.setdefault((accessible.getRole(), accessible.name), accessible)
    try:
        question_box = controls[(pyatspi.ROLE_TEXT, "Question")]
        id_box = controls[(pyatspi.ROLE_TEXT, "ID")]
        number_label = controls[(pyatspi.ROLE_LABEL, "Question No. 1")]
    except KeyError as missing:
        raise Failure("the exam window lacks %s; on screen: %s" % (missing, screen.describe()))

    def focused():
        return next((a for a in controls.values() if states(a).contains(pyatspi.STATE_FOCUSED)), None)

    def wait_focus(what, matches):
        return wait_for(what, lambda: (lambda f: f if f is not None and matches(f) else None)(focused()), 5,
                        screen.describe)

    def wait_question(number):
        label = "Question No. %d" % number
        wait_for(label, lambda: number_label.name == label, 5, lambda: "%r; %s" % (number_label.name,
                                                                               screen.describe()))
        wait_focus("the focus on question %d's text" % number, lambda f: f == question_box)
        wait_for("question %d's text to be announced" % number, lambda: question_box in focus_events, 5,
                 screen.describe)

    # A move made with the focus on the question already announces the new one too.
    wait_question(1)
    for key, number in (("alt+n", 2), ("alt+p", 1)):
        focus_events.clear()
        press(desktop, key)
        wait_question(number)

    for number in range(1, QUESTIONS + 1):
        wait_question(number)
        question_id = int(text_of(id_box))
        row = bank.execute("select e.question, e.answer1, e.answer2, e.answer3, e.answer4, k.correctanswer1,"
                           " k.correctanswer2, k.correctanswer3, k.correctanswer4 from exam1 e join exam11 k"
                           " on k.ID = e.ID where e.ID = ?", (question_id,)).fetchone()
        if row is None:
            raise Failure("question %d shows ID %d, which exam1 lacks" % (number, question_id))
        if text_of(question_box) != (row[0] or ""):
            raise Failure("question %d (ID %d) reads %r" % (number, question_id, text_of(question_box)[:80]))
        key = [bool(mark) for mark in row[5:9]]
        single = states(controls[(pyatspi.ROLE_RADIO_BUTTON, "Choice 1")]).contains(pyatspi.STATE_SHOWING)
        role = pyatspi.ROLE_RADIO_BUTTON if single else pyatspi.ROLE_CHECK_BOX
        choices = [controls[(role, "Choice %d" % n)] for n in range(1, 5)]
        for n, choice in enumerate(choices, 1):
            if choice.description != (row[n] or ""):
                raise Failure("choice %d of question %d is read %r, not its answer %r" % (
                    n, number, choice.description, row[n]))

        # Tab from the question to the first choice (past the exhibit button, if any).
        focus = question_box
        for _ in range(3):
            press(desktop, "Tab")
            left = focus
            focus = wait_focus("Tab to move on from %r" % left.name, lambda f: f != left)
            if focus in choices:
                break
        else:
            raise Failure("Tab from question %d never reached a choice; on screen: %s" % (number, screen.describe()))
        if single:
            wanted = key.index(True) + 1
            current = choices.index(focus) + 1
            while current != wanted:  # arrows move within the option group
                press(desktop, "Down" if wanted > current else "Up")
                current += 1 if wanted > current else -1
                wait_focus("the focus on Choice %d" % current, lambda f: f is choices[current - 1])
            press(desktop, "space")
        else:
            for n in range(1, 5):
                wait_focus("the focus on Choice %d" % n, lambda f: f is choices[n - 1])
                if states(choices[n - 1]).contains(pyatspi.STATE_CHECKED) != key[n - 1]:
                    press(desktop, "space")
                if n < 4:
                    press(desktop, "Tab")
        for n in range(1, 5):
            wait_for("choice %d of question %d %s" % (n, number, "ticked" if key[n - 1] else "clear"),
                     lambda: states(choices[n - 1]).contains(pyatspi.STATE_CHECKED) == key[n - 1], 3,
                     screen.describe)
        focus_events.clear()
        press(desktop, "alt+n" if number < QUESTIONS else "alt+e")

    sheet = screen.wait_window("Score Sheet")
    texts = [a.name for a in descendants(sheet) if a.getRole() == pyatspi.ROLE_LABEL]
    for expected in ("Examination Score Report", CANDIDATE, "Varnex(318-740) Practice Exam", "700/1000",
                     "1000/1000", "Congratulations!"):
        if expected not in texts:
            raise Failure("the score sheet lacks %r; it reads %r" % (expected, texts))
    focus = screen.wait_focus("the focus in the score sheet", lambda f: True)
    if focus.name == "Print":
        raise Failure("the score sheet opens with the focus on Print")
    press(desktop, "alt+e")  # Exit clears the marks and shows the main window
    screen.wait_window("Corvantis")


def main():
    program, bank = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    try:
        desktop = Desktop(program, bank)
        try:
            take_exam(desktop, Screen(desktop))
        finally:
            desktop.close()
        if desktop.program.returncode != 0:  # asked to end, it ends in order
            raise Failure("the program ended with %s: %s" % (desktop.program.returncode, desktop.program_log()))
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    print("A whole exam of %d questions by keyboard, read through the accessibility bus, in %.1f s."
          % (QUESTIONS, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
