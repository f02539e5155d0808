// Fill and block copies of drawing surfaces: the view task clears frames with
// them and copies chart, sonar and gauge images into the frame. Rows are moved
// with the C library's block copy (the host's fast copy) and fills store pixel
// pairs with its wide fill. Invariant: no write leaves the destination's buffer, and the
// rectangle copies stay inside the destination's clip rectangle; copies within
// one buffer run in the order that keeps overlapping rows intact.
#include "g_bmp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "g_pixel.h"
#include "runtime/l_log.h"

namespace {

static_assert(sizeof(wchar_t) == sizeof(U32), "the fill stores pixel pairs as wide characters");

// Rows a copy may report before the log notes an unusually tall source.
constexpr S32 TALL_COPY_ROWS = 480;

G_PIXEL16* pPixels(const BITMAP* p) { return reinterpret_cast<G_PIXEL16*>(p->pBuffer); }

S64 s64BufferPixels(const BITMAP* p) {
  return static_cast<S64>(p->__u32PixelWidthOfBuffer) * p->__u32PixelHeightOfBuffer;
}

// Most rows of u32Length pixels, strides apart from offset, inside the buffer.
S64 s64RowsThatFit(const BITMAP* p, S64 s64Offset, U32 u32Length) {
  const S64 total = s64BufferPixels(p);
  if (s64Offset < 0 || s64Offset + u32Length > total) return 0;
  const S64 stride = p->__u32PixelWidthOfBuffer;
  if (stride == 0) return 1;
  return (total - s64Offset - u32Length) / stride + 1;
}

// Copies rows of nPixels, top row first, unless the source rows lie above the
// destination rows within the same buffer, in which case bottom row first.
void vCopyRows(G_PIXEL16* pDst, S64 s64DstStride, const G_PIXEL16* pSrc, S64 s64SrcStride, S64 s64Rows,
               size_t nPixels) {
  if (s64Rows <= 0 || nPixels == 0) return;
  const size_t nBytes = nPixels * sizeof(U16);
  if (s64DstStride == s64SrcStride && static_cast<size_t>(s64DstStride) == nPixels) {
    memmove(pDst, pSrc, nBytes * static_cast<size_t>(s64Rows));
    return;
  }
  if (pDst > pSrc) {
    for (S64 r = s64Rows - 1; r >= 0; --r) memmove(pDst + r * s64DstStride, pSrc + r * s64SrcStride, nBytes);
  } else {
    for (S64 r = 0; r < s64Rows; ++r) memmove(pDst + r * s64DstStride, pSrc + r * s64SrcStride, nBytes);
  }
}

}  // namespace

void G_BMP_vSet(const BITMAP* pDest, const COLOR color) {
  if (pDest->pBuffer == nullptr) return;
  // The colour twice over fills whole 32-bit words; the C library's wide-
  // character fill stores them with the widest stores the machine has.
  const U32 u32Pair = static_cast<U32>(color) * 0x10001u;
  const size_t nWords = static_cast<size_t>(pDest->__u32PixelWidthOfBuffer / 2) * pDest->__u32PixelHeightOfBuffer;
  wmemset(reinterpret_cast<wchar_t*>(pDest->pBuffer), static_cast<wchar_t>(u32Pair), nWords);
}

void G_BMP_vCopyRegion(BITMAP* pbitmapSource, BITMAP* pbitmapDestination, PIXEL pixSource, PIXEL pixDestination,
                       U32 u32Length) {
  const S32 nRows = pbitmapSource->pixels_high_full_screen;
  if (nRows > TALL_COPY_ROWS) log_me("WOW %d %d", nRows, TALL_COPY_ROWS);
  if (u32Length == 0 || nRows <= 0) return;
  if (pbitmapSource->pBuffer == nullptr || pbitmapDestination->pBuffer == nullptr) return;
  const S64 s64Rows = std::min<S64>({nRows, s64RowsThatFit(pbitmapSource, pixSource, u32Length),
                                     s64RowsThatFit(pbitmapDestination, pixDestination, u32Length)});
  vCopyRows(pPixels(pbitmapDestination) + pixDestination, pbitmapDestination->__u32PixelWidthOfBuffer,
            pPixels(pbitmapSource) + pixSource, pbitmapSource->__u32PixelWidthOfBuffer, s64Rows, u32Length);
}

