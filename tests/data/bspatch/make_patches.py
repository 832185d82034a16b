#!/usr/bin/env python3
"""Writes old/new file pairs and "BSDIFF40" patches with uncompressed blocks.

Header: magic, control length, diff length, new length; then the control
block (triples x, y, z), the diff block and the extra block. Numbers are
8-byte sign-magnitude, little-endian. Run: python3 tests/data/bspatch/make_patches.py
"""
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = 8


def num(v):
    return struct.pack("<Q", abs(v) | ((1 << 63) if v < 0 else 0))


def pack(triples, diff, extra, new_len):
    ctrl = b"".join(num(x) + num(y) + num(z) for x, y, z in triples)
    return b"BSDIFF40" + num(len(ctrl)) + num(len(diff)) + num(new_len) + ctrl + bytes(diff) + bytes(extra)


def apply(old, patch):
    """Reference applier used to check the writer."""
    assert patch[:8] == b"BSDIFF40"
    val = lambda b: (struct.unpack("<Q", b)[0] & ~(1 << 63)) * (-1 if b[7] & 0x80 else 1)
    clen, dlen, nlen = val(patch[8:16]), val(patch[16:24]), val(patch[24:32])
    ctrl, diff, extra = patch[32:32 + clen], patch[32 + clen:32 + clen + dlen], patch[32 + clen + dlen:]
    out, p, o, c, d, e = bytearray(), 0, 0, 0, 0, 0
    while p < nlen:
        x, y, z = val(ctrl[c:c + 8]), val(ctrl[c + 8:c + 16]), val(ctrl[c + 16:c + 24])
        c += 24
        for i in range(x):
            b = diff[d + i]
            if 0 <= o + i < len(old):
                b = (b + old[o + i]) & 0xFF
            out.append(b)
        d += x
        p += x
        o += x
        out += extra[e:e + y]
        e += y
        p += y
        o += z
    return bytes(out)


def make_patch(old, new, k=8):
    """A greedy differ: seeds of k bytes found in the old file are extended
    forward while most recent bytes agree; the rest goes to the extra block."""
    seeds = {}
    for i in range(len(old) - k + 1):
        seeds.setdefault(old[i:i + k], i)
    segments = []  # (new start, old start, length)
    p = 0
    while p + k <= len(new):
        m = seeds.get(new[p:p + k])
        if m is None:
            p += 1
            continue
        n, misses = 0, []
        while p + n < len(new) and m + n < len(old):
            if new[p + n] != old[m + n]:
                misses.append(n)
                if len([x for x in misses if x > n - 16]) > 4:
                    break
            n += 1
        while n and new[p + n - 1] != old[m + n - 1]:
            n -= 1
        segments.append((p, m, n))
        p += n
    triples, diff, extra = [], bytearray(), bytearray()
    o = 0
    first = segments[0][0] if segments else len(new)
    triples.append((0, first, (segments[0][1] if segments else 0) - o))
    extra += new[:first]
    o = segments[0][1] if segments else 0
    for idx, (p, m, n) in enumerate(segments):
        diff += bytes((new[p + i] - old[m + i]) & 0xFF for i in range(n))
        gap_end = segments[idx + 1][0] if idx + 1 < len(segments) else len(new)
        extra += new[p + n:gap_end]
        next_old = segments[idx + 1][1] if idx + 1 < len(segments) else m + n
        triples.append((n, gap_end - (p + n), next_old - (m + n)))
        o = next_old
    patch = pack(triples, diff, extra, len(new))
    assert apply(old, patch) == new
    return patch


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    rnd = random.Random(SEED)
    # Text: lines changed, inserted, dropped and moved.
    lines = [f"{i:05d} 订单 {rnd.randrange(10**6)} shipped by warehouse {i % 7}\n".encode() for i in range(400)]
    new_lines = list(lines)
    for i in range(0, 400, 37):
        new_lines[i] = new_lines[i].replace(b"shipped", b"SHIPPED")
    new_lines[100:110] = []
    new_lines[200:200] = [b"inserted line %d\n" % i for i in range(15)]
    new_lines = new_lines[300:] + new_lines[:300]  # a block moved to the front: the old position goes back
    old, new = b"".join(lines), b"".join(new_lines)
    write("text_old.txt", old)
    write("text_new.txt", new)
    write("text.patch", make_patch(old, new))

    # Binary: a library-like file with scattered byte changes, a grown tail and a cut.
    old = bytes(rnd.randrange(256) for _ in range(24000))
    new = bytearray(old)
    for _ in range(300):
        i = rnd.randrange(len(new))
        new[i] = (new[i] + rnd.randrange(1, 4)) & 0xFF
    new = bytes(new[:8000]) + bytes(rnd.randrange(256) for _ in range(900)) + bytes(new[9000:]) + b"\0" * 3000
    write("bin_old.bin", old)
    write("bin_new.bin", new)
    write("bin.patch", make_patch(old, new))

    # Written by hand: the old position runs before the start and past the end,
    # and entries with nothing to take from the diff block.
    old = b"ABCDEFGH"
    triples = [(4, 0, -10), (0, 1, 0), (4, 2, 20), (3, 0, 0)]
    diff = bytes([1, 1, 1, 1]) + b"wxyz" + bytes([0, 1, 2])
    extra = b"!" + b"++"
    patch = pack(triples, diff, extra, 14)
    new = apply(old, patch)
    assert new == b"BCDE!wxyz++\0\1\2", new
    write("edge_old.bin", old)
    write("edge_new.bin", new)
    write("edge.patch", patch)


if __name__ == "__main__":
    main()
