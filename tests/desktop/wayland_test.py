#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

"""The game on a Wayland session: weston's headless compositor, Qt's Wayland
platform, a sound server of our own. The compositor places top-level windows
where it likes and takes no input from outside, so this part checks by
screenshot that the game draws and that its title menu stands over the main
window where the layout puts it, exactly as the headless player draws the
same moment."""

import argparse
import array
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import start_sound_server  # noqa: E402
from harness import LONG, StageFailed, check, wait_for, run  # noqa: E402

SCREEN = (1600, 1200)


def read_png(path):
    """A PNG as (width, height, 0xRRGGBB values), through ImageMagick."""
    size = run("identify", "-format", "%w %h", path).split()
    w, h = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    pixels = array.array("I", (raw[i] << 16 | raw[i + 1] << 8 | raw[i + 2] for i in range(0, len(raw), 3)))
    return w, h, pixels


def find(picture, shot):
    """Where picture stands in shot, by its first row, or None."""
    pw, ph, pp = picture
    sw, sh, sp = shot
    first = pp[:pw].tobytes()
    for y in range(sh - ph + 1):
        row = sp[y * sw:(y + 1) * sw].tobytes()
        at = row.find(first)
        while at >= 0:
            if at % 4 == 0:
                x = at // 4
                if all(sp[(y + r) * sw + x:(y + r) * sw + x + pw] == pp[r * pw:(r + 1) * pw]
                       for r in range(0, ph, 7)):
                    return x, y
            at = row.find(first, at + 1)
    return None


class Session:
    def __init__(self, build, out):
        self.build, self.out = os.path.abspath(build), out
        self.work = tempfile.mkdtemp(prefix="velmora-wayland-")
        self.runtime = os.path.join(self.work, "runtime")
        self.home = os.path.join(self.work, "home")
        for d in (self.runtime, self.home):
            os.makedirs(d, mode=0o700)
        self.procs = []
        base = {k: v for k, v in os.environ.items()
                if not k.startswith(("DISPLAY", "WAYLAND", "PULSE", "QT_", "XDG_", "DBUS_"))}
        self.socket = f"velmora-test-{os.getpid()}"
        self.pulse = os.path.join(self.runtime, "pulse.sock")
        self.env = dict(base, XDG_RUNTIME_DIR=self.runtime, HOME=self.home, WAYLAND_DISPLAY=self.socket,
                        PULSE_SERVER=f"unix:{self.pulse}", LANG="ja_JP.UTF-8", LANGUAGE="ja")

    def spawn(self, cmd, log, **kw):
        p = subprocess.Popen(cmd, env=self.env, stdout=open(os.path.join(self.work, log), "ab"),
                             stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def start(self):
        start_sound_server(self.spawn, self.work, self.pulse, self.env)
        # --debug offers the screenshot protocol.
        self.spawn(["weston", "--backend=headless-backend.so", "--use-pixman", f"--width={SCREEN[0]}",
                    f"--height={SCREEN[1]}", f"--socket={self.socket}", "--idle-time=0", "--debug"], "weston.log")
        wait_for("weston", lambda: os.path.exists(os.path.join(self.runtime, self.socket)), timeout=LONG)

    def reference(self):
        """The title screen as the headless player composes it: the menu at its place over the window."""
        script = os.path.join(self.work, "ref.script")
        path = os.path.join(self.work, "ref.png")
        with open(script, "w") as f:
            f.write(f"shot screen {path}\n")
        env = dict(self.env, QT_QPA_PLATFORM="offscreen")
        subprocess.run([os.path.join(self.build, "tools", "velmora-driver"), os.path.join(self.build, "game"),
                        script], env=env, cwd=self.work, check=True, capture_output=True)
        return read_png(path)

    def screenshot(self):
        for f in os.listdir(self.work):
            if f.startswith("wayland-screenshot"):
                os.remove(os.path.join(self.work, f))
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=self.work, check=False,
                       capture_output=True, timeout=10)
        shots = [f for f in os.listdir(self.work) if f.startswith("wayland-screenshot")]
        return os.path.join(self.work, shots[0]) if shots else None

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGTERM)
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", nargs="?", default="build")
    args = parser.parse_args()
    out = os.path.join(os.path.abspath(args.build), "wayland-test")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    s = Session(args.build, out)
    results = []
    try:
        s.start()
        ref = s.reference()
        s.env["QT_QPA_PLATFORM"] = "wayland"
        game = s.spawn([os.path.join(s.build, "app", "velmora")], "game.log", cwd=os.path.join(s.build, "game"))
        found = {}

        def drawn():
            check(game.poll() is None, f"the game ended (exit code {game.returncode})")
            path = s.screenshot()
            if path is None:
                return None
            shot = read_png(path)
            at = find(ref, shot)
            if at is not None:
                found.update(shot=shot, at=at, path=path)
            return at
        try:
            at = wait_for("the title screen with its menu over the window, as the headless player draws it",
                          drawn, timeout=LONG)
            shutil.copy(found["path"], os.path.join(out, "01-title.png"))
            results.append(("title-menu-in-place", "ok", f"the window and its menu at {at[0]},{at[1]}"))
        except StageFailed as e:
            path = s.screenshot()
            if path:
                shutil.copy(path, os.path.join(out, "01-title-FAILED.png"))
            results.append(("title-menu-in-place", "FAILED", str(e)))
    finally:
        s.stop()
        for log in ("game.log", "weston.log"):
            if os.path.exists(os.path.join(s.work, log)):
                shutil.copy(os.path.join(s.work, log), out)
        shutil.rmtree(s.work, ignore_errors=True)
    for name, status, detail in results:
        print(f"   {name}: {status} - {detail}")
    failed = [r for r in results if r[1] != "ok"]
    print(f"wayland: {len(results) - len(failed)} passed, {len(failed)} failed; screenshots in {out}")
    return 1 if failed or not results else 0


if __name__ == "__main__":
    sys.exit(main())
