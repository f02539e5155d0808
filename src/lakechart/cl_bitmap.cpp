// 8-bit bitmaps: creation, loading of bitmap files, the scaled copy of tiles
// into the work image and the rotated copy into the caller's image. Scaling
// and rotation step in 8.8 fixed point only.
//
// A bitmap file as BmLoad reads it (3 x 2 pixels, two colours, bottom-up):
//   42 4D  size  0 0  0 0  offset=0x3E | 40  w=3  h=2  planes=1  bits=8
//   compression=0  image size  ppm ppm  colours used=2  important
//   colour table 2 x {blue, green, red, 0}
//   row 0 (bottom): 3 bytes + 1 padding; row 1: 3 bytes + 1 padding
#include "lakechart/cl_bitmap.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

#include "lakechart/cl_byteswap.h"
#include "lakechart/cl_fixedpoint.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"

namespace {

constexpr S32 FILE_HEADER = 14;
constexpr S32 INFO_HEADER = 40;
constexpr S16 LUT_UNKNOWN = -2;  // source index not looked at yet
constexpr S16 LUT_SKIP = -1;     // transparent, or no room in the palette

// Work-image index per source index, resolved once per copy.
struct COLOUR_LUT {
  S16 as16Index[CL_PALETTE_SIZE];
  CL_PALETTE_MAP sMap;
};

// Taken once per source colour of a copy, so kept out of the pixel loops.
[[gnu::noinline]] S32 s32Resolve(COLOUR_LUT* pLut, BM_IMAGE* pBm, const U8* pu8SrcPalette, U8 u8Source,
                                 bool bTransparent, U32 u32Transparent) {
  S16& s16 = pLut->as16Index[u8Source];
  if (s16 != LUT_UNKNOWN) return s16;
  const U32 u32Colour = PaletteQuadColor(pu8SrcPalette + 4 * u8Source);
  U8 u8Work = 0;
  if (bTransparent && u32Colour == (u32Transparent & 0xFFFFFF)) {
    s16 = LUT_SKIP;
  } else {
    s16 = PaletteColorIndexGet(&pBm->palette, &pLut->sMap, u32Colour, u8Source, &u8Work) ? u8Work : LUT_SKIP;
  }
  return s16;
}

S32 s32Distance(const ClColor& a, S32 r, S32 g, S32 b) {
  const S32 dr = a.ucRed - r, dg = a.ucGreen - g, db = a.ucBlue - b;
  return dr * dr + dg * dg + db * db;
}

// A destination and a source span clipped together on one axis. Steps are
// source pixels per destination pixel in 8.8.
bool bClipAxis(S64* pDest, S64* pDestLen, S64 s64DestLimit, S64* pSrc, S64* pSrcLen, S64 s64SrcLimit, S64 s64Step) {
  if (*pDest < 0) {
    const S64 s64Cut = -*pDest;
    const S64 s64SrcCut = s64Cut * s64Step / 256;
    *pDest = 0;
    *pDestLen -= s64Cut;
    *pSrc += s64SrcCut;
    *pSrcLen -= s64SrcCut;
  }
  if (*pDest + *pDestLen > s64DestLimit) {
    const S64 s64Cut = *pDest + *pDestLen - s64DestLimit;
    *pDestLen -= s64Cut;
    *pSrcLen -= s64Cut * s64Step / 256;
  }
  if (*pSrc < 0) {
    const S64 s64Cut = -*pSrc;
    const S64 s64DestCut = s64Cut * 256 / s64Step;
    *pSrc = 0;
    *pSrcLen -= s64Cut;
    *pDest += s64DestCut;
    *pDestLen -= s64DestCut;
  }
  if (*pSrc + *pSrcLen > s64SrcLimit) {
    const S64 s64Cut = *pSrc + *pSrcLen - s64SrcLimit;
    *pSrcLen -= s64Cut;
    *pDestLen -= s64Cut * 256 / s64Step;
  }
  return *pDestLen > 0 && *pSrcLen > 0;
}

}  // namespace

void BmInit(BM_IMAGE* pBm) { memset(pBm, 0, sizeof *pBm); }

CL_BOOL BmIsValid(const BM_IMAGE* pBm) { return pBm != nullptr && pBm->pu8Pixels != nullptr ? TRUE : FALSE; }

void BmClear(BM_IMAGE* pBm, U8 u8Index) {
  if (!BmIsValid(pBm)) return;
  memset(pBm->pu8Pixels, u8Index, static_cast<size_t>(pBm->s32Width) * static_cast<size_t>(pBm->s32Height));
}

