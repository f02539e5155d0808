// What the line modules share, kept inline because every pixel of every line
// passes through it: the write of one pixel under the raster operation, and
// the pixel walk of the solid and the dashed line (Bresenham from the start,
// ties taking the diagonal step, the end point left out). Internal to the
// chart library's line modules.
#pragma once

#include <cstdlib>

#include "chartlib/gr_context.h"

namespace gf_walk {

// A pixel of the buffer, reached as one half-word of its 32-bit word: the
// even x is the low half, which comes first in memory on this byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
typedef U16 __attribute__((may_alias)) PIXEL16;

// Combines the context's colour into pixel (x, row) by its raster operation.
inline void vPut(const GR_CONTEXT* gc, SINT x, SINT row) {
  PIXEL16* p = reinterpret_cast<PIXEL16*>(reinterpret_cast<U32*>(gc->vsptr) +
                                          static_cast<ptrdiff_t>(row) * gc->scrdim.rowsize + (x >> 1)) +
               (x & 1);
  const U16 c = static_cast<U16>(gc->colour);
  switch (gc->mode) {
    case GR_MODE_REPLACE: *p = c; break;
    case GR_MODE_AND: *p = static_cast<U16>(*p & c); break;
    case GR_MODE_OR: *p = static_cast<U16>(*p | c); break;
    case GR_MODE_XOR: *p = static_cast<U16>(*p ^ c); break;
    default: break;
  }
}

inline bool bInClip(const GR_CONTEXT* gc, SINT x, SINT row) {
  return x >= gc->cliporig.px && x <= gc->cliplim.px && row >= gc->cliporig.py && row <= gc->cliplim.py;
}

// Calls plot(x, row) for every pixel of the line from (x0, row0) towards
// (x1, row1), the start only when bSkipStart is FALSE and never the end.
template <typename PLOT>
inline void vWalk(SINT x0, SINT row0, SINT x1, SINT row1, BOOLEAN bSkipStart, PLOT plot) {
  const SINT dx = std::abs(x1 - x0), dy = std::abs(row1 - row0);
  const SINT sx = x1 >= x0 ? 1 : -1, sy = row1 >= row0 ? 1 : -1;
  SINT x = x0, row = row0;
  if (!bSkipStart) plot(x, row);
  if (dx == 0 && dy == 0) return;
  if (dx >= dy) {
    // x-major (the diagonal included): the row steps when d >= 0.
    SINT d = 2 * dy - dx;
    for (;;) {
      x += sx;
      if (d >= 0) {
        row += sy;
        d += 2 * (dy - dx);
      } else {
        d += 2 * dy;
      }
      if (x == x1) return;
      plot(x, row);
    }
  }
  SINT d = 2 * dx - dy;
  for (;;) {
    row += sy;
    if (d >= 0) {
      x += sx;
      d += 2 * (dx - dy);
    } else {
      d += 2 * dx;
    }
    if (row == row1) return;
    plot(x, row);
  }
}

}  // namespace gf_walk
