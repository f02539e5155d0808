// Readers of the two run-coded picture formats, shared by the painters.
//
// 16-bit IMAGE data, bottom row first, for example a 4-wide row
//   0x1234 0xFFFF 0x0003        -> four pixels 0x1234
// a word other than 0xFFFF is a pixel; 0xFFFF and a count n are n more pixels
// of the row's last literal colour (black before any); a count reaching past
// the row's end is cut there.
//
// 32-bit IMAGE32 data, records R G B A, bottom row first, for example
//   FF 00 00 FF   5A 05 00 00   -> red, then five more red pixels
// a record with R = 90 ('Z') and A = 0 is a run of n = G | B << 8 more copies
// of the previous record (which carries across rows; opaque black before the
// first); a run stops at the row's end.
#pragma once

#include <algorithm>

#include "g_types.h"

constexpr U16 G_IMAGE_RUN_MARK = 0xFFFF;
constexpr U8 G_IMAGE32_RUN_RED = 90;

// One 32-bit record.
struct G_IMAGE32_RECORD {
  U8 r, g, b, a;
};

// Calls fnPixel(c, r, color) for columns c < nCols of rows r < nRows of a
// 16-bit picture nWidth wide. Rows are always read whole so that the next row
// starts at the right word.
template <typename FN>
void G_IMAGE_vForEach16(const void* pvData, S32 nWidth, S32 nRows, S32 nCols, FN&& fnPixel) {
  if (pvData == nullptr || nWidth <= 0) return;
  const auto* pu8 = static_cast<const U8*>(pvData);
  auto u16Next = [&pu8] {
    U16 w;
    __builtin_memcpy(&w, pu8, sizeof w);
    pu8 += sizeof w;
    return w;
  };
  for (S32 r = 0; r < nRows; ++r) {
    COLOR colorLast = 0;
    for (S32 c = 0; c < nWidth;) {
      const U16 w = u16Next();
      if (w != G_IMAGE_RUN_MARK) {
        if (c < nCols) fnPixel(c, r, static_cast<COLOR>(w));
        colorLast = w;
        ++c;
        continue;
      }
      const S32 n = std::min<S32>(u16Next(), nWidth - c);
      for (S32 k = 0; k < n; ++k, ++c) {
        if (c < nCols) fnPixel(c, r, colorLast);
      }
    }
  }
}

// Calls fnPixel(c, r, record, bRun) for columns c < nCols of rows r < nRows of
// a 32-bit picture nWidth wide; bRun marks the copies made by a run marker.
template <typename FN>
void G_IMAGE32_vForEachRecord(const void* pvData, S32 nWidth, S32 nRows, S32 nCols, FN&& fnPixel) {
  if (pvData == nullptr || nWidth <= 0) return;
  const auto* pu8 = static_cast<const U8*>(pvData);
  G_IMAGE32_RECORD prev{0, 0, 0, 255};
  for (S32 r = 0; r < nRows; ++r) {
    for (S32 c = 0; c < nWidth;) {
      const G_IMAGE32_RECORD rec{pu8[0], pu8[1], pu8[2], pu8[3]};
      pu8 += 4;
      if (rec.r == G_IMAGE32_RUN_RED && rec.a == 0) {
        const S32 n = std::min<S32>(rec.g | (rec.b << 8), nWidth - c);
        for (S32 k = 0; k < n; ++k, ++c) {
          if (c < nCols) fnPixel(c, r, prev, true);
        }
        continue;
      }
      prev = rec;
      if (c < nCols) fnPixel(c, r, rec, false);
      ++c;
    }
  }
}

// trunc(fraction * size) with the fraction clamped to [0, 1] (NaN counts as 0).
[[nodiscard]] inline S32 G_IMAGE_s32Part(float fFraction, S32 nSize) {
  if (!(fFraction > 0.0f)) return 0;
  if (fFraction > 1.0f) fFraction = 1.0f;
  return static_cast<S32>(fFraction * static_cast<float>(nSize));
}
