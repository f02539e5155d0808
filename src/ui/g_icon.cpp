// Icon decoding and drawing. Icons are constant and decoded on every draw (no
// cache); an upright icon wholly inside the clip is written straight into the
// surface, others through the put-pixel functions. The run-length state lives
// on the stack, so several tasks may draw
// icons into their own surfaces at once. The palette pointer is written once
// at platform set-up, before any task draws.
#include "g_icon.h"

#include <cmath>

#include "g_image.h"
#include "g_image32.h"
#include "g_image_decode.h"
#include "g_pixel.h"
#include "runtime/h_memory.h"
#include "u_rle_nibble.h"

namespace {

constexpr U32 ICON_PALETTE_START = 80;  // the icon section of the colour table
constexpr U8 MASK_HIDDEN = 15;
constexpr S32 LARGE_IMAGE_SIDE = 60;  // 16-bit run-coded pictures from this size

const COLOR* s_pcolPalette = nullptr;

const COLOR* Palette() { return s_pcolPalette != nullptr ? s_pcolPalette : gCOLOR_pcolColorTable + ICON_PALETTE_START; }

U8 PackedNibble(const U8* p, U32 u32Index) {
  return (u32Index & 1) ? (p[u32Index >> 1] & 0x0F) : (p[u32Index >> 1] >> 4);
}

// Pixel x of row r (top first) of a padded 4-bit BITMAP: eight per word, the
// first in the most significant nibble.
U8 PaddedNibble(const BITMAP* pb, S32 x, S32 r) {
  const U32 u32Index = static_cast<U32>(r) * pb->__u32PixelWidthOfBuffer + static_cast<U32>(x);
  return static_cast<U8>((pb->pBuffer[u32Index >> 3] >> (28 - 4 * (u32Index & 7))) & 0x0F);
}

bool bLargePicture(const ICON* pIcon) {
  return pIcon->nWidth >= LARGE_IMAGE_SIDE && pIcon->nHeight >= LARGE_IMAGE_SIDE;
}

// A large kind-5 icon holds 16-bit run-coded pixels, but the rotating painter
// reads plain RGBA records: the picture is decoded into a pool block first
// (opaque records, channels widened so that the painter's reduction gives the
// same RGB565 colour back). Too large for any block, or no block free: nothing
// is drawn.
void vPutLargeRotated(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, const POINT* pptRotateCenter,
                      double dRotateAngle) {
  const U64 u64Bytes = static_cast<U64>(pIcon->nWidth) * static_cast<U64>(pIcon->nHeight) * 4u;
  if (u64Bytes > H_MEMORY_MAX_REQUEST) return;
  U8* pRecords = static_cast<U8*>(H_MEMORY_pvMallocNoWait(static_cast<U32>(u64Bytes)));
  if (pRecords == nullptr) return;
  const S32 w = pIcon->nWidth;
  G_IMAGE_vForEach16(pIcon->pBitmap, w, pIcon->nHeight, w, [&](S32 c, S32 r, COLOR color) {
    U8* p = pRecords + 4 * (static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c));
    p[0] = static_cast<U8>(((color >> 11) & 0x1F) << 3);
    p[1] = static_cast<U8>(((color >> 5) & 0x3F) << 2);
    p[2] = static_cast<U8>((color & 0x1F) << 3);
    p[3] = 255;
  });
  const ICON decoded = {pRecords, nullptr, pIcon->nWidth, pIcon->nHeight, ICON_PNG_IMAGE32};
  G_IMAGE32_vPutRotatedOld(pDest, &decoded, pptAnchor, pptRotateCenter, dRotateAngle);
  H_MEMORY_vFree(pRecords);
}

}  // namespace

void G_ICON_vSetIconPalette(const COLOR* pcolorTable) { s_pcolPalette = pcolorTable; }

U32 G_ICON_u32GetWidth(const ICON* pIcon) { return pIcon != nullptr ? static_cast<U32>(pIcon->nWidth) : 0; }
U32 G_ICON_u32GetHeight(const ICON* pIcon) { return pIcon != nullptr ? static_cast<U32>(pIcon->nHeight) : 0; }

