// Ranges, distances and view-geometry helpers.
#include "chartlib/ch2_range.h"

#include <algorithm>
#include <cmath>

#include "chartlib/ch2_mpzoom.h"
#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"

namespace {

constexpr SINT MIN_SIDE = 512;
constexpr double LN2_ROUNDED = 0.69314718;
constexpr double TWO_POW_MINUS_52 = 2.220446049250313e-16;
constexpr double SIDE_PER_HALF_RANGE = 1.0 / 512.0;
constexpr double STEEP_SLOPE = 5729.577893;  // tan 89.99 degrees

bool bWithin(S64 v, S64 lo, S64 hi) { return lo <= v && v <= hi; }

}  // namespace

ERRORCODE ch2_CalcScale(const MAPCONTEXT2* ctx, DOUBLE range, SINT* exponent) {
  const double field = ctx->sMapHeader.fMinField * CH2_NM_PER_FIELD_METRE;
  *exponent = CH2_s32Saturate(std::floor(0.5 + std::log(range / field) * CH2_LOG2_FACTOR));
  return ch2_ZoomLimitStatus(&ctx->sMapHeader, *exponent);
}

ERRORCODE ch2_SetScreenSize(MAPCONTEXT2* ctx, SINT width, SINT height) {
  MAPZOOM2& z = ctx->sMapZoom;
  z.slGCSizeX = CH2_s32Saturate(std::max(width, MIN_SIDE) * z.fEle);
  z.slGCSizeY = CH2_s32Saturate(std::max(height, MIN_SIDE) * z.fEle);
  return NV_OK;
}

ERRORCODE ch2_CalcRatio(DOUBLE a, SINT b, DOUBLE* out) {
  if (b == 0) {
    *out = 0.0;
    return CH2_ERR_ZERO_DIVISOR;
  }
  *out = CH2_fSingle(a / std::fabs(static_cast<double>(b)));
  return NV_OK;
}

ERRORCODE ch2_RoundToMileFrac(DOUBLE value, DOUBLE fraction, DOUBLE* out) {
  if (!(fraction > 0.0)) {
    *out = 0.0;
    return CH2_ERR_FRACTION;
  }
  *out = CH2_fSingle(fraction * std::floor((value + fraction * 0.5) / fraction));
  return NV_OK;
}

ERRORCODE ch2_RoundRange(DOUBLE range, DOUBLE* out) {
  *out = CH2_fSingle(std::exp(std::ceil(std::log(range) * CH2_LOG2_FACTOR) * LN2_ROUNDED));
  return NV_OK;
}

ERRORCODE ch2_LinearDistance(const MAPCONTEXT2* ctx, const POINT* a, const POINT* b, BOOL inMetres, DOUBLE* nm) {
  *nm = 0.0;
  POINT ma = *a, mb = *b;
  if (inMetres == 0) {
    (void)ch2_PixelToMeter(ctx, a, &ma);
    (void)ch2_PixelToMeter(ctx, b, &mb);
  }
  double angle = 0.0;
  (void)nv_RouteAngle(&ma, &mb, &angle);  // a failure leaves 0
  POSITION da{}, db{};
  ERRORCODE e = nv_MeterToDegr(&ma, &da);
  if (e != NV_OK) return e;
  e = nv_MeterToDegr(&mb, &db);
  if (e != NV_OK) return e;
  return nv_CalcDistance(&da, &db, angle, nm);
}

ERRORCODE ch2_AutoRange(POINT a, POINT b, DOUBLE minRange, SINT size, DOUBLE* range) {
  *range = 0.0;
  const POINT corner1{a.x, b.y}, corner2{b.x, a.y};
  const POINT* const legs[3][2] = {{&a, &corner1}, {&corner1, &b}, {&a, &corner2}};
  double m = 0.0;
  for (const auto& leg : legs) {
    double d = 0.0;
    const ERRORCODE e = ch2_LinearDistance(nullptr, leg[0], leg[1], TRUE, &d);
    if (NV_bIsError(e)) return e;
    m = std::max(m, d);
  }
  if (m <= TWO_POW_MINUS_52) {
    *range = minRange;
    return CH2_WARN_MIN_RANGE;
  }
  const double h = CH2_fSingle(m * 0.5);
  double r = 0.0;
  (void)ch2_RoundRange(h, &r);
  r = std::max(r, minRange);
  const double t = CH2_fSingle(size * SIDE_PER_HALF_RANGE);
  // A drawing area of no size would double the range without end.
  while (t > 0.0 && r > 0.0 && t < h / r) r *= 2.0;
  *range = r;
  return NV_OK;
}

ERRORCODE ch2_IsPointInsideView(const MAPCONTEXT2* ctx, const POINT* p, SINT margin, BOOL* inside) {
  const POINT lb = ctx->sMapView.sPointLeftBottom, rt = ctx->sMapView.sPointRightTop;
  *inside = bWithin(p->x, static_cast<S64>(lb.x) + margin, static_cast<S64>(rt.x) - margin) &&
                    bWithin(p->y, static_cast<S64>(lb.y) + margin, static_cast<S64>(rt.y) - margin)
                ? TRUE
                : FALSE;
  return NV_OK;
}

ERRORCODE ch2_IsSegmentOutsideView(const MAPCONTEXT2* ctx, const POINT* a, const POINT* b, SINT margin,
                                   BOOL* outside) {
  const POINT lb = ctx->sMapView.sPointLeftBottom, rt = ctx->sMapView.sPointRightTop;
  const S64 left = static_cast<S64>(lb.x) + margin, right = static_cast<S64>(rt.x) - margin;
  const S64 bottom = static_cast<S64>(lb.y) + margin, top = static_cast<S64>(rt.y) - margin;
  const bool bOut = (a->x < left && b->x < left) || (a->x > right && b->x > right) ||
                    (a->y < bottom && b->y < bottom) || (a->y > top && b->y > top);
  *outside = bOut ? TRUE : FALSE;
  return NV_OK;
}

ERRORCODE ch2_ViewIntersection(const MAPCONTEXT2* ctx, DOUBLE k, DOUBLE c, POINT* p1, POINT* p2) {
  const POINT lb = ctx->sMapView.sPointLeftBottom, rt = ctx->sMapView.sPointRightTop;
  SINT found = 0;
  if (std::fabs(k) < STEEP_SLOPE) {
    const S32 yl = CH2_s32Saturate(c + k * lb.x);
    if (bWithin(yl, lb.y, rt.y)) {
      *p1 = POINT{lb.x, yl};
      found = 1;
    }
    const S32 yr = CH2_s32Saturate(c + k * rt.x);
    if (bWithin(yr, lb.y, rt.y)) {
      *(found == 1 ? p2 : p1) = POINT{rt.x, yr};
      found += 1;
    }
  }
  if (found < 2 && std::fabs(k) > 0.0) {
    const S32 xb = CH2_s32Saturate((lb.y - c) / k);
    const POINT top{CH2_s32Saturate((rt.y - c) / k), rt.y};
    if (bWithin(xb, lb.x, rt.x)) {
      if (found == 1) {
        *p2 = POINT{xb, lb.y};
      } else {
        *p1 = POINT{xb, lb.y};
        *p2 = top;
      }
    } else {
      *p2 = top;
    }
  }
  return NV_OK;
}