CL_BOOL BmCreate(BM_IMAGE* pBm, S32 s32Width, S32 s32Height, const ClPalette* pPalette) {
  BmInit(pBm);
  if (pPalette != nullptr) PaletteCopy(&pBm->palette, pPalette);
  if (s32Width <= 0 || s32Height <= 0 || static_cast<S64>(s32Width) * s32Height > INT_MAX) return FALSE;
  pBm->pu8Pixels = static_cast<U8*>(cl_malloc(s32Width * s32Height));
  if (pBm->pu8Pixels == nullptr) return FALSE;
  pBm->s32Width = s32Width;
  pBm->s32Height = s32Height;
  return TRUE;
}

void BmDestroy(BM_IMAGE* pBm) {
  if (pBm == nullptr) return;
  if (pBm->pu8Pixels != nullptr) cl_free(pBm->pu8Pixels);
  pBm->pu8Pixels = nullptr;
}

S32 BmLoad(BM_IMAGE* pBm, const char* pcPath) {
  BmDestroy(pBm);
  BmInit(pBm);
  FILE* pFile = db_fopen(pcPath, "rb");
  if (pFile == nullptr) return clError_FileIo;
  S32 s32Result = clError_FileIo;
  U8* pu8Pixels = nullptr;
  U8 au8Head[FILE_HEADER + INFO_HEADER];
  U8 au8Table[4 * CL_PALETTE_SIZE];
  do {
    if (db_fread(au8Head, 2, sizeof au8Head, pFile) != static_cast<S32>(sizeof au8Head)) break;
    const U32 u32PixelOffset = CL_u32Le(au8Head + 10);
    const U32 u32InfoSize = CL_u32Le(au8Head + 14);
    const S32 s32Width = CL_s32Le(au8Head + 18);
    const S32 s32Height = CL_s32Le(au8Head + 22);
    const U16 u16Bits = CL_u16Le(au8Head + 28);
    const U32 u32Compression = CL_u32Le(au8Head + 30);
    S32 s32Colours = CL_u32Le(au8Head + 46) & 0xFFFF;
    if (s32Colours == 0) s32Colours = CL_PALETTE_SIZE;
    if (u16Bits != 8 || u32Compression != 0 || u32InfoSize < INFO_HEADER || u32InfoSize > 1024 ||
        s32Colours > CL_PALETTE_SIZE) {
      break;
    }
    // Sides are checked before anything is allocated.
    if (s32Width <= 0 || s32Width > BM_MAX_SIDE || s32Height == 0 || s32Height < -BM_MAX_SIDE ||
        s32Height > BM_MAX_SIDE) {
      break;
    }
    const S32 s32Rows = s32Height < 0 ? -s32Height : s32Height;
    pu8Pixels = static_cast<U8*>(cl_malloc(s32Width * s32Rows));
    if (pu8Pixels == nullptr) {
      s32Result = clError_MemAlloc;
      break;
    }
    if (db_fseek(pFile, static_cast<S32>(FILE_HEADER + u32InfoSize), SEEK_SET) != 0 ||
        db_fread(au8Table, 2, 4 * s32Colours, pFile) != 4 * s32Colours) {
      break;
    }
    if (u32PixelOffset > 0x7FFFFFFF || db_fseek(pFile, static_cast<S32>(u32PixelOffset), SEEK_SET) != 0) break;
    const S32 s32Padding = (4 - (s32Width & 3)) & 3;
    bool bRead = true;
    for (S32 r = 0; r < s32Rows && bRead; ++r) {
      // A top-down file's first row is the top one: it goes last in memory.
      const S32 s32Row = s32Height > 0 ? r : s32Rows - 1 - r;
      bRead = db_fread(pu8Pixels + static_cast<size_t>(s32Row) * s32Width, 2, s32Width, pFile) == s32Width &&
              (s32Padding == 0 || db_fseek(pFile, s32Padding, SEEK_CUR) == 0);
    }
    if (!bRead) break;
    PaletteCopyFromRgbQuad(&pBm->palette, au8Table, s32Colours);
    pBm->s32Width = s32Width;
    pBm->s32Height = s32Rows;
    pBm->pu8Pixels = pu8Pixels;
    pu8Pixels = nullptr;
    s32Result = clError_Success;
  } while (false);
  if (pu8Pixels != nullptr) cl_free(pu8Pixels);
  db_fclose(pFile);
  return s32Result;
}