void G_BMP_vPlaceLogicalOnLogical(const BITMAP* pDestBitmap, const POINT* pLogicalDest, const BITMAP* pSrcBitmap,
                                  const POINT* pLogicalSrc, U32 u32Width, U32 u32Height) {
  if (pDestBitmap->pBuffer == nullptr || pSrcBitmap->pBuffer == nullptr) return;
  // Work on the rectangle in the destination; the source is the same
  // rectangle moved by (sx - dx, sy - dy).
  const S64 sdx = static_cast<S64>(pLogicalSrc->x) - pLogicalDest->x;
  const S64 sdy = static_cast<S64>(pLogicalSrc->y) - pLogicalDest->y;
  S64 x0 = pLogicalDest->x, x1 = x0 + static_cast<S64>(u32Width) - 1;
  S64 y0 = pLogicalDest->y, y1 = y0 + static_cast<S64>(u32Height) - 1;
  x0 = std::max<S64>(x0, pDestBitmap->s32ClipLeft);
  x1 = std::min<S64>(x1, pDestBitmap->s32ClipRight);
  y0 = std::max<S64>(y0, pDestBitmap->s32ClipBottom);
  y1 = std::min<S64>(y1, pDestBitmap->s32ClipTop);
  // The source must lie inside its buffer: columns [0, stride), rows whose
  // physical index lies in [0, buffer rows).
  const S64 srcH = pSrcBitmap->pixels_high_full_screen;
  x0 = std::max<S64>(x0, -sdx);
  x1 = std::min<S64>(x1, static_cast<S64>(pSrcBitmap->__u32PixelWidthOfBuffer) - 1 - sdx);
  y0 = std::max<S64>(y0, srcH - static_cast<S64>(pSrcBitmap->__u32PixelHeightOfBuffer) - sdy);
  y1 = std::min<S64>(y1, srcH - 1 - sdy);
  if (x1 < x0 || y1 < y0) return;
  const S64 dstStride = pDestBitmap->__u32PixelWidthOfBuffer, srcStride = pSrcBitmap->__u32PixelWidthOfBuffer;
  G_PIXEL16* pDst = pPixels(pDestBitmap) + (pDestBitmap->pixels_high_full_screen - 1 - y1) * dstStride + x0;
  const G_PIXEL16* pSrc = pPixels(pSrcBitmap) + (srcH - 1 - (y1 + sdy)) * srcStride + (x0 + sdx);
  vCopyRows(pDst, dstStride, pSrc, srcStride, y1 - y0 + 1, static_cast<size_t>(x1 - x0 + 1));
}

void G_BMP_vCopyPhysicalToLogical(const BITMAP* pDestBitmap, const POINT* pLogicalDest, const BITMAP* pSrcBitmap,
                                  const POINT* pSrc, U32 u32Width, U32 u32Height, const COLOR colorTransparency) {
  if (pDestBitmap->pBuffer == nullptr || pSrcBitmap->pBuffer == nullptr) return;
  const S64 srcStride = pSrcBitmap->__u32PixelWidthOfBuffer, srcRows = pSrcBitmap->__u32PixelHeightOfBuffer;
  const G_PIXEL16* pSrcPixels = pPixels(pSrcBitmap);
  for (S64 r = 0; r < u32Height; ++r) {
    const S64 srcRow = static_cast<S64>(pSrc->y) + u32Height - 1 - r;
    const S64 y = pLogicalDest->y + r;
    if (srcRow < 0 || srcRow >= srcRows || y < pDestBitmap->s32ClipBottom || y > pDestBitmap->s32ClipTop) continue;
    for (S64 c = 0; c < u32Width; ++c) {
      const S64 srcX = static_cast<S64>(pSrc->x) + c;
      if (srcX < 0 || srcX >= srcStride) continue;
      const COLOR color = pSrcPixels[srcRow * srcStride + srcX];
      if (colorTransparency != G_BMP_NO_TRANSPARENCY && color == colorTransparency) continue;
      const S64 x = pLogicalDest->x + c;
      if (x >= pDestBitmap->s32ClipLeft && x <= pDestBitmap->s32ClipRight) {
        *G_PIXEL_pLogical(pDestBitmap, static_cast<PIXEL>(x), static_cast<PIXEL>(y)) = color;
      }
    }
  }
}
