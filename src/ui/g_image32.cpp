// Painters of 32-bit pictures with alpha for gauges, pointers, PNG-derived
// icons and turned text. Run in the task that owns the surface; no state
// between calls. The rotating painters read the picture as a plain array of
// width x height records (record (x, y) at x + width * y, y = 0 the bottom
// row) and filter bilinearly in 16.16 fixed point. Every write stays inside
// the destination's clip rectangle.
#include "g_image32.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "g_image_decode.h"
#include "g_pixel.h"

namespace {

bool bInClip(const BITMAP* p, S64 x, S64 y) {
  return x >= p->s32ClipLeft && x <= p->s32ClipRight && y >= p->s32ClipBottom && y <= p->s32ClipTop;
}

G_PIXEL16* pAt(const BITMAP* p, S64 x, S64 y) {
  return G_PIXEL_pLogical(p, static_cast<PIXEL>(x), static_cast<PIXEL>(y));
}

// Upright painting with one of the two blend rules.
template <COLOR (*BLEND)(COLOR, COLOR, U8)>
void vPutUpright(const BITMAP* pDest, const void* pvData, S32 nWidth, S32 nHeight, const POINT* pptLowerLeft) {
  const S64 ax = pptLowerLeft->x, ay = pptLowerLeft->y;
  G_IMAGE32_vForEachRecord(pvData, nWidth, nHeight, nWidth, [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec, bool) {
    const S64 x = ax + c, y = ay + r;
    if (rec.a == 0 || !bInClip(pDest, x, y)) return;
    G_PIXEL16* pPix = pAt(pDest, x, y);
    *pPix = BLEND(G_PIXEL_colorFromRgb(rec.r, rec.g, rec.b), *pPix, rec.a);
  });
}

// How the two rotating painters turn the filtered sums into a colour.
enum class ROTATE_RULE { SHIFT, DIVIDE };

constexpr S64 ONE = 65536;           // 1.0 in 16.16
constexpr U64 FULL = 16777216;       // 2^24: full coverage scale of the blend
constexpr U64 OPAQUE_SA = 0xFDFFFF;  // coverage above which the sums are the colour
constexpr U64 MIN_SA = 65536;        // coverage at or below which the pixel is left

void vPutRotatedCore(const BITMAP* pDest, const void* pvData, S32 nWidth, S32 nHeight, const POINT* pptAnchor,
                     const POINT* pptRotateCenter, double dAngle, ROTATE_RULE eRule) {
  if (pvData == nullptr || nWidth <= 0 || nHeight <= 0 || !std::isfinite(dAngle)) return;
  const auto* pu8 = static_cast<const U8*>(pvData);
  const double s = std::sin(dAngle), c = std::cos(dAngle);
  const S64 ax = pptAnchor->x, ay = pptAnchor->y, cx = pptRotateCenter->x, cy = pptRotateCenter->y;

  // The target box of the turned picture, cut to the clip rectangle.
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  const std::array<std::array<double, 2>, 4> aCorner = {{{0.0, 0.0},
                                                         {static_cast<double>(nWidth), 0.0},
                                                         {0.0, static_cast<double>(nHeight)},
                                                         {static_cast<double>(nWidth), static_cast<double>(nHeight)}}};
  for (size_t i = 0; i < aCorner.size(); ++i) {
    const double du = aCorner[i][0] - cx, dv = aCorner[i][1] - cy;
    const double X = ax + du * c - dv * s, Y = ay + du * s + dv * c;
    if (i == 0 || X < xMin) xMin = X;
    if (i == 0 || X > xMax) xMax = X;
    if (i == 0 || Y < yMin) yMin = Y;
    if (i == 0 || Y > yMax) yMax = Y;
  }
  const S64 X0 = std::max<S64>(static_cast<S64>(xMin) - 1, pDest->s32ClipLeft);
  const S64 X1 = std::min<S64>(static_cast<S64>(xMax) + 2, static_cast<S64>(pDest->s32ClipRight) + 1);
  const S64 Y0 = std::max<S64>(static_cast<S64>(yMin) - 1, pDest->s32ClipBottom);
  const S64 Y1 = std::min<S64>(static_cast<S64>(yMax) + 2, static_cast<S64>(pDest->s32ClipTop) + 1);

  const S64 s16 = std::clamp<S64>(static_cast<S64>(s * 65536.0), -ONE, ONE);
  const S64 c16 = std::clamp<S64>(static_cast<S64>(c * 65536.0), -ONE, ONE);
  const S64 uMax = nWidth * ONE + 65535, vMax = nHeight * ONE + 65535;

  for (S64 X = X0; X < X1; ++X) {
    for (S64 Y = Y0; Y < Y1; ++Y) {
      const S64 u = cx * ONE + c16 * (X - ax) + s16 * (Y - ay);
      const S64 v = cy * ONE + s16 * (ax - X) + c16 * (Y - ay);
      if (u < -65535 || v < -65535 || u > uMax || v > vMax) continue;
      const S64 x1 = u >> 16, y1 = v >> 16;
      const S64 fx = ((x1 << 16) - u + ONE) >> 8, fy = ((y1 << 16) - v + ONE) >> 8;
      U64 sumR = 0, sumG = 0, sumB = 0, sumA = 0;
      auto vAdd = [&](S64 xi, S64 yi, S64 w) {
        if (w == 0 || xi < 0 || yi < 0 || xi >= nWidth || yi >= nHeight) return;
        const U8* pRec = pu8 + 4 * static_cast<size_t>(xi + static_cast<S64>(nWidth) * yi);
        if (pRec[3] == 0) return;
        const U64 wa = static_cast<U64>(w) * pRec[3];
        sumR += wa * pRec[0];
        sumG += wa * pRec[1];
        sumB += wa * pRec[2];
        sumA += wa;
      };
      vAdd(x1, y1, fx * fy);
      vAdd(x1, y1 + 1, fx * (256 - fy));
      vAdd(x1 + 1, y1, (256 - fx) * fy);
      vAdd(x1 + 1, y1 + 1, (256 - fx) * (256 - fy));
      if (sumA <= MIN_SA) continue;
      G_PIXEL16* pPix = pAt(pDest, X, Y);
      U64 r = 0, g = 0, b = 0;
      if (sumA > OPAQUE_SA) {
        if (eRule == ROTATE_RULE::SHIFT) {
          r = sumR >> 27, g = sumG >> 26, b = sumB >> 27;
        } else {
          r = sumR / 133693440u, g = sumG / 66846720u, b = sumB / 133693440u;
        }
      } else {
        const COLOR old = *pPix;
        const U64 keep = FULL - sumA;
        const U64 rr = sumR / 8 + ((old >> 11) & 0x1Fu) * keep;
        const U64 gg = sumG / 4 + ((old >> 5) & 0x3Fu) * keep;
        const U64 bb = sumB / 8 + (old & 0x1Fu) * keep;
        if (eRule == ROTATE_RULE::SHIFT) {
          r = rr >> 24, g = gg >> 24, b = bb >> 24;
        } else {
          r = rr / 16711680u, g = gg / 16711680u, b = bb / 16711680u;
        }
      }
      r = std::min<U64>(r, 31), g = std::min<U64>(g, 63), b = std::min<U64>(b, 31);
      *pPix = static_cast<COLOR>((r << 11) | (g << 5) | b);
    }
  }
}

// Quadrant of an angle: trunc(angle) / 90 mod 4, the angle taken as unsigned.
U32 u32Quadrant(float fAngle) {
  if (!std::isfinite(fAngle)) return 0;
  const double d = std::clamp<double>(std::trunc(fAngle), -2147483648.0, 2147483647.0);
  return (static_cast<U32>(static_cast<S32>(d)) / 90u) % 4u;
}

enum class QUADRANT_STATE { NONE, WHOLE, PARTIAL };

}  // namespace