void G_ICON_vRot0PutPixel(BITMAP* pDest, const POINT* a, S32 x, S32 y, COLOR color, void*) {
  G_PIXEL_vPut(pDest, a->x + x, a->y + y, color);
}
void G_ICON_vRot90PutPixel(BITMAP* pDest, const POINT* a, S32 x, S32 y, COLOR color, void*) {
  G_PIXEL_vPut(pDest, a->x + y, a->y - x, color);
}
void G_ICON_vRot180PutPixel(BITMAP* pDest, const POINT* a, S32 x, S32 y, COLOR color, void*) {
  G_PIXEL_vPut(pDest, a->x - x, a->y - y, color);
}
void G_ICON_vRot270PutPixel(BITMAP* pDest, const POINT* a, S32 x, S32 y, COLOR color, void*) {
  G_PIXEL_vPut(pDest, a->x - y, a->y + x, color);
}

namespace {

// The pixels of one kind of 4-bit icon, row by row from the top: the kind is
// a template parameter, so the loop carries no test of it.
template <ICON_COMPRESSION KIND, typename PUT>
void vDecodeKind(const ICON* pIcon, const COLOR* pPalette, U8 u8Transparent, PUT put) {
  const S32 w = pIcon->nWidth, h = pIcon->nHeight;
  NIBBLE_RLE_STATE pixels, mask;
  const bool bMask = pIcon->pMask != nullptr;
  if constexpr (KIND == ICON_RLE_BUFFERS || KIND == ICON_RLE_TRANSPARENT_COLOR) {
    U_RLE_NIBBLE_vInit(&pixels, static_cast<const U8*>(pIcon->pBitmap));
  }
  if constexpr (KIND == ICON_RLE_BUFFERS) {
    if (bMask) U_RLE_NIBBLE_vInit(&mask, static_cast<const U8*>(pIcon->pMask));
  }
  U32 u32Nibble = 0;  // kinds 1 and 2: the nibble position carries on across rows
  for (S32 r = 0; r < h; ++r) {
    const S32 y = h - 1 - r;
    for (S32 x = 0; x < w; ++x, ++u32Nibble) {
      U8 u8Index;
      bool bDraw = true;
      if constexpr (KIND == ICON_PADDED_BITMAPS) {
        u8Index = PaddedNibble(static_cast<const BITMAP*>(pIcon->pBitmap), x, r);
        if (bMask) bDraw = PaddedNibble(static_cast<const BITMAP*>(pIcon->pMask), x, r) != MASK_HIDDEN;
      } else if constexpr (KIND == ICON_UNPADDED_BUFFERS) {
        u8Index = PackedNibble(static_cast<const U8*>(pIcon->pBitmap), u32Nibble);
        if (bMask) bDraw = PackedNibble(static_cast<const U8*>(pIcon->pMask), u32Nibble) != MASK_HIDDEN;
      } else if constexpr (KIND == ICON_TRANSPARENT_COLOR) {
        u8Index = PackedNibble(static_cast<const U8*>(pIcon->pBitmap), u32Nibble);
        bDraw = u8Index != u8Transparent;
      } else if constexpr (KIND == ICON_RLE_BUFFERS) {
        u8Index = U_RLE_NIBBLE_u8GetNext(&pixels);
        if (bMask) bDraw = U_RLE_NIBBLE_u8GetNext(&mask) != MASK_HIDDEN;
      } else {
        u8Index = U_RLE_NIBBLE_u8GetNext(&pixels);
        bDraw = u8Index != u8Transparent;
      }
      if (bDraw) put(x, y, pPalette[u8Index]);
    }
  }
}

// Decodes a 4-bit icon (kinds 0 to 4) and hands every pixel to draw to put(x,
// y, colour), x and y from the icon's lower-left pixel.
template <typename PUT>
void vDecode(const ICON* pIcon, PUT put) {
  if (pIcon == nullptr || pIcon->pBitmap == nullptr || pIcon->nWidth <= 0 || pIcon->nHeight <= 0) return;
  const COLOR* pPalette = Palette();
  const ICON_COMPRESSION eKind = pIcon->eCompression;
  // Kinds 2 and 4 without their transparent index draw nothing.
  const bool bTransparentKind = eKind == ICON_TRANSPARENT_COLOR || eKind == ICON_RLE_TRANSPARENT_COLOR;
  if (bTransparentKind && pIcon->pMask == nullptr) return;
  const U8 u8Transparent = bTransparentKind ? *static_cast<const U8*>(pIcon->pMask) : 0;
  switch (eKind) {
    case ICON_PADDED_BITMAPS: vDecodeKind<ICON_PADDED_BITMAPS>(pIcon, pPalette, u8Transparent, put); break;
    case ICON_UNPADDED_BUFFERS: vDecodeKind<ICON_UNPADDED_BUFFERS>(pIcon, pPalette, u8Transparent, put); break;
    case ICON_TRANSPARENT_COLOR: vDecodeKind<ICON_TRANSPARENT_COLOR>(pIcon, pPalette, u8Transparent, put); break;
    case ICON_RLE_BUFFERS: vDecodeKind<ICON_RLE_BUFFERS>(pIcon, pPalette, u8Transparent, put); break;
    case ICON_RLE_TRANSPARENT_COLOR:
      vDecodeKind<ICON_RLE_TRANSPARENT_COLOR>(pIcon, pPalette, u8Transparent, put);
      break;
    default: break;  // kind 5 and unknown kinds are not 4-bit pictures
  }
}

}  // namespace

