#!/usr/bin/env python3
# Writes tavrel-sim's demo pictures (config/media/cover.png, mask.png and fade.png): a drawn album
# cover, a round mask of the masked cover's size and the fade laid over the button row's
# reflection. Run from anywhere; only the standard library is used.
import math
import os
import struct
import zlib


def write_png(path, width, height, pixel):
    """8-bit RGBA, not interlaced; pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def cover(x, y, size=64):
    # A teal-to-violet diagonal with a white note: a round head and a stem.
    t = (x + y) / (2.0 * (size - 1))
    r, g, b = int(20 + 120 * t), int(150 - 90 * t), int(160 + 60 * t)
    head = math.hypot(x - 26, y - 44) <= 8
    stem = 32 <= x <= 35 and 14 <= y <= 44
    flag = 35 <= x <= 46 and 14 <= y <= 19
    if head or stem or flag:
        return (255, 255, 255, 255)
    return (r, g, b, 255)


def mask(x, y, size=160):
    # White, with alpha 255 inside the circle and a one-pixel soft edge.
    d = math.hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0)
    edge = size / 2.0 - 1
    alpha = 255 if d <= edge else max(0, int(255 * (edge + 1 - d)))
    return (255, 255, 255, alpha)


def fade(x, y, height=24):
    # The screen's background colour, from half covering at the top to opaque at the bottom.
    alpha = 128 + (127 * y) // (height - 1)
    return (0x10, 0x18, 0x20, alpha)


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "config", "media")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "cover.png"), 64, 64, cover)
    write_png(os.path.join(folder, "mask.png"), 160, 160, mask)
    write_png(os.path.join(folder, "fade.png"), 368, 24, fade)
