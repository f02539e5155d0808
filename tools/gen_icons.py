#!/usr/bin/env python3
"""Build-time generator of the built-in icons.

Usage: gen_icons.py ICONS.txt OUT_DIR

ICONS.txt lists name, width, height and compression kind per icon. Each icon
gets placeholder art of its size -- a dark frame, a light field, a red
diagonal and a transparent notch in the top-right corner -- unless the line
goes on with "ship ANGLE LENGTH BEAM FILL OUTLINE": then it is a hull seen
from above, bow turned ANGLE degrees clockwise from up, LENGTH by BEAM
pixels about the icon's centre, filled with palette index FILL inside an
outline of index OUTLINE two pixels wide, the rest transparent (the AIS
target symbols). The art is stored in its kind:
  0 padded 4-bit BITMAP with a mask BITMAP      1 packed nibbles with a mask
  2 packed nibbles, transparent index 0         3 nibble run-length with a mask stream
  4 nibble run-length, transparent index 0      5 RGBA records (below 60 x 60) or
                                                  RGB565 words with 0xFFFF runs
Writes OUT_DIR/g_icons.h and OUT_DIR/g_icon_data.cpp.
"""
import math
import os
import sys

FRAME, FIELD, DIAGONAL, CLEAR = 1, 3, 5, 0  # icon palette indexes
TRANSPARENT_INDEX = 0
MASK_HIDDEN = 15


