// Character and string printing. The printers paint pixel by pixel with the
// context's raster operation, switching `colour` between the foreground and
// palette entry 0, and give the context its colour back. The fast printer
// skips the per-pixel clip test when the whole cell lies inside the clip.
#include "chartlib/gf_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "chartlib/gf_walk.h"

namespace {

// A glyph block: byte 0 the advance width, then the rows bottom first.
const UCHAR* pGlyph(const FONT* f, UCHAR c) {
  const UCHAR* p = f->TablePtr + 4 * static_cast<UCHAR>(c - f->FirstChar);
  const U32 u32Offset = static_cast<U32>(p[0]) | static_cast<U32>(p[1]) << 8 | static_cast<U32>(p[2]) << 16 |
                        static_cast<U32>(p[3]) << 24;
  return f->TablePtr + u32Offset;
}

// The pixels of glyph row i, LSB first (fonts up to 32 pixels wide).
inline U32 u32RowBits(const FONT* f, const UCHAR* pBlock, SINT i) {
  const UCHAR* p = pBlock + 1 + static_cast<ptrdiff_t>(i) * f->RowSize;
  U32 u32 = 0;
  for (SINT b = 0; b < f->RowSize && b < 4; ++b) u32 |= static_cast<U32>(p[b]) << (8 * b);
  return u32;
}

inline const FONT* pFont(const GR_CONTEXT* gc) {
  const FONT* f = gc->fntattrib.Fptr;
  return (f != nullptr && f->TablePtr != nullptr) ? f : nullptr;
}

// The opaque background: palette entry 0.
inline U16 u16Background() { return gl_pucPalette != nullptr ? static_cast<U16>(GR_colPaletteEntry(0)) : 0; }

// Screen steps of the glyph's column axis and up axis per font direction:
// upright (0 and 1), a quarter turn counter-clockwise, a quarter turn clockwise.
struct AXES {
  SINT colX, colRow, upX, upRow;
};
constexpr AXES s_aAxes[4] = {
    {1, 0, 0, -1},
    {1, 0, 0, -1},
    {0, -1, -1, 0},
    {0, 1, 1, 0},
};

// Rounds a non-negative value half up.
inline SINT nRoundUp(double d) { return static_cast<SINT>(std::floor(d + 0.5)); }

// The logical pen step of one zoomed cell W x H.
void vStep(const GR_CONTEXT* gc, SINT W, SINT H, SINT* pdx, SINT* pdy) {
  *pdx = 0;
  *pdy = 0;
  const SINT deg = gc->PrintDir;
  if (deg == 0 || gc->fntattrib.fntdir != 0) {
    switch (gc->fntattrib.fntdir & 3) {
      case 0: *pdx = W; break;
      case 1: *pdy = -H; break;
      case 2: *pdy = W; break;
      default: *pdy = -W; break;
    }
    return;
  }
  if (deg == 90 || deg == 270) {
    *pdy = deg == 90 ? H : -H;
    return;
  }
  // Signs from the quadrant, not from the rounded sine and cosine.
  const SINT nCos = (deg < 90 || deg > 270) ? 1 : -1;
  const SINT nSin = deg < 180 ? 1 : -1;
  const double dTan = std::fabs(std::tan(deg * (std::numbers::pi / 180.0)));
  if (dTan < static_cast<double>(H) / W) {
    *pdx = nCos * W;
    *pdy = nSin * nRoundUp(W * dTan);
  } else {
    *pdy = nSin * H;
    *pdx = nCos * nRoundUp(H / dTan);
  }
}

}  // namespace

ERRORCODE gf_PrintFastChar(GR_CONTEXT* gc, UCHAR c) {
  const FONT* f = pFont(gc);
  if (f == nullptr) return GR_WARN_CLIPPED;
  const UCHAR* pBlock = pGlyph(f, c);
  const SINT w = std::min<SINT>(pBlock[0], f->PixWidth), h = f->PixHeight;
  const SINT x0 = gc->cp.px, row0 = gc->cp.py;
  const bool bOpaque = gc->transpflag == 0;
  const GL_COLOUR colFore = gc->colour, colBack = u16Background();
  const bool bInside = x0 >= gc->cliporig.px && x0 + w - 1 <= gc->cliplim.px && row0 - h + 1 >= gc->cliporig.py &&
                       row0 <= gc->cliplim.py;
  ERRORCODE e = GR_OK;
  for (SINT i = 0; i < h; ++i) {
    const U32 u32Bits = u32RowBits(f, pBlock, i);
    const SINT row = row0 - i;
    for (SINT k = 0; k < w; ++k) {
      const bool bSet = ((u32Bits >> k) & 1u) != 0;
      if (!bSet && !bOpaque) continue;
      if (!bInside && !gf_walk::bInClip(gc, x0 + k, row)) {
        e = GR_WARN_CLIPPED;
        continue;
      }
      gc->colour = bSet ? colFore : colBack;
      gf_walk::vPut(gc, x0 + k, row);
    }
  }
  gc->colour = colFore;
  gc->cp.px = x0 + w;
  return e;
}

