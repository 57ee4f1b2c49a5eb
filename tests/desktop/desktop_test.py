#!/usr/bin/env python3
"""The game on a real desktop, played as a person plays it.

Starts its own X server (Xvfb), window manager (openbox) and sound server
(PulseAudio with a null sink), starts the built game as scripts/run does and
plays it with real X input (xdotool): the title menu, steps by the button and
by Tab, the right-click menu, a story choice, the save question and the real
file dialogs, the music switch heard at the sink, a minute of music while
every core is busy, Load, Exit, a start without sound and a start at scale
factor 2. Every stage keeps a screenshot in BUILD/desktop-test/ and checks
pixels on it, not only that it exists.

Usage: tests/desktop/desktop_test.py [BUILD] [--only PART] [--skip STAGE]
(BUILD defaults to ./build; exit status 1 when a stage failed)
"""

import argparse
import array
import json
import operator
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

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


# ---------------------------------------------------------------- pictures

def colour_value(colour):
    r, g, b = colour
    return (r << 16) | (g << 8) | b


class Shot:
    """A picture taken from the screen: 0xRRGGBB values, row by row."""

    def __init__(self, width, height, pixels, left=0, top=0):
        self.width, self.height, self.pixels = width, height, pixels
        self.left, self.top = left, top  # where it was on the screen

    def pixel(self, x, y):
        v = self.pixels[y * self.width + x]
        return (v >> 16, (v >> 8) & 0xFF, v & 0xFF)

    def row(self, y):
        return self.pixels[y * self.width:(y + 1) * self.width]

    def crop(self, x, y, w, h):
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        out = array.array("I")
        for r in range(y0, y1):
            out.extend(self.pixels[r * self.width + x0:r * self.width + x1])
        return Shot(x1 - x0, y1 - y0, out, self.left + x0, self.top + y0)

    def count(self, colour):
        return self.pixels.count(colour_value(colour))

    def fraction(self, colour):
        return self.count(colour) / max(len(self.pixels), 1)

    def same_fraction(self, other):
        """The share of pixels equal in two pictures of one size."""
        if (self.width, self.height) != (other.width, other.height):
            return 0.0
        return sum(map(operator.eq, self.pixels, other.pixels)) / max(len(self.pixels), 1)

    def colours(self):
        return len(set(self.pixels))

    def downsampled(self, k):
        """Every k-th pixel of every k-th row: what a k-times stretch was made from."""
        out = array.array("I")
        for y in range(0, self.height - self.height % k, k):
            out.extend(self.row(y)[0:self.width - self.width % k:k])
        return Shot(self.width // k, self.height // k, out)

    def blocks_uniform(self, k):
        """True when the picture is made of whole k x k squares of one colour."""
        if self.width % k or self.height % k:
            return False
        for y in range(0, self.height, k):
            line = self.row(y)
            first = line[0::k]
            if any(line[i::k] != first for i in range(1, k)):
                return False
            if any(self.row(y + dy) != line for dy in range(1, k)):
                return False
        return True

    def save_png(self, path):
        data = bytearray(self.pixels.tobytes())  # B, G, R, 0 for each pixel
        rgb = bytearray(len(self.pixels) * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        stride = self.width * 3
        raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 3)))
            f.write(chunk(b"IEND", b""))


