// The engine's 8-bit images: loaded map symbols, tiles stretched into the
// square work image, and the rotated copy of the work image into the
// caller's image. Every engine image stores its bottom row first; drawing
// coordinates count y downwards from the top, so drawing row y is memory row
// height - 1 - y. Pixels come from the engine heap.
#pragma once

#include "lakechart/cl_palette.h"
#include "lakechart/cl_types.h"

struct BM_IMAGE {
  ClPalette palette;
  S32 s32Width;
  S32 s32Height;
  U8* pu8Pixels;  // width x height palette indices, bottom row first; null: no pixels
};

// Largest side BmLoad takes.
constexpr S32 BM_MAX_SIDE = 8192;

void BmInit(BM_IMAGE* pBm);
[[nodiscard]] CL_BOOL BmIsValid(const BM_IMAGE* pBm);
void BmClear(BM_IMAGE* pBm, U8 u8Index);
// Zeroes the record, copies the palette (or clears it) and allocates the
// pixels; FALSE for a side that is not positive or no memory.
[[nodiscard]] CL_BOOL BmCreate(BM_IMAGE* pBm, S32 s32Width, S32 s32Height, const ClPalette* pPalette);
void BmDestroy(BM_IMAGE* pBm);
// An uncompressed 8-bit Windows bitmap file, bottom-up or top-down: 0,
// clError_FileIo (unreadable, truncated, not 8-bit uncompressed, more than 256
// colours, sides out of range) or clError_MemAlloc. The loaded pixels are
// always bottom row first; on failure the bitmap holds no pixels.
[[nodiscard]] S32 BmLoad(BM_IMAGE* pBm, const char* pcPath);
// Rotation of the bitmap about (cx, cy) by whole degrees into the caller's
// image: destination pixel (i, j) at offset (dx, dy) from the destination's
// centre samples the source at (cx, cy) plus (dx, dy) turned by -degrees.
// Both images in memory rows, y north; pixels whose source lies outside keep
// their value.
void BmRotateCopy(const BM_IMAGE* pBm, S32 s32CentreX, S32 s32CentreY, S32 s32Degrees, U8* pu8Dest,
                  S32 s32DestWidth, S32 s32DestHeight);
// Scaled copy of a source rectangle of an 8-bit image with 4-byte palette
// entries {blue, green, red, x} into a destination rectangle of the bitmap
// (drawing coordinates), each source colour mapped into the bitmap's palette.
// Shrinking keeps, where two source rows meet on one destination row, the
// pixel nearer to the newcomer's colour darkened by the area ratio. With
// bTransparent, source pixels of the transparent colour are skipped.
// pu32Present, when given, marks (256 bits) every index the source image's
// pixels hold: a whole source image that is not shrunk then enters its
// colours into the bitmap's palette before the copy, in index order. 0.
S32 TransparentStretchCorvaneBits(BM_IMAGE* pBm, S32 s32DestX, S32 s32DestY, S32 s32DestWidth, S32 s32DestHeight,
                                  S32 s32SrcX, S32 s32SrcY, S32 s32SrcWidth, S32 s32SrcHeight, const U8* pu8Src,
                                  S32 s32SrcImageWidth, S32 s32SrcImageHeight, S32 s32EntriesInUse,
                                  const U8* pu8SrcPalette, CL_BOOL bTransparent, U32 u32TransparentColour,
                                  const U32* pu32Present = nullptr);
// The same into the render's work image, nothing transparent.
S32 StretchCorvaneBits(BM_IMAGE* pWork, S32 s32DestX, S32 s32DestY, S32 s32DestWidth, S32 s32DestHeight,
                       S32 s32SrcX, S32 s32SrcY, S32 s32SrcWidth, S32 s32SrcHeight, const U8* pu8Src,
                       S32 s32SrcImageWidth, S32 s32SrcImageHeight, S32 s32EntriesInUse, const U8* pu8SrcPalette,
                       const U32* pu32Present = nullptr);
