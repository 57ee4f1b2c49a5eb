#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

"""The game on a real desktop, played as a person plays it.

Starts its own X server (Xvfb), window manager (openbox) and sound server
(PulseAudio with a null sink), starts the built game as scripts/run does and
plays it with real X input (xdotool): the title menu, steps by the button and
by Tab, the right-click menu, a story choice, the save question and the real
file dialogs, the music switch heard at the sink, a minute of music while
every core is busy, Load, Exit, a start without sound, a start at scale
factor 2, and the reading comforts (the history on the wheel, Ctrl skipping
to the first choice in a second play, A reading three scenes on its own, H
hiding the text). Every stage keeps a screenshot in BUILD/desktop-test/ and checks
pixels on it, not only that it exists.

This file holds the stages; beside it are what they use: harness.py (the
layout, waiting, failing a stage), pictures.py (screenshots), desktop.py (the
servers and X input), sound.py (the sink's recording) and game.py (one run of
the game).

Usage: tests/desktop/desktop_test.py [BUILD] [--only PART] [--skip STAGE]
(BUILD defaults to ./build; exit status 1 when a stage failed)
"""

import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from harness import (
    REPO, MAIN_W, MAIN_H, CHOICE_W, CHOICE_H, CONFIG_W, CONFIG_H, BUTTON, LINES, CARD, PINK,
    MENU_GREY, APP_TITLE, SCREEN_W, SCREEN_H, RATE, SHORT, LONG, StageFailed, check, wait_for, run)
from desktop import Desktop
from sound import Recorder, peak, silence_runs, GAP, sounds, silent
from game import Game, outlined, differences, centred, option_centre, headless_requests


# ---------------------------------------------------------------- the stages

