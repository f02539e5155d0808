// Rectangles for menus, readouts, dialogs and pop-ups, drawn in the task that
// owns the surface. Plain boxes are built from lines; rounded corners follow
// the half-step tracings of g_trace.h, so every pixel is decided in integers.
// The blended forms touch each pixel of the shape once (except the plain
// blended outline, whose corners lie on two edges).
#include "g_box.h"

#include <algorithm>
#include <cstdlib>

#include "g_line.h"
#include "g_pixel.h"
#include "g_trace.h"

namespace {

struct BOX_GEOMETRY {
  S64 x0, y0, right, top;   // the box
  S64 cxL, cxR, cyB, cyT;   // corner centres
};

BOX_GEOMETRY boxGeometry(const POINT* pAnchor, U32 u32Width, U32 u32Height, U32 u32Radius) {
  BOX_GEOMETRY g{};
  g.x0 = pAnchor->x;
  g.y0 = pAnchor->y;
  g.right = g.x0 + u32Width - 1;
  g.top = g.y0 + u32Height - 1;
  g.cxL = g.x0 + u32Radius;
  g.cxR = g.right - u32Radius;
  g.cyB = g.y0 + u32Radius;
  g.cyT = g.top - u32Radius;
  return g;
}

// Lines and pixels take 32-bit coordinates; larger values lie off any surface
// and are pinned just outside it so that they are still clipped away.
PIXEL nPin(S64 v) { return static_cast<PIXEL>(std::clamp<S64>(v, -0x40000000LL, 0x40000000LL)); }

void vLine(BITMAP* p, COLOR color, S64 x0, S64 y0, S64 x1, S64 y1, U8 u8Alpha) {
  POINT a{nPin(x0), nPin(y0)}, b{nPin(x1), nPin(y1)};
  if (u8Alpha == 0) {
    G_LINE_vDraw(p, color, &a, &b);
  } else {
    G_LINE_vDrawAlpha(p, color, &a, &b, u8Alpha);
  }
}

void vPoint(const BITMAP* p, COLOR color, S64 x, S64 y, U8 u8Alpha) {
  if (x < p->s32ClipLeft || x > p->s32ClipRight || y < p->s32ClipBottom || y > p->s32ClipTop) return;
  G_PIXEL16* pPix = G_PIXEL_pLogical(p, static_cast<PIXEL>(x), static_cast<PIXEL>(y));
  *pPix = G_PIXEL_colorBlend(color, *pPix, u8Alpha);
}

void vOutline(BITMAP* p, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height, U8 u8Alpha) {
  if (u32Width == 0 || u32Height == 0) return;
  const BOX_GEOMETRY g = boxGeometry(pAnchor, u32Width, u32Height, 0);
  vLine(p, color, g.x0, g.y0, g.x0, g.top, u8Alpha);
  vLine(p, color, g.right, g.y0, g.right, g.top, u8Alpha);
  vLine(p, color, g.x0, g.y0, g.right, g.y0, u8Alpha);
  vLine(p, color, g.x0, g.top, g.right, g.top, u8Alpha);
}

void vFilled(BITMAP* p, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height, U8 u8Alpha) {
  if (u32Width == 0 || u32Height == 0) return;
  const BOX_GEOMETRY g = boxGeometry(pAnchor, u32Width, u32Height, 0);
  // Only the rows inside the clip rectangle can show.
  const S64 yLo = std::max<S64>(g.y0, p->s32ClipBottom), yHi = std::min<S64>(g.top, p->s32ClipTop);
  for (S64 y = yLo; y <= yHi; ++y) vLine(p, color, g.x0, y, g.right, y, u8Alpha);
}

void vRoundedOutline(BITMAP* p, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height, U32 u32Radius,
                     U8 u8Alpha) {
  if (u32Radius == 0) {
    vOutline(p, color, pAnchor, u32Width, u32Height, u8Alpha);
    return;
  }
  if (u32Width == 0 || u32Height == 0) return;
  const BOX_GEOMETRY g = boxGeometry(pAnchor, u32Width, u32Height, u32Radius);
  vLine(p, color, g.cxR, g.y0, g.cxL, g.y0, u8Alpha);
  vLine(p, color, g.cxR, g.top, g.cxL, g.top, u8Alpha);
  vLine(p, color, g.right, g.cyT, g.right, g.cyB, u8Alpha);
  vLine(p, color, g.x0, g.cyT, g.x0, g.cyB, u8Alpha);
  // Consecutive plots may repeat a point, and the first plot lies on the
  // straight edges: skip those so that a blended outline is blended once.
  S64 aLast = -1, bLast = -1;
  const S64 R = u32Radius;
  G_TRACE_vRun(G_TRACE_KIND::OUTLINE, 2 * R, [&](S64 a, S64 b) {
    if (a == aLast && b == bLast) return;
    aLast = a;
    bLast = b;
    if (a == 0 && b == R) return;
    vPoint(p, color, g.cxL - b, g.cyT + a, u8Alpha);
    vPoint(p, color, g.cxL - b, g.cyB - a, u8Alpha);
    vPoint(p, color, g.cxR + b, g.cyT + a, u8Alpha);
    vPoint(p, color, g.cxR + b, g.cyB - a, u8Alpha);
    if (a == b) return;  // the other four points are the same ones
    vPoint(p, color, g.cxL - a, g.cyT + b, u8Alpha);
    vPoint(p, color, g.cxL - a, g.cyB - b, u8Alpha);
    vPoint(p, color, g.cxR + a, g.cyT + b, u8Alpha);
    vPoint(p, color, g.cxR + a, g.cyB - b, u8Alpha);
  });
}

// The widest span of the filled rounded shape on row y as [xL, xR]; FALSE
// when no corner line or middle row reaches it. Every span of a row is
// centred on the box, so the widest is their union.
bool bRoundedRowSpan(const BOX_GEOMETRY& g, S64 R, S64 y, S64& xL, S64& xR) {
  const S64 d = g.cxR - g.cxL;
  bool bAny = false;
  S64 best = 0;  // the extension beyond the corner centres of the widest span
  auto vTake = [&](S64 e) {
    if (!bAny || std::llabs(d + 2 * e) > std::llabs(d + 2 * best)) best = e;
    bAny = true;
  };
  if (y >= g.cyB && y <= g.cyT) vTake(R);
  const S64 kTop = y - g.cyT, kBottom = g.cyB - y;
  const bool bTop = kTop >= 0 && kTop <= R, bBottom = kBottom >= 0 && kBottom <= R;
  if (bTop || bBottom) {
    G_TRACE_vRun(G_TRACE_KIND::FILLED, 2 * R, [&](S64 a, S64 b) {
      for (const S64 k : {bTop ? kTop : -1, bBottom ? kBottom : -1}) {
        if (k == b) vTake(a);
        if (k == a) vTake(b);
      }
    });
  }
  if (!bAny) return false;
  xL = std::min(g.cxL - best, g.cxR + best);
  xR = std::max(g.cxL - best, g.cxR + best);
  return true;
}

}  // namespace