void G_IMAGE32_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft) {
  if (pImage32 == nullptr) return;
  vPutUpright<G_PIXEL_colorBlendImageShift>(pDest, pImage32->data, pImage32->s32Width, pImage32->s32Height,
                                            pptLowerLeft);
}

void G_IMAGE32_vPutOld(BITMAP* pDest, const ICON* pImage32, const POINT* pptLowerLeft) {
  if (pImage32 == nullptr) return;
  vPutUpright<G_PIXEL_colorBlendImage255>(pDest, pImage32->pBitmap, pImage32->nWidth, pImage32->nHeight,
                                          pptLowerLeft);
}

void G_IMAGE32_vPutRotated(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                           const POINT* pptRotateCenter, double dRotateAngle) {
  if (pImage32 == nullptr) return;
  vPutRotatedCore(pDest, pImage32->data, pImage32->s32Width, pImage32->s32Height, pptAnchor, pptRotateCenter,
                  dRotateAngle, ROTATE_RULE::SHIFT);
}

void G_IMAGE32_vPutRotatedOld(BITMAP* pDest, const ICON* pImage32, const POINT* pptAnchor,
                              const POINT* pptRotateCenter, double dRotateAngle) {
  if (pImage32 == nullptr) return;
  vPutRotatedCore(pDest, pImage32->pBitmap, pImage32->nWidth, pImage32->nHeight, pptAnchor, pptRotateCenter,
                  dRotateAngle, ROTATE_RULE::DIVIDE);
}

