// Undulated and cross lines. Both walk the segment along its major axis with
// integer steps: the wave from a fixed twelve-point circle of radius 2
// instead of trigonometry, the ticks with the minor coordinate in 16.16
// fixed point.
#include "chartlib/gf_uline.h"

#include <cstdlib>

#include "chartlib/gf_line.h"
#include "chartlib/gf_walk.h"

namespace {

// The circle of radius 2 as (x, row) offsets, in cyclic order.
constexpr SINT CIRCLE_POINTS = 12;
constexpr SINT s_aCircle[CIRCLE_POINTS][2] = {{0, 2},  {1, 2},   {2, 1},   {2, 0},   {2, -1}, {1, -2},
                                              {0, -2}, {-1, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {-1, 2}};

constexpr SINT WAVE_STEP = 4;        // major steps between half circles
constexpr SINT WAVE_OBLIQUE = 21;    // both extents at least this: samples spaced by distance
constexpr SINT WAVE_DIST2 = 17;      // squared distance of the next sample on such lines
constexpr SINT TICK_PERIOD = 7;

inline SINT nSign(SINT n) { return n >= 0 ? 1 : -1; }

inline void vPlotClipped(GR_CONTEXT* gc, SINT x, SINT row) {
  if (gf_walk::bInClip(gc, x, row)) gf_walk::vPut(gc, x, row);
}

// The circle point nearest the direction (dx, drow) from a sample to the end.
void vQuantise(SINT dx, SINT drow, SINT* pvx, SINT* pvrow) {
  const SINT adx = std::abs(dx), adr = std::abs(drow);
  SINT vx = 0, vr = 0;
  if (adx > adr) {
    vx = 2;
    vr = (3 * adr / adx) == 0 ? 0 : 1;
  } else {
    const SINT k = 3 * adx / adr;
    vx = k == 0 ? 0 : (k <= 2 ? 1 : 2);
    vr = k <= 2 ? 2 : 1;
  }
  *pvx = vx * nSign(dx);
  *pvrow = vr * nSign(drow);
}

// Seven points of the circle centred at S + v, from S to S + 2v, on the
// left of v (nSide +1) or on its right (-1), walked along the circle.
void vHalfCircle(GR_CONTEXT* gc, SINT sx, SINT srow, SINT vx, SINT vrow, SINT nSide) {
  const SINT nx = nSide * vrow, nrow = -nSide * vx;
  SINT iStart = 0;
  while (s_aCircle[iStart][0] != -vx || s_aCircle[iStart][1] != -vrow) ++iStart;
  const SINT* pNext = s_aCircle[(iStart + 1) % CIRCLE_POINTS];
  const SINT nDir = (pNext[0] * nx + pNext[1] * nrow) > 0 ? 1 : CIRCLE_POINTS - 1;
  const SINT cx = sx + vx, crow = srow + vrow;
  for (SINT n = 0, i = iStart; n < 7; ++n, i = (i + nDir) % CIRCLE_POINTS) {
    vPlotClipped(gc, cx + s_aCircle[i][0], crow + s_aCircle[i][1]);
  }
}

// A pixel of a cross line at fractional coordinates, clip-tested as given
// and plotted truncated toward zero.
inline ERRORCODE ePlotAt(GR_CONTEXT* gc, double x, double row) {
  if (x < gc->cliporig.px || x > gc->cliplim.px || row < gc->cliporig.py || row > gc->cliplim.py) {
    return GR_WARN_CLIPPED;
  }
  gf_walk::vPut(gc, static_cast<SINT>(x), static_cast<SINT>(row));
  return GR_OK;
}

}  // namespace

ERRORCODE gf_DrawUndulatedLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1) {
  gc->ptrnattrib.status = FALSE;
  if (x0 == x1 && row0 == row1) {
    const PIXELPOS cp = gc->cp;
    (void)gr_SetPixel(gc, x0, gc->pixdim.ph - 1 - row0);
    gc->cp = cp;
    (void)gr_SetPatternStatus(gc, TRUE);
    return GR_OK;
  }
  const bool bXMajor = std::abs(x1 - x0) > std::abs(row1 - row0);
  const bool bForward = bXMajor ? x1 > x0 : row1 > row0;
  // The walk always runs toward larger major coordinates.
  const SINT wx0 = bForward ? x0 : x1, wr0 = bForward ? row0 : row1;
  const SINT wx1 = bForward ? x1 : x0, wr1 = bForward ? row1 : row0;
  const SINT nMajor = bXMajor ? std::abs(wx1 - wx0) : std::abs(wr1 - wr0);
  const SINT nMinor = bXMajor ? std::abs(wr1 - wr0) : std::abs(wx1 - wx0);
  const SINT sx = nSign(wx1 - wx0), sr = nSign(wr1 - wr0);
  // Near-diagonal long lines space their samples by distance, so that the
  // half circles keep touching where the major steps are longer.
  const bool bByDistance = nMajor >= WAVE_OBLIQUE && nMinor >= WAVE_OBLIQUE && nMajor != nMinor;
  // A forward wave may end up to 3 pixels past the end; a reversed one stops
  // short of the start rather than overshoot it.
  const SINT nLastSample = bForward ? nMajor - 1 : nMajor - WAVE_STEP;
  // The first half circle lies left of the line's own direction of travel.
  SINT nSide = bForward ? 1 : -1;
  SINT x = wx0, row = wr0, px = wx0, prow = wr0, nSince = 0;
  SINT d = 2 * nMinor - nMajor;
  for (SINT i = 0; i <= nLastSample; ++i) {
    const bool bSample =
        i == 0 || (bByDistance ? (x - px) * (x - px) + (row - prow) * (row - prow) >= WAVE_DIST2 : nSince == WAVE_STEP);
    if (bSample) {
      SINT vx = 0, vr = 0;
      vQuantise(wx1 - x, wr1 - row, &vx, &vr);
      vHalfCircle(gc, x, row, vx, vr, nSide);
      nSide = -nSide;
      px = x;
      prow = row;
      nSince = 0;
    }
    // One Bresenham step along the major axis.
    ++nSince;
    if (bXMajor) {
      x += sx;
    } else {
      row += sr;
    }
    if (d >= 0) {
      if (bXMajor) {
        row += sr;
      } else {
        x += sx;
      }
      d += 2 * (nMinor - nMajor);
    } else {
      d += 2 * nMinor;
    }
  }
  (void)gr_SetPatternStatus(gc, TRUE);
  return GR_OK;
}

