#!/bin/bash
# Builds the fuzz targets with clang and runs each from its seed corpus
# (fuzz/corpus/<target>) for a fixed number of inputs, the same on any
# machine: 20000, or the count the table below gives a slow target (one that
# writes files or decodes whole images per input), so that each runs a few
# seconds on two cores. FUZZ_RUNS sets every target's inputs, FUZZ_SECONDS
# a time limit instead (no input limit). Two targets run at a time.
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
           pcc nav_share lake_card lake_tile lake_bitmap lake_lltran nmea_net chart_directory chart_layers navdb_merge sonar_service alarm_service update_trailer bmp thumbnail playback sonarsim
           lake_objects lake_symlist lake_objlst lake_ctext chart_features chart_texts chart_photos chart_presentation
           lake_lakelist lake_text ethbcast net_sources slp_msg netupdate_file netupdate_gateway netupdate_autopilot
           slp_agent slp_items radar_reply radar_server radar_data radar_client navscreens terrain)
fi
cmake -S "$SRC" -B "$OUT" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=Debug \
  -DTOLVEX_GENERATED_DIR="$GENERATED" >/dev/null
cmake --build "$OUT" -j 2 >/dev/null

# Inputs of the slow targets in the smoke run.
declare -A SLOW_RUNS=(
  [settings]=600 [lake_lltran]=2000 [lake_tile]=4000 [png]=4000 [thumbnail]=6000 [sonarsim]=6000
  [card]=10000 [movinand]=10000 [navdb_merge]=10000 [playback]=10000 [lake_card]=12000 [navdb_files]=12000
  [lake_objects]=1500 [lake_symlist]=3000 [lake_objlst]=2000 [lake_ctext]=3000 [lake_lakelist]=5000 [lake_text]=3000
  [chart_presentation]=3000
  [radar_data]=4000
  [navscreens]=1500
  [terrain]=4000
)
SLOW_LIST="$(for t in "${!SLOW_RUNS[@]}"; do echo "$t=${SLOW_RUNS[$t]}"; done)"
# The targets' private folders: in memory where possible, removed afterwards
# even when a target crashed.
SHM=/dev/shm
[ -d "$SHM" ] && [ -w "$SHM" ] || SHM="$OUT"
export TMPDIR="$(mktemp -d "$SHM/tolvex_fuzz_run.XXXXXX")"
trap 'rm -rf "$TMPDIR"' EXIT
mkdir -p "$OUT/artifacts"

run_one() {
  local t="$1" dict=() runs=20000 cap=0 slow
  mkdir -p "$OUT/work/$t"
  [ -f "$SRC/dict/$t.dict" ] && dict=(-dict="$SRC/dict/$t.dict")
  slow="$(grep -E "^$t=" <<<"$SLOW_LIST" || true)"
  [ -n "$slow" ] && runs="${slow#*=}"
  if [ -n "${FUZZ_SECONDS:-}" ]; then
    runs=-1 cap="$FUZZ_SECONDS"
  elif [ -n "${FUZZ_RUNS:-}" ]; then
    runs="$FUZZ_RUNS"
  fi
  if "$OUT/${t}_fuzz" -runs="$runs" -max_total_time="$cap" -max_len=4096 -timeout=10 \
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
export OUT SRC SLOW_LIST
printf '%s\n' "${TARGETS[@]}" | xargs -P 2 -I{} bash -c 'run_one {}'
