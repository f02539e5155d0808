// Pixels, spans, the solid line and its clipper, rectangles and the second
// line routine. A pixel is one half-word of a 32-bit word: the even x in the
// low half. The clipper works in double precision and truncates toward zero;
// both line routines then draw exactly the pixels of their integer rules.
#include "chartlib/gf_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "chartlib/gf_pattern.h"
#include "chartlib/gf_walk.h"

namespace {

inline U32* pu32Word(const GR_CONTEXT* gc, SINT x, SINT row) {
  return reinterpret_cast<U32*>(gc->vsptr) + static_cast<ptrdiff_t>(row) * gc->scrdim.rowsize + (x >> 1);
}

using gf_walk::vPut;

// Truncation toward zero of a clipper coordinate, kept inside 32 bits.
inline SINT s32Trunc(double d) { return static_cast<SINT>(std::clamp(d, -2147483648.0, 2147483647.0)); }

// One end of a segment with its outside flags against the four bounds.
struct BOUNDS {
  SINT xLo, xHi, rowLo, rowHi;
  [[nodiscard]] bool bInside(SINT x, SINT row) const { return x >= xLo && x <= xHi && row >= rowLo && row <= rowHi; }
};

// The crossings of the segment with the bounds that an end lies beyond, in
// the order lowest row, highest row, lowest column, highest column; at most
// nWanted of them, each inside the other axis's bounds.
SINT nCrossings(const BOUNDS& b, SINT x0, SINT row0, SINT x1, SINT row1, SINT nWanted, PIXELPOS aOut[2]) {
  const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(row1) - row0;
  SINT n = 0;
  for (int k = 0; k < 4 && n < nWanted; ++k) {
    const bool bRowBound = k < 2;
    const SINT bound = k == 0 ? b.rowLo : k == 1 ? b.rowHi : k == 2 ? b.xLo : b.xHi;
    const bool bLow = k == 0 || k == 2;
    const SINT c0 = bRowBound ? row0 : x0, c1 = bRowBound ? row1 : x1;
    const bool bBeyond = bLow ? (c0 < bound || c1 < bound) : (c0 > bound || c1 > bound);
    if (!bBeyond) continue;
    if (bRowBound) {
      if (dy == 0.0) continue;
      const SINT x = s32Trunc(x0 + dx / dy * (bound - row0));
      if (x >= b.xLo && x <= b.xHi) aOut[n++] = PIXELPOS{x, bound};
    } else {
      if (dx == 0.0) continue;
      const SINT row = s32Trunc(row0 + dy / dx * (bound - x0));
      if (row >= b.rowLo && row <= b.rowHi) aOut[n++] = PIXELPOS{bound, row};
    }
  }
  return n;
}

}  // namespace

void gf_SetBit(U32* pu32Word, U32 u32Shift, GL_COLOUR colour, UCHAR mode) {
  const U32 mask = 0xFFFFu << u32Shift;
  const U32 value = static_cast<U32>(colour) << u32Shift;
  switch (mode) {
    case GR_MODE_REPLACE: *pu32Word = (*pu32Word & ~mask) | value; break;
    case GR_MODE_AND: *pu32Word &= value | ~mask; break;
    case GR_MODE_OR: *pu32Word |= value; break;
    case GR_MODE_XOR: *pu32Word ^= value; break;
    default: break;
  }
}

void gf_PutPixel(GR_CONTEXT* gc, SINT x, SINT row) { vPut(gc, x, row); }

GL_COLOUR gf_GetPixel(const GR_CONTEXT* gc, SINT x, SINT row) {
  return (*pu32Word(gc, x, row) >> (static_cast<U32>(x & 1) * 16u)) & 0xFFFFu;
}

