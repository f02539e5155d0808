// The upright painter of 16-bit run-coded pictures (gauge faces, scales,
// large icons), run in the task that owns the surface; no state.
#include "g_image.h"

#include "g_image_decode.h"
#include "g_pixel.h"

void G_IMAGE_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft) {
  if (pImage == nullptr) return;
  const S64 ax = pptLowerLeft->x, ay = pptLowerLeft->y;
  G_IMAGE_vForEach16(pImage->data, pImage->s32Width, pImage->s32Height, pImage->s32Width,
                     [&](S32 c, S32 r, COLOR color) {
                       const S64 x = ax + c, y = ay + r;
                       if (x < pDest->s32ClipLeft || x > pDest->s32ClipRight || y < pDest->s32ClipBottom ||
                           y > pDest->s32ClipTop) {
                         return;
                       }
                       *G_PIXEL_pLogical(pDest, static_cast<PIXEL>(x), static_cast<PIXEL>(y)) = color;
                     });
}