class Screen:
    """Xvfb keeps its frame buffer in a file (XWD format): a screenshot is a read."""

    def __init__(self, fb_file):
        self.fb_file = fb_file

    def grab(self, rect=None):
        with open(self.fb_file, "rb") as f:
            data = f.read()
        h = struct.unpack(">25I", data[:100])
        header_size, width, height, bpp, stride, ncolours = h[0], h[4], h[5], h[11], h[12], h[19]
        if bpp != 32 or h[7] != 0:
            raise StageFailed(f"unexpected frame buffer format ({bpp} bits per pixel, order {h[7]})")
        x, y, w, hgt = rect if rect else (0, 0, width, height)
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, width), min(y + hgt, height)
        base = header_size + 12 * ncolours
        rows = bytearray()
        for r in range(y0, y1):
            rows += data[base + r * stride + x0 * 4:base + r * stride + x1 * 4]
        rows[3::4] = bytes(len(rows) // 4)  # the padding byte
        pixels = array.array("I")
        pixels.frombytes(bytes(rows))
        if sys.byteorder != "little":
            pixels.byteswap()
        return Shot(x1 - x0, y1 - y0, pixels, x0, y0)


# ---------------------------------------------------------------- the desktop

def run(*cmd, env=None, check_rc=True, timeout=10):
    p = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)
    if check_rc and p.returncode != 0:
        raise StageFailed(f"{' '.join(cmd)} failed: {p.stderr.strip()}")
    return p.stdout


