// Brush and dashed lines, arcs and the patterned run. The pattern bit
// stream is read least significant bit first, byte 0 first, each bit
// repeated zx times; it advances before it is read.
#include "chartlib/gf_pattern.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "chartlib/gf_line.h"
#include "chartlib/gf_uline.h"
#include "chartlib/gf_walk.h"

namespace {

inline void vPutClipped(const GR_CONTEXT* gc, SINT x, SINT row) {
  if (gf_walk::bInClip(gc, x, row)) gf_walk::vPut(gc, x, row);
}

struct ARC_TABLES {
  std::array<double, GR_ARC_STEPS> adCos;
  std::array<double, GR_ARC_STEPS> adSin;
};

const ARC_TABLES& sArcTables() {
  static const ARC_TABLES s_tables = [] {
    ARC_TABLES t{};
    for (SINT k = 0; k < GR_ARC_STEPS; ++k) {
      const double a = 2.0 * M_PI * k / GR_ARC_STEPS;
      t.adCos[k] = std::round(std::cos(a) * 1e6) / 1e6;
      t.adSin[k] = std::round(std::sin(a) * 1e6) / 1e6;
    }
    return t;
  }();
  return s_tables;
}

// Table index of an angle: round(a * 100 / pi + offset) mod 200.
SINT nArcIndex(double dAngle, double dOffset) {
  const double d = std::round(dAngle * 100.0 / M_PI + dOffset);
  if (!std::isfinite(d)) return 0;
  SINT k = static_cast<SINT>(std::fmod(d, static_cast<double>(GR_ARC_STEPS)));
  if (k < 0) k += GR_ARC_STEPS;
  return k;
}

}  // namespace

const double* gr_pdArcCos() { return sArcTables().adCos.data(); }
const double* gr_pdArcSin() { return sArcTables().adSin.data(); }

SINT gf_CheckPattern(GR_CONTEXT* gc) {
  PATTERNATTRIB& p = gc->ptrnattrib;
  if (!p.status || p.ptr == nullptr) return 1;
  const SINT nBytes = PatternInfo[p.type % GR_PATTERN_SLOTS].bytesPerPattern;
  const ZOOMFACTOR zx = p.zx != 0 ? p.zx : 1;
  p.zxcounter = static_cast<ZOOMFACTOR>((p.zxcounter + 1) % zx);
  if (p.zxcounter == 0) {
    p.curbit = static_cast<UCHAR>((p.curbit + 1) % 8);
    if (p.curbit == 0) {
      p.curbyte = static_cast<UCHAR>(p.curbyte + 1);
      if (nBytes <= 0 || p.curbyte >= nBytes) p.curbyte = 0;
    }
  }
  return (p.ptr[p.curbyte] >> p.curbit) & 1;
}

void gf_ResetPattern(GR_CONTEXT* gc) {
  gc->ptrnattrib.curbyte = 0;
  gc->ptrnattrib.curbit = 0;
  gc->ptrnattrib.zxcounter = 0;
  gc->ptrnattrib.zycounter = 0;
}

namespace {

// One brush dot; inline, since a wide line makes one per pixel of its length.
inline ERRORCODE eBrushDot(GR_CONTEXT* gc, SINT x, SINT row, SINT dx, SINT dy) {
  const SINT h = gc->PixelSize - 1;
  const bool bSquareInside = gf_walk::bInClip(gc, x - h, row - h) && gf_walk::bInClip(gc, x + h, row + h);
  if (bSquareInside && h == 1 && !(x == gc->cp.px && row == gc->cp.py)) {
    // The common pen of two pixels away from the pen point: the leading
    // edges without a clip test per pixel, replaced in place when the raster
    // operation is a plain replace.
    if (gc->mode == GR_MODE_REPLACE) {
      const ptrdiff_t nRow = static_cast<ptrdiff_t>(gc->scrdim.rowsize) * 2;  // pixels per row
      gf_walk::PIXEL16* p = reinterpret_cast<gf_walk::PIXEL16*>(gc->vsptr) + row * nRow + x;
      const U16 c = static_cast<U16>(gc->colour);
      if (dx != 0) p[dx - nRow] = p[dx] = p[dx + nRow] = c;
      if (dy != 0) p[dy * nRow - 1] = p[dy * nRow] = p[dy * nRow + 1] = c;
      return GR_OK;
    }
    if (dx != 0) {
      const SINT c = x + dx;
      gf_walk::vPut(gc, c, row - 1);
      gf_walk::vPut(gc, c, row);
      gf_walk::vPut(gc, c, row + 1);
    }
    if (dy != 0) {
      const SINT r = row + dy;
      gf_walk::vPut(gc, x - 1, r);
      gf_walk::vPut(gc, x, r);
      gf_walk::vPut(gc, x + 1, r);
    }
    return GR_OK;
  }
  if (x == gc->cp.px && row == gc->cp.py) {
    for (SINT r = row - h; r <= row + h; ++r) {
      for (SINT c = x - h; c <= x + h; ++c) vPutClipped(gc, c, r);
    }
    return GR_OK;
  }
  if (dx != 0) {
    const SINT c = x + dx * h;
    for (SINT r = row - h; r <= row + h; ++r) vPutClipped(gc, c, r);
  }
  if (dy != 0) {
    const SINT r = row + dy * h;
    for (SINT c = x - h; c <= x + h; ++c) vPutClipped(gc, c, r);
  }
  return GR_OK;
}

}  // namespace

ERRORCODE gf_PutBrushPixel(GR_CONTEXT* gc, SINT x, SINT row, SINT dx, SINT dy) { return eBrushDot(gc, x, row, dx, dy); }

