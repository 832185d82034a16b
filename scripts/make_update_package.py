#!/usr/bin/env python3
"""make_update_package.py <library> <display module> <output>

Writes the client update package the update downloads (shell/update/client_update.h):
"QVUPDATE", then for each file a 2-byte little-endian name length, the name
("libQuorvane.so", "libQuorvaneDisplay.so"), an 8-byte little-endian body length and
the body. Each input is a signed file as the launcher loads it, or a "BSDIFF40" patch
against the same file of the version being updated; neither is checked here.
"""
import sys

NAMES = ("libQuorvane.so", "libQuorvaneDisplay.so")


def main(library, module, out_path):
    out = bytearray(b"QVUPDATE")
    for name, path in zip(NAMES, (library, module)):
        body = open(path, "rb").read()
        out += len(name).to_bytes(2, "little") + name.encode() + len(body).to_bytes(8, "little") + body
    with open(out_path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
