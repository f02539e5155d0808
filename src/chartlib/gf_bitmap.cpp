// Icon printing. Both printers select the icon, paint it pixel by pixel with
// the clip test, and give the context its colour back.
#include "chartlib/gf_bitmap.h"

#include "chartlib/gf_line.h"
#include "chartlib/gf_walk.h"

namespace {

// Screen steps of the icon's column axis and up axis per direction.
struct AXES {
  SINT colX, colRow, upX, upRow;
};
constexpr AXES s_aAxes[4] = {
    {1, 0, 0, -1},   // unturned
    {0, 1, 1, 0},    // a quarter turn clockwise
    {-1, 0, 0, 1},   // half a turn
    {0, -1, -1, 0},  // a quarter turn counter-clockwise
};

// Selects icon n of the context's table; FALSE for an empty table.
bool bSelect(GR_CONTEXT* gc, SINT n, const BITMAP_INFO** ppInfo) {
  const BITMAP_INFO& info = BitmapInfo[gc->bmpattrib.type % GR_BITMAP_SLOTS];
  if (info.data == nullptr || info.width <= 0 || info.height <= 0) return false;
  gc->bmpattrib.index = static_cast<BMAPTABLENDX>(n);
  gc->bmpattrib.ptr = info.data + static_cast<ptrdiff_t>(n) * info.bytesPerIcon;
  *ppInfo = &info;
  return true;
}

inline SINT nNibble(const UCHAR* pRow, SINT j) { return (j & 1) ? (pRow[j >> 1] & 0x0F) : (pRow[j >> 1] >> 4); }

inline bool bTransparent(const GR_CONTEXT* gc, SINT v) {
  return gc->transpflag != 0 && static_cast<GL_COLOUR>(v) == gc->bmpattrib.transpcolour;
}

}  // namespace

ERRORCODE gr_PrintBitmapWithType(GR_CONTEXT* gc, SINT slot, SINT n) {
  gc->bmpattrib.type = static_cast<BMAPTYPE>(slot);
  gc->bmpattrib.index = 0;
  const BITMAP_INFO& info = BitmapInfo[gc->bmpattrib.type % GR_BITMAP_SLOTS];
  gc->bmpattrib.ptr = info.data != nullptr ? info.data + info.bytesPerIcon : nullptr;
  if (gc->bmpattrib.bmpdir == 0 && gc->bmpattrib.zx == 1 && gc->bmpattrib.zy == 1) return gf_PrintFastBitmap(gc, n);
  return gf_PrintBitmap(gc, n);
}

ERRORCODE gf_PrintFastBitmap(GR_CONTEXT* gc, SINT n) {
  const BITMAP_INFO* pInfo = nullptr;
  if (!bSelect(gc, n, &pInfo) || gl_pucPalette == nullptr) return GR_WARN_CLIPPED;
  const GL_COLOUR colSaved = gc->colour;
  ERRORCODE e = GR_OK;
  for (SINT i = 0; i < pInfo->height; ++i) {
    const UCHAR* pRow = gc->bmpattrib.ptr + static_cast<ptrdiff_t>(i) * pInfo->bytesPerRow;
    const SINT row = gc->cp.py - i;
    for (SINT j = 0; j < pInfo->width; ++j) {
      const SINT v = nNibble(pRow, j);
      if (bTransparent(gc, v)) continue;
      const SINT x = gc->cp.px + j;
      if (!GF_bInClip(gc, x, row)) {
        e = GR_WARN_CLIPPED;
        continue;
      }
      gc->colour = GR_colPaletteEntry(v);
      gf_walk::vPut(gc, x, row);
    }
  }
  gc->colour = colSaved;
  return e;
}

ERRORCODE gf_PrintBitmap(GR_CONTEXT* gc, SINT n) {
  const BITMAP_INFO* pInfo = nullptr;
  if (!bSelect(gc, n, &pInfo) || gl_pucPalette == nullptr) return GR_WARN_CLIPPED;
  const AXES& a = s_aAxes[gc->bmpattrib.bmpdir & 3];
  const SINT zx = gc->bmpattrib.zx, zy = gc->bmpattrib.zy;
  const GL_COLOUR colSaved = gc->colour;
  ERRORCODE e = GR_OK;
  for (SINT i = 0; i < pInfo->height; ++i) {
    const UCHAR* pRow = gc->bmpattrib.ptr + static_cast<ptrdiff_t>(i) * pInfo->bytesPerRow;
    for (SINT m = 0; m < zy; ++m) {
      const SINT up = i * zy + m;
      for (SINT j = 0; j < pInfo->width; ++j) {
        const SINT v = nNibble(pRow, j);
        if (bTransparent(gc, v)) continue;
        for (SINT k = 0; k < zx; ++k) {
          const SINT col = j * zx + k;
          const SINT x = gc->cp.px + a.colX * col + a.upX * up;
          const SINT row = gc->cp.py + a.colRow * col + a.upRow * up;
          if (!GF_bInClip(gc, x, row)) {
            e = GR_WARN_CLIPPED;
            continue;
          }
          gc->colour = GR_colPaletteEntry(v);
          gf_PutPixel(gc, x, row);
        }
      }
    }
  }
  gc->colour = colSaved;
  return e;
}
