// The frame-buffer level of the chart library's raster graphics: one pixel
// under the raster operation, horizontal and vertical spans, the one-pixel
// solid line with its exact end-point and clip rules, filled rectangles and
// the pilot-book viewer's own line. gf_ operations take device coordinates
// (x, row) and trust their callers to clip unless they say so; gr_
// operations take logical coordinates (y upward). Runs in the caller's task
// on the caller's context.
#pragma once

#include "chartlib/gf_pattern.h"
#include "chartlib/gf_walk.h"
#include "chartlib/gr_context.h"

// ---- pixels (device coordinates, no clip test) ----
void gf_PutPixel(GR_CONTEXT* gc, SINT x, SINT row);
// The same combination on an explicit word and half-word shift (0 or 16).
void gf_SetBit(U32* pu32Word, U32 u32Shift, GL_COLOUR colour, UCHAR mode);
[[nodiscard]] GL_COLOUR gf_GetPixel(const GR_CONTEXT* gc, SINT x, SINT row);
// Moves the pen to (x, y); draws one pixel, or a brush square, unless the
// point is outside the clip or the pattern's next bit is clear.
ERRORCODE gr_SetPixel(GR_CONTEXT* gc, SINT x, SINT y);

// ---- spans (device coordinates, no clip test): len >= 0 covers x ... x + len - 1,
// len < 0 covers x + len + 1 ... x ----
void gf_HorLine(GR_CONTEXT* gc, SINT x, SINT row, SINT len);
void gf_VertLine(GR_CONTEXT* gc, SINT x, SINT row, SINT len);

// ---- lines ----
// From the pen to the point, which becomes the pen; the context's tool, pen
// width and pattern choose the solid, wide or dashed line.
inline ERRORCODE gr_DrawAbsLine(GR_CONTEXT* gc, SINT x, SINT y);
ERRORCODE gr_DrawRelLine(GR_CONTEXT* gc, SINT dx, SINT dy);
inline ERRORCODE gf_DrawAbsLine(GR_CONTEXT* gc, SINT x, SINT row);
ERRORCODE gf_DrawRelLine(GR_CONTEXT* gc, SINT dx, SINT drow);
ERRORCODE gr_ClipAndDrawAbsLine(GR_CONTEXT* gc, SINT x, SINT y, SINT clip);
// Covers the start, not the end, unless a clip cut the end off; the pen ends
// on (x1, row1) as given.
ERRORCODE gf_DrawSolidLine(GR_CONTEXT* gc, SINT x0, SINT row0, SINT x1, SINT row1, SINT clip);
// Cuts the segment to the clip rectangle; sets *pnEnd when the last point is
// to be plotted and *pnSkipStart when the first is not. GR_WARN_CLIPPED when
// nothing of it is inside.
ERRORCODE gf_ClipLine(const GR_CONTEXT* gc, SINT* px0, SINT* prow0, SINT* px1, SINT* prow1, SINT* pnEnd,
                      SINT* pnSkipStart);
// Logical end points; kind 1 clips first. The pen does not move.
ERRORCODE gr_SmartDrawLine(GR_CONTEXT* gc, SINT kind, SINT x0, SINT y0, SINT x1, SINT y1);

// ---- rectangles ----
// Logical x ... x + w - 1 and y ... y + h - 1 (bounds ordered), clipped.
ERRORCODE gr_DrawRectangle(GR_CONTEXT* gc, SINT x, SINT y, SINT w, SINT h);
// Device columns x ... x + dw and rows row ... row + dh, both inclusive.
void gf_DrawRectangle(GR_CONTEXT* gc, SINT x, SINT row, SINT dw, SINT dh);

// ---- the context's clip, in device coordinates ----
[[nodiscard]] inline BOOLEAN GF_bInClip(const GR_CONTEXT* gc, SINT x, SINT row) {
  return (x >= gc->cliporig.px && x <= gc->cliplim.px && row >= gc->cliporig.py && row <= gc->cliplim.py) ? TRUE
                                                                                                             : FALSE;
}

// The line dispatch is inline, with the solid line's short case: polylines
// of thousands of segments a pixel or two long (tracks) pass through it once
// per segment.
inline ERRORCODE gf_DrawAbsLine(GR_CONTEXT* gc, SINT x, SINT row) {
  const SINT x0 = gc->cp.px, row0 = gc->cp.py;
  if (gc->DrTool == BRUSH && gc->PixelSize > 1) {
    return gc->ptrnattrib.status ? gf_DrawPttrnLine(gc, x0, row0, x, row, 1) : gf_DrawBrushLine(gc, x0, row0, x, row);
  }
  if (gc->ptrnattrib.status) return gf_DrawPttrnLine(gc, x0, row0, x, row, 1);
  if (x - x0 >= -1 && x - x0 <= 1 && row - row0 >= -1 && row - row0 <= 1) {
    // Plots only its start, and only inside the clip.
    gc->cp = PIXELPOS{x, row};
    if (!gf_walk::bInClip(gc, x0, row0)) return GR_WARN_CLIPPED;
    gf_walk::vPut(gc, x0, row0);
    return GR_OK;
  }
  return gf_DrawSolidLine(gc, x0, row0, x, row, 1);
}
inline ERRORCODE gr_DrawAbsLine(GR_CONTEXT* gc, SINT x, SINT y) { return gf_DrawAbsLine(gc, x, gc->pixdim.ph - 1 - y); }
