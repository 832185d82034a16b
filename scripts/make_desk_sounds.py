#!/usr/bin/env python3
"""Writes the status sounds of the shipping desks (images/wav/success.wav,
normal.wav, fail.wav, and packsuccess.wav, packfail.wav of the packing table), which
the desks read from images/wav/ beside the program.

success.wav: three rising tones (the order is stocked out). normal.wav: one short
click-like tone (a piece counted, an order loaded). fail.wav: a low buzz.
packsuccess.wav: two quick high tones (registered). packfail.wav: two falling buzzes.
8 kHz, 8-bit mono PCM, a few kilobytes each, made as the weighing sounds are.

The files are committed; run this again only to change the sounds:
    python3 scripts/make_desk_sounds.py images/wav
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_weighing_sounds import tone, wav  # noqa: E402


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    (out / "success.wav").write_bytes(
        wav(tone(660, 80) + tone(0, 20, 0) + tone(880, 80) + tone(0, 20, 0) + tone(1320, 140)))
    (out / "normal.wav").write_bytes(wav(tone(1000, 60, 0.4)))
    (out / "fail.wav").write_bytes(wav(tone(180, 400, 0.4, square=True)))
    (out / "packsuccess.wav").write_bytes(wav(tone(1100, 70) + tone(0, 20, 0) + tone(1480, 110)))
    (out / "packfail.wav").write_bytes(
        wav(tone(260, 180, 0.4, square=True) + tone(0, 30, 0) + tone(200, 240, 0.4, square=True)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "images/wav")
