// Line drawing for menus, overlays, radar and diagnostic views, run in the task
// that owns the surface. Vertical and horizontal runs are clamped to the clip
// rectangle and written as words; any other line uses the symmetric
// double-step algorithm of Wu and Rokne, which draws from both ends towards the
// middle, so a line lights the same pixels whichever end it is given from.
#include "g_line.h"

#include <algorithm>
#include <cstdlib>

#include "g_pixel.h"

namespace {

bool bClipEmpty(const BITMAP* p) { return p->s32ClipLeft > p->s32ClipRight || p->s32ClipBottom > p->s32ClipTop; }

// Column x from y0 to y1 (either order) clamped to the clip rectangle; each
// pixel is blended when u8Alpha is not 0.
void vVerticalRun(const BITMAP* p, PIXEL x, PIXEL y0, PIXEL y1, COLOR color, U8 u8Alpha) {
  if (bClipEmpty(p) || x < p->s32ClipLeft || x > p->s32ClipRight) return;
  y0 = std::clamp(y0, p->s32ClipBottom, p->s32ClipTop);
  y1 = std::clamp(y1, p->s32ClipBottom, p->s32ClipTop);
  if (y0 > y1) std::swap(y0, y1);
  // Row y1 is the highest and so the first in the buffer.
  G_PIXEL16* pPix = G_PIXEL_pLogical(p, x, y1);
  const S64 stride = p->__u32PixelWidthOfBuffer;
  for (PIXEL y = y1; y >= y0; --y, pPix += stride) *pPix = G_PIXEL_colorBlend(color, *pPix, u8Alpha);
}

void vHorizontalRun(const BITMAP* p, PIXEL x0, PIXEL x1, PIXEL y, COLOR color, U8 u8Alpha) {
  if (bClipEmpty(p) || y < p->s32ClipBottom || y > p->s32ClipTop) return;
  x0 = std::clamp(x0, p->s32ClipLeft, p->s32ClipRight);
  x1 = std::clamp(x1, p->s32ClipLeft, p->s32ClipRight);
  if (x0 > x1) std::swap(x0, x1);
  G_PIXEL16* pPix = G_PIXEL_pLogical(p, x0, y);
  const size_t n = static_cast<size_t>(x1 - x0) + 1;
  G_PIXEL_vBlendRun(pPix, n, color, u8Alpha);
}

// The general line routine, every pixel through the clipped put. Coordinates
// are taken 64-bit so that far-off ends cannot overflow.
class SymmetricLine {
 public:
  SymmetricLine(const BITMAP* p, COLOR color) : m_p(p), m_color(color) {}

  void vDraw(S64 x0, S64 y0, S64 x1, S64 y1) {
    S64 dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    const S64 step = ((x1 - x0 < 0) == (y1 - y0 < 0)) ? 1 : -1;
    if (dy > dx) {
      // The major axis is the longer one: exchange the axes while plotting.
      m_bReverse = true;
      std::swap(x0, y0);
      std::swap(x1, y1);
      std::swap(dx, dy);
    }
    // End a is the end with the smaller major coordinate.
    S64 xa = x0, ya = y0, xb = x1, yb = y1;
    if (x0 > x1) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const S64 n = (dx - 1) / 4, rest = (dx - 1) % 4;
    vPlot(xa, ya);
    vPlot(xb, yb);
    const S64 incr2 = 4 * dy - 2 * dx;
    if (incr2 < 0) {
      // Gentle half: patterns 1, 2 and 3.
      const S64 c = 2 * dy, incr1 = 2 * c;
      S64 D = incr1 - dx;
      for (S64 i = 0; i < n; ++i) {
        ++xa;
        --xb;
        if (D < 0) {
          vPlot(xa, ya), vPlot(++xa, ya);
          vPlot(xb, yb), vPlot(--xb, yb);
          D += incr1;
        } else {
          vPattern23(D < c, xa, ya, xb, yb, step);
          D += incr2;
        }
      }
      if (rest > 0) {
        if (D < 0) {
          vPlot(++xa, ya);
          if (rest > 1) vPlot(++xa, ya);
          if (rest > 2) vPlot(--xb, yb);
        } else {
          vRest23(D < c, rest, xa, ya, xb, yb, step, true);
        }
      }
    } else {
      // Steep half: patterns 4, 2 and 3.
      const S64 c = 2 * (dy - dx), incr1 = 2 * c;
      S64 D = incr1 + dx;
      for (S64 i = 0; i < n; ++i) {
        ++xa;
        --xb;
        if (D > 0) {
          vPlot(xa, ya += step), vPlot(++xa, ya += step);
          vPlot(xb, yb -= step), vPlot(--xb, yb -= step);
          D += incr1;
        } else {
          vPattern23(D < c, xa, ya, xb, yb, step);
          D += incr2;
        }
      }
      if (rest > 0) {
        if (D > 0) {
          vPlot(++xa, ya += step);
          if (rest > 1) vPlot(++xa, ya += step);
          if (rest > 2) vPlot(--xb, yb -= step);
        } else {
          // With pattern 3 the third pixel moves on the minor axis only past c.
          vRest23(D < c, rest, xa, ya, xb, yb, step, D > c);
        }
      }
    }
  }

