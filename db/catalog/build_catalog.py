#!/usr/bin/env python3
"""Checks the statement catalog's data files and compiles them into a C++ table.

Input folder layout:
  keys.txt              every key of the catalog, one a line ('#' starts a comment)
  records/<area>.json   the records of the keys whose text before the first '_' is <area>
  transform_names.json  transform names a record may use
Usage: build_catalog.py --dir <folder> [--out <file.cpp>]
Without --out only the checks run. Exits 1 with one line per problem on stderr.
"""
import argparse
import json
import os
import re
import sys

FIELDS = ("key", "sql", "captions", "data_columns", "transforms", "count_sql")
# Markers a caller replaces before a text runs, with the number of statements that
# hold each once the catalog is complete.
MARKERS = {"$WHERE$": 394, "$where$": 1, "$TRADEIDS$": 2, "$PRINTNAME$": 2, "$MPID$": 2,
           "$ProviderID$": 1}
MARKER_RE = re.compile(r"\$[A-Za-z_]+\$")
# Same grammar the client uses to read a transform list.
PAIR_RE = re.compile(r"\((.+?),(.+?)\)")
# Records whose caption list starts with a blank and is therefore read as a reference
# to a key that does not exist (none now: such a list is written without the blank).
CAPTION_LIST_WITH_BLANK = set()
# Records whose caption list holds text the pair grammar stops at; the client reads
# the pairs before it, as here.
CAPTION_LIST_CUT_SHORT = {"goods_mgr__all_goodslist", "goods_block__all_goodslist"}


def area_of(key):
    return key.split("_", 1)[0]


def parse_pairs(text, rest=None):
    pairs, pos = [], 0
    while True:
        m = PAIR_RE.match(text, pos)
        if not m:
            if rest is not None:
                rest.append(text[pos:])
            return pairs
        pairs.append((m.group(1), m.group(2)))
        pos = m.end()


