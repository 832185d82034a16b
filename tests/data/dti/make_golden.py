#!/usr/bin/env python3
"""Writes the dti test keys and golden byte transcripts of what the client sends.

An implementation independent of the client and of the test peer (hashlib, a
short RC4, pow, zlib), so a bug shared by both ends still shows up. The keys are
test keys only; the output is deterministic.

    python3 tests/data/dti/make_golden.py   # rewrites test_keys.txt and golden.txt
"""
import hashlib
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SALT = b"KLAMT"
MARKER = b"QVKM"


def is_probable_prime(n, rng):
    if n < 2:
        return False
    for p in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
        if n % p == 0:
            return n == p
    d, s = n - 1, 0
    while d % 2 == 0:
        d //= 2
        s += 1
    for _ in range(40):
        a = rng.randrange(2, n - 1)
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = pow(x, 2, n)
            if x == n - 1:
                break
        else:
            return False
    return True


def random_prime(bits, rng):
    while True:
        n = rng.getrandbits(bits) | (1 << (bits - 1)) | (1 << (bits - 2)) | 1
        if is_probable_prime(n, rng):
            return n


def rsa_key(bits, e, rng):
    while True:
        p = random_prime(bits // 2, rng)
        q = random_prime(bits // 2, rng)
        phi = (p - 1) * (q - 1)
        n = p * q
        if p != q and n.bit_length() == bits and phi % e != 0:
            import math
            if math.gcd(e, phi) == 1:
                return n, pow(e, -1, phi)


def to_bytes(n):
    return n.to_bytes((n.bit_length() + 7) // 8, "big") if n else b""


def rc4(key, data, state=None):
    if state is None:
        s = list(range(256))
        j = 0
        for i in range(256):
            j = (j + s[i] + key[i % len(key)]) & 0xFF
            s[i], s[j] = s[j], s[i]
        state = [s, 0, 0]
    s, i, j = state
    out = bytearray()
    for b in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) & 0xFF])
    state[1], state[2] = i, j
    return bytes(out), state


def string_field(b):
    return struct.pack("<i", len(b)) + b


def frame(body):
    return struct.pack(">I", len(body)) + body


def version_number(text):
    a, b, c, d = (int(x) for x in text.split(".")[:4])
    return int("%02d%02d%04d%02d" % (a, b, c, d))