 private:
  void vPlot(S64 x, S64 y) {
    if (m_bReverse) std::swap(x, y);
    if (x < m_p->s32ClipLeft || x > m_p->s32ClipRight || y < m_p->s32ClipBottom || y > m_p->s32ClipTop) return;
    *G_PIXEL_pLogical(m_p, static_cast<PIXEL>(x), static_cast<PIXEL>(y)) = m_color;
  }

  // One step of pattern 2 (advance, then advance with a minor move) or
  // pattern 3 (the minor move first) at both ends; the ends have advanced once.
  void vPattern23(bool bPattern2, S64& xa, S64& ya, S64& xb, S64& yb, S64 step) {
    if (bPattern2) {
      vPlot(xa, ya), vPlot(++xa, ya += step);
      vPlot(xb, yb), vPlot(--xb, yb -= step);
    } else {
      vPlot(xa, ya += step), vPlot(++xa, ya);
      vPlot(xb, yb -= step), vPlot(--xb, yb);
    }
  }

  // The last one to three pixels after the steps, with pattern 2 or 3.
  void vRest23(bool bPattern2, S64 rest, S64& xa, S64& ya, S64& xb, S64& yb, S64 step, bool bThirdMoves) {
    if (bPattern2) {
      vPlot(++xa, ya);
      if (rest > 1) vPlot(++xa, ya += step);
      if (rest > 2) vPlot(--xb, yb);
    } else {
      vPlot(++xa, ya += step);
      if (rest > 1) vPlot(++xa, ya);
      if (rest > 2) {
        if (bThirdMoves) yb -= step;
        vPlot(--xb, yb);
      }
    }
  }

  const BITMAP* m_p;
  COLOR m_color;
  bool m_bReverse = false;
};

void vDrawLine(BITMAP* pDest, COLOR color, const POINT* pStart, const POINT* pEnd, U8 u8Alpha) {
  if (pStart->x == pEnd->x) {
    vVerticalRun(pDest, pStart->x, pStart->y, pEnd->y, color, u8Alpha);
  } else if (pStart->y == pEnd->y) {
    vHorizontalRun(pDest, pStart->x, pEnd->x, pStart->y, color, u8Alpha);
  } else {
    SymmetricLine(pDest, color).vDraw(pStart->x, pStart->y, pEnd->x, pEnd->y);
  }
}

}  // namespace

void G_LINE_vDraw(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd) { vDrawLine(pDest, color, pStart, pEnd, 0); }

void G_LINE_vDrawAlpha(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, U8 u8Alpha) {
  vDrawLine(pDest, color, pStart, pEnd, u8Alpha);
}

void G_LINE_vDrawPatterned(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, PATTERN pattern) {
  const bool bVertical = pStart->x == pEnd->x;
  if (!bVertical && pStart->y != pEnd->y) return;
  const PIXEL left = pDest->s32ClipLeft_full_screen, right = pDest->s32ClipRight_full_screen;
  const PIXEL bottom = pDest->s32ClipBottom_full_screen, top = pDest->s32ClipTop_full_screen;
  if (left > right || bottom > top) return;
  // The fixed coordinate must lie inside; the running ones are clamped and
  // handed back to the caller.
  PIXEL* pnStart = bVertical ? &pStart->y : &pStart->x;
  PIXEL* pnEnd = bVertical ? &pEnd->y : &pEnd->x;
  const PIXEL nFixed = bVertical ? pStart->x : pStart->y;
  if (bVertical ? (nFixed < left || nFixed > right) : (nFixed < bottom || nFixed > top)) return;
  const PIXEL lo = bVertical ? bottom : left, hi = bVertical ? top : right;
  *pnStart = std::clamp(*pnStart, lo, hi);
  *pnEnd = std::clamp(*pnEnd, lo, hi);
  // Each written pixel also stays inside the (narrower) clip rectangle.
  auto vWrite = [&](PIXEL n) {
    const PIXEL x = bVertical ? nFixed : n, y = bVertical ? n : nFixed;
    if (G_PIXEL_bInClip(pDest, x, y)) *G_PIXEL_pLogical(pDest, x, y) = color;
  };
  if (*pnStart == *pnEnd) {
    vWrite(*pnStart);
    return;
  }
  const PIXEL step = *pnEnd > *pnStart ? 1 : -1;
  U32 u32Bit = 15;
  for (PIXEL n = *pnStart;; n += step) {
    if ((pattern >> u32Bit) & 1u) vWrite(n);
    u32Bit = (u32Bit + 15) & 15;  // 15 down to 0, then again
    if (n == *pnEnd) break;
  }
}
