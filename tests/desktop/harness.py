# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

"""What every part of the desktop test shares: the game's fixed layout, the
desktop's size, how long a person waits, and failing a stage."""

import os
import subprocess
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The game's fixed layout, in game pixels.
MAIN_W, MAIN_H = 792, 573
CHOICE_W, CHOICE_H = 313, 131
CONFIG_W, CONFIG_H = 127, 71
BUTTON = (704, 464, 81, 100)          # BitBtn1
LINES = (168, 496, 417, 72)           # Label1..Label3
CARD = (80, 168, 625, 169)            # Label6, the chapter title card
PINK = (0xFE, 0xB1, 0xA9)             # the main window's colour
RED = (255, 0, 0)                     # the choice window's outline
MENU_GREY = (0xF0, 0xF0, 0xF0)        # the right-click menu's face

# The program file's name up to its first dot, every letter after the first
# in lower case: "velmora".
APP_TITLE = "velmora"

SCREEN_W, SCREEN_H = 2560, 1600
RATE = 44100

# How long we wait for something a person would wait for.
SHORT = 5.0
LONG = 15.0


class StageFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise StageFailed(message)


def wait_for(what, predicate, timeout=SHORT, interval=0.05):
    """Polls predicate until it returns a true value; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise StageFailed(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def run(*cmd, env=None, check_rc=True, timeout=10):
    p = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)
    if check_rc and p.returncode != 0:
        raise StageFailed(f"{' '.join(cmd)} failed: {p.stderr.strip()}")
    return p.stdout