def art(w, h):
    """Palette indexes and mask, top row first."""
    notch = max(1, min(w, h) // 5)
    pix, mask = [], []
    for y in range(h):
        prow, mrow = [], []
        for x in range(w):
            if x >= w - notch and y < notch:
                prow.append(CLEAR)
                mrow.append(MASK_HIDDEN)
                continue
            if x in (0, w - 1) or y in (0, h - 1):
                v = FRAME
            elif x == (h - 1 - y) * (w - 1) // max(1, h - 1):
                v = DIAGONAL
            else:
                v = FIELD
            prow.append(v)
            mrow.append(0)
        pix.append(prow)
        mask.append(mrow)
    return pix, mask


def ship_art(w, h, angle, length, beam, fill, outline):
    """A pointed bow, straight sides and a flat stern, turned clockwise."""
    a = math.radians(angle)
    half_l, half_b = length / 2.0, beam / 2.0
    hull = [(0.0, half_l), (half_b, half_l - beam), (half_b, -half_l), (-half_b, -half_l), (-half_b, half_l - beam)]

    def inside(x, y):
        # Icon pixel centre (y upward from the centre) into the hull's own frame.
        dx, dy = x - (w - 1) / 2.0, (h - 1) / 2.0 - y
        u = dx * math.cos(a) - dy * math.sin(a)
        v = dx * math.sin(a) + dy * math.cos(a)
        for i, (x0, y0) in enumerate(hull):
            x1, y1 = hull[(i + 1) % len(hull)]
            if (x1 - x0) * (v - y0) - (y1 - y0) * (u - x0) > 0:
                return False
        return True

    body = [[inside(x, y) for x in range(w)] for y in range(h)]
    pix, mask = [], []
    for y in range(h):
        prow, mrow = [], []
        for x in range(w):
            if not body[y][x]:
                prow.append(CLEAR)
                mrow.append(MASK_HIDDEN)
                continue
            edge = any(not (0 <= y + j < h and 0 <= x + i < w and body[y + j][x + i])
                       for j in range(-2, 3) for i in range(-2, 3))
            prow.append(outline if edge else fill)
            mrow.append(0)
        pix.append(prow)
        mask.append(mrow)
    return pix, mask


def pack_nibbles(rows):
    flat = [v for r in rows for v in r]
    if len(flat) % 2:
        flat.append(0)
    return [(flat[i] << 4) | flat[i + 1] for i in range(0, len(flat), 2)]


def rle_nibbles(rows):
    """The nibble run-length code of the pixels (the system's encoder, without
    its no-gain rule: a run-length icon needs its stream either way)."""
    nib = [v for r in rows for v in r]
    counts = [nib.count(v) for v in range(16)]
    marker = min(range(16), key=lambda v: (counts[v], v))
    out = [marker]
    i = 0
    while i < len(nib):
        sym, n = nib[i], 1
        while i + n < len(nib) and n < 128 and nib[i + n] == sym:
            n += 1
        if n >= 4:
            c = n - 1
            out += [marker] + ([c] if c < 8 else [8 + c // 16, c % 16]) + [sym]
        elif sym == marker:
            out += [marker, n - 1]
        else:
            out += [sym] * n
        i += n
    if len(out) % 2:
        out.append(0)
    return [(out[i] << 4) | out[i + 1] for i in range(0, len(out), 2)]


def padded_words(rows, stride):
    words = []
    for r in rows:
        r = r + [0] * (stride - len(r))
        for i in range(0, stride, 8):
            w = 0
            for k in range(8):
                w = (w << 4) | r[i + k]
            words.append(w)
    return words


PALETTE_RGB = {FRAME: (0x40, 0x48, 0x50), FIELD: (0xB0, 0xB4, 0xA0), DIAGONAL: (0xF8, 0x00, 0x00)}


def rgba_records(pix, mask):
    """Plain RGBA records, bottom row first (readable by the run-length and the
    rotating painters alike); the field is half transparent."""
    out = []
    for y in reversed(range(len(pix))):
        for x, v in enumerate(pix[y]):
            if mask[y][x] == MASK_HIDDEN:
                out += [0, 0, 0, 0]
            else:
                r, g, b = PALETTE_RGB[v]
                out += [r, g, b, 160 if v == FIELD else 255]
    return out


def rgb565_runs(pix):
    """RGB565 words, bottom row first, repeats as 0xFFFF and a count."""
    def c565(v):
        r, g, b = PALETTE_RGB.get(v, (0, 0, 0))
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)

    out = []
    for y in reversed(range(len(pix))):
        row = [c565(v) for v in pix[y]]
        x = 0
        while x < len(row):
            n = 1
            while x + n < len(row) and row[x + n] == row[x]:
                n += 1
            out.append(row[x])
            if n > 1:
                out += [0xFFFF, n - 1]
            x += n
    return out


def c_array(ctype, name, values, per_line=16, fmt="{}"):
    lines = ["const %s %s[%d] = {" % (ctype, name, len(values))]
    for i in range(0, len(values), per_line):
        lines.append(",".join(fmt.format(v) for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return lines


def bitmap_record(name, buf, w, h, stride):
    return ["const BITMAP %s = {const_cast<U32*>(%s), %d, %d, 0, %d, %d, 0, %d, %d, 0, %d, %d, 0, %d, %d};"
            % (name, buf, w, h, h - 1, w - 1, w, h, h - 1, w - 1, stride, h)]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_icons.py ICONS.txt OUT_DIR")
    icons = []
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                f = line.split()
                n, w, h, k = f[:4]
                icons.append((n, int(w), int(h), int(k), [int(v) for v in f[5:]] if f[4:5] == ["ship"] else None))

    body, defs = [], []
    for n, w, h, kind, ship in icons:
        pix, mask = ship_art(w, h, *ship) if ship else art(w, h)
        p, m = "s_%s_px" % n, "s_%s_mask" % n
        if kind == 0:
            stride = (w + 7) // 8 * 8
            body += c_array("U32", p + "_words", padded_words(pix, stride), 8, "0x{:08X}u")
            body += c_array("U32", m + "_words", padded_words(mask, stride), 8, "0x{:08X}u")
            body += bitmap_record(p, p + "_words", w, h, stride)
            body += bitmap_record(m, m + "_words", w, h, stride)
            pb, pm = "&" + p, "&" + m
        elif kind in (1, 2):
            body += c_array("U8", p, pack_nibbles(pix))
            if kind == 1:
                body += c_array("U8", m, pack_nibbles(mask))
            pb, pm = p, (m if kind == 1 else "&s_u8TransparentIndex")
        elif kind in (3, 4):
            body += c_array("U8", p, rle_nibbles(pix))
            if kind == 3:
                body += c_array("U8", m, rle_nibbles(mask))
            pb, pm = p, (m if kind == 3 else "&s_u8TransparentIndex")
        else:
            if w >= 60 and h >= 60:
                body += c_array("U16", p, rgb565_runs(pix), 16, "0x{:04X}")
            else:
                body += c_array("U8", p, rgba_records(pix, mask))
            pb, pm = p, "nullptr"
        defs.append("const ICON %s = {%s, %s, %d, %d, static_cast<ICON_COMPRESSION>(%d)};" % (n, pb, pm, w, h, kind))

    cpp = ["// Generated by tools/gen_icons.py from tools/data/icons.txt; do not edit.",
           '#include "g_icons.h"', "", "namespace {",
           "const U8 s_u8TransparentIndex = %d;" % TRANSPARENT_INDEX] + body + ["}  // namespace", ""] + defs
    cpp += ["", "const ICON* const g_apAllIcons[G_ICON_COUNT] = {"] + ["&%s," % i[0] for i in icons] + ["};"]
    cpp += ["const char* const g_apcAllIconNames[G_ICON_COUNT] = {"] + ['"%s",' % i[0] for i in icons] + ["};", ""]

    hdr = ["// Generated by tools/gen_icons.py from tools/data/icons.txt; do not edit. The built-in icons.",
           "#pragma once", "", '#include "ui/g_types.h"', "",
           "constexpr unsigned G_ICON_COUNT = %d;" % len(icons)]
    hdr += ["extern const ICON %s;" % i[0] for i in icons]
    hdr += ["// Every icon and its name, in one order, for tools and tests.",
            "extern const ICON* const g_apAllIcons[G_ICON_COUNT];",
            "extern const char* const g_apcAllIconNames[G_ICON_COUNT];", ""]

    for name, lines in (("g_icons.h", hdr), ("g_icon_data.cpp", cpp)):
        path = os.path.join(sys.argv[2], name)
        text = "\n".join(lines)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
