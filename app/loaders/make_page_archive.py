#!/usr/bin/env python3
"""Packs the resources folder into the page archive (a zip) byte for byte the same
on every run: entries sorted by name, fixed time stamps and attributes. With a third
argument it also writes a header naming the archive's digest: the source that embeds
the archive includes it, so a compiler cache never serves an object of other pages."""
import hashlib
import os
import sys
import zipfile


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: make_page_archive.py RESOURCES_DIR OUT.zip [STAMP.h]")
    root, out = sys.argv[1], sys.argv[2]
    names = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for f in files:
            full = os.path.join(folder, f)
            names.append(os.path.relpath(full, root).replace(os.sep, "/"))
    names.sort()
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in names:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            with open(os.path.join(root, name), "rb") as fh:
                z.writestr(info, fh.read())
    os.replace(tmp, out)
    if len(sys.argv) == 4:
        with open(out, "rb") as fh:
            digest = hashlib.sha256(fh.read()).hexdigest()
        with open(sys.argv[3], "w", encoding="ascii") as fh:
            fh.write("// Generated: the digest of the embedded page archive.\n")
            fh.write('#define QV_PAGE_ARCHIVE_STAMP "%s"\n' % digest)


if __name__ == "__main__":
    main()
