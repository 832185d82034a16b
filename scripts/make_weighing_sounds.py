#!/usr/bin/env python3
"""Writes the two status sounds of the weighing dialog (wav/success.wav, wav/fail.wav).

success.wav: two short rising tones. fail.wav: one low buzzing tone.
8 kHz, 8-bit mono PCM, a few kilobytes each.

The files are committed; run this again only to change the sounds:
    python3 scripts/make_weighing_sounds.py resources/wav
"""
import math
import struct
import sys
from pathlib import Path

RATE = 8000


def tone(freq, ms, volume=0.5, square=False):
    n = RATE * ms // 1000
    out = bytearray()
    for i in range(n):
        phase = math.sin(2 * math.pi * freq * i / RATE)
        v = (1.0 if phase >= 0 else -1.0) if square else phase
        # Short fades at both ends keep the speaker from clicking.
        fade = min(1.0, i / 80, (n - i) / 80)
        out.append(int(128 + 127 * volume * fade * v))
    return out


def wav(samples):
    header = b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE, 1, 8)
    return header + fmt + b"data" + struct.pack("<I", len(samples)) + bytes(samples)


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    (out / "success.wav").write_bytes(wav(tone(880, 90) + tone(0, 30, 0) + tone(1320, 120)))
    (out / "fail.wav").write_bytes(wav(tone(220, 350, 0.4, square=True)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/wav")
