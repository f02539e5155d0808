// Zoom, view and pixel conversions. Values are worked in 64 bits or doubles
// and brought back into 32 bits by saturation, so that no header or point,
// however corrupt, overflows a computation.
#include "chartlib/ch2_mpzoom.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chartlib/nv_calc.h"
#include "chartlib/nv_consts.h"
#include "chartlib/nv_conv.h"

namespace {

constexpr double DEG_PER_METRE = 8.982799339438e-6;
constexpr SINT MSIZE_BASE = 256;
constexpr SINT DEFAULT_SIDE = 512;

// Grid steps in minutes of arc, by the binary logarithm of the range.
constexpr std::array<float, 20> GRID_STEPS = {0.1f, 0.1f, 0.2f, 0.5f, 1,   2,    2,    5,    10,   20,
                                              60,   60,   120,  300,  600, 1200, 1200, 2400, 2400, 2400};

S32 s32Saturate(double d) { return CH2_s32Saturate(d); }

S32 s32Saturate(S64 v) { return CH2_s32Clamp(v); }

// Width of the map in metres: across 180 degrees the right edge lies west of the left.
S64 s64Width(const MAPHEADER2& h) {
  const SLONG left = h.slLeftInMercatorMeters, right = h.slRightInMercatorMeters;
  if (right >= left) return static_cast<S64>(right) - left;
  return static_cast<S64>(nv_AllAround(right)) - nv_AllAround(left);
}

// (n / d) rounded half away from zero, n's sign choosing the direction of the half.
S64 s64RoundedQuotient(S64 n, S64 numeratorSign, S64 d) { return (n + (numeratorSign < 0 ? -(d / 2) : d / 2)) / d; }

bool bInsideMap(const MAPHEADER2& h, const POINT& abs) {
  return abs.x >= 0 && abs.y >= 0 && abs.x <= h.slResolutionX && abs.y <= h.slResolutionY;
}

}  // namespace

FLOAT ch2_RoundGridStep(DOUBLE range) {
  const double a = std::fabs(range);
  if (!(a > nv_consts::EPSILON)) return GRID_STEPS[0];
  const double dLog = std::trunc(std::log(a) * CH2_LOG2_FACTOR);
  const double dIndex = (dLog < -3.0 ? -3.0 : dLog) + 3.0;
  return GRID_STEPS[dIndex < 19.0 ? static_cast<size_t>(dIndex) : 19];
}

ERRORCODE ch2_ClearMapZoom(MAPCONTEXT2* ctx) {
  ctx->sMapZoom = MAPZOOM2{};
  ctx->sMapZoom.fEle = 1.0;
  return NV_OK;
}

ERRORCODE ch2_GetMapZoom(const MAPCONTEXT2* ctx, MAPZOOM2* out) {
  *out = ctx->sMapZoom;
  return NV_OK;
}

ERRORCODE ch2_SetMapZoom(MAPCONTEXT2* ctx, const MAPZOOM2* in) {
  ctx->sMapZoom = *in;
  return NV_OK;
}

ERRORCODE ch2_CalcMapZoom(MAPCONTEXT2* ctx, SINT exponent, SINT width, SINT height) {
  const MAPHEADER2& h = ctx->sMapHeader;
  MAPZOOM2& z = ctx->sMapZoom;
  if (width == 0) width = DEFAULT_SIDE;
  if (height == 0) height = DEFAULT_SIDE;
  if (h.slResolutionX <= 0 || h.slResolutionY <= 0) return CH2_ERR_ZERO_DIVISOR;
  if (exponent < h.iMaxScale) {
    z.iScaling = exponent;
    z.fEle = CH2_fSingle(std::ldexp(1.0, exponent));
    z.slGCSizeX = s32Saturate(width * z.fEle);
    z.slGCSizeY = s32Saturate(height * z.fEle);
  } else {
    z.iScaling = h.iMaxScale;
    z.fEle = CH2_fSingle(std::ldexp(1.0, h.iMaxScale));
    z.slGCSizeX = z.slGCSizeY = s32Saturate(DEFAULT_SIDE * z.fEle);
  }
  z.fMmPixX = CH2_fSingle(static_cast<double>(s64Width(h)) / h.slResolutionX);
  z.fMmPixY = CH2_fSingle(
      static_cast<double>(static_cast<S64>(h.slTopInMercatorMeters) - h.slBottomInMercatorMeters) / h.slResolutionY);
  const SINT ovz = h.sEnvLim.iMaxOvz;
  z.slMsize = ovz >= 0 && ovz < 24 ? MSIZE_BASE << ovz : 0;
  z.fCve = CH2_fSingle(h.slLeftInMercatorMeters * DEG_PER_METRE);
  z.fCvd = CH2_fSingle(h.slRightInMercatorMeters * DEG_PER_METRE);
  z.fCvf = CH2_fSingle(z.fMmPixX * DEG_PER_METRE);
  return ch2_ZoomLimitStatus(&h, exponent);
}

