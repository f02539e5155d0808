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
target symbols); or with "ring TICK COLOUR": a circle touching the icon's
edges with ticks every 10 degrees pointing inward, TICK pixels long (twice
that every 30 degrees), in palette index COLOUR, the rest transparent (the
radar's bearing scale). The art is stored in its kind:
  0 padded 4-bit BITMAP with a mask BITMAP      1 packed nibbles with a mask
  2 packed nibbles, transparent index 0         3 nibble run-length with a mask stream
  4 nibble run-length, transparent index 0      5 RGBA records (below 60 x 60) or
                                                  RGB565 words with 0xFFFF runs
Writes OUT_DIR/g_icons.h and OUT_DIR/g_icon_data.cpp.

Usage: gen_icons.py --chart CHART_ICONS.txt OUT_DIR

The chart presentation's icon tables (4-bit icons, rows padded to 8 pixels,
bottom row first, with a pivot per icon) and pattern tables (1-bit, LSB
first: the listed line dashes, hatchings, dot textures and sparse symbols),
each of the sizes and counts the data file lists. Writes
OUT_DIR/g_chart_icons.h and OUT_DIR/g_chart_icon_data.cpp.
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


def ring_art(w, h, tick, colour):
    """A one-pixel circle of the icon's size with inward ticks every 10 degrees."""
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    r = min(cx, cy)
    on = set()
    steps = int(2 * math.pi * r * 2) + 8
    for i in range(steps):
        a = 2 * math.pi * i / steps
        on.add((int(round(cx + r * math.sin(a))), int(round(cy - r * math.cos(a)))))
    for deg in range(0, 360, 10):
        a = math.radians(deg)
        n = tick * 2 if deg % 30 == 0 else tick
        for k in range(n * 2 + 1):
            d = r - k / 2.0
            on.add((int(round(cx + d * math.sin(a))), int(round(cy - d * math.cos(a)))))
    pix, mask = [], []
    for y in range(h):
        pix.append([colour if (x, y) in on else CLEAR for x in range(w)])
        mask.append([0 if (x, y) in on else MASK_HIDDEN for x in range(w)])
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


def chart_icon(w, h, n):
    """Palette indexes of icon n of a chart table, top row first: a black
    frame, a field whose colour tells the icons apart, a red diagonal."""
    pix, _ = art(w, h)
    field = 2 + n % 13  # chart palette 2..14
    return [[{FRAME: 0, FIELD: field, DIAGONAL: 9, CLEAR: 15}[v] for v in row] for row in pix]


def chart_icon_bytes(w, h, n):
    stride = (w + 7) // 8 * 8
    out = []
    for row in reversed(chart_icon(w, h, n)):
        row = row + [0] * (stride - w)
        out += [(row[i] << 4) | row[i + 1] for i in range(0, stride, 2)]
    return out


