// Arcs for dials and the radar view. The whole circle is traced with the
// half-step outline recurrence; each octant decides from its state and the
// arc's two end points which of its points to draw, so only the end points use
// floating point.
#include "g_arc.h"

#include <array>
#include <cmath>

#include "g_pixel.h"
#include "g_trace.h"

namespace {

enum class OCTANT_STATE { NONE, WHOLE, FROM_START, UP_TO_END, BETWEEN, OUTSIDE };

constexpr double DEGREES_TO_RADIANS = 0.017453;
constexpr U32 ARC_RADIUS_LIMIT = 1u << 30;

// In octants 1, 2, 5 and 6 the x coordinate is compared with the end points,
// in the others y; +1 when that coordinate grows with the angle, -1 when it
// falls.
constexpr std::array<bool, 8> s_bCompareX = {false, true, true, false, false, true, true, false};
constexpr std::array<int, 8> s_nGrowth = {+1, -1, -1, -1, -1, +1, +1, +1};

// Brings an angle below 360 by steps of 360; far-off angles take the
// remainder at once.
float fReduce(float f) {
  if (f >= 3600.0f) f = std::fmod(f, 360.0f);
  while (f >= 360.0f) f -= 360.0f;
  return f;
}

}  // namespace

void G_ARC_vDraw(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Radius, float fStartAngle, float fEndAngle) {
  if (!(fStartAngle >= 0.0f) || !(fEndAngle >= 0.0f)) return;  // also NaN
  if (u32Radius == 0 || u32Radius >= ARC_RADIUS_LIMIT) return;
  if (std::isinf(fStartAngle) || std::isinf(fEndAngle)) return;
  fStartAngle = fReduce(fStartAngle);
  fEndAngle = fReduce(fEndAngle);
  const int nStart = static_cast<int>(fStartAngle / 45.0f) & 7, nEnd = static_cast<int>(fEndAngle / 45.0f) & 7;

  std::array<OCTANT_STATE, 8> aState{};
  aState.fill(OCTANT_STATE::NONE);
  if (nStart != nEnd) {
    aState[nStart] = OCTANT_STATE::FROM_START;
    aState[nEnd] = OCTANT_STATE::UP_TO_END;
    for (int k = (nStart + 1) & 7; k != nEnd; k = (k + 1) & 7) aState[k] = OCTANT_STATE::WHOLE;
  } else if (fStartAngle > fEndAngle) {
    aState.fill(OCTANT_STATE::WHOLE);
    aState[nStart] = OCTANT_STATE::OUTSIDE;  // almost the whole way round
  } else {
    aState[nStart] = OCTANT_STATE::BETWEEN;
  }

  const S64 cx = pCenter->x, cy = pCenter->y, R = u32Radius;
  const double dStart = fStartAngle * DEGREES_TO_RADIANS, dEnd = fEndAngle * DEGREES_TO_RADIANS;
  const S64 Ns = static_cast<S64>(cx + R * std::cos(dStart)), Ls = static_cast<S64>(cy + R * std::sin(dStart));
  const S64 Ne = static_cast<S64>(cx + R * std::cos(dEnd)), Le = static_cast<S64>(cy + R * std::sin(dEnd));

  auto vOctant = [&](int k, S64 x, S64 y) {
    const OCTANT_STATE e = aState[k];
    if (e == OCTANT_STATE::NONE) return;
    if (e != OCTANT_STATE::WHOLE) {
      const S64 v = s_bCompareX[k] ? x : y, vs = s_bCompareX[k] ? Ns : Ls, ve = s_bCompareX[k] ? Ne : Le;
      const bool bPastStart = (v - vs) * s_nGrowth[k] >= 0, bBeforeEnd = (ve - v) * s_nGrowth[k] >= 0;
      const bool bDraw = e == OCTANT_STATE::FROM_START  ? bPastStart
                         : e == OCTANT_STATE::UP_TO_END ? bBeforeEnd
                         : e == OCTANT_STATE::BETWEEN   ? (bPastStart && bBeforeEnd)
                                                        : (bPastStart || bBeforeEnd);
      if (!bDraw) return;
    }
    if (x >= pDest->s32ClipLeft && x <= pDest->s32ClipRight && y >= pDest->s32ClipBottom && y <= pDest->s32ClipTop) {
      *G_PIXEL_pLogical(pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y)) = color;
    }
  };
  G_TRACE_vRun(G_TRACE_KIND::OUTLINE, 2 * R, [&](S64 a, S64 b) {
    vOctant(0, cx + b, cy + a);
    vOctant(1, cx + a, cy + b);
    vOctant(2, cx - a, cy + b);
    vOctant(3, cx - b, cy + a);
    vOctant(4, cx - b, cy - a);
    vOctant(5, cx - a, cy - b);
    vOctant(6, cx + a, cy - b);
    vOctant(7, cx + b, cy - a);
  });
}