void G_IMAGE32_vPutCondition(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U32 u32Radius,
                             float fStartAngle, float fEndAngle, POINT* archor, S32 direction) {
  if (pImage32 == nullptr || archor == nullptr) return;
  const double dir = direction >= 1 ? 1.0 : -1.0;
  const S64 ax = archor->x, ay = archor->y;

  // Quadrants around the apex from the start quadrant, drawn whole, to the
  // end quadrant, cut by the end line.
  std::array<QUADRANT_STATE, 4> aState{};
  aState.fill(QUADRANT_STATE::NONE);
  const U32 qs = u32Quadrant(fStartAngle), qe = u32Quadrant(fEndAngle);
  for (U32 q = qs; q != qe; q = (q + 1) % 4) aState[q] = QUADRANT_STATE::WHOLE;
  aState[qe] = QUADRANT_STATE::PARTIAL;

  // The end point: 0 degrees left of the apex, counter-clockwise for
  // direction >= 1 (so 90 degrees points down), mirrored otherwise.
  const double dEnd = static_cast<double>(fEndAngle) * std::numbers::pi / 180.0;
  const S64 ex = static_cast<S64>(ax - u32Radius * std::cos(dEnd));
  const S64 ey = static_cast<S64>(ay - dir * u32Radius * std::sin(dEnd));
  // An end line within two columns of the vertical is taken as vertical: the
  // partial quadrant that ends there (0 or 2) is then whole, the one that
  // starts there (1 or 3) empty.
  const bool bVertical = std::llabs(ex - ax) <= 2;
  const double k = bVertical ? 0.0 : static_cast<double>(ey - ay) / static_cast<double>(ex - ax);
  const double b = ay - k * ax;

  auto bInSector = [&](S64 x, S64 y) {
    const bool bRight = x > ax;
    const bool bFirstHalf = direction >= 1 ? y < ay : y > ay;  // quadrants 0 and 1
    const U32 q = bFirstHalf ? (bRight ? 1u : 0u) : (bRight ? 2u : 3u);
    switch (aState[q]) {
      case QUADRANT_STATE::NONE:
        return false;
      case QUADRANT_STATE::WHOLE:
        return true;
      case QUADRANT_STATE::PARTIAL:
        break;
    }
    if (bVertical) return q == 0 || q == 2;
    const double G = (b - static_cast<double>(y) + static_cast<double>(x) * k) * dir;
    return (q == 0 || q == 3) ? G <= 0.0 : G >= 0.0;
  };

  const S64 lx = pptLowerLeft->x, ly = pptLowerLeft->y;
  G_IMAGE32_vForEachRecord(pImage32->data, pImage32->s32Width, pImage32->s32Height, pImage32->s32Width,
                           [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec, bool) {
                             const S64 x = lx + c, y = ly + r;
                             if (rec.a == 0 || !bInClip(pDest, x, y) || !bInSector(x, y)) return;
                             G_PIXEL16* pPix = pAt(pDest, x, y);
                             *pPix = G_PIXEL_colorBlendImageShift(G_PIXEL_colorFromRgb(rec.r, rec.g, rec.b), *pPix,
                                                                  rec.a);
                           });
}