class Desktop:
    """Xvfb, openbox and PulseAudio of our own, in a folder of our own."""

    def __init__(self, work):
        self.work = work
        self.procs = []
        self.runtime = os.path.join(work, "runtime")
        self.home = os.path.join(work, "home")
        for d in (self.runtime, self.home, os.path.join(work, "fb")):
            os.makedirs(d, mode=0o700, exist_ok=True)
        self.pulse_socket = os.path.join(self.runtime, "pulse.sock")
        self.display = None
        self.env = None

    def spawn(self, cmd, log, env=None, **kw):
        out = open(os.path.join(self.work, log), "ab")
        p = subprocess.Popen(cmd, env=env or self.env, stdout=out, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def start(self):
        fb_dir = os.path.join(self.work, "fb")
        base = {k: v for k, v in os.environ.items()
                if not k.startswith(("DISPLAY", "WAYLAND", "PULSE", "QT_", "XDG_", "DBUS_"))}
        # A free display: Xvfb refuses one that is taken, so try upward from :71.
        for n in range(71, 140):
            if os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
                continue
            xvfb = self.spawn(["Xvfb", f":{n}", "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                               "-fbdir", fb_dir, "-nolisten", "tcp", "-noreset"], "xvfb.log", env=base)
            env = dict(base, DISPLAY=f":{n}")
            try:
                wait_for(f"Xvfb on :{n}",
                         lambda: xvfb.poll() is not None or run("xdpyinfo", env=env, check_rc=False) != "",
                         timeout=LONG)
            except StageFailed:
                xvfb.poll()
            if xvfb.poll() is None:
                self.display = f":{n}"
                break
        check(self.display is not None, "no free X display between :71 and :139")
        self.env = dict(base, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime, HOME=self.home,
                        PULSE_SERVER=f"unix:{self.pulse_socket}")
        self.screen = Screen(os.path.join(fb_dir, "Xvfb_screen0"))

        self.spawn(["openbox", "--sm-disable"], "openbox.log")
        wait_for("openbox", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                 run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", env=self.env, check_rc=False))

        config = os.path.join(self.work, "pulse.pa")
        with open(config, "w") as f:
            f.write(f"load-module module-null-sink sink_name=velmora_test rate={RATE}\n"
                    "set-default-sink velmora_test\n"
                    f"load-module module-native-protocol-unix auth-anonymous=1 socket={self.pulse_socket}\n")
        self.spawn(["pulseaudio", "-n", "-F", config, "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--log-target=stderr"], "pulseaudio.log")
        wait_for("the sound server",
                 lambda: run("pactl", "info", env=self.env, check_rc=False).find("velmora_test") >= 0,
                 timeout=LONG)

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()

    # X input, as a person gives it.
    def xdo(self, *args):
        return run("xdotool", *map(str, args), env=self.env)

    def move(self, x, y):
        # --sync waits for the pointer to move, so it would wait for ever where it stands.
        where = self.xdo("getmouselocation", "--shell")
        if f"X={x}\nY={y}\n" not in where:
            self.xdo("mousemove", "--sync", x, y)

    def click(self, x, y, button=1, park=False):
        self.move(x, y)
        self.xdo("click", button)
        if park:
            self.park()

    def park(self):
        """The pointer off every window: Xvfb draws it into the pictures we check."""
        self.move(SCREEN_W - 2, SCREEN_H - 2)

    def key(self, *keys):
        self.xdo("key", "--delay", 40, *keys)

    def type(self, text):
        self.xdo("type", "--delay", 30, text)

    def windows(self, pid):
        """The visible top-level windows of a process: id -> (x, y, w, h)."""
        out = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), env=self.env, check_rc=False)
        found = {}
        for wid in out.split():
            info = run("xwininfo", "-id", wid, env=self.env, check_rc=False)
            geo = {}
            for line in info.splitlines():
                line = line.strip()
                for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height", "Map State"):
                    if line.startswith(key + ":"):
                        geo[key] = line.split(":", 1)[1].strip()
            if geo.get("Map State") == "IsViewable" and "Width" in geo:
                found[int(wid)] = (int(geo["Absolute upper-left X"]), int(geo["Absolute upper-left Y"]),
                                   int(geo["Width"]), int(geo["Height"]))
        return found

    def prop(self, wid, name):
        return run("xprop", "-id", str(wid), name, env=self.env, check_rc=False).strip()

    def stacking(self):
        out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", env=self.env, check_rc=False)
        return [int(w, 16) for w in out.split("#", 1)[-1].replace(",", " ").split()] if "#" in out else []

    def in_taskbar(self, wid):
        """Whether a taskbar lists the window, by the rule desktop taskbars follow:
        not when it asks to be skipped, nor when it is a utility window or a
        dialog transient for another window."""
        if "_NET_WM_STATE_SKIP_TASKBAR" in self.prop(wid, "_NET_WM_STATE"):
            return False
        # The first type it knows; Qt puts a KDE one before the standard ones.
        types = [t.strip() for t in self.prop(wid, "_NET_WM_WINDOW_TYPE").split("=", 1)[-1].split(",")]
        kind = next((t for t in types if t.startswith("_NET_WM_WINDOW_TYPE_")), "")
        transient = "window id" in self.prop(wid, "WM_TRANSIENT_FOR")
        return not (transient and kind in ("_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_DIALOG",
                                           "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_MENU"))

    def framed(self, wid):
        """Whether the window manager draws a frame around the window."""
        extents = self.prop(wid, "_NET_FRAME_EXTENTS").split("=", 1)[-1]
        return not all(v.strip() == "0" for v in extents.split(","))

    def border_buttons(self, wid):
        """The buttons the window manager puts on a window's frame, if it gives it one."""
        if not self.framed(wid):
            return []
        actions = self.prop(wid, "_NET_WM_ALLOWED_ACTIONS")
        return [name for name, action in (("minimise", "_NET_WM_ACTION_MINIMIZE"),
                                          ("maximise", "_NET_WM_ACTION_MAXIMIZE_"),
                                          ("close", "_NET_WM_ACTION_CLOSE")) if action in actions]

    def asked_buttons(self, wid):
        """The minimise and maximise buttons a window asks for in its Motif hints.
        openbox draws a minimise button on every frame whatever they say, so for
        a framed window this is what the game itself can answer for."""
        values = self.prop(wid, "_MOTIF_WM_HINTS").split("=", 1)[-1].split(",")
        try:
            flags, functions = int(values[0], 16), int(values[1], 16)
        except (ValueError, IndexError):
            return ["minimise", "maximise"]  # no hints: every function
        if not flags & 1:  # no word on functions: all of them
            return ["minimise", "maximise"]
        everything_but = functions & 1  # then the bits name the functions left out
        return [name for name, bit in (("minimise", 8), ("maximise", 16)) if bool(functions & bit) != everything_but]

    def above(self, upper, lower):
        """True when the window manager stacks window `upper` over window `lower`."""
        order = self.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)


# ---------------------------------------------------------------- sound

class Recorder:
    """Records the null sink's monitor, 16-bit stereo, for the whole run."""

    def __init__(self, desktop):
        self.data = bytearray()
        self.lock = threading.Lock()
        out = open(os.path.join(desktop.work, "parec.log"), "ab")
        self.proc = subprocess.Popen(["parec", "-d", "velmora_test.monitor", "--raw", "--format=s16le",
                                      f"--rate={RATE}", "--channels=2", "--latency-msec=20"],
                                     env=desktop.env, stdout=subprocess.PIPE, stderr=out,
                                     stdin=subprocess.DEVNULL, start_new_session=True)
        desktop.procs.append(self.proc)
        threading.Thread(target=self._read, daemon=True).start()
        wait_for("the sink's monitor to record", lambda: len(self.data) > RATE)

    def _read(self):
        while True:
            chunk = self.proc.stdout.read1(16384)
            if not chunk:
                return
            with self.lock:
                self.data += chunk

    def mark(self):
        with self.lock:
            return len(self.data)

    def since(self, mark):
        with self.lock:
            return bytes(self.data[mark - mark % 4:])

    def last(self, seconds):
        with self.lock:
            n = int(seconds * RATE) * 4
            return bytes(self.data[-n:]) if len(self.data) >= n else b""


def peak(pcm):
    samples = array.array("h")
    samples.frombytes(pcm[:len(pcm) - len(pcm) % 2])
    return max(map(abs, samples), default=0)


def silence_runs(pcm, min_seconds):
    """Runs of exact digital silence at least min_seconds long, in seconds."""
    n = int(min_seconds * RATE) * 4
    return [len(m.group()) / 4 / RATE for m in re.finditer(rb"\0{%d,}" % n, pcm)]


# A gap: this long a run of exact digital silence, which the sound server
# plays when the player leaves it without data. The title music's own rests
# are never that silent for that long.
GAP = 0.05

# The synthesiser dithers its output, so switched-off music may leave a noise
# of a step or two; music is far above it.
QUIET = 8


def sounds(pcm):
    return len(pcm) > 0 and peak(pcm) > 8 * QUIET


def silent(pcm):
    return len(pcm) > 0 and peak(pcm) <= QUIET


# ---------------------------------------------------------------- the game

class Game:
    """One run of the game, started as scripts/run starts it."""

    def __init__(self, desktop, build, scale=1, extra_env=None, name="game", wait_main=True):
        self.d, self.k = desktop, scale
        env = dict(desktop.env, LANG="ja_JP.UTF-8", LANGUAGE="ja")
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        env.update(extra_env or {})
        # The pointer rests in a corner, off every window, as a player's hand
        # would before the game opens.
        desktop.park()
        self.proc = desktop.spawn([os.path.join(REPO, "scripts", "run"), build], f"{name}.log", env=env,
                                  cwd=REPO)
        self.main = None
        if wait_main:
            self.wait_main()

    def wait_main(self):
        def main_window():
            for wid, geo in self.windows().items():
                # Unscaled too, so that a window that ignores the scale is told by its size.
                if geo[2:] in ((MAIN_W * self.k, MAIN_H * self.k), (MAIN_W, MAIN_H)):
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
            if geo[2:] == (w * self.k, h * self.k):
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
                self.pick(1, check_outline=True)
                self.keep("after-choice")
                return
            check(state != "dialog", "a question came before the first choice")
            self.step_as(how, state)
            how = "tab" if how == "button" else "button"
        raise StageFailed("no choice within 200 steps")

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

    def load_stages(self):
        return [
            ("open-dialog", self.open_dialog),
            ("loaded-chapter", self.loaded_chapter),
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=os.path.join(REPO, "build"), help="the build folder")
    parser.add_argument("--only", action="append", default=[], metavar="PART",
                        choices=["play", "music", "load", "nosound", "scale2"],
                        help="run only this part (play, music, load, nosound, scale2)")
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
        for log in ("play.log", "music.log", "load.log", "nosound.log", "scale2.log"):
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
