// Graphic context set-up and the state setters, and the registries they
// read. Every setter is a few stores; no operation here draws.
#include "chartlib/gr_context.h"

#include <utility>

#include "chartlib/gf_pattern.h"

const COLOR* gl_pucPalette = nullptr;
const FONT* FontsRack[GR_FONT_SLOTS] = {};
PATTERN_INFO PatternInfo[GR_PATTERN_SLOTS] = {};
BITMAP_INFO BitmapInfo[GR_BITMAP_SLOTS] = {};

namespace {

inline SINT s32Row(const GR_CONTEXT* gc, SINT y) { return gc->pixdim.ph - 1 - y; }

inline BOOLEAN bPenInClip(const GR_CONTEXT* gc) {
  return (gc->cp.px >= gc->cliporig.px && gc->cp.px <= gc->cliplim.px && gc->cp.py >= gc->cliporig.py &&
          gc->cp.py <= gc->cliplim.py)
             ? TRUE
             : FALSE;
}

void vClearPatternCounters(GR_CONTEXT* gc) {
  gc->ptrnattrib.curbyte = 0;
  gc->ptrnattrib.curbit = 0;
  gc->ptrnattrib.zxcounter = 0;
  gc->ptrnattrib.zycounter = 0;
}

}  // namespace

ERRORCODE gr_InitGC(GR_CONTEXT* gc, SINT width, SINT height, VSCREENPTR buffer) {
  gc->vsptr = buffer;
  gc->pixdim = PIXELDIM{width, height};
  gc->scrdim = SCREENDIM{(width + 1) / 2, height};
  gc->nbytes = static_cast<UINT32>(gc->scrdim.rowsize) * static_cast<UINT32>(height) * 4u;
  gc->npix = 2;
  gc->cp = PIXELPOS{0, 0};
  gc->mode = GR_MODE_REPLACE;
  gc->colour = 0xFFFF;
  gc->cliporig = PIXELPOS{0, 0};
  gc->cliplim = PIXELPOS{width - 1, height - 1};
  gc->status = GC_VIRTUAL;
  gc->transpflag = 0;
  gc->fntattrib = FONTATTRIB{0, nullptr, 0, 1, 1, 0, 0};
  gc->DrTool = STD_PEN;
  gc->PixelSize = 1;
  gc->PrintDir = 0;
  return GR_OK;
}

ERRORCODE gr_SetVideoGraphMode(GR_CONTEXT* gc) {
  gc->status = GC_PHYSICAL;
  return GR_OK;
}

ERRORCODE gr_ResetVideoGraphMode(GR_CONTEXT* gc) {
  gc->status = GC_VIRTUAL;
  return GR_OK;
}

ERRORCODE gr_SetColorPalette(const COLOR* palette) {
  gl_pucPalette = palette;
  return GR_OK;
}

ERRORCODE gr_SetColor(GR_CONTEXT* gc, SINT c) {
  if (c < 0) {
    gc->colour = static_cast<GL_COLOUR>(c) & 0x7FFFFFFFu;
  } else if (gl_pucPalette != nullptr) {
    gc->colour = GR_colPaletteEntry(c);
  }
  return GR_OK;
}

GL_COLOUR gr_GetColor(const GR_CONTEXT* gc) { return gc->colour; }

ERRORCODE gr_SetPaletteEntry() { return GR_OK; }

ERRORCODE gr_SetGMode(GR_CONTEXT* gc, UCHAR mode) {
  gc->mode = mode;
  return (mode == GR_MODE_XOR && gc->DrTool == BRUSH) ? GR_WARN_XOR_BRUSH : GR_OK;
}

ERRORCODE gr_SetDrawingTool(GR_CONTEXT* gc, DRAWING_TOOL tool) {
  gc->DrTool = tool;
  return (tool == BRUSH && gc->mode == GR_MODE_XOR) ? GR_WARN_BRUSH_XOR : GR_OK;
}

ERRORCODE gr_SetPixelSize(GR_CONTEXT* gc, SINT n) {
  if (n <= 0) return GR_ERR_PEN_WIDTH;
  gc->PixelSize = n;
  return GR_OK;
}

ERRORCODE gr_SetTranspAttr(GR_CONTEXT* gc, SINT flag, GL_COLOUR colour) {
  gc->transpflag = flag;
  gc->bmpattrib.transpcolour = colour;
  return GR_OK;
}

ERRORCODE gr_SetAbsPenPos(GR_CONTEXT* gc, SINT x, SINT y) {
  gc->cp = PIXELPOS{x, s32Row(gc, y)};
  return bPenInClip(gc) ? GR_OK : GR_WARN_CLIPPED;
}

ERRORCODE gr_SetRelPenPos(GR_CONTEXT* gc, SINT dx, SINT dy) {
  gc->cp.px += dx;
  gc->cp.py -= dy;
  return bPenInClip(gc) ? GR_OK : GR_WARN_CLIPPED;
}

ERRORCODE gr_GetLogicPosition(const GR_CONTEXT* gc, SINT out[2]) {
  out[0] = gc->cp.px;
  out[1] = s32Row(gc, gc->cp.py);
  return GR_OK;
}