void BmRotateCopy(const BM_IMAGE* pBm, S32 s32CentreX, S32 s32CentreY, S32 s32Degrees, U8* pu8Dest, S32 s32DestWidth,
                  S32 s32DestHeight) {
  if (!BmIsValid(pBm) || pu8Dest == nullptr || s32DestWidth <= 0 || s32DestHeight <= 0) return;
  const S32 s32Angle = -FxDegrees(s32Degrees);
  const S64 c = FxCos(s32Angle);
  const S64 s = FxSin(s32Angle);
  const S64 s64Width = pBm->s32Width;
  const S64 s64Height = pBm->s32Height;
  const S64 s64Left = -(s32DestWidth / 2);
  for (S32 j = 0; j < s32DestHeight; ++j) {
    const S64 dy = j - s32DestHeight / 2;
    S64 x = static_cast<S64>(s32CentreX) * 256 + s64Left * c - dy * s;
    S64 y = static_cast<S64>(s32CentreY) * 256 + s64Left * s + dy * c;
    U8* pu8Row = pu8Dest + static_cast<size_t>(j) * s32DestWidth;
    for (S32 i = 0; i < s32DestWidth; ++i, x += c, y += s) {
      const S64 sx = (x + 128) >> 8;
      const S64 sy = (y + 128) >> 8;
      if (sx >= 0 && sx < s64Width && sy >= 0 && sy < s64Height) {
        pu8Row[i] = pBm->pu8Pixels[sy * s64Width + sx];
      }
    }
  }
}