ERRORCODE gf_DrawCrossLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1, SINT gaps) {
  gc->ptrnattrib.status = FALSE;
  const bool bXMajor = std::abs(x1 - x0) >= std::abs(row1 - row0);
  const SINT nMajor0 = bXMajor ? x0 : row0, nMinor0 = bXMajor ? row0 : x0;
  const SINT dMajor = bXMajor ? x1 - x0 : row1 - row0, dMinor = bXMajor ? row1 - row0 : x1 - x0;
  const SINT s = nSign(dMajor);
  // Minor per major step in 16.16; a zero-length line is one tick.
  const S64 f = dMajor != 0 ? (static_cast<S64>(dMinor) * 65536) / dMajor : 0;
  const S64 v0 = static_cast<S64>(nMinor0) * 65536 + 32768;
  // The tick's slope, rounded to sevenths as the ticks are 7 apart.
  const double h = static_cast<double>(((v0 + 7 * f) >> 16) - nMinor0) / 7.0;
  const double l = 2 * h;
  ERRORCODE e = GR_OK;
  auto plot = [&](double x, double row) {
    if (ePlotAt(gc, x, row) != GR_OK) e = GR_WARN_CLIPPED;
  };
  const SINT n = std::abs(dMajor);
  for (SINT i = 0; i <= n; ++i) {
    const SINT M = nMajor0 + s * i;
    const SINT m = static_cast<SINT>((v0 + i * s * f) >> 16);
    const SINT x = bXMajor ? M : m, row = bXMajor ? m : M;
    const SINT nPhase = i % TICK_PERIOD;
    if (nPhase == 0) {
      if (bXMajor) {
        plot(x + h, row - 1);
        plot(x - h, row + 1);
        plot(x + l, row - 2);
        plot(x - l, row + 2);
      } else {
        plot(x + 1, row - h);
        plot(x - 1, row + h);
        plot(x + 2, row - l);
        plot(x - 2, row + l);
      }
      plot(x, row);
    } else if (gaps == 0 || (nPhase != 3 && nPhase != 4)) {
      plot(x, row);
    }
  }
  (void)gr_SetPatternStatus(gc, TRUE);
  return e;
}
