#!/bin/bash
# Builds the fuzz targets with clang and runs each for a bounded number of
# inputs from a few seeds. Arguments: clang++ path, build folder.
set -euo pipefail
CXX="$1"
OUT="$2"
SRC="$(cd "$(dirname "$0")" && pwd)"
cmake -S "$SRC" -B "$OUT" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$OUT" -j 2 >/dev/null
SEEDS="$OUT/seeds"
mkdir -p "$SEEDS"
# A whole request (header and a 12-byte body) and a structure body.
printf 'GMSG\x01\x00\x1a\x00\x01\x00\x00\x00\x0c\x00\x00\x00%056d\x05\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00' 0 > "$SEEDS/request"
printf '\x03\x01\x00\x00\x00\x21\x43\x65\x87SFVR\x00\x01\x00\x00\x00\x02\x00\x00\x00\x07\x00' > "$SEEDS/newdata"
export TOLVEX_CWD="$OUT"
"$OUT/gmsg_fuzz" -runs="${FUZZ_RUNS:-20000}" -max_len=4096 -timeout=10 "$SEEDS" 2>&1 | tail -n 5
# A sonar ping record as the recorder writes it (beam 1, four samples).
mkdir -p "$OUT/seeds-son_record_fuzz"
printf '\xC0\xDE\xAB\x20\x80\x00\x00\x00\x01\x81\x00\x00\x00\x64\x82\xFF\x0D\x1A\x40\x83\x00\x5B\x8D\x80\x84\x00\x01\x04\xD2\x85\x00\x01\x00\x2A\x87\x00\x00\x00\x7B\x50\x01\x51\x02\x92\x00\x03\x0D\x40\x53\x10\x54\x03\x95\x00\x00\x00\x1A\x56\x05\x57\x09\xA0\x00\x00\x00\x04\x21\x11\x22\x33\x44' > "$OUT/seeds-son_record_fuzz/ping"
for t in base64_fuzz hex_rle_fuzz son_record_fuzz; do
  mkdir -p "$OUT/seeds-$t"
  "$OUT/$t" -runs="${FUZZ_RUNS:-20000}" -max_len=4096 -timeout=10 "$OUT/seeds-$t" 2>&1 | tail -n 2
done
# NMEA framing and dispatch: seeds of a fix in each framing.
mkdir -p "$OUT/seeds-nmea"
printf '\x00$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n' > "$OUT/seeds-nmea/text"
printf '\x00\xb5\x62\x01\x02\x1c\x00%028d\x00\x00' 0 > "$OUT/seeds-nmea/ubx"
"$OUT/nmea_fuzz" -runs="${FUZZ_RUNS:-20000}" -max_len=1024 -timeout=10 "$OUT/seeds-nmea" 2>&1 | tail -n 2
