#!/usr/bin/env python3
"""An independent reader and writer of the navigation exchange files.

Written from the byte tables of the exchange format alone: an 8-byte record
header (type, version, size, index, reserved; numbers big-endian) ahead of
each record body, every multi-byte number of a body big-endian except the
fields the format copies as they lie in memory (least significant byte
first).

  read <folder>            every file of a card folder, one line per record
  stream <file>            a PC stream (records back to back, 0x1A filler)
  card <folder> <case>     writes the card folder of a named case
  pcstream <file> <case>   writes the PC stream of a named case

Lines printed by the readers (names as hex of their bytes up to the NUL):
  FILE name bytes
  SLOT index status hide locked icon depth time x y name
  GHDR index hide locked icon depth time parent first name
  GBODY index locked icon next item*12
  ROUTE index count hide locked time name point*count
  TRACK index count first time fx fy lx ly llx lly urx ury name sum
  WAKE index count time name flags uid pointsum
A reader that meets anything outside the format prints ERROR and exits 1.
"""
import os
import struct
import sys

HEADER = struct.Struct('>BBHHH')
TRACK_RING = 21835
TRACK_BODY = 131072
WAKE_POINTS = 352
WAKE_BODY = 3072
MASK32 = 0xFFFFFFFF


class FormatError(Exception):
    pass


def hexname(raw):
    return raw.split(b'\0', 1)[0].hex() or '-'


def delta_sum(deltas):
    """Checksum of (x, y, depth) deltas in ring order from index 0."""
    total = 0
    for i, (x, y, d) in enumerate(deltas):
        total = (total + ((x & 0xFFFF) + 3 * (y & 0xFFFF) + 7 * d) * (i + 1)) & MASK32
    return total


# ---- bodies of the current versions ----

def parse_slot(index, body):
    byte0 = body[0]
    status, hide, locked = byte0 & 0x3F, (byte0 >> 6) & 1, byte0 >> 7
    if status == 16:
        icon, depth, time, parent, _r1, first, _r2, name = struct.unpack('>xBHIHHHH12s', body)
        return 'GHDR %d %d %d %d %d %d %d %d %s' % (index, hide, locked, icon, depth, time, parent, first,
                                                    hexname(name))
    if status == 17:
        fields = struct.unpack('>xBH12H', body)
        return 'GBODY %d %d %d %d %s' % (index, locked, fields[0], fields[1], ' '.join(str(v) for v in fields[2:]))
    icon, depth, time, x, y, name = struct.unpack('>xBHIii12s', body)
    return 'SLOT %d %d %d %d %d %d %d %d %d %s' % (index, status, hide, locked, icon, depth, time, x, y,
                                                   hexname(name))


def parse_route(index, body):
    word, time = struct.unpack_from('>II', body, 0)
    name = body[8:28]
    count = word & 0x3FFFFFFF
    if count > 50:
        raise FormatError('route %d holds %d points' % (index, count))
    points = struct.unpack_from('>%dH' % count, body, 28)
    return 'ROUTE %d %d %d %d %d %s %s' % (index, count, (word >> 30) & 1, word >> 31, time, hexname(name),
                                         ' '.join(str(p) for p in points))


def parse_track(index, body):
    count, first, time = struct.unpack_from('>HHI', body, 0)
    pts = struct.unpack_from('>8i', body, 8)
    name = body[40:60]
    if count > TRACK_RING or first >= TRACK_RING:
        raise FormatError('track %d: count %d first %d' % (index, count, first))
    deltas = [struct.unpack_from('>hhH', body, 60 + 6 * i) for i in range(count)]
    return 'TRACK %d %d %d %d %s %s %d' % (index, count, first, time, ' '.join(str(p) for p in pts), hexname(name),
                                          delta_sum(deltas))


def parse_wakeline(index, body):
    count, time = struct.unpack_from('>II', body, 0)
    name = body[8:20]
    flags, = struct.unpack_from('<I', body, 24)
    uid, = struct.unpack_from('>Q', body, 64)
    closest = struct.unpack_from('>III', body, 80)
    if count > WAKE_POINTS or any(closest):
        raise FormatError('wakeline %d: count %d closest %s' % (index, count, closest))
    total = 0
    for i in range(count):
        x, y = struct.unpack_from('>ii', body, 256 + 8 * i)
        total = (total + ((x & MASK32) ^ ((y & MASK32) * 31)) * (i + 1)) & MASK32
    return 'WAKE %d %d %d %s %d %d %d' % (index, count, time, hexname(name), flags, uid, total)


SIZES = {(1, 3): 0, (2, 3): 36, (3, 3): 136, (4, 1): 3080}


