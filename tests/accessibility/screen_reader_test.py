#!/usr/bin/python3

# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

"""The game as a screen reader sees it.

Runs the real program on a private X server, inside the session bus that
dbus-run-session gives this script, with the AT-SPI registry that the bus
starts on demand. Then, as a screen reader would, only through AT-SPI: reads
the title menu, switches the music off in the option window, picks "New Game",
presses 次へ and reads the three message lines after every step, lists the
options of the story's choice, activates the second one and reads the lines
of the scene it leads to, answers the save question at each chapter's end,
and at the title menu again picks Exit.

usage: /usr/bin/python3 screen_reader_test.py PROGRAM GAMEDIR
GAMEDIR is the built game folder: its pictures and music are used, with a
scenario of our own.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The test runs itself again inside a session bus of its own; only that run
# talks to AT-SPI.
INSIDE = "VELMORA_SCREEN_READER_SESSION"
if os.environ.get(INSIDE) == "1":
    try:
        import gi

        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
    except (ImportError, ValueError) as e:
        sys.exit(f"screen reader test: {e}; scripts/setup installs python3-pyatspi")

TIMEOUT = 20.0  # seconds for anything the game should do at once

# A chapter with a choice, then three short ones. Choice 1 of the game's
# table offers "灯りのほうへ行く" (to scene 35) and "まっすぐ帰る" (to scene
# 26). Chapter: (last scene, scenes); scene: (next, choice, background, lines).
CHAPTERS = {
    1: (40, {
        0: (1, 0, 1, ["雨の夜、駅を出た。", "R&&B の看板と &Tab の張り紙。", "\u3000傘を開く。"]),
        1: (2, 0, 1, ["遠くに灯りが見える。", "", "風が冷たい。"]),
        2: (0, 1, 1, ["どうしよう。", "灯りのほうか、家か。", ""]),
        26: (27, 0, 2, ["まっすぐ家に帰った。", "灯りのことは忘れた。", "それでいい。"]),
        27: (30000, 0, 2, ["その夜は、よく眠れた。", "", ""]),
        35: (36, 0, 2, ["灯りのほうへ歩いた。", "古い店があった。", "扉が開いている。"]),
        36: (30000, 0, 2, ["中には誰もいなかった。", "", ""]),
    }),
    # A scene that ends a chapter is gone at once when no question follows.
    2: (1, {0: (1, 0, 1, ["次の朝。", "雨は上がっていた。", ""]),
            1: (30000, 0, 1, ["", "", ""])}),
    3: (1, {0: (1, 0, 2, ["三日目の夕方。", "", "川の音がする。"]),
            1: (30000, 0, 2, ["", "", ""])}),
    4: (1, {0: (1, 0, 1, ["最後の夜。", "灯りはもう見えない。", ""]),
            1: (30000, 0, 1, ["", "", ""])}),
}
OPTIONS = ["灯りのほうへ行く", "まっすぐ帰る"]


def shown(line):
    """A line as the label shows it and a screen reader reads it: the "&"
    rule applied, padding spaces at the ends left out."""
    out, i = "", 0
    while i < len(line):
        if line[i] == "&" and i + 1 < len(line):
            i += 1
        out += line[i]
        i += 1
    return out.strip(" \u3000")


def write_game(source, folder):
    for name in ["RVTitle.jpg", "RVBg001.jpg", "RVBg002.jpg"] + [
        f"RVMUS{n:02d}.mid" for n in range(5)
    ]:
        shutil.copy(os.path.join(source, name), folder)
    for chapter, (last, scenes) in CHAPTERS.items():
        text = f"{last}\r\n"
        for i in range(last + 1):
            nxt, choice, back, lines = scenes.get(i, (0, 0, 0, ["", "", ""]))
            text += f"{i} {nxt} {choice} {back} 0\r\n" + "".join(l + "\r\n" for l in lines)
        with open(os.path.join(folder, f"RVScn{chapter:02d}.txt"), "wb") as f:
            f.write(text.encode("cp932"))


def start_xvfb():
    """A private X server on a display number nobody uses."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write],
        stderr=subprocess.DEVNULL,
    )
    os.close(write)
    number = b""
    deadline = time.monotonic() + TIMEOUT
    os.set_blocking(read, False)
    while not number.endswith(b"\n"):
        if time.monotonic() > deadline or xvfb.poll() is not None:
            raise SystemExit("screen reader test: Xvfb did not start")
        try:
            chunk = os.read(read, 16)
        except BlockingIOError:
            time.sleep(0.02)
            continue
        if not chunk:
            raise SystemExit("screen reader test: Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


class Events:
    """What the program told listeners, as a screen reader hears it."""

    def __init__(self):
        self.heard = []
        for kind in ["object:text-changed:insert", "object:property-change:accessible-name"]:
            pyatspi.Registry.registerEventListener(self.on_event, kind)

    def on_event(self, event):
        try:
            name = event.source.name
        except Exception:
            name = None
        self.heard.append((event.type, name, event.any_data))


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def nothing_seen():
    return "nothing yet"


SEEN = nothing_seen  # what the screen reader sees, for failure messages


def wait_for(what, check, timeout=TIMEOUT):
    """Polls check() until it gives a true value, while events are delivered."""
    deadline = time.monotonic() + timeout
    while True:
        pump()
        try:
            result = check()
        except Exception:
            result = None  # the tree is changing under us; ask again
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}; showing: {SEEN()}")
        time.sleep(0.02)