ERRORCODE gr_SetPixel(GR_CONTEXT* gc, SINT x, SINT y) {
  const SINT row = gc->pixdim.ph - 1 - y;
  gc->cp = PIXELPOS{x, row};
  if (!GF_bInClip(gc, x, row)) return GR_WARN_CLIPPED;
  if (gc->ptrnattrib.status && gf_CheckPattern(gc) == 0) return GR_OK;
  if (gc->DrTool == BRUSH && gc->PixelSize > 1) {
    (void)gf_PutBrushPixel(gc, x, row, 0, 0);
  } else {
    vPut(gc, x, row);
  }
  return GR_OK;
}

void gf_HorLine(GR_CONTEXT* gc, SINT x, SINT row, SINT len) {
  const SINT xFirst = len >= 0 ? x : x + len + 1;
  const SINT xEnd = len >= 0 ? x + len : x + 1;
  if (xFirst >= xEnd) return;
  U32* pw = pu32Word(gc, xFirst, row);
  SINT xi = xFirst;
  if (xi & 1) {
    gf_SetBit(pw++, 16u, gc->colour, gc->mode);
    ++xi;
  }
  if (gc->mode == GR_MODE_REPLACE) {
    // Whole words between the partial ends: the colour in both halves.
    const U32 u32Pair = (static_cast<U32>(gc->colour) << 16) | static_cast<U32>(gc->colour);
    for (; xi + 1 < xEnd; xi += 2) *pw++ = u32Pair;
  } else {
    for (; xi + 1 < xEnd; xi += 2, ++pw) {
      gf_SetBit(pw, 0u, gc->colour, gc->mode);
      gf_SetBit(pw, 16u, gc->colour, gc->mode);
    }
  }
  if (xi < xEnd) gf_SetBit(pw, 0u, gc->colour, gc->mode);
}

void gf_VertLine(GR_CONTEXT* gc, SINT x, SINT row, SINT len) {
  const SINT rowFirst = len >= 0 ? row : row + len + 1;
  const SINT rowEnd = len >= 0 ? row + len : row + 1;
  if (rowFirst >= rowEnd) return;
  U32* pw = pu32Word(gc, x, rowFirst);
  const U32 u32Shift = static_cast<U32>(x & 1) * 16u;
  for (SINT r = rowFirst; r < rowEnd; ++r, pw += gc->scrdim.rowsize) gf_SetBit(pw, u32Shift, gc->colour, gc->mode);
}

ERRORCODE gf_ClipLine(const GR_CONTEXT* gc, SINT* px0, SINT* prow0, SINT* px1, SINT* prow1, SINT* pnEnd,
                      SINT* pnSkipStart) {
  const BOUNDS b{gc->cliporig.px, gc->cliplim.px, gc->cliporig.py, gc->cliplim.py};
  const SINT x0 = *px0, row0 = *prow0, x1 = *px1, row1 = *prow1;
  const bool bIn0 = b.bInside(x0, row0), bIn1 = b.bInside(x1, row1);
  *pnEnd = 0;
  *pnSkipStart = 0;
  if (bIn0 && bIn1) return GR_OK;
  PIXELPOS aCross[2] = {};
  if (bIn0 != bIn1) {
    *pnEnd = 1;
    const SINT xi = bIn0 ? x0 : x1, ri = bIn0 ? row0 : row1;
    const SINT xo = bIn0 ? x1 : x0, ro = bIn0 ? row1 : row0;
    if (x0 == x1) {
      const SINT rowBound = ro < b.rowLo ? b.rowLo : b.rowHi;
      SINT rowStart = ri;
      if (!bIn0) {
        // The given end stays unplotted: start one row from it instead.
        rowStart += ro > ri ? 1 : -1;
        if (!b.bInside(xi, rowStart)) return GR_WARN_CLIPPED;
      }
      *px0 = xi;
      *prow0 = rowStart;
      *px1 = xi;
      *prow1 = rowBound;
      return GR_OK;
    }
    if (row0 == row1) {
      const SINT xBound = xo < b.xLo ? b.xLo : b.xHi;
      SINT xStart = xi;
      if (!bIn0) {
        xStart += xo > xi ? 1 : -1;
        if (!b.bInside(xStart, ri)) return GR_WARN_CLIPPED;
      }
      *px0 = xStart;
      *prow0 = ri;
      *px1 = xBound;
      *prow1 = ri;
      return GR_OK;
    }
    if (nCrossings(b, x0, row0, x1, row1, 1, aCross) < 1) return GR_WARN_CLIPPED;
    *pnSkipStart = bIn0 ? 0 : 1;
    *px0 = xi;
    *prow0 = ri;
    *px1 = aCross[0].px;
    *prow1 = aCross[0].py;
    return GR_OK;
  }
  *pnEnd = 1;
  if ((x0 < b.xLo && x1 < b.xLo) || (x0 > b.xHi && x1 > b.xHi) || (row0 < b.rowLo && row1 < b.rowLo) ||
      (row0 > b.rowHi && row1 > b.rowHi)) {
    return GR_WARN_CLIPPED;
  }
  if (x0 == x1) {
    *prow0 = b.rowLo;
    *prow1 = b.rowHi;
    return GR_OK;
  }
  if (row0 == row1) {
    *px0 = b.xLo;
    *px1 = b.xHi;
    return GR_OK;
  }
  if (nCrossings(b, x0, row0, x1, row1, 2, aCross) < 2) return GR_WARN_CLIPPED;
  *px0 = aCross[0].px;
  *prow0 = aCross[0].py;
  *px1 = aCross[1].px;
  *prow1 = aCross[1].py;
  return GR_OK;
}

