#!/usr/bin/env python3
"""Generator of the settings key table.

Usage: gen_keys.py KEYS.txt OUT_DIR

Reads the key table (one line per key, see the head of KEYS.txt) and writes
OUT_DIR/keys/g_keys_<owner>.h (one typed constant per key, KEY_<name>, for
each owner folder), OUT_DIR/g_key_owners.h (the owners), OUT_DIR/g_keys.h
(all of them) and OUT_DIR/g_keys.cpp (the table of every key's row, for
walks and checks). Files whose text does not change are not rewritten.
A key is persisted when its first character is S, or it is one of the
unit-header keys NVER, CREV and FFST: the settings files give every such key
a slot of its own.
"""
import os
import re
import struct
import sys

TYPES = {
    "u32": "U32",
    "s32": "S32",
    "float": "float",
    "bool": "BOOLEAN",
    "ptr": "void*",
}
FORMATS = {"u32": "DF_UNSIGNED32", "s32": "DF_SIGNED32", "float": "DF_FLOAT", "bool": "DF_ENUMERATED",
           "ptr": "DF_VOID_POINTER", "-": "DF_ERROR"}
PRIORITIES = ["HIGHEST", "TESTMODE", "NORMAL", "SELECTED_GPS_OVERRIDE", "NETWORK_GPS", "GATEWAY_ATTACHED_GPS",
              "EXTERNAL_GPS", "INTERNAL_GPS", "REMOTE_EXTERNAL_GPS", "REMOTE_INTERNAL_GPS", "NMEA2K_GPS",
              "EXTERNAL_AIS", "EXTERNAL_AIS2", "NVR", "DEFAULT_SETTING", "UNOWNED"]
PERSISTED_HEADER = ("NVER", "CREV", "FFST")


def fail(where, why):
    sys.exit("%s: %s" % (where, why))


def default_bits(kind, text, where):
    """The default as the 32 bits the database stores, written as C++."""
    if text == "-":
        return "0u"
    if kind == "float":
        try:
            bits = struct.unpack("<I", struct.pack("<f", float(text)))[0]
        except ValueError:
            fail(where, "default %r is not a number" % text)
        return "0x%08Xu /* %s */" % (bits, text)
    if kind == "bool":
        if text not in ("TRUE", "FALSE"):
            fail(where, "a bool default is TRUE or FALSE")
        return "1u" if text == "TRUE" else "0u"
    if kind == "ptr":
        fail(where, "a pointer key has no default")
    try:
        value = int(text, 0)
    except ValueError:
        fail(where, "default %r is not an integer" % text)
    if kind == "s32":
        if not -2**31 <= value < 2**31:
            fail(where, "default out of range")
        return "0x%08Xu /* %d */" % (value & 0xFFFFFFFF, value)
    if not 0 <= value < 2**32:
        fail(where, "default out of range")
    return "0x%08Xu" % value


def read_table(path):
    rows = []
    seen = {}
    section = ""
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            where = "%s:%d" % (path, n)
            line = line.split("//", 1)[0].rstrip()
            if line.startswith("## "):
                section = line[3:].strip()
                continue
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.split()
            if len(cols) == 1:
                cols += ["-"] * 6
            if len(cols) != 7:
                fail(where, "a key line has 1 or 7 columns")
            key, kind, dtype, default, prio, timeout, text = cols
            if not re.fullmatch(r"[A-Z0-9]{4}", key):
                fail(where, "a key is four capitals or digits")
            if key in seen:
                fail(where, "%s is declared again (first at line %d)" % (key, seen[key]))
            seen[key] = n
            if kind not in FORMATS:
                fail(where, "unknown value type %r" % kind)
            if dtype != "-" and not re.fullmatch(r"D_[A-Z0-9_]+", dtype):
                fail(where, "a data type is D_... or -")
            if prio != "-" and prio not in PRIORITIES:
                fail(where, "unknown priority %r" % prio)
            if timeout not in ("-", "never") and not timeout.isdigit():
                fail(where, "a time-out is seconds or never")
            if text != "-" and not re.fullmatch(r"(\w+::)?PHRASE_\w+", text):
                fail(where, "a text is [NAMESPACE::]PHRASE_... or -")
            if kind == "-" and (dtype, default, prio, timeout, text) != ("-",) * 5:
                fail(where, "a key without a value type has no other column")
            rows.append(dict(key=key, kind=kind, dtype=dtype, default=default_bits(kind, default, where),
                             has_default=default != "-",
                             prio=prio, timeout=timeout, text=text, section=section))
    return rows


def owners(rows):
    seen = []
    for r in rows:
        if r["section"] not in seen:
            seen.append(r["section"])
    return seen


def owner_name(section):
    return "KEY_OWNER_" + (re.sub(r"\W", "_", section).upper() or "NONE")


def persisted(key):
    return key[0] == "S" or key in PERSISTED_HEADER


