# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

"""Pictures of the screen: Xvfb's frame buffer read as a screenshot, and the
checks made on its pixels."""

import array
import operator
import struct
import sys
import zlib

from harness import StageFailed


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
