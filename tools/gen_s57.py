#!/usr/bin/env python3
"""Writes the vector chart library's S-57 code tables from their data file.

Usage: gen_s57.py tools/data/s57.txt src/generated

Writes OUT_DIR/g_s57.h and OUT_DIR/g_s57.cpp: the code table (256 object
types with acronym, primitives, type byte, layer id and up to 64 attribute
codes in position order), the attribute encoding table (259 rows of 16 bytes)
and the English text table (2,857 strings). The data file is described in its
own header. Acronyms and codes must be unique; an attribute named in a class
list must have a row.
"""
import json
import os
import sys

OBJECT_TYPES = 256
ATTRIBUTES_PER_CLASS = 64
ATTRIBUTE_ROWS = 259  # codes 0..258
LAST_CODE = 257
TEXTS = 2857
FIXED_TEXTS = {0: "ERROR TEXT (ENGLISH)", 1: "Data not available", 2: "Unknown",
               TEXTS - 2: "Unknown code", TEXTS - 1: "UNKNOWN S57 CODE"}
HEAD = ["uniqid"]
TAIL = ["INFORM", "sourid", "atrb1", "atrb2"]


def fail(msg):
    sys.exit("gen_s57.py: " + msg)


def read(path):
    attrs, classes, enums = {}, {}, {}
    with open(path, encoding="ascii") as f:
        for n, line in enumerate(f, 1):
            t = line.split()
            if not t or t[0].startswith("#"):
                continue
            if t[0] == "A":
                code, acr, letter, unit, extra, kind, value = t[1:8]
                code = int(code)
                if code in attrs:
                    fail(f"line {n}: attribute code {code} twice")
                attrs[code] = (acr, letter, int(unit), int(extra), kind, int(value))
            elif t[0] == "C":
                row, typ, acr, prims, layer = t[1:6]
                row = int(row)
                if row in classes:
                    fail(f"line {n}: object type {row} twice")
                names = t[6:]
                if names[:1] == ["="]:
                    names = names[1:]
                else:
                    names = HEAD + names + TAIL
                classes[row] = (acr, int(typ), prims, int(layer), names)
            elif t[0] == "E":
                acr, value = t[1], int(t[2])
                if (acr, value) in enums:
                    fail(f"line {n}: text of {acr} {value} twice")
                text = line.split(None, 3)[3].rstrip("\n")
                enums[(acr, value)] = text
            else:
                fail(f"line {n}: unknown line kind {t[0]}")
    return attrs, classes, enums


def check(attrs, classes):
    if sorted(attrs) != list(range(1, LAST_CODE + 1)):
        fail("attribute rows must be the codes 1 to %d" % LAST_CODE)
    for table, what in ((attrs, "attribute"), (classes, "object class")):
        names = [v[0] for v in table.values()]
        if len(set(names)) != len(names):
            fail(what + " acronyms must be unique")
    by_name = {v[0]: code for code, v in attrs.items()}
    for row, (acr, _, prims, layer, names) in classes.items():
        if not 0 < row < OBJECT_TYPES or len(acr) > 6 or layer & 3:
            fail(f"object class {acr}: row, acronym or layer id out of range")
        if len(names) > ATTRIBUTES_PER_CLASS or len(set(names)) != len(names):
            fail(f"object class {acr}: more than {ATTRIBUTES_PER_CLASS} attributes, or one twice")
        for a in names:
            if a not in by_name:
                fail(f"object class {acr}: no attribute {a}")
        if prims != "-" and not set(prims) <= set("PLA"):
            fail(f"object class {acr}: primitives {prims}")
    return by_name


def texts(attrs, enums):
    firsts = sorted((v[5], code) for code, v in attrs.items() if v[4] == "text")
    owners = {}
    for first, code in firsts:  # the lowest code owns a first index several share
        owners.setdefault(first, code)
    starts = sorted(owners)
    out = []
    for i in range(TEXTS):
        if i in FIXED_TEXTS:
            out.append(FIXED_TEXTS[i])
            continue
        owner = max((s for s in starts if s <= i), default=None)
        if owner is None:
            fail(f"text {i} has no attribute")
        acr = attrs[owners[owner]][0]
        value = i - owner + 1
        out.append(enums.get((acr, value), f"{acr} {value}"))
    # A value's text must lie in its attribute's own run of the table, which
    # ends where the next attribute's begins: else it would name another's.
    runs = {}
    for k, s in enumerate(starts):
        end = starts[k + 1] if k + 1 < len(starts) else TEXTS - 2
        runs[attrs[owners[s]][0]] = end - s
    names = {v[0]: v for v in attrs.values()}
    for (acr, value) in enums:
        if acr not in names or names[acr][4] != "text":
            fail(f"texts of {acr}, which is not an enumerated attribute")
        if acr not in runs:
            fail(f"texts of {acr}, whose first text index belongs to another attribute")
        if not 1 <= value <= runs[acr]:
            fail(f"text of {acr} {value}: outside its {runs[acr]} values")
    return out


