#!/usr/bin/python3
"""The game as a screen reader sees it, through AT-SPI.

Started by run_screen_reader.sh inside its own X server and session bus, with
the game already running. Plays the first chapter up to its first choice the
way a blind player would: every action goes through the accessibility
interface (the error box's OK, the title menu's list, the advance button, the
choice's list), and at every step the three message lines read through it must
be the lines of the scene the scenario file says comes next. At the choice the
options must be the ones the story offers; the second is activated and the
game must go on at the scene that option leads to.

The expected lines come from the game folder's own files, read here as the
game reads them; where each option leads comes from velmora-tool graph.
"""

import re
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

GAME_DIR, TOOL = sys.argv[1], sys.argv[2]
STEP_TIMEOUT = 20.0  # seconds; the advance button rests a second after a click


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def read_scenario(path):
    """The scenes of a file in its regular layout: {index: (next, choice, lines)}."""
    with open(path, "rb") as f:
        text = f.read().split(b"\x1a")[0].decode("cp932")
    rows = text.split("\r\n")
    last = int(rows[0].split()[0])
    scenes = {}
    for i in range(last + 1):
        numbers = rows[1 + 4 * i].split()
        scenes[i] = (int(numbers[1]), int(numbers[2]), rows[2 + 4 * i : 5 + 4 * i])
    return scenes


def option_targets(chapter):
    """{(scene, option): (target, wording)} from the graph, drawn with every scene."""
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([TOOL, "graph", "--every-scene", GAME_DIR, d + "/story.dot"], check=True)
        with open(d + "/story.dot", encoding="utf-8") as f:
            text = f.read()
    targets = {}
    pattern = r's%d_(\d+) -> s%d_(\d+)\s*\[label="(\d)\. ([^"]*)"' % (chapter, chapter)
    for m in re.finditer(pattern, text):
        targets[(int(m.group(1)), int(m.group(3)))] = (int(m.group(2)), m.group(4))
    return targets


def pump(seconds):
    """Lets AT-SPI's events arrive while waiting."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(what, condition, timeout=STEP_TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            value = condition()
        except Exception:  # an object that went away while we looked
            value = None
        if value:
            return value
        pump(0.1)
    fail("timed out waiting for " + what)


def children(acc):
    return [c for c in acc if c is not None]


def find_all(acc, predicate):
    found = [acc] if predicate(acc) else []
    for c in children(acc):
        found += find_all(c, predicate)
    return found


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def enabled(acc):
    return acc.getState().contains(pyatspi.STATE_ENABLED)


def press(acc):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s %r offers no Press action (%s)" % (acc.getRoleName(), acc.name, names))
    action.doAction(names.index("Press"))


def game_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "velmora":
            return app
    return None


def frame(app, name):
    for f in children(app):
        if f.getRoleName() == "frame" and f.name == name:
            return f
    return None


def message_lines(main):
    labels = [c for c in children(main) if c.getRoleName() == "label"]
    return [labels[i].name for i in range(3)]


def shown_options(choice):
    lists = [c for c in children(choice) if c.getRoleName() == "list"]
    if not lists:
        return []
    return [o for o in children(lists[0]) if o.getRoleName() == "list item" and showing(o)]


text_changes = []


def on_text_changed(event):
    if event.type.startswith("object:text-changed:insert"):
        text_changes.append(event.any_data)


def main():
    scenes = read_scenario(GAME_DIR + "/RVScn01.txt")
    targets = option_targets(1)
    app = wait_for("the game on the accessibility bus", game_app)
    # Listening starts once the game is on the bus, as with a screen reader
    # that was running before the game: a listener registered while the game's
    # accessibility was still starting up went unheard in about one run of five.
    pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
    # Without a sound device the game says so once, in a message box.
    box = wait_for(
        "the title menu or the sound message",
        lambda: frame(app, "Selction") or [a for a in children(app) if a.getRoleName() == "alert"],
    )
    if isinstance(box, list):
        ok = find_all(box[0], lambda a: a.getRoleName() == "push button" and a.name == "OK")
        print("message box: " + " / ".join(a.name for a in find_all(box[0], lambda a: a.getRoleName() == "label")))
        press(ok[0])

    title = wait_for("the title menu", lambda: frame(app, "Selction"))
    options = wait_for("the title menu's options", lambda: shown_options(title))
    names = [o.name for o in options]
    print("title menu: " + " / ".join(names), flush=True)
    if names != ["New Game", "Load Game", "Option", "Exit"]:
        fail("the title menu reads %r" % names)
    press(options[0])

    main_window = wait_for("the main window", lambda: frame(app, "Orvenne"))
    card = wait_for(
        "the chapter card",
        lambda: [l for l in children(main_window) if l.getRoleName() == "label" and showing(l) and l.name],
    )
    print("card: " + card[0].name, flush=True)
    if card[0].name != "第一夜":
        fail("the chapter card reads %r" % card[0].name)
    button = [b for b in children(main_window) if b.getRoleName() == "push button"]
    if not button or button[0].name != "次へ":
        fail("the advance button is named %r" % [b.name for b in button])
    button = button[0]

    def step_to(index):
        """Presses the advance button and waits for scene index to be read."""
        wait_for("the advance button to be enabled", lambda: enabled(button) and showing(button))
        before = message_lines(main_window)
        del text_changes[:]
        press(button)
        expected = scenes[index][2]
        wait_for(
            "scene %d's lines %r (read %r)" % (index, expected, message_lines(main_window)),
            lambda: message_lines(main_window) == expected,
        )
        # Each new line is announced once the window has drawn it.
        new = [line for was, line in zip(before, expected) if line and line != was]
        wait_for(
            "scene %d's new lines announced as text changes %r (heard %r)" % (index, new, text_changes),
            lambda: all(line in text_changes for line in new),
        )
        print("scene %d: %s" % (index, " | ".join(expected)), flush=True)

    index = 0
    step_to(index)
    steps = 1
    while scenes[index][0] != 0:
        index = scenes[index][0]
        step_to(index)
        steps += 1

    choice = frame(app, "Selction")
    options = wait_for("the choice's options", lambda: shown_options(choice))
    names = [o.name for o in options]
    expected = [targets[(index, k)][1] for k in (1, 2) if (index, k) in targets]
    if (index, 3) in targets:
        expected.append(targets[(index, 3)][1])
    print("choice at scene %d: %s" % (index, " / ".join(names)), flush=True)
    if names != expected:
        fail("the choice offers %r; the story says %r" % (names, expected))

    target = targets[(index, 2)][0]
    press(options[1])
    wait_for(
        "scene %d after the second option (read %r)" % (target, message_lines(main_window)),
        lambda: message_lines(main_window) == scenes[target][2],
    )
    wait_for("the choice window to close", lambda: not shown_options(choice))
    print("after option 2: scene %d: %s" % (target, " | ".join(scenes[target][2])), flush=True)
    print("ok: %d steps read, choice taken" % steps, flush=True)


main()
