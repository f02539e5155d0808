// Single-pixel writes and reads of the drawing surfaces. Called by every
// painter of the interface from the task that owns the surface; no state.
// Invariant: no write leaves the surface's buffer; the logical puts also stay
// inside the clip rectangle.
#include "g_pixel.h"

namespace {

// Buffer index of physical (x, row), or -1 when it lies outside the buffer.
S64 s64PhysicalIndex(const BITMAP* p, PIXEL nX, PIXEL nRow) {
  if (nX < 0 || nRow < 0 || static_cast<U32>(nX) >= p->__u32PixelWidthOfBuffer ||
      static_cast<U32>(nRow) >= p->__u32PixelHeightOfBuffer) {
    return -1;
  }
  return static_cast<S64>(nRow) * p->__u32PixelWidthOfBuffer + nX;
}

}  // namespace

void G_PIXEL_vPut(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color) {
  if (!G_PIXEL_bInClip(pDest, nX, nY)) return;
  *G_PIXEL_pLogical(pDest, nX, nY) = color;
}

void G_PIXEL_vPutDirect(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color) {
  const S64 i = s64PhysicalIndex(pDest, nX, nY);
  if (i < 0) return;
  reinterpret_cast<G_PIXEL16*>(pDest->pBuffer)[i] = color;
}

COLOR G_PIXEL_colorGetPhysicalPixel(const BITMAP* pSrc, PIXEL nX, PIXEL nY) {
  const S64 i = s64PhysicalIndex(pSrc, nX, nY);
  if (i < 0) return 0;
  return reinterpret_cast<const G_PIXEL16*>(pSrc->pBuffer)[i];
}

void G_PIXEL_vPutAlpha(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color, U8 u8Alpha) {
  if (!G_PIXEL_bInClip(pDest, nX, nY)) return;
  G_PIXEL16* p = G_PIXEL_pLogical(pDest, nX, nY);
  *p = G_PIXEL_colorBlend(color, *p, u8Alpha);
}