ERRORCODE gr_SetClipArea(GR_CONTEXT* gc, SINT x, SINT y, SINT w, SINT h) {
  SINT x0 = x, x1 = x + w - 1;
  SINT r0 = s32Row(gc, y), r1 = s32Row(gc, y) - h + 1;
  if (x0 > x1) std::swap(x0, x1);
  if (r0 > r1) std::swap(r0, r1);
  BOOLEAN bClamped = FALSE;
  if (x0 < 0) {
    x0 = 0;
    bClamped = TRUE;
  }
  if (x1 >= gc->pixdim.pw) {
    x1 = gc->pixdim.pw - 1;
    bClamped = TRUE;
  }
  if (r0 < 0) {
    r0 = 0;
    bClamped = TRUE;
  }
  if (r1 >= gc->pixdim.ph) {
    r1 = gc->pixdim.ph - 1;
    bClamped = TRUE;
  }
  gc->cliporig = PIXELPOS{x0, r0};
  gc->cliplim = PIXELPOS{x1, r1};
  return bClamped ? GR_WARN_CLIPPED : GR_OK;
}

ERRORCODE gr_AddFont(const FONT* font, SINT slot) {
  if (slot < 0 || slot >= GR_FONT_SLOTS) return GR_ERR_FONT_SLOT;
  FontsRack[slot] = font;
  return GR_OK;
}

ERRORCODE gr_SetFontType(GR_CONTEXT* gc, SINT slot) {
  if (static_cast<U32>(slot) >= static_cast<U32>(GR_FONT_SLOTS)) return GR_ERR_FONT_SLOT;
  gc->fntattrib.Ftyp = slot;
  gc->fntattrib.Fptr = FontsRack[slot];
  return GR_OK;
}

ERRORCODE gr_SetFontZoom(GR_CONTEXT* gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
  gc->fntattrib.zx = zx;
  gc->fntattrib.zy = zy;
  return GR_OK;
}

ERRORCODE gr_SetFontDirection(GR_CONTEXT* gc, PRINTDIR dir) {
  gc->fntattrib.fntdir = dir;
  return GR_OK;
}

ERRORCODE gr_SetPrintingDirection(GR_CONTEXT* gc, SINT degrees) {
  if (static_cast<U32>(degrees) >= 360u) return GR_ERR_DIRECTION;
  gc->PrintDir = degrees;
  return GR_OK;
}

SINT gr_GetFontWidth(SINT slot) { return FontsRack[slot]->PixWidth; }
SINT gr_GetFontHeight(SINT slot) { return FontsRack[slot]->PixHeight; }
SINT gr_GetFontDescender(SINT slot) { return FontsRack[slot]->Descender; }

ERRORCODE gr_InitPattern(const UCHAR* data, SINT slot, SINT width, SINT height, SINT bytesPerPattern) {
  if (slot < 0 || slot >= GR_PATTERN_SLOTS) return GR_ERR_TABLE_SLOT;
  PatternInfo[slot] = PATTERN_INFO{data, width, height, bytesPerPattern};
  return GR_OK;
}

ERRORCODE gr_SetPatternType(GR_CONTEXT* gc, SINT slot) {
  gc->ptrnattrib.type = static_cast<PTTRNTYPE>(slot);
  gc->ptrnattrib.index = 0;
  gc->ptrnattrib.ptr = PatternInfo[gc->ptrnattrib.type % GR_PATTERN_SLOTS].data;
  vClearPatternCounters(gc);
  gc->ptrnattrib.zx = 1;
  gc->ptrnattrib.zy = 1;
  return GR_OK;
}

ERRORCODE gr_SetPatternIndex(GR_CONTEXT* gc, SINT n) {
  const PATTERN_INFO& info = PatternInfo[gc->ptrnattrib.type % GR_PATTERN_SLOTS];
  gc->ptrnattrib.index = static_cast<PTTRNTABLENDX>(n);
  gc->ptrnattrib.ptr = info.data != nullptr ? info.data + static_cast<ptrdiff_t>(n) * info.bytesPerPattern : nullptr;
  vClearPatternCounters(gc);
  gc->ptrnattrib.zx = 1;
  gc->ptrnattrib.zy = 1;
  return GR_OK;
}

ERRORCODE gr_SetPatternZoom(GR_CONTEXT* gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
  gc->ptrnattrib.zx = zx;
  gc->ptrnattrib.zy = zy;
  gc->ptrnattrib.zxcounter = 0;
  gc->ptrnattrib.zycounter = 0;
  return GR_OK;
}

ERRORCODE gr_SetPatternStatus(GR_CONTEXT* gc, BOOLEAN on) {
  gc->ptrnattrib.status = on;
  vClearPatternCounters(gc);
  return GR_OK;
}

ERRORCODE gr_ResetPattern(GR_CONTEXT* gc) {
  gf_ResetPattern(gc);
  return GR_OK;
}

ERRORCODE gr_InitBitmap(GR_CONTEXT* gc, const UCHAR* data, SINT slot, SINT width, SINT height, SINT bytesPerIcon) {
  if (slot < 0 || slot >= GR_BITMAP_SLOTS) return GR_ERR_TABLE_SLOT;
  BitmapInfo[slot] = BITMAP_INFO{data, width, height, 0, bytesPerIcon, height > 0 ? bytesPerIcon / height : 0};
  gc->bmpattrib.type = static_cast<BMAPTYPE>(slot);
  gc->bmpattrib.index = 0;
  gc->bmpattrib.ptr = data != nullptr ? data + bytesPerIcon : nullptr;
  gc->bmpattrib.bmpdir = 0;
  gc->bmpattrib.zx = 1;
  gc->bmpattrib.zy = 1;
  return GR_OK;
}

ERRORCODE gr_SetBitmapZoom(GR_CONTEXT* gc, ZOOMFACTOR zx, ZOOMFACTOR zy) {
  gc->bmpattrib.zx = zx;
  gc->bmpattrib.zy = zy;
  return GR_OK;
}

ERRORCODE gr_SetBitmapDirection(GR_CONTEXT* gc, PRINTDIR dir) {
  gc->bmpattrib.bmpdir = dir;
  return GR_OK;
}