def parse_records(data, allowed, padded=False):
    """Records back to back; with padded, 0x1A filler may end the data."""
    lines, pos = [], 0
    while pos < len(data):
        if padded and set(data[pos:]) == {0x1A}:
            break
        if len(data) - pos < 8:
            raise FormatError('a header cut off at %d' % pos)
        rtype, version, size, index, reserved = HEADER.unpack_from(data, pos)
        if (rtype, version) not in SIZES or rtype not in allowed or reserved != 0:
            raise FormatError('record %d/%d at %d' % (rtype, version, pos))
        if SIZES[(rtype, version)] != size:
            raise FormatError('record %d/%d of size %d' % (rtype, version, size))
        whole = 8 + TRACK_BODY if rtype == 1 else size
        body = data[pos + 8:pos + whole]
        if len(body) != whole - 8:
            raise FormatError('a body cut off at %d' % pos)
        limit = 3000 if rtype == 2 else 50
        if index >= limit:
            raise FormatError('index %d of a record %d' % (index, rtype))
        if rtype == 1:
            lines.append(parse_track(index, body))
        elif rtype == 2:
            lines.append(parse_slot(index, body))
        elif rtype == 3:
            lines.append(parse_route(index, body))
        else:
            lines.append(parse_wakeline(index, body))
        pos += whole
    return lines


def has_extension(name, ext):
    return len(name) > len(ext) + 1 and name.lower().endswith('.' + ext.lower())


def read_folder(folder):
    out = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            continue
        data = open(path, 'rb').read()
        out.append('FILE %s %d' % (name, len(data)))
        if has_extension(name, 'CWR'):
            out += parse_records(data, {2, 3})
        elif has_extension(name, 'CT'):
            if len(data) != 8 + TRACK_BODY:
                raise FormatError('%s holds %d bytes' % (name, len(data)))
            out += parse_records(data, {1})
        elif has_extension(name, 'CIT'):
            out += parse_records(data, {4})
    return out


# ---- writers ----

def header(rtype, version, size, index):
    return HEADER.pack(rtype, version, size, index, 0)


def slot_body(status, icon, depth, time, x, y, name, hide=0, locked=0):
    return struct.pack('>BBHIii12s', status | hide << 6 | locked << 7, icon, depth, time, x, y, name.encode())


def group_header_body(icon, time, parent, first, name, hide=0, locked=0):
    return struct.pack('>BBHIHHHH12s', 16 | hide << 6 | locked << 7, icon, 0, time, parent, 0, first, 0,
                       name.encode())


def group_body(next_index, items, locked=0):
    items = list(items) + [0xFFFF] * (12 - len(items))
    return struct.pack('>BBH12H', 17 | locked << 7, 0, next_index, *items)


def route_body(points, time, name, hide=0, locked=0):
    word = len(points) | hide << 30 | locked << 31
    body = struct.pack('>II20s', word, time, name.encode())
    body += struct.pack('>%dH' % len(points), *points)
    return body + bytes(128 - len(body))


def route_v1_body(points, time, name):
    body = struct.pack('>II', len(points), time)
    body += struct.pack('>%dH' % len(points), *points) + bytes(2 * (20 - len(points)))
    return body + struct.pack('20s', name.encode())


def track_body(count, first_delta, time, pts, name, deltas):
    body = struct.pack('>HHI8i20s', count, first_delta, time, *pts, name.encode())
    ring = bytearray(6 * TRACK_RING)
    for i, (x, y, d) in enumerate(deltas):
        struct.pack_into('>hhH' if i < count else '<hhH', ring, 6 * i, x, y, d)
    return body + bytes(ring) + bytes(2)


def old_track_body(ring, count, first_delta, time, first, last, name, pairs):
    body = struct.pack('>HHIiiii', count, first_delta, time, first[0], first[1], last[0], last[1])
    deltas = bytearray(4 * ring)
    for i, (x, y) in enumerate(pairs):
        struct.pack_into('>hh' if i < min(count, ring) else '<hh', deltas, 4 * i, x, y)
    return body + bytes(deltas) + struct.pack('20s', name.encode())


def wakeline_body(count, time, name, points, uid=0, flags=1):
    head = bytearray(256)
    struct.pack_into('>II12s', head, 0, count, time, name.encode())
    struct.pack_into('<I', head, 24, flags)
    struct.pack_into('>Q', head, 64, uid)
    pts = bytearray(8 * WAKE_POINTS)
    for i, (x, y) in enumerate(points):
        struct.pack_into('>ii', pts, 8 * i, x, y)
    return bytes(head) + bytes(pts)


def record(rtype, version, index, body):
    size = 0 if rtype == 1 and version == 3 else 8 + len(body)
    return header(rtype, version, size, index) + body


