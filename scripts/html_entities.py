#!/usr/bin/env python3
"""Writes tools/bank/formats/HtmlEntities.cpp: the HTML named character
references (the WHATWG list, as Python's html.entities carries it), sorted by
name for a binary search. Only the names ending in ';' are taken: a name
without one is left as text.

Run from the repository's root: python3 scripts/html_entities.py
"""
import html.entities
import pathlib

OUT = pathlib.Path("tools/bank/formats/HtmlEntities.cpp")

names = sorted(((n[:-1], v) for n, v in html.entities.html5.items() if n.endswith(";")),
               key=lambda item: item[0].encode("ascii"))
assert all(1 <= len(v) <= 2 for _, v in names)

rows = []
for name, value in names:
    second = "0" if len(value) == 1 else "0x%X" % ord(value[1])
    rows.append('{"%s", 0x%X, %s},' % (name, ord(value[0]), second))

lines = []
line = ""
for row in rows:
    if line and len(line) + 1 + len(row) > 114:
        lines.append(line)
        line = ""
    line = (line + " " + row) if line else row
lines.append(line)

OUT.write_text(
    "// Made by scripts/html_entities.py; do not edit.\n"
    '#include "formats/HtmlEntities.h"\n'
    "\n"
    "namespace formats::html {\n"
    "\n"
    "std::span<const Entity> namedEntities()\n"
    "{\n"
    "    // clang-format off\n"
    "    static constexpr Entity entities[] = {\n"
    + "".join("        " + l + "\n" for l in lines)
    + "    };\n"
    "    // clang-format on\n"
    "    return entities;\n"
    "}\n"
    "\n"
    "} // namespace formats::html\n"
)
print("%s: %d entities" % (OUT, len(rows)))
