#!/bin/bash
# Writes the seeds of the lake-chart targets (fuzz/corpus/lake_*) with the
# lake-chart card writer. Argument: the writer (default build/tolvex_gen_lakecard).
set -euo pipefail
SRC="$(cd "$(dirname "$0")" && pwd)"
GEN="${1:-$SRC/../build/tolvex_gen_lakecard}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
C="$SRC/corpus"
mkdir -p "$C/lake_card" "$C/lake_tile" "$C/lake_bitmap" "$C/lake_lltran" "$C/lake_objects" "$C/lake_symlist" \
  "$C/lake_objlst" "$C/lake_ctext" "$C/lake_lakelist" "$C/lake_text"
SEP=$'\n@@\n'

printf 'DBUG=1\nREADBUF=4096\nIMAGEBUF=2\nSDF=250\nHDC=255 0 0\nCHARTTC=1 2 3\nMXCTTS=6\n' >"$WORK/tuning.txt"
"$GEN" "$WORK/plain" --tile 16
"$GEN" "$WORK/south" --tile 16 --south --zone 56 --origin 330000,6240000
"$GEN" "$WORK/ab" --tile 16 --prefix ab --tuning "$WORK/tuning.txt"
"$GEN" "$WORK/tile" --tile 16 --lltran 2 --tile-image 1,5 "$WORK/tile.bmp" --symbol "$WORK/symbol.bmp"
"$GEN" "$WORK/narrow" --tile 16 --symbols narrow

card_seed() {  # folder prefix name
  { cat "$1/setup.bin"; printf '%s' "$SEP"; cat "$1/${2}grddef.bin"; printf '%s' "$SEP"
    if [ -f "$1/CorvaneParm.txt" ]; then cat "$1/CorvaneParm.txt"; fi; } >"$C/lake_card/$3"
}
card_seed "$WORK/plain" mn plain
card_seed "$WORK/south" mn south
card_seed "$WORK/ab" ab prefix_and_tuning

for f in A B; do
  { cat "$WORK/tile/mn2$f.bin"; printf '%s' "$SEP"; cat "$WORK/tile/mn2X.bin"; } >"$C/lake_tile/subfile_$f"
done
{ cat "$WORK/tile/mn1A.bin"; printf '%s' "$SEP"; cat "$WORK/tile/mn1X.bin"; } >"$C/lake_tile/one_subfile"

cp "$WORK/tile.bmp" "$C/lake_bitmap/tile_bottom_up.bmp"
cp "$WORK/symbol.bmp" "$C/lake_bitmap/symbol_top_down.bmp"
cp "$WORK/tile/LLTRAN.txt" "$C/lake_lltran/two_by_two.txt"

P="$WORK/plain/mn"
{ cat "${P}pnts.bin"; printf '%s' "$SEP"; cat "${P}cities.bin"; printf '%s' "$SEP"; cat "${P}text.bin"
  printf '%s' "$SEP"; cat "${P}1S.bin"; } >"$C/lake_objects/points_cities"
{ cat "${P}pnts.bin"; printf '%s' "$SEP"; cat "${P}lnames.bin"; printf '%s' "$SEP"; cat "${P}text.bin"
  printf '%s' "$SEP"; cat "${P}3S.bin"; } >"$C/lake_objects/points_lakes"

palette_and_options() {  # the tile palette of the card, then options
  printf '%s' "$SEP"; tail -c +55 "$WORK/tile.bmp" | head -c 1024; printf '%s' "$SEP"; printf '\004\005\024\002\001\005\000\002\001'
}
{ cat "${P}symls2.bin"; printf '%s' "$SEP"; palette_and_options; } >"$C/lake_symlist/wide"
{ printf '%s' "$SEP"; cat "$WORK/narrow/mnsymlst.bin"; palette_and_options; } >"$C/lake_symlist/narrow"

cp "${P}objlst.txt" "$C/lake_objlst/three_names.txt"

{ cat "${P}ctextA.bin"; printf '%s' "$SEP"; printf '%s' "$SEP"; cat "${P}ctextX.bin"; } >"$C/lake_ctext/one_subfile"

cp "$WORK/plain/lakelist.txt" "$C/lake_lakelist/two_lakes.txt"
printf 'HEADER\nSHORT\tCass\t47.2\n\nGAP\t\t1\t2\t3\t4\t5\tQM\r\nLAST\tHubbard\t47.3\t-95.1\t400\t500\t60\tQM-2' \
  >"$C/lake_lakelist/damaged_lines.txt"

{ printf '14 ,f.bin\r\n16 ,g.bin'; printf '%s' "$SEP"; cat "$WORK/plain/font14.bin"; printf '%s' "$SEP"
  cat "$WORK/symbol.bmp"; printf '%s' "$SEP"; printf '\016\062\005\012Test Lake 12'; } >"$C/lake_text/font14_symbol"