S32 TransparentStretchCorvaneBits(BM_IMAGE* pBm, S32 s32DestX, S32 s32DestY, S32 s32DestWidth, S32 s32DestHeight,
                                  S32 s32SrcX, S32 s32SrcY, S32 s32SrcWidth, S32 s32SrcHeight, const U8* pu8Src,
                                  S32 s32SrcImageWidth, S32 s32SrcImageHeight, S32 /*s32EntriesInUse*/,
                                  const U8* pu8SrcPalette, CL_BOOL bTransparent, U32 u32TransparentColour,
                                  const U32* pu32Present) {
  if (!BmIsValid(pBm) || pu8Src == nullptr || pu8SrcPalette == nullptr) return 0;
  if (s32DestWidth <= 0 || s32DestHeight <= 0 || s32SrcWidth <= 0 || s32SrcHeight <= 0 || s32SrcImageWidth <= 0 ||
      s32SrcImageHeight <= 0) {
    return 0;
  }
  const S64 s64XStep = static_cast<S64>(s32SrcWidth) * 256 / s32DestWidth;
  const S64 s64YStep = static_cast<S64>(s32SrcHeight) * 256 / s32DestHeight;
  if (s64XStep <= 0 || s64YStep <= 0) return 0;  // enlarging more than 256 times
  S64 dx = s32DestX, dy = s32DestY, dw = s32DestWidth, dh = s32DestHeight;
  S64 sx = s32SrcX, sy = s32SrcY, sw = s32SrcWidth, sh = s32SrcHeight;
  if (!bClipAxis(&dx, &dw, pBm->s32Width, &sx, &sw, s32SrcImageWidth, s64XStep) ||
      !bClipAxis(&dy, &dh, pBm->s32Height, &sy, &sh, s32SrcImageHeight, s64YStep)) {
    return 0;
  }
  // Memory rows, bottom first, of both rectangles.
  const S64 s64DestRow0 = pBm->s32Height - (dy + dh);
  const S64 s64SrcRow0 = s32SrcImageHeight - (sy + sh);
  const S64 s64DestStride = pBm->s32Width;
  const S64 s64SrcStride = s32SrcImageWidth;
  COLOUR_LUT sLut;
  std::fill(std::begin(sLut.as16Index), std::end(sLut.as16Index), LUT_UNKNOWN);
  PaletteMapInit(&sLut.sMap);
  const bool bSkip = bTransparent != FALSE;
  // A whole source image not shrunk, whose indices are known: each is
  // resolved once here (the palette gains exactly the colours drawn), and
  // the pixels map through a plain table unless a colour is to be skipped.
  U8 au8Map[CL_PALETTE_SIZE] = {};
  bool bPlain = pu32Present != nullptr && s64XStep <= 256 && sx == 0 && sy == 0 && sw == s32SrcImageWidth &&
                sh == s32SrcImageHeight;
  for (S32 k = 0; bPlain && k < CL_PALETTE_SIZE; ++k) {
    if ((pu32Present[k >> 5] >> (k & 31) & 1) == 0) continue;
    const S32 s32Index = s32Resolve(&sLut, pBm, pu8SrcPalette, static_cast<U8>(k), bSkip, u32TransparentColour);
    bPlain = s32Index >= 0;
    au8Map[k] = static_cast<U8>(s32Index);
  }

  if (s64XStep > 256) {
    // Shrinking: each source pixel goes to the destination pixel it lands on.
    const S64 s64XAdvance = 65536 / s64XStep;
    const S64 s64YAdvance = 65536 / s64YStep;
    const S64 s64Ratio = s64XAdvance * s64YAdvance >> 8;  // area ratio, 8.8
    S64 s64RowPos = 128;
    S64 s64LastRow = -1;
    for (S64 j = 0; j < sh; ++j, s64RowPos += s64YAdvance) {
      const S64 s64Row = s64RowPos >> 8;
      if (s64Row >= dh) break;
      const bool bMeet = s64Row == s64LastRow;
      s64LastRow = s64Row;
      const U8* pu8SrcRow = pu8Src + (s64SrcRow0 + j) * s64SrcStride + sx;
      U8* pu8DestRow = pBm->pu8Pixels + (s64DestRow0 + s64Row) * s64DestStride + dx;
      S64 s64ColPos = 128;
      for (S64 i = 0; i < sw; ++i, s64ColPos += s64XAdvance) {
        const S64 s64Col = s64ColPos >> 8;
        if (s64Col >= dw) break;
        S32 s32Index = sLut.as16Index[pu8SrcRow[i]];
        if (s32Index == LUT_UNKNOWN) {
          s32Index = s32Resolve(&sLut, pBm, pu8SrcPalette, pu8SrcRow[i], bSkip, u32TransparentColour);
        }
        if (s32Index < 0) continue;
        if (bMeet) {
          const ClColor& sNew = pBm->palette.colors[s32Index];
          const ClColor& sOld = pBm->palette.colors[pu8DestRow[s64Col]];
          const S32 r = static_cast<S32>(sNew.ucRed * s64Ratio >> 8);
          const S32 g = static_cast<S32>(sNew.ucGreen * s64Ratio >> 8);
          const S32 b = static_cast<S32>(sNew.ucBlue * s64Ratio >> 8);
          if (s32Distance(sNew, r, g, b) >= s32Distance(sOld, r, g, b)) continue;
        }
        pu8DestRow[s64Col] = static_cast<U8>(s32Index);
      }
    }
    return 0;
  }
  // Enlarging or 1:1: each destination pixel takes the source pixel under it.
  for (S64 j = 0; j < dh; ++j) {
    const S64 s64SrcRow = std::min(s64SrcRow0 + (j * s64YStep >> 8), s64SrcRow0 + sh - 1);
    const U8* pu8SrcRow = pu8Src + s64SrcRow * s64SrcStride;
    U8* pu8DestRow = pBm->pu8Pixels + (s64DestRow0 + j) * s64DestStride + dx;
    if (s64XStep == 256) {
      // Columns 1:1 (tiles drawn at their own scale): the row maps straight.
      const U8* pu8 = pu8SrcRow + sx;
      const S64 n = std::min(dw, sw);
      if (bPlain) {
        for (S64 i = 0; i < n; ++i) pu8DestRow[i] = au8Map[pu8[i]];
        continue;
      }
      for (S64 i = 0; i < n; ++i) {
        S32 s32Index = sLut.as16Index[pu8[i]];
        if (s32Index == LUT_UNKNOWN) {
          s32Index = s32Resolve(&sLut, pBm, pu8SrcPalette, pu8[i], bSkip, u32TransparentColour);
        }
        if (s32Index >= 0) pu8DestRow[i] = static_cast<U8>(s32Index);
      }
      continue;
    }
    S64 s64Pos = 0;
    if (bPlain) {
      for (S64 i = 0; i < dw; ++i, s64Pos += s64XStep)
        pu8DestRow[i] = au8Map[pu8SrcRow[std::min(sx + (s64Pos >> 8), sx + sw - 1)]];
      continue;
    }
    for (S64 i = 0; i < dw; ++i, s64Pos += s64XStep) {
      const U8 u8Source = pu8SrcRow[std::min(sx + (s64Pos >> 8), sx + sw - 1)];
      S32 s32Index = sLut.as16Index[u8Source];
      if (s32Index == LUT_UNKNOWN)
        s32Index = s32Resolve(&sLut, pBm, pu8SrcPalette, u8Source, bSkip, u32TransparentColour);
      if (s32Index >= 0) pu8DestRow[i] = static_cast<U8>(s32Index);
    }
  }
  return 0;
}

S32 StretchCorvaneBits(BM_IMAGE* pWork, S32 s32DestX, S32 s32DestY, S32 s32DestWidth, S32 s32DestHeight, S32 s32SrcX,
                       S32 s32SrcY, S32 s32SrcWidth, S32 s32SrcHeight, const U8* pu8Src, S32 s32SrcImageWidth,
                       S32 s32SrcImageHeight, S32 s32EntriesInUse, const U8* pu8SrcPalette, const U32* pu32Present) {
  CL_READ_STATS* pStats = GetReadStats();
  const U32 u32Start = GetClockTicks();
  const S32 s32Result = TransparentStretchCorvaneBits(
      pWork, s32DestX, s32DestY, s32DestWidth, s32DestHeight, s32SrcX, s32SrcY, s32SrcWidth, s32SrcHeight, pu8Src,
      s32SrcImageWidth, s32SrcImageHeight, s32EntriesInUse, pu8SrcPalette, FALSE, 0, pu32Present);
  ++pStats->s32StretchCalls;
  pStats->s32StretchTime += static_cast<S32>(GetClockTicks() - u32Start);
  return s32Result;
}
