# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

"""What the sound server plays: the null sink's monitor recorded for the whole
run, and how loud or silent a stretch of it is."""

import array
import os
import re
import subprocess
import threading

from harness import RATE, wait_for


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