def main():
    rng = random.Random(20261217)
    group_prime = random_prime(1024, rng)
    group_generator = 2
    e = 65537
    signing_n, signing_d = rsa_key(1024, e, rng)
    server_n, server_d = rsa_key(1024, e, rng)
    keys = [
        ("group_prime", to_bytes(group_prime)),
        ("group_generator", to_bytes(group_generator)),
        ("signing_modulus", to_bytes(signing_n)),
        ("signing_exponent", to_bytes(e)),
        ("signing_private", to_bytes(signing_d)),
        ("server_modulus", to_bytes(server_n)),
        ("server_private", to_bytes(server_d)),
    ]
    with open(os.path.join(HERE, "test_keys.txt"), "w") as f:
        f.write("# dti test keys (test use only), written by make_golden.py\n")
        for name, value in keys:
            f.write("%s %s\n" % (name, value.hex()))

    # Fixed inputs of the transcripts.
    x = bytes((i * 7 + 3) & 0xFF for i in range(128))          # client's private number
    y = bytes((i * 13 + 5) & 0xFF for i in range(128))         # peer's private number
    server_nonce = bytes(range(0xA0, 0xA0 + 20))
    client_nonce = bytes(range(0x30, 0x30 + 20))
    tick = 0x12345678
    version_text = "2.1.1200.3"
    version = version_number(version_text)
    address = b"127.0.0.1"
    account = "acct-01".encode()
    user = "\u5f20\u4e09".encode("utf-8")
    password = "p'w\\d".encode()

    # Group mode: first frame and the enciphered login.
    xi = int.from_bytes(x, "big")
    yi = int.from_bytes(y, "big")
    a = to_bytes(pow(group_generator, xi, group_prime))
    group_frame = frame(b"\x00" + struct.pack("<i", len(a)) + a)
    b = to_bytes(pow(group_generator, yi, group_prime))
    s = to_bytes(pow(int.from_bytes(b, "big"), xi, group_prime))
    key = hashlib.md5(s + SALT).digest()
    body = (b"\x02" + struct.pack("<I", version) + string_field(b"") + string_field(user) +
            string_field(password) + b"\x00")
    enc, _ = rc4(key, body)
    group_login = frame(enc)

    # Signed mode: hello, client key message and the enciphered login.
    t = tick & 0xFF
    hello_body = bytes([t]) + bytes(c ^ t for c in (b"\x02" + struct.pack(">I", version) + address + b"\x00"))
    hello = frame(hello_body)
    c = int.from_bytes(MARKER + client_nonce, "big")
    r = to_bytes(pow(c, e, server_n))
    key_message = struct.pack(">I", len(r)) + r
    key2 = hashlib.md5(server_nonce + client_nonce + SALT).digest()
    # The peer's key-status reply is deciphered first: status 0 and an empty message.
    _, state = rc4(key2, b"\x00" * 8)
    body2 = string_field(account) + string_field(user) + string_field(password) + b"\x01"
    enc2, _ = rc4(key2, body2, state)
    signed_login = frame(enc2)

    # An execute request body (after the command byte) with values of several
    # types and a vector, long enough to be sent compressed, and a reply to it
    # raw-deflated by zlib.
    def tm_bytes(y, mo, d, h, mi, sec):
        return struct.pack("<i", y - 1900) + bytes([mo - 1, d, h, mi, sec])
    execute_sql = ("insert into g_trade_order(TradeNo, Amount, Created, Qty, Remark) "
                   "values(:no, ?, ?, ?, ?) on duplicate key update Qty=Qty+1").encode()
    execute_body = (struct.pack("<i", 5) +
                    string_field(b"no") + b"\x01\x00" + string_field("T\u5355-1".encode("utf-8")) +
                    string_field(b"") + b"\x08\x00" + string_field(b"12.50") +
                    string_field(b"") + b"\x09\x00" + tm_bytes(2024, 3, 5, 6, 7, 8) +
                    string_field(b"") + b"\x02\x00" + struct.pack("<i", -2) +
                    string_field(b"") + b"\x01\x01" +
                    struct.pack("<i", 1) + string_field(b"ids") + b"\x03" + struct.pack("<i", 3) +
                    b"\x00" + struct.pack("<i", 1) + b"\x01" + b"\x00" + struct.pack("<i", 3) +
                    string_field(execute_sql) + b"\x00\x00")
    reply_content = (struct.pack("<i", 0) + string_field(b"") + struct.pack("<q", 2) + struct.pack("<i", 4) +
                     b"\x00" + string_field(b"TradeNo") + b"\x03" + string_field(b"Amount") +
                     b"\x01" + string_field(b"Created") + b"\x07" + string_field(b"Id") +
                     b"\x00" + string_field("T\u5355-1".encode("utf-8")) + b"\x00" + string_field(b"12.50") +
                     b"\x00" + tm_bytes(2024, 3, 5, 6, 7, 8) + b"\x00" + struct.pack("<Q", 2**64 - 2) +
                     b"\x01\x01\x01\x01")
    z = zlib.compressobj(9, zlib.DEFLATED, -15)
    execute_reply = b"\x01" + z.compress(reply_content) + z.flush()

    out = [
        ("x", x), ("y", y), ("server_nonce", server_nonce), ("client_nonce", client_nonce),
        ("tick", struct.pack(">I", tick)), ("version", version_text.encode()),
        ("account", account), ("user", user), ("password", password),
        ("group_frame", group_frame), ("group_login", group_login),
        ("hello", hello), ("key_message", key_message), ("signed_login", signed_login),
        ("execute_sql", execute_sql), ("execute_body", execute_body), ("execute_reply", execute_reply),
    ]
    with open(os.path.join(HERE, "golden.txt"), "w") as f:
        f.write("# dti golden transcripts (hex), written by make_golden.py\n")
        for name, value in out:
            f.write("%s %s\n" % (name, value.hex()))


if __name__ == "__main__":
    main()
