#!/usr/bin/env python3
"""Draws the application mark (a core with two tilted orbits on a dark rounded square) as
RGBA PNGs. Run it to regenerate icons/*.png; the PNGs are committed."""
import math
import struct
import zlib
from pathlib import Path

BACKGROUND = (0x1B, 0x1D, 0x21)
ACCENT = (0xF0, 0xB4, 0x29)
ORBIT = (0xF6, 0xCF, 0x72)


def coverage(size, x, y, inside, samples=4):
    """Fraction of the pixel (x, y) for which inside(u, v) holds, u and v in 0..1."""
    hits = 0
    for i in range(samples):
        for j in range(samples):
            u = (x + (i + 0.5) / samples) / size
            v = (y + (j + 0.5) / samples) / size
            hits += inside(u, v)
    return hits / (samples * samples)


def rounded_square(u, v, margin=0.04, radius=0.22):
    lo, hi = margin, 1 - margin
    if not (lo <= u <= hi and lo <= v <= hi):
        return False
    cx = min(max(u, lo + radius), hi - radius)
    cy = min(max(v, lo + radius), hi - radius)
    return (u - cx) ** 2 + (v - cy) ** 2 <= radius ** 2


def orbit(angle):
    cos_a, sin_a = math.cos(angle), math.sin(angle)

    def inside(u, v):
        x, y = u - 0.5, v - 0.5
        rx, ry = x * cos_a + y * sin_a, -x * sin_a + y * cos_a
        d = (rx / 0.34) ** 2 + (ry / 0.14) ** 2
        return 0.78 <= d <= 1.0
    return inside


def core(u, v):
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.12 ** 2


def blend(dst, src, alpha):
    return tuple(d + (s - d) * alpha for d, s in zip(dst, src))


def render(size):
    orbit_a, orbit_b = orbit(math.radians(35)), orbit(math.radians(-35))
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            base = coverage(size, x, y, rounded_square)
            color = BACKGROUND
            color = blend(color, ORBIT, coverage(size, x, y, orbit_a))
            color = blend(color, ORBIT, coverage(size, x, y, orbit_b))
            color = blend(color, ACCENT, coverage(size, x, y, core))
            row += bytes(int(round(c)) for c in color) + bytes([int(round(base * 255))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    for name, size in (("32x32.png", 32), ("128x128.png", 128), ("128x128@2x.png", 256)):
        (here / name).write_bytes(png(size, render(size)))
