// Circles for overlays, range rings and diagnostic views, traced with the
// half-step circle recurrence of g_trace.h (integers only) in the task that
// owns the surface.
#include "g_circle.h"

#include <algorithm>

#include "g_line.h"
#include "g_pixel.h"
#include "g_trace.h"

namespace {

void vPut(const BITMAP* p, COLOR color, S64 x, S64 y) {
  if (x < p->s32ClipLeft || x > p->s32ClipRight || y < p->s32ClipBottom || y > p->s32ClipTop) return;
  *G_PIXEL_pLogical(p, static_cast<PIXEL>(x), static_cast<PIXEL>(y)) = color;
}

void vOutline(BITMAP* p, COLOR color, const POINT* pCenter, U32 u32Diameter, bool bBound) {
  const S64 cx = pCenter->x, cy = pCenter->y;
  const S64 xMax = std::max<S64>(p->pixels_wide - 1, 0), yMax = std::max<S64>(p->pixels_high - 1, 0);
  auto vPlot = [&](S64 x, S64 y) {
    if (bBound) {
      x = std::clamp<S64>(x, 0, xMax);
      y = std::clamp<S64>(y, 0, yMax);
    }
    vPut(p, color, x, y);
  };
  G_TRACE_vRun(G_TRACE_KIND::CIRCLE, u32Diameter, [&](S64 a, S64 b) {
    vPlot(cx + a, cy + b), vPlot(cx - a, cy + b), vPlot(cx + a, cy - b), vPlot(cx - a, cy - b);
    vPlot(cx + b, cy + a), vPlot(cx - b, cy + a), vPlot(cx + b, cy - a), vPlot(cx - b, cy - a);
  });
}

void vRow(BITMAP* p, COLOR color, S64 x0, S64 x1, S64 y) {
  auto nPin = [](S64 v) { return static_cast<PIXEL>(std::clamp<S64>(v, -0x40000000LL, 0x40000000LL)); };
  POINT a{nPin(x0), nPin(y)}, b{nPin(x1), nPin(y)};
  G_LINE_vDraw(p, color, &a, &b);
}

}  // namespace

void G_CIRCLE_vDraw(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter) {
  vOutline(pDest, color, pCenter, u32Diameter, true);
}

void G_CIRCLE_vDrawWithNoBound(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter) {
  vOutline(pDest, color, pCenter, u32Diameter, false);
}

void G_CIRCLE_vDrawFilled(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter) {
  if (static_cast<S32>(u32Diameter) < 0) return;
  const S64 cx = pCenter->x, cy = pCenter->y;
  G_TRACE_vRun(G_TRACE_KIND::CIRCLE, u32Diameter, [&](S64 a, S64 b) {
    vRow(pDest, color, cx - a, cx + a, cy + b);
    vRow(pDest, color, cx - b, cx + b, cy + a);
    vRow(pDest, color, cx - a, cx + a, cy - b);
    vRow(pDest, color, cx - b, cx + b, cy - a);
  });
}