ERRORCODE gf_DrawSolidLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1, SINT clip) {
  gc->cp = PIXELPOS{x1, row1};
  if (std::abs(x1 - x0) <= 1 && std::abs(row1 - row0) <= 1) {
    if (!GF_bInClip(gc, x0, row0)) return GR_WARN_CLIPPED;
    vPut(gc, x0, row0);
    return GR_OK;
  }
  SINT nEnd = 0, nSkipStart = 0;
  if (clip != 0 && !(gf_walk::bInClip(gc, x0, row0) && gf_walk::bInClip(gc, x1, row1))) {
    const ERRORCODE e = gf_ClipLine(gc, &x0, &row0, &x1, &row1, &nEnd, &nSkipStart);
    if (e != GR_OK) return e;
  }
  if (x0 == x1) {
    gf_VertLine(gc, x0, row0, row1 - row0);
  } else if (row0 == row1) {
    gf_HorLine(gc, x0, row0, x1 - x0);
  } else {
    gf_walk::vWalk(x0, row0, x1, row1, nSkipStart != 0 ? TRUE : FALSE, [gc](SINT x, SINT row) { vPut(gc, x, row); });
  }
  if (nEnd != 0) vPut(gc, x1, row1);
  return GR_OK;
}

ERRORCODE gf_DrawRelLine(GR_CONTEXT* gc, SINT dx, SINT drow) { return gf_DrawAbsLine(gc, gc->cp.px + dx, gc->cp.py + drow); }

ERRORCODE gr_DrawRelLine(GR_CONTEXT* gc, SINT dx, SINT dy) { return gf_DrawRelLine(gc, dx, -dy); }

ERRORCODE gr_ClipAndDrawAbsLine(GR_CONTEXT* gc, SINT x, SINT y, SINT clip) {
  const SINT row = gc->pixdim.ph - 1 - y;
  const SINT x0 = gc->cp.px, row0 = gc->cp.py;
  if (gc->ptrnattrib.status == 1) return gf_DrawPttrnLine(gc, x0, row0, x, row, clip);
  if (gc->DrTool == BRUSH && gc->PixelSize > 1) return gf_DrawBrushLine(gc, x0, row0, x, row);
  return gf_DrawSolidLine(gc, x0, row0, x, row, clip);
}