void G_BOX_vDraw(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height) {
  vOutline(pDest, color, pAnchor, u32Width, u32Height, 0);
}

void G_BOX_vDrawFilled(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height) {
  vFilled(pDest, color, pAnchor, u32Width, u32Height, 0);
}

void G_BOX_vDrawAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height, U8 u8Alpha) {
  vOutline(pDest, color, pAnchor, u32Width, u32Height, u8Alpha);
}

void G_BOX_vDrawFilledAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                            U8 u8Alpha) {
  vFilled(pDest, color, pAnchor, u32Width, u32Height, u8Alpha);
}

void G_BOX_vDrawRounded(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                        U32 u32Radius) {
  vRoundedOutline(pDest, color, pAnchor, u32Width, u32Height, u32Radius, 0);
}

void G_BOX_vDrawRoundedAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                             U32 u32Radius, U8 u8Alpha) {
  vRoundedOutline(pDest, color, pAnchor, u32Width, u32Height, u32Radius, u8Alpha);
}

void G_BOX_vDrawRoundedFilled(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                              U32 u32Radius) {
  if (u32Radius == 0) {
    vFilled(pDest, color, pAnchor, u32Width, u32Height, 0);
    return;
  }
  if (u32Width == 0 || u32Height == 0) return;
  const BOX_GEOMETRY g = boxGeometry(pAnchor, u32Width, u32Height, u32Radius);
  const S64 yLo = std::max<S64>(g.cyB, pDest->s32ClipBottom), yHi = std::min<S64>(g.cyT, pDest->s32ClipTop);
  for (S64 y = yLo; y <= yHi; ++y) vLine(pDest, color, g.x0, y, g.right, y, 0);
  G_TRACE_vRun(G_TRACE_KIND::FILLED, 2 * static_cast<S64>(u32Radius), [&](S64 a, S64 b) {
    vLine(pDest, color, g.cxL - a, g.cyT + b, g.cxR + a, g.cyT + b, 0);
    vLine(pDest, color, g.cxL - b, g.cyT + a, g.cxR + b, g.cyT + a, 0);
    vLine(pDest, color, g.cxL - a, g.cyB - b, g.cxR + a, g.cyB - b, 0);
    vLine(pDest, color, g.cxL - b, g.cyB - a, g.cxR + b, g.cyB - a, 0);
  });
}

void G_BOX_vDrawRoundedFilledAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                                   U32 u32Radius, U8 u8Alpha) {
  if (u32Radius == 0) {
    vFilled(pDest, color, pAnchor, u32Width, u32Height, u8Alpha);
    return;
  }
  if (u32Width == 0 || u32Height == 0) return;
  const BOX_GEOMETRY g = boxGeometry(pAnchor, u32Width, u32Height, u32Radius);
  const S64 R = u32Radius;
  // Every row of the shape once, over its widest extent.
  const S64 yLo = std::max<S64>(std::min(g.y0, g.cyB - R), pDest->s32ClipBottom);
  const S64 yHi = std::min<S64>(std::max(g.top, g.cyT + R), pDest->s32ClipTop);
  for (S64 y = yLo; y <= yHi; ++y) {
    S64 xL = 0, xR = 0;
    if (bRoundedRowSpan(g, R, y, xL, xR)) vLine(pDest, color, xL, y, xR, y, u8Alpha);
  }
}
