// Partial painters of 32-bit pictures: the lower part for bar fills and the
// half-plane cut for dial pointers. Run in the task that owns the surface; no
// state; every write inside the destination's clip rectangle.
#include <cmath>
#include <numbers>

#include "g_image32.h"
#include "g_image_decode.h"
#include "g_pixel.h"

namespace {

void vBlend255(const BITMAP* p, S64 x, S64 y, const G_IMAGE32_RECORD& rec) {
  if (rec.a == 0) return;
  if (x < p->s32ClipLeft || x > p->s32ClipRight || y < p->s32ClipBottom || y > p->s32ClipTop) return;
  G_PIXEL16* pPix = G_PIXEL_pLogical(p, static_cast<PIXEL>(x), static_cast<PIXEL>(y));
  *pPix = G_PIXEL_colorBlendImage255(G_PIXEL_colorFromRgb(rec.r, rec.g, rec.b), *pPix, rec.a);
}

}  // namespace

void G_IMAGE32_PART_vPutNew(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, float fwidthPercent,
                            float fHightPercent) {
  if (pImage32 == nullptr) return;
  const S32 nRows = G_IMAGE_s32Part(fHightPercent, pImage32->s32Height);
  const S32 nCols = G_IMAGE_s32Part(fwidthPercent, pImage32->s32Width);
  const S64 ax = pptLowerLeft->x, ay = pptLowerLeft->y;
  G_IMAGE32_vForEachRecord(pImage32->data, pImage32->s32Width, nRows, nCols,
                           [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec, bool) { vBlend255(pDest, ax + c, ay + r, rec); });
}

void G_IMAGE32_PART_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, const POINT* pptCenter,
                         U32 u32RotatedAngle) {
  if (pImage32 == nullptr) return;
  const double t = std::tan(u32RotatedAngle * std::numbers::pi / 180.0);
  const double cx = pptCenter->x, cy = pptCenter->y;
  const bool bLowerLeft = u32RotatedAngle >= 1 && u32RotatedAngle <= 180;
  const S64 ax = pptLowerLeft->x, ay = pptLowerLeft->y;
  G_IMAGE32_vForEachRecord(pImage32->data, pImage32->s32Width, pImage32->s32Height, pImage32->s32Width,
                           [&](S32 c, S32 r, const G_IMAGE32_RECORD& rec, bool bRun) {
                             const S64 x = ax + c, y = ay + r;
                             if (!bRun) {
                               // y is compared as an unsigned value.
                               const double dy = static_cast<double>(static_cast<U32>(y));
                               const double dx = static_cast<double>(x);
                               const bool bDraw = bLowerLeft ? (dx < cx && dy < cy - (cx - dx) / t)
                                                             : (dx <= cx || dy >= cy + (dx - cx) / t);
                               if (!bDraw) return;
                             }
                             vBlend255(pDest, x, y, rec);
                           });
}
