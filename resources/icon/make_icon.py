#!/usr/bin/env python3
"""Draws the application icon (a faceted gem on a dark rounded tile) as a PNG.

Run: python3 make_icon.py viVod_icon.png
"""
import math
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4  # supersampling per axis

# Facets of the gem: triangles in unit coordinates with their colours.
TOP = (0.50, 0.20)
LEFT = (0.18, 0.42)
RIGHT = (0.82, 0.42)
BOTTOM = (0.50, 0.86)
MID_L = (0.36, 0.42)
MID_R = (0.64, 0.42)
CROWN_L = (0.34, 0.20)
CROWN_R = (0.66, 0.20)
FACETS = [
    ((CROWN_L, TOP, MID_L), (255, 196, 92)),
    ((TOP, CROWN_R, MID_R), (255, 170, 60)),
    ((TOP, MID_R, MID_L), (255, 214, 128)),
    ((CROWN_L, MID_L, LEFT), (236, 140, 48)),
    ((CROWN_R, RIGHT, MID_R), (214, 112, 36)),
    ((LEFT, MID_L, BOTTOM), (220, 118, 40)),
    ((MID_L, MID_R, BOTTOM), (246, 158, 62)),
    ((MID_R, RIGHT, BOTTOM), (186, 88, 28)),
]
TILE = (52, 56, 60)


def inside_triangle(p, a, b, c):
    def cross(o, u, v):
        return (u[0] - o[0]) * (v[1] - o[1]) - (u[1] - o[1]) * (v[0] - o[0])
    d1, d2, d3 = cross(a, b, p), cross(b, c, p), cross(c, a, p)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def inside_tile(p):
    radius, margin = 0.16, 0.04
    lo, hi = margin + radius, 1 - margin - radius
    cx = min(max(p[0], lo), hi)
    cy = min(max(p[1], lo), hi)
    return math.hypot(p[0] - cx, p[1] - cy) <= radius


def sample(p):
    if not inside_tile(p):
        return (0, 0, 0, 0)
    for triangle, colour in FACETS:
        if inside_triangle(p, *triangle):
            return colour + (255,)
    shade = 1.0 - 0.35 * p[1]
    return tuple(int(c * shade) for c in TILE) + (255,)


def render():
    rows = []
    n = SAMPLES * SAMPLES
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    p = ((x + (sx + 0.5) / SAMPLES) / SIZE, (y + (sy + 0.5) / SAMPLES) / SIZE)
                    r, g, b, a = sample(p)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            if acc[3]:
                row += bytes(int(acc[i] / acc[3]) for i in range(3)) + bytes([int(alpha)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(pixels, 9)))
        out.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png(sys.argv[1] if len(sys.argv) > 1 else "viVod_icon.png", render())