def pattern_bits(style, w, h, n):
    """Set pixels of pattern n, top row first."""
    if style == "hatch":
        step = (4, 8, 16)[n // 4 % 3]
        kind = n % 4
        test = (lambda x, y: (x + y) % step == 0, lambda x, y: (x - y) % step == 0,
                lambda x, y: y % step == 0, lambda x, y: x % step == 0)[kind]
    elif style == "dots":
        step = (8, 13, 26)[n % 3] if w == 104 else (8, 16, 32)[n % 3]
        test = lambda x, y: x % step == 0 and y % step == 0
    else:  # one symbol in the middle of an otherwise empty tile
        c, arm = w // 2, 2 + n % 5
        box = n % 2 == 1

        def test(x, y):
            dx, dy = abs(x - c), abs(y - c)
            cross = (dx == 0 and dy <= arm) or (dy == 0 and dx <= arm)
            return cross or (box and max(dx, dy) == arm + 2)
    return [[test(x, y) for x in range(w)] for y in range(h)]


def pattern_bytes(style, w, h, n):
    stride = (w + 7) // 8
    out = []
    for row in pattern_bits(style, w, h, n):
        for b in range(stride):
            out.append(sum(1 << i for i in range(8) if b * 8 + i < w and row[b * 8 + i]))
    return out


def chart_main(data, out_dir):
    icons, patterns, dashes = [], [], {}
    with open(data, encoding="utf-8") as f:
        for line in f:
            v = line.split()
            if not v or v[0].startswith("#"):
                continue
            if v[0] == "icon":
                icons.append((v[1], int(v[2]), int(v[3]), int(v[4]), int(v[5])))
            elif v[0] == "pattern":
                patterns.append((v[1], int(v[2]), int(v[3]), int(v[4]), int(v[5]), v[6]))
            elif v[0] == "dash":
                dashes[int(v[1])] = [int(b, 0) for b in v[2:10]]
    body, icon_rows, pattern_rows = [], [], []
    for name, t, w, h, count in icons:
        per = (w + 7) // 8 * 8 // 2 * h
        data_bytes = []
        for n in range(count):
            data_bytes += chart_icon_bytes(w, h, n)
        body += c_array("uint8_t", "s_au8%s" % name, data_bytes, 24, "0x{:02X}")
        body += c_array("int32_t", "s_as32%sPivots" % name, [w // 2, h // 2] * count, 16)
        icon_rows.append('{"%s", %d, %d, %d, %d, %d, s_au8%s, s_as32%sPivots},' % (name, t, w, h, per, count, name, name))
    for name, t, w, h, count, style in patterns:
        per = (w + 7) // 8 * h
        data_bytes = []
        for n in range(count):
            data_bytes += dashes[n] if style == "dash" else pattern_bytes(style, w, h, n)
        body += c_array("uint8_t", "s_au8%s" % name, data_bytes, 24, "0x{:02X}")
        pattern_rows.append('{"%s", %d, %d, %d, %d, %d, s_au8%s},' % (name, t, w, h, per, count, name))

    hdr = ["// Generated by tools/gen_icons.py from tools/data/chart_icons.txt; do not edit.",
           "// The chart presentation's icon and pattern tables, in registration order.",
           "#pragma once", "", "#include <cstdint>", "",
           "struct G_CHART_ICON_TABLE {", "  const char* pcName;", "  uint8_t u8BitmapType;",
           "  int32_t s32Width, s32Height, s32BytesPerIcon, s32Count;",
           "  const uint8_t* pu8Data;  // s32Count icons, 4 bits a pixel, bottom row first",
           "  const int32_t* ps32Pivots;  // per icon: x, y from the corner to the placed point", "};",
           "struct G_CHART_PATTERN_TABLE {", "  const char* pcName;", "  uint8_t u8PatternType;",
           "  int32_t s32Width, s32Height, s32BytesPerPattern, s32Count;",
           "  const uint8_t* pu8Data;  // s32Count patterns, 1 bit a pixel, LSB first", "};",
           "constexpr unsigned G_CHART_ICON_TABLES = %d;" % len(icons),
           "constexpr unsigned G_CHART_PATTERN_TABLES = %d;" % len(patterns),
           "extern const G_CHART_ICON_TABLE g_asChartIconTables[G_CHART_ICON_TABLES];",
           "extern const G_CHART_PATTERN_TABLE g_asChartPatternTables[G_CHART_PATTERN_TABLES];", ""]
    cpp = ["// Generated by tools/gen_icons.py from tools/data/chart_icons.txt; do not edit.",
           '#include "g_chart_icons.h"', "", "namespace {"] + body + ["}  // namespace", "",
           "const G_CHART_ICON_TABLE g_asChartIconTables[G_CHART_ICON_TABLES] = {"] + icon_rows + ["};",
           "const G_CHART_PATTERN_TABLE g_asChartPatternTables[G_CHART_PATTERN_TABLES] = {"] + pattern_rows + ["};", ""]
    for name, lines in (("g_chart_icons.h", hdr), ("g_chart_icon_data.cpp", cpp)):
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            f.write("\n".join(lines))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--chart":
        chart_main(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) != 3:
        sys.exit("usage: gen_icons.py ICONS.txt OUT_DIR")
    icons = []
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                f = line.split()
                n, w, h, k = f[:4]
                extra = (f[4], [int(v) for v in f[5:]]) if f[4:5] in (["ship"], ["ring"]) else None
                icons.append((n, int(w), int(h), int(k), extra))

    body, defs = [], []
    for n, w, h, kind, extra in icons:
        if extra is None:
            pix, mask = art(w, h)
        elif extra[0] == "ship":
            pix, mask = ship_art(w, h, *extra[1])
        else:
            pix, mask = ring_art(w, h, *extra[1])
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
