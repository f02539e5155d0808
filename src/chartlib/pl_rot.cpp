// Chart coordinates into the chart image.
#include "chartlib/pl_rot.h"

#include <numbers>

ERRORCODE plr_RotatePointOnChartArea(const PLTK_WINDOWINFO* windowInfo, const POINT* point, SINT rotate, POINT* out) {
  SINT dx = point->x - windowInfo->ptrCenterRel->x;
  SINT dy = point->y - windowInfo->ptrCenterRel->y;
  if (rotate == 1) {
    const ERRORCODE e = gr_RotatePoint(windowInfo->ptrRotContext, dx, dy, &dx, &dy);
    if (e != GR_OK) return e;
  }
  out->x = dx + windowInfo->ptrCenterPixel->x;
  out->y = dy + windowInfo->ptrCenterPixel->y;
  return NV_OK;
}

ERRORCODE plr_RotateVectorialData(const PLTK_WINDOWINFO* windowInfo, const GP_ROTCONTEXT* rotation, SLONG* points,
                                  SINT count, SINT rotate) {
  const POINT rel = *windowInfo->ptrCenterRel;
  const POINT pix = *windowInfo->ptrCenterPixel;
  const bool bWholeDegrees = static_cast<SINT>(rotation->AngleRad * 180.0 / std::numbers::pi) != 0;
  if (!bWholeDegrees && rel.x == pix.x && rel.y == pix.y) return NV_OK;
  if (count <= 0) return NV_OK;
  SLONG* p = points;
  if (!bWholeDegrees || rotate == 0) {
    for (SINT i = 0; i < count; ++i, p += 2) {
      p[0] += pix.x - rel.x;
      p[1] += pix.y - rel.y;
    }
    return NV_OK;
  }
  for (SINT i = 0; i < count; ++i, p += 2) {
    SINT x = 0, y = 0;
    const ERRORCODE e = gr_RotatePoint(rotation, p[0] - rel.x, p[1] - rel.y, &x, &y);
    if (e != GR_OK) return e;
    p[0] = x + pix.x;
    p[1] = y + pix.y;
  }
  return NV_OK;
}
