#!/usr/bin/env python3
"""Writes the zip reader's test archives into this folder.

Archives come from Python's zipfile and from Info-ZIP's `zip` program (Debian
package zip). Run from anywhere: python3 tests/data/zip/make_fixtures.py
"""
import io
import os
import random
import shutil
import struct
import subprocess
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATE = (2024, 5, 6, 7, 8, 10)


def page_text():
    rows = "".join(f'<tr><td class="c{i % 7}">订单 {i}</td><td>{i * 37 % 1000}</td></tr>\n' for i in range(200))
    return ('<html><head><title>错误列表</title></head><body><table id="list">\n' + rows + "</table></body></html>\n").encode("utf-8")


def binary_blob(n, seed):
    rnd = random.Random(seed)
    return bytes(rnd.randrange(256) for _ in range(n))


def info(name, compress=zipfile.ZIP_DEFLATED, attr=0o100644 << 16, cls=zipfile.ZipInfo):
    zi = cls(name, DATE)
    zi.compress_type = compress
    zi.external_attr = attr
    zi.create_system = 3
    return zi


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def build(entries, stream=None):
    """entries: list of (ZipInfo, bytes). Returns the archive bytes."""
    buf = stream or io.BytesIO()
    with zipfile.ZipFile(buf, "w") as zf:
        for zi, data in entries:
            zf.writestr(zi, data)
    return buf.getvalue()


class Unseekable(io.RawIOBase):
    """A write-only stream without seek: zipfile then writes data descriptors."""

    def __init__(self):
        self.parts = []

    def writable(self):
        return True

    def write(self, b):
        self.parts.append(bytes(b))
        return len(b)

    def getvalue(self):
        return b"".join(self.parts)


class GbkInfo(zipfile.ZipInfo):
    """Stores the name in GBK with no UTF-8 flag, as Windows tools in a Chinese locale do."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("gbk"), self.flag_bits


def python_fixtures():
    page = page_text()
    blob = binary_blob(3000, 1)
    ut_only_mtime = info("ut_mtime.txt")
    ut_only_mtime.extra = struct.pack("<HHBi", 0x5455, 5, 1, 1700000001)  # flags 1: modification time only
    mixed = [
        (info("common/", zipfile.ZIP_STORED, (0o40755 << 16) | 0x10), b""),
        (info("common/error_list.html"), page),
        (info("common/logo.bin", zipfile.ZIP_STORED), blob),
        (info("readme.txt"), b"Quorvane test archive\n" * 3),
        (info("empty.txt", zipfile.ZIP_STORED), b""),
        (info("win_attr.txt", zipfile.ZIP_DEFLATED, 0), b"attributes from a Windows tool\n"),
        (ut_only_mtime, b"times\n"),
    ]
    data = bytearray(build(mixed))
    # zipfile gives entries without attributes 0o600 << 16; a Windows tool leaves them 0.
    at = data.rfind(b"win_attr.txt") - 46
    assert data[at:at + 4] == b"PK\x01\x02"
    data[at + 38:at + 42] = bytes(4)
    write("py_mixed.zip", bytes(data))

    stream = Unseekable()
    with zipfile.ZipFile(stream, "w") as zf:
        for zi, data in [(info("dd/deflated.html"), page), (info("dd/stored.bin", zipfile.ZIP_STORED), blob)]:
            zf.writestr(zi, data)
    write("py_descriptor.zip", stream.getvalue())

    write("py_gbk.zip", build([
        (info("订单/打印模板.html", cls=GbkInfo), "打印模板".encode("gbk")),
        (info("商品列表.txt", cls=GbkInfo), b"goods\n"),
    ]))

    write("py_traversal.zip", build([
        (info("good.txt"), b"fine\n"),
        (info("../evil.txt"), b"escaped\n"),
    ]))
    for name, bad in [("abs", "/tmp/qv_evil.txt"), ("drive", "C:/evil.txt"), ("backslash", "..\\evil.txt"),
                      ("inner", "a/../../evil.txt")]:
        write(f"py_traversal_{name}.zip", build([(info("good.txt"), b"fine\n"), (info(bad), b"escaped\n")]))

    write("py_empty.zip", build([]))

    # Data in front of the archive whose offsets were not adjusted.
    body = build([(info("page.html"), page), (info("data.bin", zipfile.ZIP_STORED), blob)])
    write("py_prefix.zip", b"MZ" + binary_blob(1022, 2) + body)

    # Central directory: the third header's signature is damaged.
    good = build([(info("one.txt"), b"1\n"), (info("two.txt"), b"2\n"), (info("three.txt"), b"3\n")])
    cd = good.rfind(b"PK\x01\x02")
    write("py_corrupt_cd.zip", good[:cd] + b"PX" + good[cd + 2:])


def zip_program_fixtures():
    if not shutil.which("zip"):
        raise SystemExit("the zip program is needed (Debian package zip)")
    page = page_text()
    blob = binary_blob(5000, 3)
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    with tempfile.TemporaryDirectory() as tmp:
        pages = os.path.join(tmp, "pages")
        os.makedirs(os.path.join(pages, "sub"))
        files = {"pages/index.html": page, "pages/sub/logo.bin": blob, "pages/sub/note.txt": b"note\n" * 50}
        for rel, data in files.items():
            with open(os.path.join(tmp, rel), "wb") as f:
                f.write(data)
        # Odd seconds: the extended timestamp keeps them, the DOS time cannot.
        mtime, atime = 1709296497, 1709300000  # 2024-03-01 12:34:57 and 13:33:20 UTC
        for rel in list(files) + ["pages/sub", "pages"]:
            os.utime(os.path.join(tmp, rel), (atime, mtime))

        def run(*args, out=None):
            subprocess.run(args, cwd=tmp, env=env, check=True, stdout=out)

        target = os.path.join(tmp, "program.zip")
        run("zip", "-q", "-r", "-n", ".bin", target, "pages")
        shutil.copy(target, os.path.join(HERE, "zip_program.zip"))

        # Written to a pipe, zip cannot seek back and uses data descriptors.
        with open(os.path.join(HERE, "zip_stream.zip"), "wb") as f:
            p = subprocess.Popen(["zip", "-q", "-", "pages/index.html", "pages/sub/note.txt"], cwd=tmp, env=env,
                                 stdout=subprocess.PIPE)
            f.write(p.stdout.read())
            if p.wait() != 0:
                raise SystemExit("zip failed")

        # A self-extractor style stub in front, offsets adjusted by zip -A.
        sfx = os.path.join(tmp, "sfx.zip")
        with open(sfx, "wb") as f:
            f.write(b"#!/bin/sh\necho stub\nexit 0\n" + b"\0" * 500)
            with open(target, "rb") as z:
                f.write(z.read())
        run("zip", "-q", "-A", sfx)
        shutil.copy(sfx, os.path.join(HERE, "zip_sfx.zip"))


if __name__ == "__main__":
    python_fixtures()
    zip_program_fixtures()
