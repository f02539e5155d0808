#!/bin/bash
# Builds the fuzz targets with clang and runs each from its seed corpus
# (fuzz/corpus/<target>) for a bounded budget: 20000 inputs or 8 s each,
# whichever ends first; the chart targets take their 20000 inputs whatever
# the time, so their run covers the same ground on a loaded machine.
# FUZZ_RUNS alone sets the inputs with no time cap, FUZZ_SECONDS alone the
# time with no input cap, both set both. Two targets run at a time.
# Arguments: clang++ path, build folder, the unit build's generated headers
# (default build/generated), then optionally the targets to run (default all).
# Found inputs go to <build folder>/work/<target>, crashes to
# <build folder>/artifacts/.
set -euo pipefail
CXX="$1"
OUT="$(mkdir -p "$2" && cd "$2" && pwd)"
SRC="$(cd "$(dirname "$0")" && pwd)"
GENERATED="${3:-$SRC/../build/generated}"
shift $(($# < 3 ? $# : 3))
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(gmsg gmsg_udp settings card movinand keyscript options nmea ais base64 hex_rle son_record
           sudp_reassembly ping_stream structured_ping inlinetest png profile navdb_files navdb_exchange posscript
           pcc nav_share lake_card lake_tile lake_bitmap lake_lltran nmea_net chart_directory chart_layers navdb_merge sonar_service alarm_service update_trailer bmp thumbnail playback sonarsim)
fi
cmake -S "$SRC" -B "$OUT" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=Debug \
  -DTOLVEX_GENERATED_DIR="$GENERATED" >/dev/null
cmake --build "$OUT" -j 2 >/dev/null

if [ -z "${FUZZ_RUNS:-}${FUZZ_SECONDS:-}" ]; then
  RUNS=20000 SECONDS_CAP=8
else
  RUNS="${FUZZ_RUNS:--1}" SECONDS_CAP="${FUZZ_SECONDS:-0}"
fi
# The targets' private folders: in memory where possible, removed afterwards
# even when a target crashed.
SHM=/dev/shm
[ -d "$SHM" ] && [ -w "$SHM" ] || SHM="$OUT"
export TMPDIR="$(mktemp -d "$SHM/tolvex_fuzz_run.XXXXXX")"
trap 'rm -rf "$TMPDIR"' EXIT
mkdir -p "$OUT/artifacts"

run_one() {
  local t="$1" dict=() cap="$SECONDS_CAP"
  mkdir -p "$OUT/work/$t"
  [ -f "$SRC/dict/$t.dict" ] && dict=(-dict="$SRC/dict/$t.dict")
  [ -z "${FUZZ_SECONDS:-}" ] && [[ "$t" == chart_* ]] && cap=0
  if "$OUT/${t}_fuzz" -runs="$RUNS" -max_total_time="$cap" -max_len=4096 -timeout=10 \
       -artifact_prefix="$OUT/artifacts/$t-" "${dict[@]}" "$OUT/work/$t" "$SRC/corpus/$t" \
       >"$OUT/work/$t.log" 2>&1; then
    echo "$t: $(grep -E '^Done|^#[0-9]+.*DONE' "$OUT/work/$t.log" | tail -n 1)"
  else
    echo "$t: FAILED"
    grep -E 'ERROR|SUMMARY|fuzz:|Test unit written' "$OUT/work/$t.log" | head -n 20
    return 1
  fi
}
export -f run_one
export OUT SRC RUNS SECONDS_CAP
printf '%s\n' "${TARGETS[@]}" | xargs -P 2 -I{} bash -c 'run_one {}'