# The cases: each a set of files the tests know the contents of.
def card_groups(folder):
    """A root with a sub-group, waypoints of version 2 and 3, routes, a
    version-2 and a version-3 track, a Wakeline; lower-case names; files
    that are not exchange files."""
    cwr = b''
    cwr += record(2, 3, 0, group_header_body(1, 0, 0xFFFF, 0xC001, 'Home'))
    cwr += record(2, 3, 1, group_body(0xCFFF, [0xC005, 10, 0x8800, 0x8801, 0x8802, 0x80C7, 0x4C03, 0x8003]))
    cwr += record(2, 3, 5, group_header_body(4, 1500000000, 0xC000, 0xC006, 'Lakes'))
    cwr += record(2, 3, 6, group_body(0xFFFF, [11, 12]))
    cwr += record(2, 2, 10, slot_body(1, 31, 0, 1400000000, 100000, 200000, 'QH003'))
    cwr += record(2, 2, 11, slot_body(1, 31, 0, 1400000001, 100100, 200100, 'XQH'))
    cwr += record(2, 3, 12, slot_body(3, 30, 250, 1400000002, 100200, 200200, 'MOB1'))
    cwr += record(2, 3, 2999, group_body(0xFFFF, [], locked=1))
    cwr += record(3, 3, 0, route_body([10, 11, 12], 1400000100, 'Three'))
    cwr += record(3, 3, 1, route_body([12, 10, 77], 0, 'Dangling'))
    cwr += record(3, 3, 2, route_body([11, 12, 77], 1400000200, 'Timed'))
    open(os.path.join(folder, 'data.cwr'), 'wb').write(cwr)
    pairs = [(i % 7 - 3, (i * 5) % 11 - 5) for i in range(1999)]
    v2 = old_track_body(1999, 1999, 1998, 1400000300, (5000, 6000), (7000, 8000), 'Old', pairs)
    open(os.path.join(folder, '007.ct'), 'wb').write(record(1, 2, 7, v2))
    deltas = [(i % 9 - 4, i % 5 - 2, i % 300) for i in range(40)]
    v3 = track_body(40, 0, 1400000400, [1000, 2000, 1040, 2010, 990, 1990, 1050, 2020], 'New', deltas)
    open(os.path.join(folder, '003.ct'), 'wb').write(record(1, 3, 3, v3))
    wake = wakeline_body(3, 1400000500, 'Wake', [(10, 20), (30, 40), (50, 60)], uid=(0x6000 << 32) | 9)
    open(os.path.join(folder, 'DATA.cit'), 'wb').write(record(4, 1, 3, wake))
    open(os.path.join(folder, 'CWR'), 'wb').write(b'not an exchange file')
    open(os.path.join(folder, 'notes.txt'), 'wb').write(b'x')


def card_flat(folder):
    """Waypoints and a route without any group slot."""
    cwr = record(2, 3, 0, slot_body(1, 5, 0, 1450000000, 300000, 400000, 'FlatA'))
    cwr += record(2, 3, 1, slot_body(1, 6, 0, 1450000001, 300100, 400100, 'FlatB'))
    cwr += record(3, 3, 0, route_body([0, 1], 1450000100, 'FlatRoute'))
    open(os.path.join(folder, 'DATA.CWR'), 'wb').write(cwr)


def stream_old(path):
    """Old versions over the PC link: a version-1 track crossing the date
    line, a version-2 track, routes of versions 0 and 2, current slots; the
    last block filled with 0x1A."""
    data = b''
    data += record(2, 3, 4, slot_body(1, 2, 0, 1500000000, 11, 12, 'P4'))
    data += record(2, 3, 9, slot_body(1, 3, 0, 1500000001, 21, 22, 'P9'))
    data += record(1, 1, 2, old_track_body(699, 3, 0, 1500000100, (20038000, 50), (-20038000, 80), 'Wrap',
                                           [(200, 10), (200, 10), (200, 10)]))
    pairs = [(i % 5 - 2, i % 3 - 1) for i in range(1999)]
    data += record(1, 2, 6, old_track_body(1999, 1999, 1998, 1500000200, (0, 0), (9, 9), 'Ring', pairs))
    data += record(3, 0, 1, route_v1_body([4, 9], 1500000300, 'OldZero'))
    data += record(3, 2, 3, route_v1_body([9, 4, 9], 1500000400, 'OldTwo'))
    data += bytes([0x1A]) * ((-len(data)) % 1024)
    open(path, 'wb').write(data)


CARD_CASES = {'groups': card_groups, 'flat': card_flat}
STREAM_CASES = {'old': stream_old}


def main(argv):
    try:
        if argv[1] == 'read':
            print('\n'.join(read_folder(argv[2])))
        elif argv[1] == 'stream':
            print('\n'.join(parse_records(open(argv[2], 'rb').read(), {1, 2, 3}, padded=True)))
        elif argv[1] == 'card':
            CARD_CASES[argv[3]](argv[2])
        elif argv[1] == 'pcstream':
            STREAM_CASES[argv[3]](argv[2])
        else:
            raise FormatError('unknown command ' + argv[1])
    except (FormatError, struct.error, KeyError, IndexError) as e:
        print('ERROR %s' % e)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
