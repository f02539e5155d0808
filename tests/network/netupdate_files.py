#!/usr/bin/env python3
"""Writes accessory update files for the tests, with their own CRC-16.

  netupdate_files.py cases OUT   one card per case: OUT/<case>/mnt/mmc0/<name>,
                                 and OUT/manifest.txt, a line per case:
                                 "<case> <type> <size> <version> <crc>" (type 0:
                                 the unit must pass the file over)
  netupdate_files.py one PATH MAGIC VERSION SIZE
                                 one file (VERSION -1: none stated); prints
                                 "<size> <version> <crc>"

The CRC is the script's own: polynomial 0x1021, each byte shifted in at the
low end bit by bit (no augmentation), from 0. Shifting in two more zero
bytes must give Python's CRC-CCITT (binascii.crc_hqx, the XMODEM form) of
the file, which every file written is checked against.
"""
import binascii
import os
import struct
import sys

NMEA2K, KV2R, KV2C = 1, 2, 3
MAGIC = {NMEA2K: 0x6E, KV2R: 0x15B, KV2C: 0x15A}
NO_VERSION = 9999


def body(size, seed):
    # Bytes that never spell the marker or the version tag by chance.
    return bytearray((i * 7 + seed) % 61 + 65 for i in range(size))


def make(size, magic, marker_at=0, version=None, version_at=40, seed=0):
    data = body(size, seed)
    if magic is not None:
        data[marker_at:marker_at + 9] = b"XYZZY" + struct.pack("<I", magic)
    if version is not None:
        data[version_at:version_at + 12] = b"@V@e@r@\x00" + struct.pack("<I", version)
    return bytes(data[:size])


def shift_in(data, crc=0):
    for byte in data:
        for bit in range(7, -1, -1):
            carry = crc & 0x8000
            crc = ((crc << 1) | ((byte >> bit) & 1)) & 0xFFFF
            if carry:
                crc ^= 0x1021
    return crc


def crc16(data):
    crc = shift_in(data)
    assert shift_in(b"\x00\x00", crc) == binascii.crc_hqx(data, 0)
    return crc


# case, file name, expected type, bytes, expected version
CASES = [
    ("gateway_no_version", "N2K.BIN", NMEA2K, make(1500, 0x6E, marker_at=100), NO_VERSION),
    ("gateway_2010", "GATEWAY.BIN", NMEA2K, make(5000, 0x6E, version=2010), 2010),
    ("gateway_lower_case", "gw.bin", NMEA2K, make(600, 0x6E, version=2005), 2005),
    ("controller_1500", "CTRL.BIN", KV2C, make(1500, 0x15A, marker_at=200, version=2010, version_at=8), 2010),
    ("remote_marker_at_end", "REMOTE.BIN", KV2R, make(700, 0x15B, marker_at=503, version=3, version_at=300), 3),
    ("version_at_end", "V.BIN", NMEA2K, make(900, 0x6E, version=1234, version_at=500), 1234),
    ("version_past_512", "VP.BIN", NMEA2K, make(900, 0x6E, version=1234, version_at=502), NO_VERSION),
    ("large_4097", "BIG.BIN", NMEA2K, make(4097, 0x6E, version=7), 7),
    ("marker_past_512", "LATE.BIN", 0, make(900, 0x6E, marker_at=505), 0),
    ("short_file", "SHORT.BIN", 0, make(511, 0x6E), 0),
    ("wrong_extension", "UPDATE.TXT", 0, make(900, 0x6E), 0),
    ("wrong_code", "OTHER.BIN", 0, make(900, 0x6F), 0),
    ("no_marker", "PLAIN.BIN", 0, make(900, None), 0),
]


def main(argv):
    if len(argv) == 3 and argv[1] == "cases":
        out = argv[2]
        with open(os.path.join(out, "manifest.txt"), "w") as manifest:
            for case, name, kind, data, version in CASES:
                folder = os.path.join(out, case, "mnt", "mmc0")
                os.makedirs(folder, exist_ok=True)
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(data)
                manifest.write("%s %d %d %d %d\n" % (case, kind, len(data), version, crc16(data)))
        return 0
    if len(argv) == 6 and argv[1] == "one":
        path, magic, version, size = argv[2], int(argv[3], 0), int(argv[4]), int(argv[5])
        data = make(size, magic, version=None if version < 0 else version)
        with open(path, "wb") as f:
            f.write(data)
        print("%d %d %d" % (len(data), NO_VERSION if version < 0 else version, crc16(data)))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