def write_if_changed(path, text):
    """Writes the file only when its text changes, so a build recompiles only
    the modules of the owners whose keys changed."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


HEAD = "// Generated from tools/data/keys.txt by tools/gen_keys.py; edit the table, not the code."


def header_name(section):
    return "g_keys_%s.h" % re.sub(r"\W", "_", section).lower()


def write_owners(sections, out_dir):
    lines = [HEAD, "#pragma once", "", '#include "runtime/l_types.h"', "",
             "// The folders that own keys, as the table's sections name them.",
             "enum KEY_OWNER : U32 {"]
    lines += ["  %s," % owner_name(o) for o in sections]
    lines += ["};", "",
              "// Writes the default of every key of the owner that has one in the table,",
              "// with its attributes, at the priority given: at P_DEFAULT_SETTING a stored",
              "// value wins, at P_NORMAL the factory default replaces it.",
              "void H_KEY_vWriteDefaults(KEY_OWNER eOwner, U32 u32Priority);"]
    write_if_changed(os.path.join(out_dir, "g_key_owners.h"), "\n".join(lines) + "\n")


def write_owner_header(section, rows, out_dir):
    """One header per owner: its keys, each typed key with its place in the
    owner's rows, so a change elsewhere in the table leaves it as it is."""
    lines = [HEAD, "#pragma once", "", '#include "generated/g_key_owners.h"', '#include "runtime/h_key.h"', ""]
    for i, r in enumerate(rows):
        if r["kind"] == "-":
            lines.append('inline constexpr FOURCHARID KEY_%s = MAKE_FCID("%s");' % (r["key"], r["key"]))
        else:
            lines.append('inline constexpr DB_KEY<%s> KEY_%s{MAKE_FCID("%s"), %s, %d, %s};' %
                         (TYPES[r["kind"]], r["key"], r["key"], owner_name(section), i, r["default"]))
    write_if_changed(os.path.join(out_dir, "keys", header_name(section)), "\n".join(lines) + "\n")


def write_all_header(sections, rows, out_dir):
    lines = [HEAD, "// Every owner's keys; a module includes the headers of the owners whose",
             "// keys it uses (generated/keys/g_keys_<owner>.h), so that it is rebuilt only",
             "// when they change.", "#pragma once", ""]
    lines += ['#include "generated/keys/%s"' % header_name(sct) for sct in sections]
    lines += ["", "// The whole table, in owner order, for walks and checks.",
              "constexpr U32 KEY_TABLE_ROWS = %d;" % len(rows),
              "extern const DB_KEY_ROW g_asKeyRows[KEY_TABLE_ROWS];"]
    write_if_changed(os.path.join(out_dir, "g_keys.h"), "\n".join(lines) + "\n")


def write_source(sections, rows, out_dir):
    texts = sorted({r["text"] for r in rows if r["text"] != "-"})
    lines = [HEAD, '#include "g_keys.h"', "", '#include "generated/g_language.h"', ""]
    for t in texts:
        space, _, name = t.rpartition("::")
        lines.append("namespace %s { extern PHRASE %s; }" % (space, name) if space else "extern PHRASE %s;" % t)
    lines += ["", "constinit const DB_KEY_ROW g_asKeyRows[KEY_TABLE_ROWS] = {"]
    starts = {}
    for n, r in enumerate(rows):
        starts.setdefault(r["section"], n)
        prio = "P_" + (r["prio"] if r["prio"] != "-" else "NORMAL")
        timeout = r["timeout"]
        timeout = "DB_NEVER_TIMES_OUT" if timeout in ("-", "never") else timeout + "u"
        text = r["text"] if r["text"] != "-" else "nullptr"
        dtype = r["dtype"] if r["dtype"] != "-" else "D_UNKNOWN"
        lines.append('    {MAKE_FCID("%s"), %s, %s, %s, %s, %s, %s, %s, %s, %s},' %
                     (r["key"], FORMATS[r["kind"]], dtype, r["default"], prio, timeout,
                      "TRUE" if persisted(r["key"]) else "FALSE", text, owner_name(r["section"]),
                      "TRUE" if r["has_default"] else "FALSE"))
    lines.append("};")
    lines += ["", "// Each owner's first row in the table.", "constinit const DB_KEY_ROW* const g_apKeyOwnerRows[] = {"]
    lines += ["    &g_asKeyRows[%d]," % starts[sct] for sct in sections]
    lines += ["};", "", "void H_KEY_vWriteDefaults(KEY_OWNER eOwner, U32 u32Priority) {",
              "  for (const DB_KEY_ROW& r : g_asKeyRows) {",
              "    if (r.u32Owner != eOwner || !r.bHasDefault) continue;",
              "    DB_DATA_TYPE d;",
              "    d.u32Val = r.u32Default;",
              "    (void)H_DATABASE_bUpdateEverything(r.id, d, u32Priority, r.eType, r.ppcText, r.u32TimeOut);",
              "  }",
              "}"]
    write_if_changed(os.path.join(out_dir, "g_keys.cpp"), "\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_keys.py KEYS.txt OUT_DIR")
    rows = read_table(sys.argv[1])
    sections = owners(rows)
    # Rows grouped by owner, in the order the owners first appear.
    rows = [r for sct in sections for r in rows if r["section"] == sct]
    out_dir = sys.argv[2]
    os.makedirs(os.path.join(out_dir, "keys"), exist_ok=True)
    write_owners(sections, out_dir)
    for sct in sections:
        write_owner_header(sct, [r for r in rows if r["section"] == sct], out_dir)
    write_all_header(sections, rows, out_dir)
    write_source(sections, rows, out_dir)


if __name__ == "__main__":
    main()
