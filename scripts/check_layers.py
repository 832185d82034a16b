#!/usr/bin/env python3
"""Each area includes only its own folder and the floors below it (docs/ARCHITECTURE.md,
"Layers"). Lists every include that reaches sideways or up and exits 1 when there is one.
   check_layers.py [<source root>]"""
import os
import re
import sys

# Bottom-up. Areas on one floor do not include each other: what two of them need
# lives on a floor below both.
FLOORS = [
    ["platform"],
    ["db"],
    ["app"],
    ["widgets"],
    ["services"],
    ["printing"],
    ["orders", "goods", "stock", "purchase", "settings", "shops", "crm"],
    ["money", "statistics", "aftersales"],
    ["shell"],
]
FLOOR = {area: n for n, areas in enumerate(FLOORS) for area in areas}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.M)


def violations(root):
    for area in FLOOR:
        for folder, _, files in os.walk(os.path.join(root, area)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    target = m.group(1)
                    if target == area or target not in FLOOR:
                        continue
                    if FLOOR[target] >= FLOOR[area]:
                        line = text.count("\n", 0, m.start()) + 1
                        yield f"{os.path.relpath(path, root)}:{line}: {area} includes {m.group(0).strip()}"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = list(violations(root))
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} includes reach a floor that is not below their area", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