ERRORCODE gr_SmartDrawLine(GR_CONTEXT* gc, SINT kind, SINT x0, SINT y0, SINT x1, SINT y1) {
  double dX0 = x0, dX1 = x1;
  double dR0 = gc->pixdim.ph - 1 - y0, dR1 = gc->pixdim.ph - 1 - y1;
  if (kind == 1) {
    const auto code = [gc](double x, double r) {
      U32 c = 0;
      if (r > gc->cliplim.py) c |= 1u;
      if (r < gc->cliporig.py) c |= 2u;
      if (x > gc->cliplim.px) c |= 4u;
      if (x < gc->cliporig.px) c |= 8u;
      return c;
    };
    const double dDx = dX1 - dX0, dDr = dR1 - dR0;
    // Each move puts an end on a bound, so at most four moves per end.
    for (int nMoves = 0; nMoves < 8; ++nMoves) {
      const U32 c0 = code(dX0, dR0), c1 = code(dX1, dR1);
      if ((c0 & c1) != 0) return GR_WARN_CLIPPED;
      if (c0 == 0 && c1 == 0) break;
      const bool bFirst = c0 != 0;
      double& x = bFirst ? dX0 : dX1;
      double& r = bFirst ? dR0 : dR1;
      const U32 c = bFirst ? c0 : c1;
      if (c & 1u) {
        x += dDx / dDr * (gc->cliplim.py - r);
        r = gc->cliplim.py;
      } else if (c & 2u) {
        x += dDx / dDr * (gc->cliporig.py - r);
        r = gc->cliporig.py;
      } else if (c & 4u) {
        r += dDr / dDx * (gc->cliplim.px - x);
        x = gc->cliplim.px;
      } else {
        r += dDr / dDx * (gc->cliporig.px - x);
        x = gc->cliporig.px;
      }
    }
    if ((code(dX0, dR0) | code(dX1, dR1)) != 0) return GR_WARN_CLIPPED;
  }
  SINT ix0 = s32Trunc(dX0), ir0 = s32Trunc(dR0), ix1 = s32Trunc(dX1), ir1 = s32Trunc(dR1);
  if (ix0 == ix1) {
    gf_VertLine(gc, ix0, ir0, ir1 - ir0);
  } else if (ir0 == ir1) {
    gf_HorLine(gc, ix0, ir0, ix1 - ix0);
  } else {
    // From the end with the smaller major coordinate.
    const bool bXMajor = std::abs(ix1 - ix0) >= std::abs(ir1 - ir0);
    if ((bXMajor && ix0 > ix1) || (!bXMajor && ir0 > ir1)) {
      std::swap(ix0, ix1);
      std::swap(ir0, ir1);
    }
    gf_walk::vWalk(ix0, ir0, ix1, ir1, FALSE, [gc](SINT x, SINT row) { vPut(gc, x, row); });
  }
  return GR_OK;
}

ERRORCODE gr_DrawRectangle(GR_CONTEXT* gc, SINT x, SINT y, SINT w, SINT h) {
  SINT x0 = x, x1 = x + w - 1;
  SINT r0 = gc->pixdim.ph - 1 - y, r1 = r0 - h + 1;
  if (x0 > x1) std::swap(x0, x1);
  if (r0 > r1) std::swap(r0, r1);
  if (x0 > gc->cliplim.px || x1 < gc->cliporig.px || r0 > gc->cliplim.py || r1 < gc->cliporig.py) {
    return GR_WARN_CLIPPED;
  }
  x0 = std::max(x0, gc->cliporig.px);
  x1 = std::min(x1, gc->cliplim.px);
  r0 = std::max(r0, gc->cliporig.py);
  r1 = std::min(r1, gc->cliplim.py);
  gf_DrawRectangle(gc, x0, r0, x1 - x0, r1 - r0);
  return GR_OK;
}

void gf_DrawRectangle(GR_CONTEXT* gc, SINT x, SINT row, SINT dw, SINT dh) {
  for (SINT r = row; r <= row + dh; ++r) gf_HorLine(gc, x, r, dw + 1);
}