class Acceptance:
    def __init__(self, build, out, skip=()):
        self.build, self.out, self.skip = build, out, set(skip)
        self.results = []
        self.number = 0
        self.game = None
        self.work = tempfile.mkdtemp(prefix="velmora-desktop-")
        self.saves = os.path.join(self.work, "saves")
        os.makedirs(self.saves)
        self.d = Desktop(self.work)
        self.ref = {}  # pictures of the unscaled game that later stages compare with

    # -- bookkeeping

    def keep(self, name, rect=None):
        """Keeps a screenshot of the game's part of the screen."""
        self.number += 1
        if rect is None:
            if self.game is not None and self.game.main is not None:
                x, y, w, h = self.game.main[1]
                rect = (x - 80, y - 80, w + 160, h + 160)
            else:
                rect = (0, 0, SCREEN_W, SCREEN_H)
        shot = self.d.screen.grab(rect)
        shot.save_png(os.path.join(self.out, f"{self.number:02d}-{name}.png"))
        return shot

    def group(self, title, stages):
        print(f"== {title}", flush=True)
        failed = False
        for name, fn in stages:
            if name in self.skip:
                self.results.append((title, name, "skipped", 0.0, "asked to"))
                print(f"   {name}: skipped, as asked", flush=True)
                continue
            if failed:
                self.results.append((title, name, "not run", 0.0, ""))
                print(f"   {name}: not run", flush=True)
                continue
            start = time.monotonic()
            self.problems = []
            try:
                detail = fn() or ""
                status = "ok"
                if self.problems:
                    # The game can go on, so the later stages still run.
                    status, detail = "FAILED", "; ".join(self.problems)
                    self.keep(f"{name}-FAILED")
            except Exception as e:  # a fault of the test itself is told the same way
                status, failed = "FAILED", True
                detail = str(e) if isinstance(e, StageFailed) else f"{type(e).__name__}: {e}"
                try:
                    self.keep(f"{name}-FAILED")
                except Exception as shot_error:  # the screen itself may be gone
                    detail += f" (no screenshot: {shot_error})"
            seconds = time.monotonic() - start
            self.results.append((title, name, status, seconds, detail))
            print(f"   {name}: {status} ({seconds:.1f} s){' - ' + detail if detail else ''}", flush=True)
        if self.game is not None:
            self.game.kill()
            self.game = None

    def soft(self, condition, message):
        """A fault that fails the stage but leaves the game playable."""
        if not condition:
            self.problems.append(message)

    # -- what the main window shows

    def lines(self):
        return self.game.grab(*LINES)

    def scene(self):
        """The picture and the lines: everything a step may change, the button aside."""
        return self.game.grab(0, 0, BUTTON[0], MAIN_H)

    def button_look(self):
        return self.game.grab(*BUTTON)

    def button_face(self):
        """The button inside its focus rectangle: the glyph, bright or dark."""
        x, y, w, h = BUTTON
        return self.game.grab(x + 5, y + 5, w - 10, h - 10)

    def choice(self):
        return self.game.find(CHOICE_W, CHOICE_H)

    def choice_shot(self):
        win = self.choice()
        check(win is not None, "the choice window is not on the screen")
        return self.d.screen.grab(win[1])

    def title_picture_shown(self):
        """The title picture, not the bare window colour, around the menu."""
        top = self.game.grab(0, 0, MAIN_W, 200)
        return top.fraction(PINK) < 0.2 and top.colours() > 200

    def start(self, **kw):
        self.game = Game(self.d, self.build, **kw)
        return self.game

    def wait_title_menu(self):
        win = self.game.wait_window("the title menu", CHOICE_W, CHOICE_H, timeout=LONG)
        wait_for("the title menu's outline", lambda: outlined(self.choice_shot(), self.game.k))
        return win

    def groups(self):
        return [
            ("play", "a first chapter played", self.play_stages()),
            ("music", "the music switch and a busy machine", self.music_stages()),
            ("load", "a restart and Load", self.load_stages()),
            ("nosound", "a machine without sound", self.nosound_stages()),
            ("scale2", "a screen scaled by two", self.scale_stages()),
            ("zoom", "fractional scales, the zoom keys and fullscreen", self.zoom_stages()),
            ("comforts", "the history, skipping, auto and the picture alone", self.comfort_stages()),
            ("scans", "backgrounds of thousands of scans or of 64 million pixels", self.scan_stages()),
            # Last: it kills the sound server every group before it plays to.
            ("soundserver", "the sound server restarted mid-scene", self.sound_server_stages()),
        ]

    # -- a game played through its first chapter

    def play_stages(self):
        return [
            ("title-menu", self.title_menu),
            ("click-on-title-keeps-menu", self.click_on_title),
            ("new-game", self.new_game),
            ("step-by-button", self.step_by_button),
            ("step-by-tab", self.step_by_tab),
            ("right-click-menu", self.right_click_menu),
            ("drag-moves-window", self.drag_window),
            ("choice-by-mouse", self.first_choice),
            ("play-to-chapter-end", self.play_to_chapter_end),
            ("save-question-in-front", self.save_question),
            ("save-question-yes", self.save_question_yes),
            ("save-dialog", self.save_dialog),
            ("save-file", self.save_file),
            ("next-chapter", self.next_chapter),
            ("exit-from-menu", self.exit_from_menu),
        ]

    def title_menu(self):
        self.start(name="play")
        x, y, w, h = self.game.main[1]
        check(centred(x, y, w, h, 1), f"the main window is at {x},{y}, not centred")
        menu = self.wait_title_menu()
        mx, my = menu[1][:2]
        check(centred(mx, my, CHOICE_W, CHOICE_H, 1), f"the title menu is at {mx},{my}, not centred")
        wait_for("the title picture", self.title_picture_shown)
        shot = self.choice_shot()
        check(outlined(shot) == 1, "option 1 is not outlined when the menu opens")
        check(shot.fraction((255, 255, 255)) > 0.3, "the menu's white panel is missing")
        check(shot.crop(8, 8, 297, 96).count((0, 0, 0)) > 200, "the menu's options show no text")
        # A taskbar shows the window's name: the application's title (the
        # program's name, as error boxes show it), not the caption "Orvenne".
        name = self.d.prop(self.game.main[0], "_NET_WM_NAME").split("=", 1)[-1].strip()
        self.soft(name == f'"{APP_TITLE}"', f"a taskbar would show the main window as {name}, not \"{APP_TITLE}\"")
        self.ref["title-top"] = self.game.grab(0, 0, MAIN_W, 200)
        self.ref["title-menu"] = shot
        self.keep("title-menu")
        return f"window {w}x{h} at {x},{y}"

    def click_on_title(self):
        menu = self.choice()
        before = self.choice_shot()
        self.game.click(40, 40)
        # Nothing may change: watch the menu for a second.
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            now = self.d.screen.grab(menu[1])
            check(now.same_fraction(before) > 0.95,
                  "the title menu went behind the main window after a click on the title picture")
            time.sleep(0.1)
        check(self.d.above(menu[0], self.game.main[0]), "the title menu is not stacked above the main window")
        # Still usable: the outline follows the pointer.
        for n in (2, 4, 1):
            self.game.move(*option_centre(n), window=menu)
            wait_for(f"the outline on option {n}", lambda: outlined(self.choice_shot()) == n)
        self.keep("click-on-title")

    def new_game(self):
        menu = self.choice()
        self.game.click(*option_centre(1), window=menu)
        wait_for("the title menu to close", lambda: self.choice() is None)
        wait_for("the chapter card", lambda: self.game.grab(*CARD).count((0, 0, 0)) > 300)
        check(self.game.grab(0, 0, MAIN_W, 160).fraction(PINK) > 0.95, "the card does not stand on the bare window")
        self.ref["card-1"] = self.game.grab(*CARD)
        self.requests = 0
        self.enabled = self.button_look()
        self.enabled_face = self.button_face()
        check(self.enabled.fraction(PINK) < 0.5, "the advance button is not shown")
        self.keep("chapter-card")

    def wait_ready(self):
        """Waits until the button is back ("button", or "focused" when it holds
        the focus), a choice is offered or a question asked."""
        def state():
            if self.game.others():
                return "dialog"
            if self.choice() is not None:
                return "choice"
            if self.button_face().pixels == self.enabled_face.pixels:
                # Focused when the window came back to it while a choice
                # was open: then Tab leaves it be, and a click steps.
                return "button" if self.button_look().pixels == self.enabled.pixels else "focused"
            return None
        return wait_for("the advance button to come back, a choice or a question", state, timeout=SHORT)

    def step(self, how):
        """One advance request; returns what it led to."""
        before = self.scene()
        if how == "button":
            self.game.click(BUTTON[0] + 40, BUTTON[1] + 50)
        else:
            self.d.key("Tab")
        self.requests += 1

        def after():
            if self.game.others():
                return "dialog"
            if self.choice() is not None:
                return "choice"
            if self.scene().pixels != before.pixels:
                return "scene"
            return None
        return wait_for(f"a step after the advance request ({how})", after, timeout=SHORT)

    def step_as(self, how, state):
        """A step by the button or by Tab, by the button while it holds the focus."""
        how = "button" if state == "focused" else how
        self.step(how)
        self.steps[how] += 1

    def step_by_button(self):
        self.wait_ready()
        before = self.game.grab(0, 0, MAIN_W, 160)
        check(self.step("button") == "scene", "the first step did not draw a scene")
        check(self.lines().count((255, 255, 255)) > 200, "the scene's lines are not drawn")
        pic = self.game.grab(0, 0, MAIN_W, 160)
        check(pic.fraction(PINK) < 0.2 and pic.same_fraction(before) < 0.5, "the scene's picture is not drawn")
        self.keep("step-by-button")

    def step_by_tab(self):
        check(self.wait_ready() == "button", "the button did not come back")
        check(self.step("tab") == "scene", "Tab did not step to the next scene")
        self.keep("step-by-tab")

    def right_click_menu(self):
        check(self.wait_ready() in ("button", "focused"), "the button did not come back")
        before = self.lines()
        x, y = self.game.at(400, 150)
        self.d.click(x, y, button=3)
        menu = self.wait_menu(before)
        mx, my, mw, mh = menu[1]
        check(abs(mx - x) <= 2 and abs(my - y) <= 2, f"the menu opened at {mx},{my}, not at the pointer {x},{y}")
        face = self.d.screen.grab(menu[1])
        check(face.fraction(MENU_GREY) > 0.5 and face.count((0, 0, 0)) > 10, "the menu shows no item")
        self.keep("right-click-menu")
        # It stays until clicked, and nothing steps meanwhile.
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            check(menu[0] in self.game.others(), "the right-click menu closed by itself")
            check(self.lines().pixels == before.pixels, "the story stepped while the menu was open")
            time.sleep(0.1)
        # A click elsewhere closes it, and still nothing steps.
        self.game.click(400, 150)
        wait_for("the menu to close after a click beside it", lambda: not self.game.others())
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            check(self.lines().pixels == before.pixels, "closing the menu stepped the story")
            time.sleep(0.1)
        self.keep("menu-closed")

    def drag(self, x, y, dx, dy):
        """The left button pressed at x, y on the screen and the pointer moved by dx, dy."""
        self.d.move(x, y)
        self.d.xdo("mousedown", 1)
        # A hand's first few pixels, as the press becomes a drag, then the way.
        self.d.xdo("mousemove", x + (5 if dx > 0 else -5), y)
        time.sleep(0.05)
        for i in range(1, 11):
            self.d.xdo("mousemove", x + dx * i // 10, y + dy * i // 10)
            time.sleep(0.02)
        self.d.xdo("mouseup", 1)

    def drag_window(self):
        # The borderless window is taken by its picture and moved; nothing else
        # changes, and the menu then opens at the pointer, not where the
        # window was.
        check(self.wait_ready() in ("button", "focused"), "the button did not come back")
        before = self.lines()
        wid, start = self.game.main
        x, y = self.game.at(400, 150)
        self.drag(x, y, -200, -100)

        def moved():
            geo = self.game.windows().get(wid)
            if not geo or geo[:2] == start[:2]:
                return None
            time.sleep(0.3)
            return geo if self.game.windows().get(wid) == geo else None
        now = wait_for("the window to follow the drag and stop", moved)
        # The window system takes over once the press is a drag: the few
        # pixels before that may be left behind.
        check(abs(now[0] - (start[0] - 200)) <= 6 and abs(now[1] - (start[1] - 100)) <= 6,
              f"the window went from {start[:2]} to {now[:2]}, not by -200,-100")
        self.game.main = (wid, now)
        self.keep("dragged")
        check(self.lines().pixels == before.pixels, "the drag stepped the story")
        px, py = self.game.at(400, 150)
        self.d.click(px, py, button=3)
        menu = self.wait_menu(before)
        mx, my = menu[1][:2]
        check(abs(mx - px) <= 2 and abs(my - py) <= 2,
              f"after the move the menu opened at {mx},{my}, not at the pointer {px},{py}")
        self.d.key("Escape")
        wait_for("the menu to close", lambda: not self.game.others())
        # Back where the other stages expect it.
        self.drag(px, py, 200, 100)
        back = wait_for("the window to come back", lambda: (lambda g: g if g and abs(g[0] - start[0]) <= 12
                                                             and abs(g[1] - start[1]) <= 12 else None)(
            self.game.windows().get(wid)))
        time.sleep(0.3)
        back = self.game.windows().get(wid)
        self.game.main = (wid, back)
        check(self.lines().pixels == before.pixels, "the drags stepped the story")
        return f"moved to {now[0]},{now[1]} and back; the menu at the pointer"

    def wait_menu(self, lines_before):
        try:
            return wait_for("the right-click menu", lambda: next(iter(self.game.others().items()), None))
        except StageFailed:
            stepped = self.lines().pixels != lines_before.pixels
            raise StageFailed("the right-click menu did not stay open" +
                              (", and the story stepped" if stepped else ""))

    def pick(self, option, check_outline):
        menu = wait_for("the choice window", self.choice)
        if check_outline:
            check(self.d.above(menu[0], self.game.main[0]), "the choice window is not in front")
            self.soft(not self.d.in_taskbar(menu[0]), "the choice window would have a taskbar entry of its own")
            for n in (2, 1, 2):
                self.game.move(*option_centre(n), window=menu)
                wait_for(f"the outline to follow the pointer to option {n}",
                         lambda: outlined(self.choice_shot()) == n)
            self.keep("choice-outline")
        before = self.lines()
        self.game.move(*option_centre(option), window=menu)
        wait_for(f"the outline on option {option}", lambda: outlined(self.choice_shot()) == option)
        self.game.click(*option_centre(option), window=menu)
        wait_for("the choice window to close", lambda: self.choice() is None)
        wait_for("the option's scene", lambda: self.lines().pixels != before.pixels)

    def first_choice(self):
        self.steps = {"button": 0, "tab": 0}
        how = "button"
        for _ in range(200):
            state = self.wait_ready()
            if state == "choice":
                self.alt_f4_on_choice()
                self.pick(1, check_outline=True)
                self.keep("after-choice")
                return
            check(state != "dialog", "a question came before the first choice")
            self.step_as(how, state)
            how = "tab" if how == "button" else "button"
        raise StageFailed("no choice within 200 steps")

    def alt_f4_on_choice(self):
        # Alt+F4 where the choice holds the focus: the window manager's close.
        # The choice stays, with its options, and nothing steps.
        menu = self.choice()
        before = self.choice_shot()
        lines = self.lines()
        self.d.xdo("windowactivate", "--sync", menu[0])
        self.d.key("alt+F4")
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            check(self.choice() is not None, "Alt+F4 closed the story's choice window")
            time.sleep(0.1)
        check(self.choice_shot().pixels == before.pixels, "the choice window changed after Alt+F4")
        check(self.lines().pixels == lines.pixels, "Alt+F4 on the choice stepped the story")

    def play_to_chapter_end(self):
        how = "button"
        choices = 1
        for _ in range(400):
            state = self.wait_ready()
            if state == "dialog":
                self.keep("chapter-end")
                expected = headless_requests(self.build)
                check(self.requests == expected,
                      f"the chapter took {self.requests} advance requests, headless it takes {expected}: "
                      "a step was lost or one came unasked")
                return (f"{choices} choices, {self.steps['button']} steps by the button, {self.steps['tab']} by Tab, "
                        f"{self.requests} requests in all as headless")
            if state == "choice":
                self.pick(1, check_outline=False)
                choices += 1
                continue
            self.step_as(how, state)
            how = "tab" if how == "button" else "button"
        raise StageFailed("the chapter did not end within 400 steps")

    def question(self):
        boxes = self.game.others()
        check(len(boxes) == 1, f"expected one question box, found {len(boxes)} windows")
        box = next(iter(boxes.items()))
        caption = self.d.prop(box[0], "_NET_WM_NAME").split("=", 1)[-1].strip()
        check(caption == '"Orvenne"', f"the box at the chapter's end is captioned {caption}, not the save question")
        return box

    def save_question(self):
        box = self.question()
        self.keep("save-question")
        before = self.d.screen.grab(box[1])
        # A click on the main window must not put the question behind it.
        self.game.click(40, 40)
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            check(self.d.screen.grab(box[1]).same_fraction(before) > 0.9,
                  "the save question went behind the main window after a click on it")
            time.sleep(0.1)
        check(self.d.above(box[0], self.game.main[0]), "the save question is not above the main window")
        self.soft("_NET_WM_STATE_ABOVE" in self.d.prop(box[0], "_NET_WM_STATE"),
                  "the save question is not kept above other windows")
        if self.d.framed(box[0]):
            asked = self.d.asked_buttons(box[0])
            self.soft(not asked, f"the save question asks the window manager for {' and '.join(asked)} buttons")
            shown = [b for b in self.d.border_buttons(box[0]) if b == "maximise"]
            self.soft(not shown, "the save question has a maximise button")
        self.keep("save-question-after-click")

    def save_question_yes(self):
        box = self.question()
        self.click_default(box)
        wait_for("the question to close", lambda: box[0] not in self.game.others())

    def click_default(self, box):
        """Clicks a box's default button (Yes, OK): the one the style frames in its
        highlight colour, in the lower half of the box, below any caption bar."""
        shot = self.d.screen.grab(box[1])
        xs, ys = [], []
        for y in range(shot.height // 2, shot.height):
            for x, v in enumerate(shot.row(y)):
                r, b = v >> 16, v & 0xFF
                if b - r > 80:
                    xs.append(x)
                    ys.append(y)
        check(xs, "the question shows no default button")
        w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        check(40 <= w <= 200 and 16 <= h <= 50, f"the default button's frame is {w}x{h}, not a button's")
        self.d.click(box[1][0] + min(xs) + w // 2, box[1][1] + min(ys) + h // 2, park=True)

    def save_dialog(self):
        dialog = wait_for("the save dialog", lambda: next(iter(self.game.others().items()), None))
        self.keep("save-dialog")
        self.check_file_dialog(dialog, "save")
        self.save_path = os.path.join(self.saves, "night1")
        self.d.type(self.save_path)
        self.keep("save-dialog-typed")
        self.d.key("Return")
        wait_for("the dialog to close", lambda: dialog[0] not in self.game.others())

    def check_file_dialog(self, dialog, which):
        x, y, w, h = dialog[1]
        check(w > 300 and h > 200, f"the {which} dialog is only {w}x{h}")
        face = self.d.screen.grab(dialog[1])
        light = sum(1 for v in face.pixels[::7] if min(v >> 16, (v >> 8) & 0xFF, v & 0xFF) > 200)
        check(light / len(face.pixels[::7]) > 0.6, f"the {which} dialog's window shows no dialog")
        title = self.d.prop(dialog[0], "_NET_WM_NAME").split("=", 1)[-1].strip().strip('"')
        # The player's desktop speaks Japanese (LANG=ja_JP.UTF-8): so must the dialog.
        self.soft(not title.isascii(), f"the {which} dialog is titled \"{title}\", not in the player's language")

    def save_file(self):
        path = self.save_path + ".vls"
        wait_for(f"{path}", lambda: os.path.exists(path))
        with open(path, "rb") as f:
            data = f.read()
        check(len(data) == 160, f"the save file holds {len(data)} bytes, not 160")
        chapter = struct.unpack("<i", data[:4])[0]
        check(chapter == 2, f"the save file holds chapter {chapter}, not 2")
        check(data[4:] == bytes(156), "bytes 4 to 159 of the save file are not zero")
        return f"{path}: 160 bytes, chapter 2"

    def next_chapter(self):
        wait_for("the second chapter's card",
                 lambda: not self.game.others() and self.game.grab(*CARD).count((0, 0, 0)) > 300
                 and self.game.grab(*CARD).pixels != self.ref["card-1"].pixels)
        self.ref["card-2"] = self.game.grab(*CARD)
        self.keep("chapter-2-card")

    def exit_from_menu(self):
        check(self.wait_ready() in ("button", "focused"), "the button did not come back")
        check(self.step("button") == "scene", "the second chapter's first scene was not drawn")
        self.exit_by_right_click()

    def exit_by_right_click(self):
        before = self.lines()
        x, y = self.game.at(400, 120)
        self.d.click(x, y, button=3)
        menu = self.wait_menu(before)
        self.keep("exit-menu")
        mx, my = menu[1][:2]
        self.d.click(mx + 30 * self.game.k, my + 14 * self.game.k)
        rc = self.game.wait_exit()
        check(rc == 0, f"the game ended with exit code {rc}, not 0")
        return "exit code 0"


    # -- the music switch, and a minute of music on a busy machine

    def music_stages(self):
        return [
            ("title-music", self.title_music),
            ("option-window", self.option_window),
            ("music-off-is-silent", self.music_off),
            ("music-on-plays", self.music_on),
            ("option-window-closed", self.option_closed),
            ("a-minute-under-load", self.minute_under_load),
            ("exit-from-title-menu", self.exit_from_title),
        ]

    def title_music(self):
        self.start(name="music")
        self.wait_title_menu()
        wait_for("music at the sink", lambda: sounds(self.recorder.last(1.0)), timeout=LONG)
        return f"peak {peak(self.recorder.last(1.0))}"

    def option_window(self):
        self.game.click(*option_centre(3), window=self.choice())
        k = self.game.k
        wid, (x, y, w, h) = wait_for("the option window", lambda: next(iter(self.game.others().items()), None))
        check(CONFIG_W * k <= w <= (CONFIG_W + 40) * k and CONFIG_H * k <= h <= (CONFIG_H + 60) * k,
              f"the window that came is {w}x{h}, not the option window")
        # Its client area: at the bottom, inside a frame as wide at every edge,
        # whether the window manager or the window itself draws the caption.
        frame = (w - CONFIG_W * k) // 2
        self.config = (wid, (x + frame, y + h - frame - CONFIG_H * k, CONFIG_W * k, CONFIG_H * k))
        wait_for("the option window's controls", lambda: self.d.screen.grab(self.config[1]).colours() > 4)
        self.keep("option-window")
        buttons = self.d.border_buttons(wid)
        self.soft(not buttons, f"the option window has border buttons: {', '.join(buttons)}")

    def music_box(self):
        """The MUSIC check box's square, ticked or not."""
        return self.game.grab(16, 8, 20, 17, window=self.config)

    def music_off(self):
        self.ticked = self.music_box()
        self.game.click(24, 16, window=self.config)
        wait_for("the MUSIC box to show unticked", lambda: self.music_box().pixels != self.ticked.pixels)
        try:
            wait_for("silence at the sink", lambda: silent(self.recorder.last(1.0)))
        except StageFailed:
            raise StageFailed(f"with MUSIC off the sink still peaks at {peak(self.recorder.last(1.0))}")
        mark = self.recorder.mark()
        time.sleep(2.0)  # how long we listen
        check(silent(self.recorder.since(mark)), "sound came back with MUSIC off")
        self.keep("music-off")
        return f"peak {peak(self.recorder.since(mark))} over 2 s"

    def music_on(self):
        self.game.click(24, 16, window=self.config)
        wait_for("the MUSIC box to show ticked again", lambda: self.music_box().pixels == self.ticked.pixels)
        wait_for("music at the sink", lambda: sounds(self.recorder.last(0.5)))
        self.keep("music-on")
        return f"peak {peak(self.recorder.last(1.0))}"

    def option_closed(self):
        self.game.click(48 + 13, 40 + 12, window=self.config)
        wait_for("the option window to close", lambda: self.config[0] not in self.game.others())
        self.wait_title_menu()
        self.keep("title-menu-again")

    def minute_under_load(self, seconds=60.0):
        cores = os.cpu_count() or 2
        load = [subprocess.Popen(["sh", "-c", "while :; do :; done"], start_new_session=True)
                for _ in range(cores)]
        try:
            mark = self.recorder.mark()
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:  # how long we listen
                check(self.game.alive(), "the game ended")
                time.sleep(1.0)
            pcm = self.recorder.since(mark)
            busy = os.getloadavg()[0]
        finally:
            for p in load:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        gaps = silence_runs(pcm, GAP)
        heard = len(pcm) / 4 / RATE
        check(heard > seconds - 2, f"only {heard:.1f} s were recorded")
        self.soft(not gaps, f"{len(gaps)} gaps of digital silence in {heard:.0f} s with {cores} busy loops "
                  f"(load {busy:.1f}): " + ", ".join(f"{g:.2f}" for g in sorted(gaps, reverse=True)[:12]) + " s")
        check(sounds(pcm), "no music was heard")
        return f"{heard:.0f} s recorded with {cores} busy loops, load {busy:.1f}: no gap of {GAP * 1000:.0f} ms or more"

    def exit_from_title(self):
        self.game.click(*option_centre(4), window=self.choice())
        rc = self.game.wait_exit()
        check(rc == 0, f"the game ended with exit code {rc}, not 0")
        return "exit code 0"

    # -- a restart, and Load

    def comfort_stages(self):
        return Comforts(self).stages()

    def load_stages(self):
        return [
            ("open-dialog", self.open_dialog),
            ("loaded-chapter", self.loaded_chapter),
            ("second-start-raises-first", self.second_start),
            ("start-at-a-scene-and-f5", self.start_at_scene),
            ("exit-from-menu", self.exit_by_right_click),
        ]

    def open_dialog(self):
        path = os.path.join(self.saves, "night1.vls")
        note = ""
        if not os.path.exists(path):
            # The play did not get as far as saving; load a save of our own.
            with open(path, "wb") as f:
                f.write(struct.pack("<i", 2) + bytes(156))
            note = "the play saved nothing, so a save of chapter 2 was written for it"
        self.start(name="load")
        self.wait_title_menu()
        self.game.click(*option_centre(2), window=self.choice())
        dialog = wait_for("the open dialog", lambda: next(iter(self.game.others().items()), None))
        self.keep("open-dialog")
        self.check_file_dialog(dialog, "open")
        self.d.type(path)
        self.keep("open-dialog-typed")
        self.d.key("Return")
        wait_for("the dialog to close", lambda: dialog[0] not in self.game.others())
        return note

    def loaded_chapter(self):
        wait_for("the loaded chapter's card", lambda: self.game.grab(*CARD).count((0, 0, 0)) > 300)
        card = self.game.grab(*CARD)
        if "card-2" in self.ref:
            check(card.pixels == self.ref["card-2"].pixels, "the card is not the second chapter's")
        if "card-1" in self.ref:
            check(card.pixels != self.ref["card-1"].pixels, "the first chapter's card came, not the second's")
        self.keep("loaded-chapter-card")

    def start_at_scene(self):
        # An author starts night 3 at a scene (240 where it has words) in a
        # copy of the game folder, edits that scene's first line and presses
        # F5: the new line shows.
        folder = os.path.join(self.d.work, "authoring")
        shutil.copytree(os.path.join(self.build, "game"), folder)
        path = os.path.join(folder, "RVScn03.txt")
        with open(path, "rb") as f:
            lines = f.read().split(b"\r\n")
        # The last scene's number, then four lines a scene: its numbers and three lines.
        scenes = int(lines[0]) + 1
        worded = [k for k in range(scenes) if lines[1 + 4 * k + 1].strip()]
        check(worded, "night 3 has no scene with words")
        scene = 240 if 240 in worded else worded[len(worded) // 2]
        self.game.kill()
        self.start(name="authoring", args=("--chapter", "3", "--scene", str(scene)), game_dir=folder)
        wait_for(f"scene {scene}'s lines", lambda: self.lines().count((255, 255, 255)) > 100, timeout=LONG)
        check(self.choice() is None, "the title menu opened, not the scene")
        before = self.lines()
        self.keep(f"scene-{scene}")
        lines[1 + 4 * scene + 1] = "書き直した一行目。".encode("cp932")
        with open(path, "wb") as f:
            f.write(b"\r\n".join(lines))
        self.d.key("F5")
        wait_for("the edited line after F5", lambda: self.lines().pixels != before.pixels)
        self.keep(f"scene-{scene}-reloaded")
        return f"scene {scene} of night 3, its first line edited and shown again by F5"

    def second_start(self):
        # The player minimises the game and starts it again from the menu:
        # the running game comes back, and no second one opens over it.
        first = self.game
        self.d.xdo("windowminimize", first.main[0])
        wait_for("the game to be minimised", lambda: first.main[0] not in first.windows())
        second = Game(self.d, self.build, name="second", wait_main=False)
        code = second.wait_exit(timeout=LONG)
        check(code == 0, f"the second start ended with exit code {code}")
        log = open(os.path.join(self.d.work, "second.log"), encoding="utf-8", errors="replace").read()
        check("running already" in log, f"the second start did not say why it ended: {log!r}")
        wait_for("the running game to come back", lambda: first.main[0] in first.windows())
        check(first.alive(), "the running game ended")
        return "the second start ended at once, the first came forward"

    # -- a machine without sound

    def nosound_stages(self):
        return [
            ("no-sound-box", self.no_sound_box),
            ("title-without-sound", self.title_without_sound),
            ("exit-from-title-menu", self.exit_from_title),
        ]

    def no_sound_box(self):
        empty = os.path.join(self.work, "no-sound-devices.conf")
        open(empty, "w").close()
        self.start(name="nosound", extra_env={"PULSE_SERVER": "unix:" + os.path.join(self.work, "no-server"),
                                              "ALSA_CONFIG_PATH": empty}, wait_main=False)
        box = wait_for("the no-sound message", lambda: next(iter(self.game.others().items()), None), timeout=LONG)
        self.keep("no-sound-box", rect=(box[1][0] - 80, box[1][1] - 80, box[1][2] + 160, box[1][3] + 160))
        caption = self.d.prop(box[0], "_NET_WM_NAME").split("=", 1)[-1].strip()
        self.soft(caption == f'"{APP_TITLE}"', f"the error box is captioned {caption}, not \"{APP_TITLE}\"")
        self.click_default(box)
        wait_for("the message to close", lambda: box[0] not in self.game.others())
        self.game.wait_main()

    def title_without_sound(self):
        self.wait_title_menu()
        try:
            wait_for("the title picture", self.title_picture_shown)
        finally:
            self.keep("title-without-sound")

    # -- a screen scaled by two

    def scale_stages(self):
        return [
            ("scaled-window", self.scaled_window),
            ("scaled-pixels", self.scaled_pixels),
            ("scaled-click", self.scaled_click),
        ]

    def unscaled_title(self):
        """Pictures of the unscaled title screen, for when the play did not take them."""
        self.start(name="unscaled")
        self.wait_title_menu()
        wait_for("the title picture", self.title_picture_shown)
        self.ref["title-top"] = self.game.grab(0, 0, MAIN_W, 200)
        self.ref["title-menu"] = self.choice_shot()
        self.game.kill()

    def scaled_window(self):
        if "title-menu" not in self.ref:
            self.unscaled_title()
        self.start(name="scale2", scale=2)
        x, y, w, h = self.game.main[1]
        check((w, h) == (2 * MAIN_W, 2 * MAIN_H), f"the window is {w}x{h}, not {2 * MAIN_W}x{2 * MAIN_H}")
        check(centred(x, y, w, h, 2), f"the window is at {x},{y}, not centred")
        self.wait_title_menu()
        wait_for("the title picture", self.title_picture_shown)
        self.keep("scaled-title", rect=self.game.main[1])
        return f"window {w}x{h} at {x},{y}"

    def scaled_pixels(self):
        top = self.game.grab(0, 0, MAIN_W, 200)
        check(top.blocks_uniform(2), "the title picture is not drawn in whole 2x2 squares")
        n, box = differences(top.downsampled(2), self.ref["title-top"])
        check(n == 0, f"the scaled title picture differs from the unscaled one in {n} game pixels, within {box}")
        menu = self.choice_shot()
        check(menu.blocks_uniform(2), "the title menu is not drawn in whole 2x2 squares")
        check(outlined(menu, 2) == 1, "the scaled title menu does not outline option 1")
        n, box = differences(menu.downsampled(2), self.ref["title-menu"])
        check(n == 0, f"the scaled title menu differs from the unscaled one in {n} game pixels, within {box}")

    def scaled_click(self):
        menu = self.choice()
        for n in (2, 3):
            self.game.move(*option_centre(n), window=menu)
            wait_for(f"the outline on option {n}", lambda: outlined(self.choice_shot(), 2) == n)
        self.keep("scaled-hover", rect=self.game.main[1])
        # Exit is the one option that ends the program: a click that maps to
        # any other control leaves it running.
        self.game.click(*option_centre(4), window=menu)
        rc = self.game.wait_exit()
        check(rc == 0, f"the game ended with exit code {rc}, not 0")
        return "exit code 0"

    # -- fractional scales, the zoom keys and fullscreen

    def zoom_stages(self):
        return [
            ("scale-1.5", self.scale_one_and_a_half),
            ("scale-1.25-no-edge", self.scale_one_and_a_quarter),
            ("zoom-keys", self.zoom_keys),
            ("restart-keeps-zoom", self.restart_keeps_zoom),
            ("fullscreen", self.fullscreen),
            ("fullscreen-click", self.fullscreen_click),
            ("fullscreen-left", self.fullscreen_left),
        ]

    def crisp_title(self, k):
        top = self.game.grab(0, 0, MAIN_W, 200)
        check(top.blocks_uniform(k), f"the title picture is not drawn in whole {k}x{k} squares")
        if "title-top" in self.ref:
            n, box = differences(top.downsampled(k), self.ref["title-top"])
            check(n == 0, f"the title picture at {k}x differs from the unscaled one in {n} game pixels, within {box}")

    def scale_one_and_a_half(self):
        if "title-menu" not in self.ref:
            self.unscaled_title()
        # 1.5 rounds up to whole squares of two device pixels.
        self.start(name="scale1.5", scale=1.5, factor=2)
        x, y, w, h = self.game.main[1]
        check((w, h) == (2 * MAIN_W, 2 * MAIN_H), f"the window is {w}x{h}, not {2 * MAIN_W}x{2 * MAIN_H}")
        menu = self.wait_title_menu()
        wait_for("the title picture", self.title_picture_shown)
        self.crisp_title(2)
        self.game.move(*option_centre(3), window=menu)
        wait_for("the outline on option 3", lambda: outlined(self.choice_shot(), 2) == 3)
        self.keep("scale1.5-title", rect=self.game.main[1])
        self.game.click(*option_centre(4), window=menu)
        check(self.game.wait_exit() == 0, "Exit did not end the game")
        return f"window {w}x{h}"

    def scale_one_and_a_quarter(self):
        # 1.25 rounds down to one device pixel a game pixel; the window may be
        # a device pixel larger than the game, and that pixel is no black edge.
        self.start(name="scale1.25", scale=1.25, factor=1)
        self.wait_title_menu()
        wait_for("the title picture", self.title_picture_shown)
        x, y, w, h = self.game.main[1]
        check(w in (MAIN_W, MAIN_W + 1) and h in (MAIN_H, MAIN_H + 1), f"the window is {w}x{h}")
        whole = self.d.screen.grab((x, y, w, h))
        right = [whole.pixel(w - 1, j) for j in range(h)]
        bottom = whole.row(h - 1)
        check(right.count((0, 0, 0)) < h // 2, "the window's right edge is black")
        check(bottom.count((0, 0, 0)) < w // 2, "the window's bottom edge is black")
        self.crisp_title(1)
        self.keep("scale1.25-title", rect=self.game.main[1])
        self.game.kill()
        return f"window {w}x{h}"

    def zoom_keys(self):
        self.start(name="zoom")
        self.wait_title_menu()
        wid = self.game.main[0]

        def size_becomes(k):
            def now():
                geo = self.game.windows().get(wid)
                return geo if geo and geo[2:] == (MAIN_W * k, MAIN_H * k) else None
            return wait_for(f"the window at {k}x", now)
        # The title menu holds the keyboard; the window keys work there too.
        seen = []
        for keys, k in (("ctrl+plus", 2), ("ctrl+plus", 2), ("ctrl+minus", 1), ("ctrl+equal", 2), ("ctrl+0", 1)):
            self.d.key(keys)
            geo = size_becomes(k)
            seen.append(f"{keys}: {geo[2]}x{geo[3]}")
        self.d.key("ctrl+plus")
        geo = size_becomes(2)
        self.game.k = 2
        self.game.main = (wid, geo)
        check(centred(*geo, 2), f"the zoomed window is at {geo[0]},{geo[1]}, not centred")
        wait_for("the title menu at 2x", lambda: self.game.find(CHOICE_W, CHOICE_H))
        wait_for("the title picture at 2x", self.title_picture_shown)
        self.crisp_title(2)
        self.keep("zoom-2", rect=geo)
        return "; ".join(seen)

    def restart_keeps_zoom(self):
        # The player's zoom is kept: the next start opens at 2x by itself.
        self.game.kill()
        self.start(name="zoom-restart", factor=2)
        x, y, w, h = self.game.main[1]
        check((w, h) == (2 * MAIN_W, 2 * MAIN_H), f"the window opened at {w}x{h}, not at 2x")
        self.wait_title_menu()
        wait_for("the title picture at 2x", self.title_picture_shown)
        self.crisp_title(2)
        return f"window {w}x{h}"

    def fullscreen(self):
        wid = self.game.main[0]
        before = self.game.main[1]
        self.d.key("F11")

        def covering():
            geo = self.game.windows().get(wid)
            return geo if geo and geo[2:] == (SCREEN_W, SCREEN_H) else None
        wait_for("the window to cover the screen", covering)
        # The largest whole factor that fits 2560 x 1600 is 2, centred.
        k = min(SCREEN_W // MAIN_W, SCREEN_H // MAIN_H)
        gx = (SCREEN_W // k - MAIN_W) // 2 * k
        gy = (SCREEN_H // k - MAIN_H) // 2 * k
        self.game.k = k
        self.game.main = (wid, (gx, gy, MAIN_W * k, MAIN_H * k))
        wait_for("the game drawn in fullscreen", self.title_picture_shown)
        self.crisp_title(k)
        corner = self.d.screen.grab((0, 0, gx, gy))
        check(corner.fraction((0, 0, 0)) > 0.99, "the screen around the game is not black")
        wait_for("the title menu over the game", lambda: self.game.find(CHOICE_W, CHOICE_H))
        check(self.d.above(self.choice()[0], wid), "the title menu is not over the fullscreen game")
        self.ref["windowed"] = before
        self.keep("fullscreen")
        return f"game at {k}x, at {gx},{gy}"

    def fullscreen_click(self):
        # The title menu's second row is Load Game: the open dialog comes.
        menu = self.choice()
        self.game.move(*option_centre(2), window=menu)
        wait_for("the outline on option 2", lambda: outlined(self.choice_shot(), self.game.k) == 2)
        self.game.click(*option_centre(2), window=menu)
        wid = self.game.main[0]

        def dialogs():
            # The fullscreen window is none of the game's usual sizes.
            return {w: g for w, g in self.game.others().items() if w != wid}
        dialog = wait_for("the open dialog", lambda: next(iter(dialogs().items()), None))
        self.keep("fullscreen-open-dialog")
        self.d.key("Escape")
        wait_for("the dialog to close", lambda: dialog[0] not in dialogs())
        wait_for("the title menu again", lambda: self.game.find(CHOICE_W, CHOICE_H))

    def fullscreen_left(self):
        wid = self.game.main[0]
        self.d.key("alt+Return")
        before = self.ref["windowed"]
        wait_for("the window as it was", lambda: self.game.windows().get(wid) == before)
        self.game.main = (wid, before)
        wait_for("the title picture in the window", self.title_picture_shown)
        self.crisp_title(2)
        self.keep("fullscreen-left", rect=before)
        # Back to the starting zoom, which the later parts of the test expect.
        self.d.key("ctrl+0")
        wait_for("the window at 1x", lambda: (lambda g: g and g[2:] == (MAIN_W, MAIN_H))(self.game.windows().get(wid)))
        self.game.kill()
        return f"window {before[2]}x{before[3]} at {before[0]},{before[1]}"

    # -- backgrounds of thousands of scans, or large enough to take a second

    def scan_stages(self):
        return [
            ("scan-heavy-background-refused", self.scan_heavy_background),
            ("window-answers-after-it", self.window_answers),
            ("window-repaints-during-a-long-decode", self.long_decode),
        ]

    def build_with_backgrounds(self, name, make):
        """A build folder of our own, its program the built one, whose game has the
        picture make(path) writes in place of each of its backgrounds."""
        root = os.path.join(self.work, f"{name}-build")
        game = os.path.join(root, "game")
        shutil.copytree(os.path.join(self.build, "game"), game)
        os.symlink(os.path.join(self.build, "app"), os.path.join(root, "app"))
        heavy = os.path.join(self.work, f"{name}.jpg")
        make(heavy)
        for entry in os.listdir(game):
            if entry.lower().startswith("rvbg") and entry.lower().endswith(".jpg"):
                shutil.copy(heavy, os.path.join(game, entry))
        return root

    def scan_heavy_build(self):
        """Backgrounds of 2,090 progressive scans."""
        return self.build_with_backgrounds("scans", lambda path: run(
            os.path.join(self.build, "tests", "many_scans"), path, "3000", "2000", timeout=120))

    def scan_heavy_background(self):
        root = self.scan_heavy_build()
        self.game = Game(self.d, root, name="scans")
        self.wait_title_menu()
        self.game.click(*option_centre(1), window=self.choice())
        wait_for("the chapter card", lambda: self.game.grab(*CARD).count((0, 0, 0)) > 300, timeout=LONG)
        x, y, w, h = BUTTON
        asked = time.monotonic()
        self.game.click(x + w // 2, y + h // 2)
        box = wait_for("the box refusing the background", lambda: next(iter(self.game.others().items()), None))
        seconds = time.monotonic() - asked
        self.keep("scan-heavy-box", rect=(box[1][0] - 80, box[1][1] - 80, box[1][2] + 160, box[1][3] + 160))
        check(seconds < 2, f"the step held the window {seconds:.1f} s before the box")
        # What the box says, from the same folder played headless.
        said = subprocess.run([os.path.join(self.build, "tools", "velmora-driver"), os.path.join(root, "game"), "-"],
                              input="click Select1\ntick\nclick BitBtn1\n", capture_output=True, text=True,
                              timeout=60, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
        text = next((line for line in said.splitlines() if line.startswith("error-box")), "")
        self.soft("ｽｷｬﾝが多すぎて" in text and ": RVBg" in text and text.endswith(".jpg."),
                  f"the box does not name the background and its scans: {text!r}")
        self.click_default(box)
        wait_for("the box to close", lambda: box[0] not in self.game.others())
        return f"box {seconds:.2f} s after the click: {text.split(' | ', 1)[-1]}"

    def window_answers(self):
        wait_for("no box in front of the game", lambda: not self.game.others())
        before = self.lines()
        x, y = self.game.at(400, 150)
        self.d.click(x, y, button=3)
        menu = self.wait_menu(before)
        self.keep("menu-after-scan-heavy")
        self.game.click(400, 150)
        wait_for("the menu to close", lambda: menu[0] not in self.game.others())

    def long_decode(self):
        """A legal background of 8000 x 8000 takes a second or more to decode: a
        window laid over the game and taken away meanwhile leaves the game's
        picture on the screen, not a hole, and the step ends as it always did."""
        root = self.build_with_backgrounds("large", lambda path: run(
            "convert", "-size", "8000x8000", "gradient:#2040a0-#a04020", "-quality", "90", path, timeout=120))
        self.game.kill()
        self.game = Game(self.d, root, name="large")
        self.wait_title_menu()
        self.game.click(*option_centre(1), window=self.choice())
        # At once: the decode-ahead worker starts on the background as the card shows.
        wait_for("the chapter card", lambda: self.game.grab(*CARD).count((0, 0, 0)) > 300, timeout=LONG,
                 interval=0.01)
        card = self.game.grab(0, 0, MAIN_W, MAIN_H)
        x, y, w, h = BUTTON
        asked = time.monotonic()
        self.game.click(x + w // 2, y + h // 2)
        # Over the card's text, then gone.
        cover = (60, 120, 420, 200)
        sx, sy = self.game.at(cover[0], cover[1])
        over = self.d.spawn(["xmessage", "-geometry", f"{cover[2]}x{cover[3]}+{sx}+{sy}", "-bg", "green",
                             "covering the game"], "xmessage.log")
        try:
            wait_for("the window over the game",
                     lambda: self.game.grab(*cover).fraction(PINK) < 0.5, timeout=SHORT, interval=0.02)
        finally:
            over.kill()
            over.wait()
        time.sleep(0.3)
        shown = self.game.grab(0, 0, MAIN_W, MAIN_H)
        during = time.monotonic() - asked
        self.keep("during-a-long-decode")
        check(shown.crop(0, 0, MAIN_W, 100).fraction(PINK) > 0.95,
              f"the large background came {during:.1f} s after the click, before the window could be checked")
        under = shown.crop(*cover).same_fraction(card.crop(*cover))
        check(under > 0.98, f"the game's picture under the window taken away is not painted again: "
                            f"{under:.1%} of it is the card, {during:.1f} s into the decode")
        wait_for("the large background", lambda: self.game.grab(0, 0, MAIN_W, 100).fraction(PINK) < 0.2,
                 timeout=LONG)
        seconds = time.monotonic() - asked
        self.keep("after-a-long-decode")
        return f"checked {during:.1f} s into a step of {seconds:.1f} s"

    # -- the sound server killed and started again while a scene plays

    def sound_server_stages(self):
        return [
            ("music-in-a-scene", self.music_in_a_scene),
            ("sound-server-killed", self.sound_server_killed),
            ("music-back-by-itself", self.music_back_by_itself),
            ("exit-with-the-sound-server-hung", self.exit_with_server_hung),
        ]

    def music_in_a_scene(self):
        self.start(name="soundserver")
        self.wait_title_menu()
        self.game.click(*option_centre(1), window=self.choice())
        wait_for("the chapter card", lambda: self.game.grab(*CARD).count((0, 0, 0)) > 300, timeout=LONG)
        card = self.scene()
        x, y, w, h = BUTTON
        self.game.click(x + w // 2, y + h // 2)
        wait_for("the first scene", lambda: self.scene().pixels != card.pixels)
        wait_for("music at the sink", lambda: sounds(self.recorder.last(0.5)), timeout=LONG)
        self.keep("scene-with-music")
        return f"peak {peak(self.recorder.last(0.5))}"

    def sound_server_killed(self):
        self.d.kill_sound_server()
        # The scene stays as it is, in silence, with nothing to answer.
        time.sleep(3)
        check(self.game.alive(), "the game ended when the sound server did")
        self.soft(not self.game.others(), "a box came up when the sound server went away")
        self.d.start_sound_server()
        self.back = time.monotonic()
        # The old recorder's stream went with the old server.
        self.recorder = Recorder(self.d)

    def music_back_by_itself(self):
        # The game's is the one stream that plays to the sink (the recorder's
        # records from it).
        wait_for("the game's stream at the sound server",
                 lambda: run("pactl", "list", "short", "sink-inputs", env=self.d.env, check_rc=False).strip(),
                 timeout=LONG)
        stream = time.monotonic() - self.back
        wait_for("music at the sink again, with no input", lambda: sounds(self.recorder.last(0.5)),
                 timeout=LONG)
        seconds = time.monotonic() - self.back
        self.keep("music-back")
        check(seconds <= 4, f"the music came back {seconds:.1f} s after the sound server, not within a few")
        self.soft(not self.game.others(), "a box came up when the sound came back")
        return f"its stream {stream:.1f} s and its music {seconds:.1f} s after the sound server came back"

    def exit_with_server_hung(self):
        """A sound server that stops answering (stopped, not gone) silences the
        game; Exit still ends it at once, whatever the sound threads wait for."""
        self.d.freeze_sound_server(True)
        try:
            # Long enough for the game to find its sound gone and start waiting
            # for a new output that never comes.
            time.sleep(4)
            check(self.game.alive(), "the game ended when the sound server hung")
            asked = time.monotonic()
            self.exit_by_right_click()
            return f"ended {time.monotonic() - asked:.1f} s after Exit was clicked"
        finally:
            self.d.freeze_sound_server(False)


# ------------------------------------------------------- the reading comforts

class Comforts:
    """The keys and the wheel beyond the button, on a game of their own."""

    def __init__(self, acceptance):
        self.a = acceptance

    def stages(self):
        return [
            ("history-after-five-steps", self.history),
            ("history-closed-by-escape", self.history_closed),
            ("read-to-first-choice", self.read_to_choice),
            ("ctrl-skips-to-first-choice", self.skip_to_choice),
            ("h-hides-click-shows", self.hide_and_show),
            ("a-reads-three-scenes-to-choice", self.auto_to_choice),
        ]

    def new_game(self, name):
        a = self.a
        if a.game is not None:
            a.game.kill()
        a.start(name=name)
        a.wait_title_menu()
        a.new_game()

    def steps(self, n):
        for _ in range(n):
            check(self.a.wait_ready() in ("button", "focused"), "no scene to step from")
            check(self.a.step("tab") == "scene", "Tab did not step")

    def history(self):
        a = self.a
        self.new_game("comforts")
        self.steps(5)
        a.wait_ready()
        self.before = a.scene()
        self.button = a.button_look()
        x, y = a.game.at(400, 200)
        a.d.move(x, y)
        a.d.xdo("click", 4)  # the wheel, one notch up
        wait_for("the history over the picture", lambda: a.scene().pixels != self.before.pixels)
        shown = a.scene()
        # Over the whole window: the picture dimmed, the button covered too.
        check(a.button_look().pixels != self.button.pixels, "the advance button shows through the history")
        check(shown.crop(168, 100, 417, 300).count((255, 255, 255)) > 300,
              "the history shows no lines above the last ones")
        a.keep("history")
        a.d.park()

    def history_closed(self):
        a = self.a
        a.d.key("Escape")
        wait_for("the history to close", lambda: a.scene().pixels == self.before.pixels)
        check(a.button_look().pixels == self.button.pixels, "the button is not as it was")
        # Exactly one step for the next Tab, and nothing before it.
        time.sleep(1.0)
        check(a.scene().pixels == self.before.pixels, "closing the history stepped the story")
        check(a.step("tab") == "scene", "Tab did not step after the history")
        after = a.scene()
        time.sleep(1.5)
        check(a.scene().pixels == after.pixels, "more than one step came after the history")
        a.keep("history-closed")

    def read_to_choice(self):
        """The rest of the way to the first choice, read, so a second play has it seen."""
        a = self.a
        self.to_choice = 0
        for _ in range(200):
            state = a.wait_ready()
            if state == "choice":
                return f"{self.to_choice + 6} steps from the card to the choice"
            check(state != "dialog", "a question came before the first choice")
            a.step("tab" if state == "button" else "button")
            self.to_choice += 1
        raise StageFailed("no choice within 200 steps")

    def skip_to_choice(self):
        # A second play: Ctrl pressed on the title menu and held while the
        # other hand clicks New Game, as a player in a hurry does.
        a = self.a
        if a.game is not None:
            a.game.kill()
        a.start(name="comforts-2")
        menu = a.wait_title_menu()
        self.scenes = self.to_choice + 6  # the card's step, the five, the rest
        started = time.monotonic()
        a.d.xdo("keydown", "Control_L")
        try:
            a.game.click(*option_centre(1), window=menu)
            wait_for("the title menu to close", lambda: a.choice() is None)
            wait_for("skipping to reach the first choice", a.choice, timeout=LONG)
        finally:
            a.d.xdo("keyup", "Control_L")
        seconds = time.monotonic() - started
        a.keep("skipped-to-choice")
        # Told, not judged: the wait above is what a player would sit through.
        return f"{self.scenes} scenes in {seconds:.1f} s"

    def hide_and_show(self):
        a = self.a
        self.new_game("comforts-3")
        self.steps(self.scenes - 3)
        a.wait_ready()
        before = a.lines()
        a.d.key("h")
        wait_for("the lines to go", lambda: a.lines().count((255, 255, 255)) < 20)
        check(a.button_look().pixels != a.enabled.pixels, "the button still shows")
        a.keep("picture-alone")
        a.game.click(400, 200)
        wait_for("the lines to come back", lambda: a.lines().pixels == before.pixels)
        time.sleep(1.5)
        check(a.lines().pixels == before.pixels, "the click that brought the text back stepped")
        check(a.choice() is None, "a choice came without a step")

    def auto_to_choice(self):
        a = self.a
        # The shortest pause, then A; three scenes come by themselves, then the choice.
        a.d.key("bracketleft", "bracketleft", "bracketleft", "bracketleft", "a")
        seen, last = 0, a.lines()
        deadline = time.monotonic() + 40
        while a.choice() is None:
            check(time.monotonic() < deadline, f"no choice after {seen} scenes read on their own")
            now = a.lines()
            if now.pixels != last.pixels:
                seen, last = seen + 1, now
            time.sleep(0.05)
        # The last step shows its lines and opens the choice at once.
        time.sleep(0.2)
        if a.lines().pixels != last.pixels:
            seen += 1
        a.keep("auto-to-choice")
        check(seen == 3, f"{seen} scenes came by themselves before the choice, not 3")
        time.sleep(3)
        check(a.choice() is not None, "the choice went away by itself")
        return f"{seen} scenes, then the choice"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=os.path.join(REPO, "build"), help="the build folder")
    parser.add_argument("--only", action="append", default=[], metavar="PART",
                        choices=["play", "music", "load", "nosound", "scale2", "zoom", "comforts", "scans",
                                 "soundserver"],
                        help="run only this part (play, music, load, nosound, scale2, zoom, comforts, scans, "
                             "soundserver)")
    parser.add_argument("--skip", action="append", default=[], metavar="STAGE",
                        help="leave a stage out (for finding the next fault while one is known)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    check(os.path.exists(os.path.join(build, "game", "RVTitle.jpg")), f"no game folder at {build}/game: build first")
    out = os.path.join(build, "desktop-test")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    # Stopped from outside, we still take down the servers we started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    t = Acceptance(build, out, args.skip)
    started = time.monotonic()
    try:
        t.d.start()
        t.recorder = Recorder(t.d)
        for key, title, stages in t.groups():
            if not args.only or key in args.only:
                t.group(title, stages)
    finally:
        if t.game is not None:
            t.game.kill()
        t.d.stop()
        for log in ("play.log", "music.log", "load.log", "nosound.log", "scale2.log", "scans.log", "soundserver.log"):
            if os.path.exists(os.path.join(t.work, log)):
                shutil.copy(os.path.join(t.work, log), out)
        shutil.rmtree(t.work, ignore_errors=True)
    failed = [r for r in t.results if r[2] not in ("ok", "skipped")]
    print(f"desktop test: {len(t.results)} stages in {time.monotonic() - started:.0f} s; screenshots in {out}")
    for group, name, status, _, detail in failed:
        print(f"  {status}: {group} / {name}{': ' + detail if detail else ''}")
    passed = sum(1 for r in t.results if r[2] == "ok")
    skipped = sum(1 for r in t.results if r[2] == "skipped")
    print(f"desktop: {passed} passed, {len(failed)} failed" + (f", {skipped} skipped" if skipped else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except StageFailed as e:
        print(f"desktop test: could not start: {e}", file=sys.stderr)
        sys.exit(1)
