# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

"""One run of the game as scripts/run starts it, where its windows are, and
the same game played headless for comparison."""

import json
import os
import signal
import subprocess

from harness import (
    REPO, MAIN_W, MAIN_H, CHOICE_W, CHOICE_H, RED, SCREEN_W, SCREEN_H, SHORT, LONG, StageFailed,
    check, wait_for)
from pictures import colour_value


class Game:
    """One run of the game, started as scripts/run starts it."""

    def __init__(self, desktop, build, scale=1, extra_env=None, name="game", wait_main=True, factor=None,
                 args=(), game_dir=None):
        # scale is the desktop's; factor the device pixels each game pixel takes.
        # args go to the program; game_dir is a game folder of the test's own.
        self.d, self.k = desktop, factor or scale
        env = dict(desktop.env, LANG="ja_JP.UTF-8", LANGUAGE="ja")
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        env.update(extra_env or {})
        # The pointer rests in a corner, off every window, as a player's hand
        # would before the game opens.
        desktop.park()
        if game_dir is None:
            self.proc = desktop.spawn([os.path.join(REPO, "scripts", "run"), build, *args], f"{name}.log",
                                      env=env, cwd=REPO)
        else:
            self.proc = desktop.spawn([os.path.join(os.path.abspath(build), "app", "velmora"), *args],
                                      f"{name}.log", env=env, cwd=game_dir)
        self.main = None
        if wait_main:
            self.wait_main()

    def wait_main(self):
        def main_window():
            for wid, geo in self.windows().items():
                # Unscaled too, so that a window that ignores the scale is told by its size.
                if geo[2:] == (MAIN_W, MAIN_H) or (geo[2] - MAIN_W * self.k in (0, 1) and
                                                   geo[3] - MAIN_H * self.k in (0, 1)):
                    return wid, geo
            return None
        self.main = wait_for("the main window", main_window, timeout=LONG)

    def alive(self):
        return self.proc.poll() is None

    def windows(self):
        check(self.alive(), f"the game ended (exit code {self.proc.returncode})")
        return self.d.windows(self.proc.pid)

    def find(self, w, h):
        for wid, geo in self.windows().items():
            # At a fractional desktop scale a window may come out a device
            # pixel larger than the game's squares.
            if geo[2] - w * self.k in (0, 1) and geo[3] - h * self.k in (0, 1):
                return wid, geo
        return None

    def wait_window(self, what, w, h, timeout=SHORT):
        return wait_for(what, lambda: self.find(w, h), timeout)

    def others(self):
        """Visible windows other than the main and choice windows: dialogs, boxes, the menu."""
        own = {(MAIN_W, MAIN_H), (CHOICE_W, CHOICE_H)}
        return {wid: geo for wid, geo in self.windows().items()
                if (geo[2] // self.k, geo[3] // self.k) not in own}

    # Game coordinates to the screen's.
    def at(self, x, y, window=None):
        wx, wy = (window or self.main)[1][:2]
        return wx + x * self.k, wy + y * self.k

    def rect(self, x, y, w, h, window=None):
        sx, sy = self.at(x, y, window)
        return sx, sy, w * self.k, h * self.k

    def grab(self, x, y, w, h, window=None):
        return self.d.screen.grab(self.rect(x, y, w, h, window))

    def click(self, x, y, window=None, button=1, park=True):
        self.d.click(*self.at(x, y, window), button=button, park=park)

    def move(self, x, y, window=None):
        self.d.move(*self.at(x, y, window))

    def wait_exit(self, timeout=SHORT):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise StageFailed(f"the game is still running {timeout:.0f} s later")

    def kill(self):
        if self.alive():
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()


def outlined(choice_shot, k=1):
    """The option whose red frame the choice window shows, or 0 (none or more than one)."""
    red = colour_value(RED)
    found = []
    for n in range(1, 5):
        y = 8 + 24 * (n - 1)
        left = [choice_shot.pixels[(y + dy) * k * choice_shot.width + 8 * k] for dy in range(1, 24)]
        right = [choice_shot.pixels[(y + dy) * k * choice_shot.width + 305 * k] for dy in range(1, 24)]
        top = choice_shot.row(y * k)[8 * k:305 * k]
        if all(v == red for v in left + right) and top.count(red) == len(top):
            found.append(n)
    return found[0] if len(found) == 1 else 0


def differences(a, b):
    """How many pixels of two pictures of one size differ, and the box (x, y, w, h) around them."""
    xs, ys = [], []
    for i, (p, q) in enumerate(zip(a.pixels, b.pixels)):
        if p != q:
            xs.append(i % a.width)
            ys.append(i // a.width)
    if not xs:
        return 0, None
    return len(xs), (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def centred(x, y, w, h, k):
    """Centred on the screen, to within one game pixel of k device pixels."""
    return abs(x - (SCREEN_W - w) / 2) <= k and abs(y - (SCREEN_H - h) / 2) <= k


def option_centre(n):
    return 156, 8 + 24 * (n - 1) + 12


def headless_requests(build):
    """How many advance requests the first chapter takes, option 1 at every
    choice, in the same game played headless by velmora-driver: the desktop
    must need exactly as many, or a step was lost or came unasked."""
    p = subprocess.Popen([os.path.join(build, "tools", "velmora-driver"), os.path.join(build, "game"), "-"],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True, bufsize=1,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))

    def send(command):
        p.stdin.write(command + "\nstate\n")
        said = []
        for line in p.stdout:
            if line.startswith("{"):
                return said, json.loads(line)
            said.append(line.strip())
        raise StageFailed(f"velmora-driver ended at: {command}")

    try:
        requests = 0
        said, state = send("click Select1")  # New Game
        for _ in range(1000):
            if any(line.startswith("question") for line in said):
                return requests
            if state["Mode"] == 1 and "TSelction" in state["windows"]:
                said, state = send("click Select1")
            elif state["BitBtn1"]["visible"] and state["BitBtn1"]["enabled"]:
                said, state = send("click BitBtn1")
                requests += 1
            else:
                said, state = send("tick")
        raise StageFailed("the headless game asked no save question")
    finally:
        p.stdin.close()
        p.kill()
        p.wait()