ERRORCODE gf_PrintChar(GR_CONTEXT* gc, UCHAR c) {
  const FONT* f = pFont(gc);
  if (f == nullptr) return GR_WARN_CLIPPED;
  const SINT zx = gc->fntattrib.zx, zy = gc->fntattrib.zy;
  if (zx == 0 || zy == 0) return GR_OK;  // nothing to draw, and no step to take
  const UCHAR* pBlock = pGlyph(f, c);
  const SINT w = std::min<SINT>(pBlock[0], f->PixWidth), h = f->PixHeight;
  const AXES& a = s_aAxes[gc->fntattrib.fntdir & 3];
  const SINT x0 = gc->cp.px, row0 = gc->cp.py;
  const bool bOpaque = gc->transpflag == 0;
  const GL_COLOUR colFore = gc->colour, colBack = u16Background();
  ERRORCODE e = GR_OK;
  for (SINT i = 0; i < h; ++i) {
    const U32 u32Bits = u32RowBits(f, pBlock, i);
    for (SINT m = 0; m < zy; ++m) {
      const SINT up = i * zy + m;
      for (SINT k = 0; k < w; ++k) {
        const bool bSet = ((u32Bits >> k) & 1u) != 0;
        if (!bSet && !bOpaque) continue;
        gc->colour = bSet ? colFore : colBack;
        for (SINT n = 0; n < zx; ++n) {
          const SINT along = k * zx + n;
          const SINT x = x0 + a.colX * along + a.upX * up;
          const SINT row = row0 + a.colRow * along + a.upRow * up;
          if (!gf_walk::bInClip(gc, x, row)) {
            e = GR_WARN_CLIPPED;
            continue;
          }
          gf_walk::vPut(gc, x, row);
        }
      }
    }
  }
  gc->colour = colFore;
  SINT dx = 0, dy = 0;
  vStep(gc, zx * w, zy * h, &dx, &dy);
  gc->cp = PIXELPOS{x0 + dx, row0 - dy};
  return e;
}

ERRORCODE gr_PrintString(GR_CONTEXT* gc, const char* pcText) {
  const auto* p = reinterpret_cast<const UCHAR*>(pcText);
  const SINT n = static_cast<SINT>(std::strlen(pcText));
  const FONTATTRIB& fa = gc->fntattrib;
  ERRORCODE e = GR_OK;
  if (fa.fntdir == 0 && fa.zx == 1 && fa.zy == 1 && gc->PrintDir == 0) {
    for (SINT i = 0; i < n && !NV_bIsError(e); ++i) e = gf_PrintFastChar(gc, p[i]);
  } else if (fa.fntdir == 0 && gc->PrintDir >= 90 && gc->PrintDir <= 269) {
    for (SINT i = n - 1; i >= 0 && !NV_bIsError(e); --i) e = gf_PrintChar(gc, p[i]);
  } else {
    for (SINT i = 0; i < n && !NV_bIsError(e); ++i) e = gf_PrintChar(gc, p[i]);
  }
  return e;
}

SINT gf_GetPStrLen(const GR_CONTEXT* gc, const FONT* font, const char* pcText, char mode) {
  const auto* p = reinterpret_cast<const UCHAR*>(pcText);
  SINT n = 0;
  if (mode == 'S' || mode == 's') {
    n = static_cast<SINT>(std::strlen(pcText));
  } else if (mode == 'L' || mode == 'l') {
    n = p[0];
    ++p;
  } else {
    return -1;
  }
  if (font == nullptr || font->TablePtr == nullptr) return 0;
  SINT nWidth = 0;
  for (SINT i = 0; i < n; ++i) nWidth += pGlyph(font, p[i])[0];
  return nWidth * gc->fntattrib.zx;
}

SINT gr_GetPStrLen(const GR_CONTEXT* gc, const char* pcText, char mode) {
  return gf_GetPStrLen(gc, gc->fntattrib.Fptr, pcText, mode);
}

ERRORCODE gr_StringPixelDim(const GR_CONTEXT* gc, const char* pcText, SINT out[2]) {
  if (gc->fntattrib.fntdir != 0 || gc->PrintDir != 0) return GR_ERR_DIRECTION;
  const FONT* f = gc->fntattrib.Fptr;
  out[0] = gr_GetPStrLen(gc, pcText, 'S');
  out[1] = f != nullptr ? gc->fntattrib.zy * f->PixHeight : 0;
  return GR_OK;
}