void G_ICON_vDecompressAndPutIndirect(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                                      G_ICON_PUT_PIXEL_FUNCTION* pPutPixel, void* vpOther) {
  vDecode(pIcon, [&](S32 x, S32 y, COLOR c) { pPutPixel(pDest, pptAnchor, x, y, c, vpOther); });
}

void G_ICON_vPut(BITMAP* pDest, const ICON* pIcon, const POINT* pptLowerLeft) {
  if (pIcon == nullptr) return;
  if (pIcon->eCompression != ICON_PNG_IMAGE32) {
    // An icon wholly inside the clip is written without a test per pixel.
    const S32 x0 = pptLowerLeft->x, y0 = pptLowerLeft->y;
    if (G_PIXEL_bInClip(pDest, x0, y0) && G_PIXEL_bInClip(pDest, x0 + pIcon->nWidth - 1, y0 + pIcon->nHeight - 1)) {
      vDecode(pIcon, [&](S32 x, S32 y, COLOR c) { *G_PIXEL_pLogical(pDest, x0 + x, y0 + y) = c; });
    } else {
      G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptLowerLeft, G_ICON_vRot0PutPixel, nullptr);
    }
    return;
  }
  if (bLargePicture(pIcon)) {
    const IMAGE image = {pIcon->pBitmap, nullptr, pIcon->nWidth, pIcon->nHeight, 0};
    G_IMAGE_vPut(pDest, &image, pptLowerLeft);
  } else {
    G_IMAGE32_vPutOld(pDest, pIcon, pptLowerLeft);
  }
}

void G_ICON_vPutRotated(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, G_ICON_ROTATION eRotation) {
  G_ICON_PUT_PIXEL_FUNCTION* pPut = G_ICON_vRot0PutPixel;
  switch (eRotation) {
    case G_ICON_ROTATE_90: pPut = G_ICON_vRot90PutPixel; break;
    case G_ICON_ROTATE_180: pPut = G_ICON_vRot180PutPixel; break;
    case G_ICON_ROTATE_270: pPut = G_ICON_vRot270PutPixel; break;
    default: break;
  }
  G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptAnchor, pPut, nullptr);
}

void G_ICON_vPutRotatedAngle(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, const POINT* pptRotateCenter,
                             double dRotateAngle) {
  if (pIcon == nullptr) return;
  if (pIcon->eCompression == ICON_PNG_IMAGE32) {
    if (bLargePicture(pIcon)) {
      vPutLargeRotated(pDest, pIcon, pptAnchor, pptRotateCenter, dRotateAngle);
    } else {
      G_IMAGE32_vPutRotatedOld(pDest, pIcon, pptAnchor, pptRotateCenter, dRotateAngle);
    }
    return;
  }
  // Degrees plus 45, over 90, truncated towards zero: the nearest quarter turn.
  const double dQuarters = (45.0 + dRotateAngle * 57.29577951471995) * 0.011111111111111112;
  const int q = (std::isfinite(dQuarters) && std::fabs(dQuarters) < 1e6) ? static_cast<int>(dQuarters) : 0;
  G_ICON_PUT_PIXEL_FUNCTION* pPut = G_ICON_vRot0PutPixel;
  if (q == 1) pPut = G_ICON_vRot90PutPixel;
  if (q == 2) pPut = G_ICON_vRot180PutPixel;
  if (q == 3) pPut = G_ICON_vRot270PutPixel;
  G_ICON_vDecompressAndPutIndirect(pDest, pIcon, pptAnchor, pPut, nullptr);
}
