// The visible ranges of grid lines; see u_chart_3d_limits.h.
#include "chart/u_chart_3d_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// One side of the visible ground as A * v + B >= 0 for the free coordinate v.
struct SIDE {
  S64 A;
  S64 B;
};

// Largest C with C * C <= n (n >= 0; up to 2^68 for the largest eye offsets).
S64 s64ISqrt(__int128 n) {
  S64 c = static_cast<S64>(std::sqrt(static_cast<long double>(n)));
  while (c > 0 && static_cast<__int128>(c) * c > n) --c;
  while (static_cast<__int128>(c + 1) * (c + 1) <= n) ++c;
  return c;
}

BOOLEAN bLimits(S64 fixed, const SIDE (&sides)[3], S32 nEyeOffsetMM, S32* pnMin, S32* pnMax) {
  *pnMin = *pnMax = 0;
  const S64 R = 4 * S64{nEyeOffsetMM};
  const __int128 rest = static_cast<__int128>(R) * R - static_cast<__int128>(fixed) * fixed;
  // Beyond the horizon circle the line has no visible part.
  if (rest < 0) return FALSE;
  const S64 C = s64ISqrt(rest);
  S64 lower = -C, upper = C;
  for (const SIDE& s : sides) {
    if (s.A == 0) {
      // The side runs along the line: all of it or none of it is inside.
      if (s.B < 0) return FALSE;
      continue;
    }
    const S64 bound = -s.B / s.A;
    if (s.A > 0) lower = std::max(lower, bound);
    else upper = std::min(upper, bound);
  }
  if (lower >= upper) return FALSE;
  lower = std::max<S64>(lower, INT32_MIN);
  upper = std::min<S64>(upper, INT32_MAX);
  *pnMin = static_cast<S32>(lower);
  *pnMax = static_cast<S32>(upper);
  return TRUE;
}

}  // namespace

// With the view turned by (s, c) (sine, cosine x 1024) the ground point
// (x, y) lies at X = (x c - y s) / 1024, Y = (x s + y c) / 1024, and is
// visible when 2X - Y <= E, -E <= 2X + Y, -E <= 2Y and within 4E.
BOOLEAN T_CHART_bPerspectiveLimitsY(S32 nX, S32* pnMinY, S32* pnMaxY, const GP_ROTCONTEXT* pRotContext,
                                    S32 nEyeOffsetMM) {
  const S64 s = pRotContext->IntSinAngle, c = pRotContext->IntCosAngle, x = nX, E = nEyeOffsetMM;
  const SIDE sides[3] = {{2 * s + c, 1024 * E - (2 * c - s) * x},
                         {c - 2 * s, (2 * c + s) * x + 1024 * E},
                         {c, x * s + 512 * E}};
  return bLimits(x, sides, nEyeOffsetMM, pnMinY, pnMaxY);
}

BOOLEAN T_CHART_bPerspectiveLimitsX(S32 nY, S32* pnMinX, S32* pnMaxX, const GP_ROTCONTEXT* pRotContext,
                                    S32 nEyeOffsetMM) {
  const S64 s = pRotContext->IntSinAngle, c = pRotContext->IntCosAngle, y = nY, E = nEyeOffsetMM;
  const SIDE sides[3] = {{-(2 * c - s), (2 * s + c) * y + 1024 * E},
                         {2 * c + s, (c - 2 * s) * y + 1024 * E},
                         {s, y * c + 512 * E}};
  return bLimits(y, sides, nEyeOffsetMM, pnMinX, pnMaxX);
}
