# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

"""The desktop of our own: Xvfb, openbox and PulseAudio in a scratch folder,
X input as a person gives it, and what the window manager says of windows."""

import os
import signal
import subprocess

from harness import SCREEN_W, SCREEN_H, RATE, LONG, StageFailed, check, wait_for, run
from pictures import Screen


def start_sound_server(spawn, work, socket, env):
    """A PulseAudio of our own with a null sink, listening on socket; returns its process."""
    config = os.path.join(work, "pulse.pa")
    with open(config, "w") as f:
        f.write(f"load-module module-null-sink sink_name=velmora_test rate={RATE}\n"
                "set-default-sink velmora_test\n"
                f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n")
    server = spawn(["pulseaudio", "-n", "-F", config, "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--log-target=stderr"], "pulseaudio.log")
    wait_for("the sound server",
             lambda: run("pactl", "info", env=env, check_rc=False).find("velmora_test") >= 0, timeout=LONG)
    return server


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

        self.start_sound_server()

    def start_sound_server(self):
        self.pulse = start_sound_server(self.spawn, self.work, self.pulse_socket, self.env)

    def kill_sound_server(self):
        """Ends the sound server as a crash would, with every stream it had."""
        os.killpg(self.pulse.pid, signal.SIGKILL)
        self.pulse.wait()
        if os.path.exists(self.pulse_socket):
            os.unlink(self.pulse_socket)

    def freeze_sound_server(self, frozen):
        """Stops the sound server where it stands, as a hung one does: its socket
        is there and takes connections, and nothing ever answers; or lets it go on."""
        os.killpg(self.pulse.pid, signal.SIGSTOP if frozen else signal.SIGCONT)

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
