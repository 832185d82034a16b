#!/usr/bin/env python3
"""Writes the spoken-weight sounds of the weigh-and-send desk into the page archive
(resources/wav/digital/0.wav to 9.wav and dian.wav, the decimal point).

No voice is at hand: each digit is a short tone whose pitch rises with the digit,
the point a short low click, so a weight can still be told by ear. 8 kHz, 8-bit
mono PCM, made as the weighing sounds are.

The files are committed; run this again only to change the sounds:
    python3 scripts/make_digit_sounds.py resources/wav/digital
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_weighing_sounds import tone, wav  # noqa: E402


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for d in range(10):
        (out / f"{d}.wav").write_bytes(wav(tone(400 + 80 * d, 180) + tone(0, 60, 0)))
    (out / "dian.wav").write_bytes(wav(tone(250, 60, 0.4, square=True) + tone(0, 60, 0)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/wav/digital")