def states(node):
    return node.getState()


def showing(node):
    s = states(node)
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "velmora":
            return app
    return None


def window(app, name):
    for w in children(app):
        if w.name == name and showing(w):
            return w
    return None


def alerts(app):
    return [w for w in children(app) if w.getRole() == pyatspi.ROLE_ALERT and showing(w)]


def press(node):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click", "activate"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise AssertionError(f"{node.getRoleName()} {node.name!r} has no press action: {names}")


def descendants(node, role):
    out = []
    for c in children(node):
        if c.getRole() == role:
            out.append(c)
        out.extend(descendants(c, role))
    return out


def answer_box(app, button):
    """Reads the message box that shows, if one does, and presses its button
    once, as the player would; then waits for it to go. Its text, or None."""
    for box in alerts(app):
        text = " ".join(l.name for l in descendants(box, pyatspi.ROLE_LABEL) if l.name)
        found = [b for b in descendants(box, pyatspi.ROLE_PUSH_BUTTON) if b.name == button]
        assert found, f"the message box {text!r} has no {button}"
        press(found[0])
        wait_for("the message box to close", lambda: box not in alerts(app))
        return text
    return None


def message_lines(main):
    labels = [l for l in children(main) if l.getRole() == pyatspi.ROLE_LABEL]
    # Label1 to Label3, then the chapter card Label6.
    assert len(labels) == 4, [l.name for l in labels]
    return [l.name for l in labels[:3]]


START = time.monotonic()


def expect(what, actual, wanted):
    if actual != wanted:
        raise AssertionError(f"{what}: read {actual!r}, the player sees {wanted!r}")
    print(f"ok {time.monotonic() - START:5.2f}s {what}: {actual!r}")


PR_SET_CHILD_SUBREAPER = 36


