#!/usr/bin/env python3
"""Writes the signed-file fixtures and their expected results (expected.txt).

Signed file: data, then the signature (big-endian bytes of the raw RSA value
sha1(data)^d mod n), then the signature's length as 4 bytes little-endian.

The keys are TEST keys, derived deterministically from fixed seeds below; they
sign nothing but these fixtures. The public half of the "build" key is the
default of QV_FILE_SIGNING_MODULUS in db/support/signing_key.cmake; the "other"
key is used to check that a key set at run time takes effect.
Deterministic: the same script always writes the same files.
"""
import hashlib
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
E = 65537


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


def make_key(seed, bits=1024):
    rng = random.Random(seed)
    while True:
        ps = []
        while len(ps) < 2:
            c = rng.getrandbits(bits // 2) | (3 << (bits // 2 - 2)) | 1
            if is_probable_prime(c, rng) and (c - 1) % E != 0:
                ps.append(c)
        p, q = ps
        n = p * q
        if p != q and n.bit_length() == bits:
            return n, pow(E, -1, (p - 1) * (q - 1))


BUILD_KEY = make_key("quorvane-test-file-signing-key-1")
OTHER_KEY = make_key("quorvane-test-file-signing-key-2")


def to_bytes(v):
    return v.to_bytes((v.bit_length() + 7) // 8, "big")


def sign_value(digest, key):
    n, d = key
    return pow(int.from_bytes(digest, "big"), d, n)


def signature_block(data, key=BUILD_KEY):
    sig = to_bytes(sign_value(hashlib.sha1(data).digest(), key))
    return sig + len(sig).to_bytes(4, "little")


def signed(data, key=BUILD_KEY):
    return data + signature_block(data, key)


def flip(b, pos):
    b = bytearray(b)
    b[pos] ^= 0x01
    return bytes(b)


def data_with_digest_prefix(prefix, rng):
    while True:
        data = b"digest case " + rng.getrandbits(64).to_bytes(8, "big")
        if hashlib.sha1(data).digest().startswith(prefix):
            return data


rng = random.Random(7)
data = bytes(rng.getrandbits(8) for _ in range(1000))
valid = signed(data)
sig_len = int.from_bytes(valid[-4:], "little")

cases = []  # (name, bytes, expected, comment)
cases.append(("valid.bin", valid, 1, "signed data"))
cases.append(("flip_data.bin", flip(valid, 10), 0, "one data byte changed"))
cases.append(("flip_signature.bin", flip(valid, len(data) + 5), 0, "one signature byte changed"))
cases.append(("length_zero.bin", data + (0).to_bytes(4, "little"), 0, "length field 0"))
cases.append(("length_short.bin", valid[:-4] + (sig_len - 1).to_bytes(4, "little"), 0, "length field one too small"))
cases.append(("length_no_data.bin", valid[len(data):], 0, "signature and length only: no data byte"))
cases.append(("length_beyond_file.bin", valid[:-4] + (len(valid) + 10).to_bytes(4, "little"), 0,
              "length larger than the file"))
cases.append(("length_max.bin", valid[:-4] + (0xFFFFFFFF).to_bytes(4, "little"), 0, "length 0xFFFFFFFF"))
cases.append(("empty.bin", b"", 0, "empty file"))
cases.append(("one_byte.bin", b"\x01", 0, "1-byte file"))
cases.append(("four_bytes.bin", b"\x01\x00\x00\x00", 0, "length field only"))
cases.append(("five_bytes.bin", b"\x00\x01\x00\x00\x00", 0, "1-byte signature, no data"))
cases.append(("truncated.bin", valid[:-1], 0, "last byte cut off"))
cases.append(("nested.bin", signed(valid), 1, "signed file signed again"))
cases.append(("nested_inner_bad.bin", signed(flip(valid, 10)), 1, "only the outer signature is read"))
cases.append(("nested_outer_bad.bin", flip(signed(valid), len(valid) + 3), 0, "outer signature broken"))
cases.append(("appended_block.bin", valid + signature_block(b"something else"), 0,
              "a block for other data appended to a signed file"))
cases.append(("other_key.bin", signed(data, OTHER_KEY), 0, "signed with another key"))

d19 = data_with_digest_prefix(b"\x00", rng)
assert len(to_bytes(pow(sign_value(hashlib.sha1(d19).digest(), BUILD_KEY), E, BUILD_KEY[0]))) == 19
cases.append(("digest19.bin", signed(d19), 1, "digest starts with a zero byte: 19-byte value"))
d18 = data_with_digest_prefix(b"\x00\x00", rng)
cases.append(("digest18.bin", signed(d18), 1, "digest starts with two zero bytes: 18-byte value"))
padded_sig = to_bytes(sign_value(hashlib.sha1(data).digest(), BUILD_KEY)).rjust(130, b"\x00")
cases.append(("signature_padded.bin", data + padded_sig + len(padded_sig).to_bytes(4, "little"), 1,
              "signature written with leading zero bytes"))

for name, content, _, _ in cases:
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(content)
with open(os.path.join(HERE, "expected.txt"), "w") as f:
    f.write("# file expected-result comment (1 = verifies with the build's test key)\n")
    for name, _, expected, comment in cases:
        f.write(f"{name} {expected} {comment}\n")
with open(os.path.join(HERE, "test_keys.txt"), "w") as f:
    f.write("# Public halves of the TEST keys (hex modulus, exponent). Never use them to sign anything real.\n")
    f.write(f"build {BUILD_KEY[0]:x} {E}\n")
    f.write(f"other {OTHER_KEY[0]:x} {E}\n")
print(f"{len(cases)} fixtures; build modulus {BUILD_KEY[0]:x}")

# Large data is rebuilt by the test from this pattern; only its signature block is stored.
LARGE_SIZE = 150000
large = bytes((i * 31 + 7) & 0xFF for i in range(LARGE_SIZE))
with open(os.path.join(HERE, "large_block.bin"), "wb") as f:
    f.write(signature_block(large))