ERRORCODE ch2_ZoomLimitStatus(const MAPHEADER2* header, SINT exponent) {
  const S64 limit =
      std::min<S64>(static_cast<S64>(header->sEnvLim.iMaxOvz) + header->sEnvLim.iMaxScale, header->iMaxScale);
  if (exponent > limit) return CH2_WARN_ZOOM_ABOVE;
  return exponent < 0 ? CH2_WARN_OVERZOOM : NV_OK;
}

ERRORCODE ch2_ClearMapView(MAPCONTEXT2* ctx) {
  ctx->sMapView = MAPVIEW2{};
  return NV_OK;
}

ERRORCODE ch2_GetMapView(const MAPCONTEXT2* ctx, MAPVIEW2* out) {
  *out = ctx->sMapView;
  return NV_OK;
}

ERRORCODE ch2_SetMapView(MAPCONTEXT2* ctx, const MAPVIEW2* in) {
  ctx->sMapView = *in;
  return NV_OK;
}

ERRORCODE ch2_CalcMapView(MAPCONTEXT2* ctx, const POINT* centre, SINT margin, BOOL* centred) {
  const MAPHEADER2& h = ctx->sMapHeader;
  const MAPZOOM2& z = ctx->sMapZoom;
  MAPVIEW2& v = ctx->sMapView;
  S64 x0 = 0, y0 = 0;
  if (z.iScaling == h.iMaxScale) {
    *centred = FALSE;
  } else {
    // The drawing area centred on the point, moved back inside the map.
    bool bMoved = false;
    auto clamp = [&bMoved](S64 s64Origin, S64 s64Limit) {
      if (s64Limit < 0) s64Limit = 0;
      if (s64Origin < 0 || s64Origin > s64Limit) {
        bMoved = true;
        return s64Origin < 0 ? S64{0} : s64Limit;
      }
      return s64Origin;
    };
    x0 = clamp(static_cast<S64>(centre->x) - z.slGCSizeX / 2, static_cast<S64>(h.slResolutionX) - z.slGCSizeX);
    y0 = clamp(static_cast<S64>(centre->y) - z.slGCSizeY / 2, static_cast<S64>(h.slResolutionY) - z.slGCSizeY);
    *centred = bMoved ? FALSE : TRUE;
  }
  v.sPointScreenOrg = POINT{s32Saturate(x0), s32Saturate(y0)};
  v.fRange = CH2_fSingle(h.fMinField * z.fEle * CH2_NM_PER_FIELD_METRE);
  v.sPointMiddle = POINT{s32Saturate(x0 + z.slGCSizeX / 2), s32Saturate(y0 + z.slGCSizeY / 2)};
  const S64 m = s32Saturate(margin * z.fEle);
  v.sPointLeftBottom = POINT{s32Saturate(x0 + m), s32Saturate(y0 + m)};
  v.sPointRightTop = POINT{s32Saturate(x0 + z.slGCSizeX - m), s32Saturate(y0 + z.slGCSizeY - m)};
  ERRORCODE e = ch2_PixelToMeter(ctx, &v.sPointLeftBottom, &v.sLeftBottomInMM);
  if (NV_bIsError(e)) return e;
  e = ch2_PixelToMeter(ctx, &v.sPointRightTop, &v.sRightTopInMM);
  if (NV_bIsError(e)) return e;
  v.fGridStep = ch2_RoundGridStep(v.fRange);

  // The grid's origin: the view's middle, or the equator or meridian it spans.
  const POINT lb = v.sLeftBottomInMM, rt = v.sRightTopInMM;
  POINT origin{0, 0};
  if ((lb.y < 0) == (rt.y < 0)) origin.y = static_cast<S32>((static_cast<S64>(lb.y) + rt.y) / 2);
  if ((lb.x < 0) == (rt.x < 0)) {
    origin.x = static_cast<S32>((static_cast<S64>(lb.x) + rt.x) / 2);
  } else if (lb.x >= 0) {
    origin.x = NV_MAX_X - 1;  // across 180 degrees
  }
  e = nv_MeterToDegr(&origin, &v.sGridMiddle);
  if (e != NV_OK) return e;
  (void)nv_DistCorrection(v.sGridMiddle.lat, &v.fGridKlat);
  if (v.fGridStep > 0.0) {
    v.sGridMiddle.lat = std::floor(60.0 * v.sGridMiddle.lat / v.fGridStep) * v.fGridStep;
    v.sGridMiddle.lon = std::floor(60.0 * v.sGridMiddle.lon / v.fGridStep) * v.fGridStep;
  }
  return centre->x > h.slResolutionX || centre->y > h.slResolutionY ? CH2_WARN_OUTSIDE_MAP : NV_OK;
}

