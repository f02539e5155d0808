// Painters of the lower part of 16-bit pictures, for bars that grow from the
// bottom; run in the task that owns the surface; no state.
#include "g_image_decode.h"
#include "g_image.h"
#include "g_pixel.h"

namespace {

void vPut(const BITMAP* p, S64 x, S64 y, COLOR color) {
  if (x < p->s32ClipLeft || x > p->s32ClipRight || y < p->s32ClipBottom || y > p->s32ClipTop) return;
  *G_PIXEL_pLogical(p, static_cast<PIXEL>(x), static_cast<PIXEL>(y)) = color;
}

}  // namespace

void G_IMAGE_PART_vPutNew(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                          float fHightPercent) {
  if (pImage == nullptr) return;
  const S32 nRows = G_IMAGE_s32Part(fHightPercent, pImage->s32Height);
  const S32 nCols = G_IMAGE_s32Part(fwidthPercent, pImage->s32Width);
  const S64 ax = pptLowerLeft->x, ay = pptLowerLeft->y;
  G_IMAGE_vForEach16(pImage->data, pImage->s32Width, nRows, nCols,
                     [&](S32 c, S32 r, COLOR color) { vPut(pDest, ax + c, ay + r, color); });
}

void G_IMAGE_PART_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                       float fHightPercent) {
  if (pImage == nullptr || pImage->data == nullptr) return;
  // Fractions above 1 would read past the picture: they are cut to 1.
  const S32 nRows = G_IMAGE_s32Part(fHightPercent, pImage->s32Height);
  const S32 w = G_IMAGE_s32Part(fwidthPercent, pImage->s32Width);
  const auto* pu8 = static_cast<const U8*>(pImage->data);
  for (S32 r = 0; r < nRows; ++r) {
    for (S32 c = 0; c < w; ++c) {
      U16 u16;
      __builtin_memcpy(&u16, pu8 + 2 * (static_cast<size_t>(r) * w + c), sizeof u16);
      vPut(pDest, static_cast<S64>(pptLowerLeft->x) + c, static_cast<S64>(pptLowerLeft->y) + r, u16);
    }
  }
}