ERRORCODE gf_DrawBrushLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1) {
  const SINT dx = std::abs(x1 - x0), dy = std::abs(row1 - row0);
  if (dx == 0 && dy == 0) return GR_OK;
  const SINT sx = x1 >= x0 ? 1 : -1, sy = row1 >= row0 ? 1 : -1;
  SINT x = x0, row = row0;
  if (dy == 0) {
    for (; x != x1; x += sx) (void)eBrushDot(gc, x, row, sx, 0);
  } else if (dx == 0) {
    for (; row != row1; row += sy) (void)eBrushDot(gc, x, row, 0, sy);
  } else if (dx == dy) {
    for (; x != x1; x += sx, row += sy) (void)eBrushDot(gc, x, row, sx, sy);
  } else if (dx > dy) {
    SINT d = 2 * dy - dx;
    SINT nRowStep = 0;
    while (x != x1) {
      (void)eBrushDot(gc, x, row, sx, nRowStep);
      x += sx;
      if (d >= 0) {
        row += sy;
        d += 2 * (dy - dx);
        nRowStep = sy;
      } else {
        d += 2 * dy;
        nRowStep = 0;
      }
    }
  } else {
    SINT d = 2 * dx - dy;
    SINT nColStep = 0;
    while (row != row1) {
      (void)eBrushDot(gc, x, row, nColStep, sy);
      row += sy;
      if (d >= 0) {
        x += sx;
        d += 2 * (dx - dy);
        nColStep = sx;
      } else {
        d += 2 * dx;
        nColStep = 0;
      }
    }
  }
  gc->cp = PIXELPOS{x1, row1};
  return GR_OK;
}

ERRORCODE gf_DrawPttrnLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1, SINT clip) {
  if (gc->ptrnattrib.type == 0 && gc->ptrnattrib.index == 255) return gf_DrawUndulatedLine(gc, x0, row0, x1, row1);
  if (gc->ptrnattrib.type == 0 && gc->ptrnattrib.index == 254) return gf_DrawCrossLine(gc, x0, row0, x1, row1, 1);
  gc->cp = PIXELPOS{x1, row1};
  if (std::abs(x1 - x0) <= 1 && std::abs(row1 - row0) <= 1) {
    if (gf_CheckPattern(gc) == 1 && GF_bInClip(gc, x0, row0)) {
      gf_PutPixel(gc, x0, row0);
      return GR_OK;
    }
    return GR_WARN_CLIPPED;
  }
  SINT nEnd = 0, nSkipStart = 0;
  if (clip != 0) {
    const ERRORCODE e = gf_ClipLine(gc, &x0, &row0, &x1, &row1, &nEnd, &nSkipStart);
    if (e != GR_OK) return e;
  }
  gf_walk::vWalk(x0, row0, x1, row1, nSkipStart != 0 ? TRUE : FALSE, [gc](SINT x, SINT row) {
    if (gf_CheckPattern(gc) == 1) gf_walk::vPut(gc, x, row);
  });
  if (nEnd != 0) gf_walk::vPut(gc, x1, row1);
  return GR_OK;
}

ERRORCODE gf_HorLineWithPattern(GR_CONTEXT* gc, SINT x, SINT row, SINT len) {
  const PATTERN_INFO& info = PatternInfo[gc->ptrnattrib.type % GR_PATTERN_SLOTS];
  const SINT w = info.width, h = info.height;
  if (gc->ptrnattrib.ptr == nullptr || w <= 0 || h <= 0) return GR_OK;
  const SINT nRowBytes = (w + 7) / 8;
  const SINT nPatternRow = h - ((gc->pixdim.ph - row - 1) % h) - 1;
  const SINT xFirst = len >= 0 ? x : x + len + 1;
  const SINT xLast = len >= 0 ? x + len : x + 1;
  const UCHAR* pRow = gc->ptrnattrib.ptr + static_cast<ptrdiff_t>(nPatternRow) * nRowBytes;
  SINT col = ((xFirst % w) + w) % w;
  for (SINT xi = xFirst; xi <= xLast; ++xi) {
    if ((pRow[col / 8] >> (col % 8)) & 1) gf_PutPixel(gc, xi, row);
    if (++col == w) col = 0;
  }
  return GR_OK;
}

ERRORCODE gr_DrawArc(GR_CONTEXT* gc, SINT dx, SINT dy, double startAngle, double endAngle, SINT radius) {
  if (radius < 1) return GR_OK;
  gf_ResetPattern(gc);
  const SINT kStart = nArcIndex(startAngle, 0.0);
  const SINT kEnd = nArcIndex(endAngle, 1.0);
  const ARC_TABLES& t = sArcTables();
  const SINT cx = gc->cp.px + dx, cr = gc->cp.py - dy;
  const auto pt = [&](SINT k) {
    return PIXELPOS{cx + static_cast<SINT>(std::lround(t.adCos[k] * radius)),
                    cr - static_cast<SINT>(std::lround(t.adSin[k] * radius))};
  };
  gc->cp = pt(kStart);
  ERRORCODE e = GR_OK;
  for (SINT k = (kStart + 1) % GR_ARC_STEPS;; k = (k + 1) % GR_ARC_STEPS) {
    if (k == kEnd) {
      if (!GF_bInClip(gc, gc->cp.px, gc->cp.py)) return GR_WARN_CLIPPED;
      gf_PutPixel(gc, gc->cp.px, gc->cp.py);
      return e;
    }
    const PIXELPOS p = pt(k);
    e = gf_DrawAbsLine(gc, p.px, p.py);
    if (NV_bIsError(e)) return e;
  }
}