ERRORCODE ch2_ClearChartView(MAPCONTEXT2* ctx) {
  ctx->sChartView = CHARTVIEW2{};
  return NV_OK;
}

ERRORCODE ch2_CalcChartView(MAPCONTEXT2* ctx) {
  const SINT ovz = ctx->sMapHeader.sEnvLim.iMaxOvz;
  const MAPVIEW2& v = ctx->sMapView;
  CHARTVIEW2& c = ctx->sChartView;
  // A range of 0 has no level: the lowest one, below every feature's.
  c.iZoomLevel = s32Saturate(std::floor(0.5 + std::log(v.fRange) * CH2_LOG2_FACTOR) + 3.0);
  c.iScaling = s32Saturate(static_cast<S64>(ctx->sMapZoom.iScaling) - ovz);
  c.ulViewOrigX = static_cast<UINT32>(CH2_s64Shift(v.sPointScreenOrg.x, ovz));
  c.ulViewOrigY = static_cast<UINT32>(CH2_s64Shift(v.sPointScreenOrg.y, ovz));
  c.ulViewSizeX = static_cast<UINT32>(CH2_s64Shift(ctx->sMapZoom.slGCSizeX, ovz));
  c.ulViewSizeY = static_cast<UINT32>(CH2_s64Shift(ctx->sMapZoom.slGCSizeY, ovz));
  return NV_OK;
}

ERRORCODE ch2_MeterToPixel(const MAPCONTEXT2* ctx, const POINT* m, POINT* abs) {
  const MAPHEADER2& h = ctx->sMapHeader;
  if (m->y < -NV_MAX_Y || m->y > NV_MAX_Y) {
    *abs = POINT{0, 0};
    return CH2_ERR_MERCATOR_Y;
  }
  if (m->x < -NV_MAX_X || m->x > NV_MAX_X) {
    *abs = POINT{0, 0};
    return CH2_ERR_MERCATOR_X;
  }
  const S64 H = static_cast<S64>(h.slTopInMercatorMeters) - h.slBottomInMercatorMeters;
  S64 W = static_cast<S64>(h.slRightInMercatorMeters) - h.slLeftInMercatorMeters;
  S64 dx = static_cast<S64>(m->x) - h.slLeftInMercatorMeters;
  if (W < 0) {
    W = s64Width(h);
    dx = static_cast<S64>(nv_AllAround(m->x)) - nv_AllAround(h.slLeftInMercatorMeters);
  }
  if (H == 0 || W == 0) {
    *abs = POINT{0, 0};
    return CH2_ERR_ZERO_DIVISOR;
  }
  const S64 dy = static_cast<S64>(m->y) - h.slBottomInMercatorMeters;
  abs->y = s32Saturate(s64RoundedQuotient(h.slResolutionY * dy, dy, H));
  abs->x = s32Saturate(s64RoundedQuotient(h.slResolutionX * dx, dx, W));
  return bInsideMap(h, *abs) ? NV_OK : CH2_WARN_OUTSIDE_MAP;
}

