#!/usr/bin/env python3
"""sign_with_test_key.py <key file> <input> <output>

Writes <input> followed by its signature block (the raw RSA value sha1(data)^d mod n
as big-endian bytes, then its length as 4 bytes little-endian), signed with the
TEST file-signing key in <key file> (lines "modulus <hex>", "exponent <hex>",
"private <hex>"). Development and test builds only: a build with the test key
puts a signed copy of the library beside the launcher so that it can be started.
"""
import hashlib
import sys


def main(key_path, in_path, out_path):
    key = {}
    for line in open(key_path):
        parts = line.split()
        if len(parts) == 2 and not line.startswith("#"):
            key[parts[0]] = int(parts[1], 16)
    data = open(in_path, "rb").read()
    digest = int.from_bytes(hashlib.sha1(data).digest(), "big")
    value = pow(digest, key["private"], key["modulus"])
    signature = value.to_bytes((value.bit_length() + 7) // 8, "big")
    with open(out_path, "wb") as out:
        out.write(data + signature + len(signature).to_bytes(4, "little"))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
