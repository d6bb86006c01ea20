#!/usr/bin/env python3
"""Draws the backdrop pictures of the demo game (examples/data_demo).

Run once from anywhere; it rewrites the pictures in examples/data_demo. Only the standard
library is used, so the pictures can be made again on any machine:

    python3 tools/make_demo_backdrop.py

Pictures: a day sky with hills (big background), a tile, golden frame bars, a corner rosette,
a sun (a bitmap whose corner colour is keyed out), a pine tree and a star (PNG with alpha).
The scene is light, so the demo's dark texts stay readable over it.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "examples", "data_demo")

SAMPLES = 4  # supersampling per axis for smooth edges


# --- writers ---------------------------------------------------------------------------------

def write_png(name, width, height, pixel, alpha):
    """pixel(x, y) gives (r, g, b) or (r, g, b, a) with channels 0..255."""
    channels = 4 if alpha else 3
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(clamp(c) for c in pixel(x, y)[:channels])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    save(name, data)


def write_bmp8(name, width, height, pixel):
    """An 8-bit palette bitmap, rows bottom up; pixel(x, y) gives (r, g, b)."""
    colours = {}
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            colour = tuple(clamp(c) for c in pixel(x, y))
            row.append(colours.setdefault(colour, len(colours)))
        row.extend(b"\0" * ((4 - width % 4) % 4))
        rows.append(bytes(row))
    if len(colours) > 256:
        raise SystemExit(f"{name}: {len(colours)} colours do not fit a palette")
    palette = bytearray(1024)
    for (r, g, b), index in colours.items():
        palette[4 * index:4 * index + 3] = bytes((b, g, r))
    pixels = b"".join(rows)
    offset = 14 + 40 + len(palette)
    data = (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835,
                        256, 0) + bytes(palette) + pixels)
    save(name, data)


def save(name, data):
    with open(os.path.join(OUT, name), "wb") as out:
        out.write(data)
    print(f"{name}: {len(data)} bytes")


# --- drawing helpers -------------------------------------------------------------------------

def clamp(value):
    return max(0, min(255, int(round(value))))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def coverage(inside, x, y):
    """The share of pixel (x, y) for which inside(px, py) holds."""
    hits = 0
    for i in range(SAMPLES):
        for j in range(SAMPLES):
            if inside(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


# --- the pictures ----------------------------------------------------------------------------

SKY_TOP = (118, 168, 224)
SKY_MIDDLE = (178, 212, 240)
HORIZON = (238, 238, 222)
FAR_HILLS = (158, 196, 142)
NEAR_HILLS = (108, 162, 102)
GOLD_LIGHT = (250, 222, 140)
GOLD = (214, 166, 64)
GOLD_DARK = (112, 72, 24)


def sky():
    width, height = 480, 300

    def far_ridge(x):
        return height * (0.84 + 0.025 * math.sin(x / width * 7.0 + 0.6) +
                         0.01 * math.sin(x / width * 19.0))

    def near_ridge(x):
        return height * (0.91 + 0.03 * math.sin(x / width * 4.2 + 2.0) +
                         0.008 * math.sin(x / width * 23.0 + 1.0))

    def pixel(x, y):
        t = y / height
        colour = mix(SKY_TOP, SKY_MIDDLE, t / 0.5) if t < 0.5 else \
            mix(SKY_MIDDLE, HORIZON, min(1.0, (t - 0.5) / 0.3))
        colour = mix(colour, FAR_HILLS, coverage(lambda px, py: py > far_ridge(px), x, y))
        return mix(colour, NEAR_HILLS, coverage(lambda px, py: py > near_ridge(px), x, y))

    write_png("sky.png", width, height, pixel, alpha=False)


def tile():
    # A quiet lattice: seen where no big background covers the window.
    def pixel(x, y):
        on_line = (x + y) % 16 == 0 or (x - y) % 16 == 0
        return (214, 200, 160) if on_line else (236, 228, 200)

    write_bmp8("tile.bmp", 32, 32, pixel)


def frame_bar(length, thickness):
    """Colour at a point of a golden bar: across runs 0..thickness over its width."""
    def colour(along, side):
        edge = min(side, thickness - 1 - side)
        if edge < 1:
            return GOLD_DARK
        shade = mix(GOLD, GOLD_LIGHT, 1 - abs(side - (thickness - 1) / 2) / (thickness / 2))
        # A small diamond in the middle of each piece.
        centre = length / 2
        if abs(along - centre) + abs(side - (thickness - 1) / 2) * 1.4 < thickness * 0.45:
            return GOLD_DARK if edge < 3 else (150, 40, 40)
        return shade
    return colour


def frames():
    bar = frame_bar(64, 12)
    write_png("frame_h.png", 64, 12, bar, alpha=False)
    write_png("frame_v.png", 12, 64, lambda x, y: bar(y, x), alpha=False)


def rosette():
    size = 48
    c = size / 2

    def inside(px, py):
        return math.hypot(px - c, py - c) <= size * 0.46

    def pixel(x, y):
        r = math.hypot(x + 0.5 - c, y + 0.5 - c) / (size * 0.46)
        angle = math.atan2(y + 0.5 - c, x + 0.5 - c)
        petal = 0.55 + 0.18 * math.cos(8 * angle)
        if r > 0.86:
            colour = GOLD_DARK
        elif r > petal:
            colour = mix(GOLD, GOLD_LIGHT, 0.3)
        elif r > 0.22:
            colour = mix((150, 40, 40), (190, 70, 60), 1 - r)
        else:
            colour = GOLD_LIGHT
        return (*colour, 255 * coverage(inside, x, y))

    write_png("rosette.png", size, size, pixel, alpha=True)


def sun():
    # The bottom left pixel's colour is keyed out when the picture is shown transparent; the
    # edges blend towards the sky's colour so no dark fringe shows.
    size = 64
    key = SKY_TOP
    c = size / 2

    def in_disc(px, py):
        return math.hypot(px - c, py - c) <= size * 0.28

    def in_ray(px, py):
        r = math.hypot(px - c, py - c)
        sector = (math.atan2(py - c, px - c) / (2 * math.pi) * 12) % 1  # 0 on a ray's axis
        off_axis = min(sector, 1 - sector)
        taper = (size * 0.48 - r) / (size * 0.16)  # 1 next to the disc, 0 at the tip
        return size * 0.32 <= r <= size * 0.48 and off_axis < 0.12 * taper

    def pixel(x, y):
        disc = coverage(in_disc, x, y)
        ray = coverage(in_ray, x, y)
        if disc == 0 and ray == 0:
            return key
        light = mix((255, 236, 130), (250, 190, 60), math.hypot(x - c, y - c) / (size * 0.28))
        colour = mix((252, 204, 80), light, disc) if disc else (252, 204, 80)
        # Few shades, so the picture fits a palette.
        colour = tuple(round(v / 8) * 8 for v in colour)
        return mix(key, colour, round(max(disc, ray) * 8) / 8)

    write_bmp8("sun.bmp", size, size, pixel)


def pine():
    width, height = 48, 96
    tiers = [(0.02, 0.38, 0.34), (0.20, 0.60, 0.42), (0.40, 0.84, 0.50)]  # top, bottom, half width

    def in_tree(px, py):
        u, v = px / width, py / height
        for top, bottom, half in tiers:
            if top <= v <= bottom and abs(u - 0.5) <= half * (v - top) / (bottom - top):
                return True
        return False

    def in_trunk(px, py):
        return abs(px / width - 0.5) < 0.07 and 0.8 <= py / height <= 1.0

    def pixel(x, y):
        tree = coverage(in_tree, x, y)
        trunk = coverage(in_trunk, x, y)
        colour = mix((16, 44, 36), (30, 70, 52), x / width) if tree else (52, 34, 22)
        return (*colour, 255 * max(tree, trunk))

    write_png("pine.png", width, height, pixel, alpha=True)


def star():
    size = 64
    c = size / 2
    points = []
    for k in range(10):
        radius = size * (0.47 if k % 2 == 0 else 0.2)
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((c + radius * math.cos(angle), c + radius * math.sin(angle)))

    def inside(px, py):
        # Even-odd rule over the star's outline.
        result = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                result = not result
        return result

    def pixel(x, y):
        colour = mix(GOLD_LIGHT, GOLD, math.hypot(x - c, y - c) / (size / 2))
        return (*colour, 255 * coverage(inside, x, y))

    write_png("star.png", size, size, pixel, alpha=True)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for draw in (sky, tile, frames, rosette, sun, pine, star):
        draw()