ERRORCODE ch2_PixelToMeter(const MAPCONTEXT2* ctx, const POINT* abs, POINT* m) {
  const MAPHEADER2& h = ctx->sMapHeader;
  if (h.slResolutionX == 0 || h.slResolutionY == 0) {
    *m = POINT{0, 0};
    return CH2_ERR_ZERO_DIVISOR;
  }
  const S64 H = static_cast<S64>(h.slTopInMercatorMeters) - h.slBottomInMercatorMeters;
  const S64 W = s64Width(h);
  m->y = s32Saturate(h.slBottomInMercatorMeters + s64RoundedQuotient(abs->y * H, abs->y, h.slResolutionY));
  S64 x = h.slLeftInMercatorMeters + s64RoundedQuotient(abs->x * W, abs->x, h.slResolutionX);
  if (x > NV_MAX_X) {
    x -= NV_WORLD_X;
  } else if (x < -NV_MAX_X) {
    x += NV_WORLD_X;
  }
  m->x = s32Saturate(x);
  return bInsideMap(h, *abs) ? NV_OK : CH2_WARN_OUTSIDE_MAP;
}

ERRORCODE ch2_RelativePixels(const MAPCONTEXT2* ctx, const POINT* abs, POINT* rel) {
  const POINT org = ctx->sMapView.sPointScreenOrg;
  const SINT s = ctx->sMapZoom.iScaling;
  rel->x = static_cast<S32>(CH2_s64Shift(static_cast<S64>(abs->x) - org.x, s));
  rel->y = static_cast<S32>(CH2_s64Shift(static_cast<S64>(abs->y) - org.y, s));
  return NV_OK;
}

ERRORCODE ch2_AbsolutePixels(const MAPCONTEXT2* ctx, const POINT* rel, POINT* abs) {
  const POINT org = ctx->sMapView.sPointScreenOrg;
  const SINT s = ctx->sMapZoom.iScaling;
  abs->x = static_cast<S32>(CH2_s64Shift(rel->x, -s) + org.x);
  abs->y = static_cast<S32>(CH2_s64Shift(rel->y, -s) + org.y);
  return NV_OK;
}

ERRORCODE ch2_DegrToPixel(const MAPCONTEXT2* ctx, const POSITION* deg, POINT* abs) {
  POINT m{0, 0};
  const ERRORCODE e = nv_DegrToMeter(deg, &m);
  if (e != NV_OK) return e;
  return ch2_MeterToPixel(ctx, &m, abs);
}

ERRORCODE ch2_GeographicToPixel(const MAPCONTEXT2* ctx, const GEOGRAPHIC* g, POINT* abs) {
  POINT m{0, 0};
  const ERRORCODE e = nv_GeographicToMeters(&m, g);
  if (e != NV_OK) return e;
  return ch2_MeterToPixel(ctx, &m, abs);
}

ERRORCODE ch2_PixelToDegr(const MAPCONTEXT2* ctx, const POINT* abs, POSITION* deg) {
  POINT m{0, 0};
  const ERRORCODE e = ch2_PixelToMeter(ctx, abs, &m);
  if (NV_bIsError(e)) return e;
  return nv_MeterToDegr(&m, deg);
}

ERRORCODE ch2_PixelToGeographic(const MAPCONTEXT2* ctx, GEOGRAPHIC* g, const POINT* abs) {
  POINT m{0, 0};
  const ERRORCODE e = ch2_PixelToMeter(ctx, abs, &m);
  if (NV_bIsError(e)) return e;
  return nv_MetersToGeographic(&m, g);
}