def c_string(s):
    return json.dumps(s)


def write(out_dir, attrs, classes, by_name, text_table):
    src = "tools/data/s57.txt"
    banner = f"// Generated by tools/gen_s57.py from {src}; edit the data file, not the code.\n"
    with open(os.path.join(out_dir, "g_s57.h"), "w", encoding="ascii") as h:
        h.write(banner)
        h.write("""#pragma once

#include <cstdint>

// The S-57 code table by object type: acronym, whether the class may be a
// point, a line, an area, its type byte, the id of its layer, and its
// attribute codes in position order (ended by the first 0).
constexpr int S57_OBJECT_TYPES = %d;
constexpr int S57_ATTRIBUTES_PER_CLASS = %d;
struct S57_CODE_ROW {
  char acAcronym[7];
  uint8_t u8Point, u8Line, u8Area;
  uint8_t u8Type;
  uint8_t u8Layer;
  uint16_t au16Attributes[S57_ATTRIBUTES_PER_CLASS];
};
extern const S57_CODE_ROW g_asS57CodeTable[S57_OBJECT_TYPES];

// The attribute encoding table by attribute code (16 bytes a row): acronym,
// code, storage letter, unit, a further byte, a zero byte, and the divisor
// of a numeric attribute or the first text index of an enumerated one.
constexpr int S57_ATTRIBUTE_ROWS = %d;
constexpr int S57_LAST_ATTRIBUTE_CODE = %d;
struct S57_ATTRIBUTE_ROW {
  char acAcronym[8];
  uint16_t u16Code;
  char cLetter;
  uint8_t u8Unit;
  uint8_t u8Extra;
  uint8_t u8Zero;
  int16_t s16DivisorOrText;
};
static_assert(sizeof(S57_ATTRIBUTE_ROW) == 16);
extern const S57_ATTRIBUTE_ROW g_asS57AttributeTable[S57_ATTRIBUTE_ROWS];

// The English texts: fixed texts, the enumerated values, the closing texts.
constexpr int S57_TEXTS = %d;
extern const char* const g_apcS57Texts[S57_TEXTS];
""" % (OBJECT_TYPES, ATTRIBUTES_PER_CLASS, ATTRIBUTE_ROWS, LAST_CODE, TEXTS))
    with open(os.path.join(out_dir, "g_s57.cpp"), "w", encoding="ascii") as c:
        c.write(banner)
        c.write('#include "g_s57.h"\n\nconst S57_CODE_ROW g_asS57CodeTable[S57_OBJECT_TYPES] = {\n')
        for row in range(OBJECT_TYPES):
            if row in classes:
                acr, typ, prims, layer, names = classes[row]
                codes = [by_name[a] for a in names]
                flags = ", ".join("1" if p in prims else "0" for p in "PLA")
            else:
                acr, typ, layer, codes, flags = "undef", row, 0, [], "0, 0, 0"
            c.write(f"    {{{c_string(acr)}, {flags}, {typ}, {layer}, {{{', '.join(map(str, codes))}}}}},\n")
        c.write("};\n\nconst S57_ATTRIBUTE_ROW g_asS57AttributeTable[S57_ATTRIBUTE_ROWS] = {\n")
        c.write('    {"", 0, 0, 0, 0, 0, 0},\n')
        for code in range(1, LAST_CODE + 1):
            acr, letter, unit, extra, kind, value = attrs[code]
            c.write(f"    {{{c_string(acr)}, {code}, '{letter}', {unit}, {extra}, 0, {value}}},\n")
        c.write(f'    {{"      ", {LAST_CODE + 1}, \' \', 0, 0, 0, 0}},\n')
        c.write("};\n\nconst char* const g_apcS57Texts[S57_TEXTS] = {\n")
        for t in text_table:
            c.write(f"    {c_string(t)},\n")
        c.write("};\n")


def main():
    if len(sys.argv) != 3:
        fail("usage: gen_s57.py DATA OUT_DIR")
    attrs, classes, enums = read(sys.argv[1])
    by_name = check(attrs, classes)
    write(sys.argv[2], attrs, classes, by_name, texts(attrs, enums))


if __name__ == "__main__":
    main()
