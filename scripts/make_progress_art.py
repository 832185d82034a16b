#!/usr/bin/env python3
"""Draws the two pictures of the progress window (common/progress.html).

progress4.gif: the filled part of a stepwise bar (a blue band, lighter on top).
progress5.gif: the stripe of the worker bar whose end is unknown.

The files are committed; run this again only to change the artwork:
    python3 scripts/make_progress_art.py resources/common
"""
import struct
import sys
from pathlib import Path

PALETTE = [(0x2a, 0x6f, 0xd6), (0x5c, 0x9b, 0xf0), (0xa8, 0xcc, 0xf8), (0xff, 0xff, 0xff)]


def lzw_codes(pixels):
    # Two-bit colours, three-bit codes: a clear code before every pair of literals
    # keeps the table from growing, so no real compression is needed.
    clear, end = 4, 5
    codes = []
    for i in range(0, len(pixels), 2):
        codes.append(clear)
        codes.extend(pixels[i:i + 2])
    codes.append(end)
    return codes


def pack(codes, width=3):
    out, acc, nbits = bytearray(), 0, 0
    for c in codes:
        acc |= c << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(width, height, pixel):
    pixels = [pixel(x, y) for y in range(height) for x in range(width)]
    data = pack(lzw_codes(pixels))
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    header = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0)
    palette = b"".join(bytes(c) for c in PALETTE)
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02" + blocks + b"\x00"
    return header + palette + image + b"\x3b"


def band(x, y):
    return 2 if y < 3 else (1 if y < 8 else 0)


def stripe(x, y):
    return 1 if ((x + y) // 4) % 2 == 0 else 0


def main(folder):
    out = Path(folder)
    (out / "progress4.gif").write_bytes(gif(8, 16, band))
    (out / "progress5.gif").write_bytes(gif(16, 16, stripe))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/common")