def reap_all(timeout):
    """Waits for every child and orphan we hold; False if some outlive timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return True
        if pid == 0:
            time.sleep(0.02)
    return False


def in_own_session():
    """Runs this script again under dbus-run-session, with a runtime folder of
    its own: the accessibility bus puts its socket there, and runs side by side
    must not share it."""
    for tool in ["Xvfb", "dbus-run-session"]:
        if shutil.which(tool) is None:
            sys.exit(f"screen reader test: {tool} is missing; run scripts/setup")
    # The bus starts the registry as a daemon; when the bus ends, such orphans
    # come to us to be reaped instead of lingering as zombies.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    runtime = tempfile.mkdtemp(prefix="velmora-a11y-run-")
    # A home of its own too: the game, the bus and the registry write nothing
    # into the developer's.
    home = tempfile.mkdtemp(prefix="velmora-a11y-home-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
               XDG_CACHE_HOME=f"{home}/.cache", XDG_DATA_HOME=f"{home}/.local/share",
               XDG_STATE_HOME=f"{home}/.local/state", **{INSIDE: "1"})
    for name in ["DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"]:
        env.pop(name, None)
    session = subprocess.Popen(
        ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
        env=env,
        start_new_session=True,
    )
    try:
        return session.wait(timeout=100)
    except subprocess.TimeoutExpired:
        print("FAILED: the run did not end in 100 s", file=sys.stderr)
        return 1
    finally:
        # Whatever is left of the session (the bus, the registry) goes with it.
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(session.pid, sig)
            except ProcessLookupError:
                pass
            if reap_all(timeout=5):
                break
        shutil.rmtree(runtime, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    if os.environ.get(INSIDE) != "1":
        sys.exit(in_own_session())
    program, source = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="velmora-a11y-")
    xvfb, display = start_xvfb()
    game = None
    try:
        write_game(source, folder)
        # Qt's own buttons (the message boxes' OK and No) in English, whatever
        # the machine's language.
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8", LANGUAGE="")
        game = subprocess.Popen([program], cwd=folder, env=env)
        events = Events()
        app = wait_for("the program on the accessibility bus", find_app)

        def seen():
            out = []
            for w in children(app):
                if showing(w):
                    names = [c.name for c in descendants(w, pyatspi.ROLE_LABEL) if showing(c)]
                    names += [c.name for c in descendants(w, pyatspi.ROLE_LIST_ITEM) if showing(c)]
                    out.append(f"{w.getRoleName()} {w.name!r} {names}")
            return "; ".join(out)
        global SEEN
        SEEN = seen
        told = []

        # The title menu: a list of four options; "New Game" starts chapter 1.
        # Before it, a machine without sound output is told so, once.
        def title_menu():
            text = answer_box(app, "OK")
            if text is not None:
                told.append(text)
            return window(app, "Selction")
        def title_items():
            menu = wait_for("the title menu", title_menu)
            lists = descendants(menu, pyatspi.ROLE_LIST)
            assert len(lists) == 1, "the options are one list"
            return [i for i in children(lists[0]) if showing(i)]
        items = title_items()
        expect("title menu", [i.name for i in items],
               ["New Game", "Load Game", "Option", "Exit"])

        # Option: the music switch, a check box that is on, switched off.
        press(items[2])
        config = wait_for("the option window", lambda: window(app, "Config"))
        switch = [b for b in descendants(config, pyatspi.ROLE_CHECK_BOX) if b.name == "MUSIC"]
        expect("music switch", states(switch[0]).contains(pyatspi.STATE_CHECKED), True)
        press(switch[0])
        wait_for("the switch to go off",
                 lambda: not states(switch[0]).contains(pyatspi.STATE_CHECKED))
        print("ok music switch off")
        done = [b for b in descendants(config, pyatspi.ROLE_PUSH_BUTTON) if b.name == "了"]
        press(done[0])
        wait_for("the option window to close", lambda: window(app, "Config") is None)

        press(title_items()[0])

        # The main window goes by the program's title, as on the taskbar.
        main_window = wait_for("the main window", lambda: window(app, "velmora"))
        button = wait_for("the advance button", lambda: [
            b for b in descendants(main_window, pyatspi.ROLE_PUSH_BUTTON) if b.name == "次へ"])[0]

        def labels():
            return [l for l in children(main_window) if l.getRole() == pyatspi.ROLE_LABEL]

        def card(title):
            found = wait_for(f"the chapter card {title}", lambda: [
                l for l in labels() if l.name == title and showing(l)])
            expect("chapter card", found[0].name, title)

        def step_to(chapter, scene):
            wanted = [shown(l) for l in CHAPTERS[chapter][1][scene][3]]
            if message_lines(main_window) != wanted:
                wait_for("the advance button to come back",
                         lambda: states(button).contains(pyatspi.STATE_ENABLED))
                press(button)
            wait_for(f"the lines of scene {scene}",
                     lambda: message_lines(main_window) == wanted)
            expect(f"chapter {chapter} scene {scene}", message_lines(main_window), wanted)

        card("第一夜")
        for scene in (0, 1, 2):
            step_to(1, scene)
        # A reader that reads text rather than names gets the same line.
        expect("Label1 as text", labels()[0].queryText().getText(0, -1), "どうしよう。")

        # Each new line was announced: its text inserted, its name changed.
        heard = wait_for("the announcement of the last line", lambda: [
            e for e in events.heard
            if e[0] == "object:text-changed:insert" and e[2] == "灯りのほうか、家か。"])
        print(f"ok announced: {heard[0]}")
        for line in ["雨の夜、駅を出た。", "遠くに灯りが見える。", "どうしよう。"]:
            assert any(e[0].startswith("object:property-change:accessible-name")
                       and e[1] == line for e in events.heard), f"no name change to {line!r}"

        # The choice: its options listed, the second one taken; its scene
        # comes at once, without a press.
        choice = wait_for("the choice window", lambda: window(app, "Selction"))
        items = [i for i in children(descendants(choice, pyatspi.ROLE_LIST)[0]) if showing(i)]
        expect("options", [i.name for i in items], OPTIONS)
        press(items[1])
        wait_for("the choice window to close", lambda: window(app, "Selction") is None)
        wanted = [shown(l) for l in CHAPTERS[1][1][26][3]]
        wait_for("the lines of the second option's scene",
                 lambda: message_lines(main_window) == wanted)
        expect("after the second option", message_lines(main_window), wanted)

        # The history, opened by the wheel over the picture: one list item per
        # step, the chapter's title first; a click closes it and steps nothing.
        x, y, w, h = main_window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdo = dict(os.environ, DISPLAY=display)
        subprocess.run(["xdotool", "mousemove", str(x + 400), str(y + 200), "click", "4"],
                       env=xdo, check=True)
        groups = ["第一夜"] + [" ".join(shown(l) for l in CHAPTERS[1][1][s][3] if shown(l))
                              for s in (0, 1, 2, 26)]
        history = wait_for("the history's list", lambda: [
            [i.name for i in children(l) if showing(i)]
            for l in descendants(main_window, pyatspi.ROLE_LIST)])
        expect("history", history[0], groups)
        subprocess.run(["xdotool", "click", "1"], env=xdo, check=True)
        wait_for("the history to close",
                 lambda: not descendants(main_window, pyatspi.ROLE_LIST))
        expect("after the history", message_lines(main_window), wanted)
        step_to(1, 27)

        # Each chapter's end: the save question, answered no, then the next
        # chapter; after the fourth, the title menu again, and Exit.
        for chapter, title in [(2, "第二夜"), (3, "第三夜"), (4, "第四夜")]:
            wait_for("the advance button to come back",
                     lambda: states(button).contains(pyatspi.STATE_ENABLED))
            press(button)
            question = wait_for("the save question", lambda: answer_box(app, "No"))
            expect("question", question, "セーブしますか？")
            card(title)
            step_to(chapter, 0)
        wait_for("the advance button to come back",
                 lambda: states(button).contains(pyatspi.STATE_ENABLED))
        press(button)
        menu = wait_for("the title menu again", lambda: window(app, "Selction"))
        items = [i for i in children(descendants(menu, pyatspi.ROLE_LIST)[0]) if showing(i)]
        expect("title menu", [i.name for i in items][3], "Exit")
        press(items[3])
        try:
            code = game.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError("Exit did not end the program")
        expect("the program's exit status", code, 0)

        for message in told:
            print(f"told: {message}")
        print("ok")
    finally:
        if game is not None:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        print(f"FAILED: {e}", file=sys.stderr)
        sys.exit(1)