def load(folder, problems):
    keys, seen = [], set()
    with open(os.path.join(folder, "keys.txt"), encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            k = line.rstrip("\n")
            if not k or k.startswith("#"):
                continue
            if not re.fullmatch(r"[A-Za-z0-9_]+", k):
                problems.append(f"keys.txt:{n}: bad key {k!r}")
            elif k in seen:
                problems.append(f"keys.txt:{n}: duplicate key {k}")
            seen.add(k)
            keys.append(k)
    with open(os.path.join(folder, "transform_names.json"), encoding="utf-8") as f:
        tn = json.load(f)
    transform_names = set(tn["registered"]) | set(tn["unregistered"])

    records = {}
    rec_dir = os.path.join(folder, "records")
    for name in sorted(os.listdir(rec_dir)) if os.path.isdir(rec_dir) else []:
        if not name.endswith(".json"):
            continue
        path = os.path.join(rec_dir, name)
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            problems.append(f"{name}: cannot read: {e}")
            continue
        if not isinstance(data, list):
            problems.append(f"{name}: must hold a list of records")
            continue
        for i, rec in enumerate(data):
            where = f"{name}[{i}]"
            if not isinstance(rec, dict) or not isinstance(rec.get("key"), str):
                problems.append(f"{where}: record without key")
                continue
            key = rec["key"]
            where = f"{name}: {key}"
            extra = set(rec) - set(FIELDS)
            if extra:
                problems.append(f"{where}: unknown fields {sorted(extra)}")
            for fld in FIELDS[1:]:
                v = rec.get(fld)
                if v is not None and not isinstance(v, str):
                    problems.append(f"{where}: {fld} must be text or null")
            if not isinstance(rec.get("sql"), str):
                problems.append(f"{where}: sql missing")
            if key not in seen:
                problems.append(f"{where}: key is not on the key list")
            if area_of(key) + ".json" != name:
                problems.append(f"{where}: belongs in records/{area_of(key)}.json")
            if key in records:
                problems.append(f"{where}: duplicate record (also in {records[key][0]})")
                continue
            records[key] = (name, {f: rec.get(f) for f in FIELDS})
    return keys, {k: v[1] for k, v in records.items()}, transform_names


def check(keys, records, transform_names, problems):
    known = set(keys)
    marker_count = {m: 0 for m in MARKERS}
    for key, rec in sorted(records.items()):
        cap, dc, tr = rec["captions"], rec["data_columns"], rec["transforms"]
        if cap is not None and not cap.startswith("(") and cap not in known \
                and key not in CAPTION_LIST_WITH_BLANK:
            problems.append(f"{key}: captions refer to unknown key {cap!r}")
        if cap is not None and cap.startswith("(") and key not in CAPTION_LIST_CUT_SHORT:
            # A ")" inside a caption ends its pair early and loses every caption after it.
            rest = []
            parse_pairs(cap, rest)
            if rest and rest[0]:
                problems.append(f"{key}: captions stop parsing at {rest[0][:30]!r}")
        if dc is not None and dc.startswith("-") and dc[1:] not in known:
            problems.append(f"{key}: data columns refer to unknown key {dc[1:]!r}")
        if tr is not None and not tr.startswith("("):
            if tr not in known:
                problems.append(f"{key}: transforms refer to unknown key {tr!r}")
        elif tr is not None:
            for _, name in parse_pairs(tr):
                if name not in transform_names:
                    problems.append(f"{key}: unknown transform name {name!r}")
        found = set()
        for text in (rec["sql"] or "", rec["count_sql"] or ""):
            for m in MARKER_RE.findall(text):
                if m not in MARKERS:
                    problems.append(f"{key}: unknown marker {m}")
                found.add(m)
        for m in found & set(MARKERS):
            marker_count[m] += 1
    # References must end: follow each chain and stop at a repeat.
    for key in sorted(records):
        for fld, ref in (("data_columns", lambda v: v[1:] if v.startswith("-") else None),
                         ("transforms", lambda v: None if v.startswith("(") else v)):
            chain, k = [key], key
            while k in records and records[k][fld] is not None:
                nxt = ref(records[k][fld])
                if nxt is None:
                    break
                if nxt in chain:
                    problems.append(f"{key}: {fld} references form a cycle {' -> '.join(chain + [nxt])}")
                    break
                chain.append(nxt)
                k = nxt
    if len(records) == len(keys):
        for m, expected in MARKERS.items():
            if marker_count[m] != expected:
                problems.append(f"marker {m} is in {marker_count[m]} statements, expected {expected}")
    return marker_count


def c_narrow(s):
    if s is None:
        return "nullptr"
    out = []
    for b in s.encode("utf-8"):
        ch = chr(b)
        if ch in '"\\?':
            out.append("\\" + ch)
        elif 0x20 <= b < 0x7F:
            out.append(ch)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def c_wide(s):
    if s is None:
        return "nullptr"
    out = []
    for ch in s:
        c = ord(ch)
        if ch in '"\\?':
            out.append("\\" + ch)
        elif 0x20 <= c < 0x7F:
            out.append(ch)
        else:
            out.append("\\U%08X" % c)
    return 'L"' + "".join(out) + '"'


def write_table(path, keys, records):
    by_bytes = lambda k: k.encode("utf-8")
    lines = ["// Generated by db/catalog/build_catalog.py from db/catalog/. Do not edit.",
             '#include "db/catalog/catalog_table.h"', "", "namespace catalog_table {", "",
             "const SqlCatalogRecord kRecords[] = {"]
    for k in sorted(records, key=by_bytes):
        r = records[k]
        lines.append("    {%s,\n     %s,\n     %s,\n     %s, %s,\n     %s}," % (
            c_narrow(k), c_narrow(r["sql"]), c_wide(r["captions"]), c_narrow(r["data_columns"]),
            c_narrow(r["transforms"]), c_narrow(r["count_sql"])))
    lines += ["};", "const std::size_t kRecordCount = sizeof(kRecords) / sizeof(kRecords[0]);", "",
              "const char* const kKeys[] = {"]
    for k in sorted(keys, key=by_bytes):
        lines.append("    %s," % c_narrow(k))
    lines += ["};", "const std::size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);", "",
              "}  // namespace catalog_table", ""]
    text = "\n".join(lines)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True)
    ap.add_argument("--out")
    args = ap.parse_args()
    problems = []
    keys, records, transform_names = load(args.dir, problems)
    check(keys, records, transform_names, problems)
    if problems:
        for p in problems:
            print("catalog: " + p, file=sys.stderr)
        return 1
    if args.out:
        write_table(args.out, keys, records)
    return 0


if __name__ == "__main__":
    sys.exit(main())
