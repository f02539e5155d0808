// Pictures: the card task draws a picture file from a card (a PNG, or a BMP
// of the bitmap's exact size when there is no PNG) into the review screen's
// full-screen bitmap, and the two built-in pictures into the bitmaps of the
// point-of-sale weather and lake-chart views. Runs in the card task only:
// the decoder's buffers and inflate's memory are the module's own.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"
#include "ui/g_types.h"

// The only PNG the unit reads: 800 x 480, 8-bit RGB, not interlaced.
constexpr U32 T_MMC_PICTURE_WIDTH = 800;
constexpr U32 T_MMC_PICTURE_HEIGHT = 480;
// Colour-table entry a bitmap is filled with before a picture is drawn.
constexpr U32 T_MMC_PICTURE_BACKGROUND = 34;
// Inflate input is read in pieces of at most this many bytes.
constexpr U32 T_MMC_PICTURE_INPUT_PIECE = 16384;

// Where the bytes of a PNG come from: a read like fread's, returning the
// bytes copied (0 at the end or on an error).
struct PNG_SOURCE {
  int (*pfRead)(void* pvContext, void* pvBuffer, int nCount);
  void* pvContext;
};

// Decodes the PNG from the source into the bitmap, its first row at
// y = nY + 479 and its first column at x = nX; pixels outside the clip
// rectangle are dropped. TRUE when all 480 rows were drawn. Anything else
// than the one format, a short file or a damaged stream ends it with FALSE,
// the rows drawn so far staying drawn.
[[nodiscard]] BOOLEAN T_MMC_bDecodePng(const PNG_SOURCE* pSource, const BITMAP* pBitmap, PIXEL nX, PIXEL nY);

// CMD_ID_LOAD_BMP: status BUSY, then, unless a newer request is pending
// (*pu32LatestRequestID differs from u32RequestID), the bitmap filled and the
// picture drawn: the PNG, or when it does not open, the BMP of the same name.
// Status SUCCESS or FAILURE; a stale request only gets SUCCESS. Frees the
// name (a pool string).
void T_MMC_vReadBMP16(char* pcFileName, BITMAP* pBitmap, U32 u32RequestID, U32* pu32LatestRequestID);
// CMD_ID_LOAD_XMWEATHER_IMAGE and CMD_ID_LOAD_FENWATER_IMAGE: the bitmap
// filled, then the built-in picture drawn (the lake chart at its offsets);
// status SUCCESS or FAILURE. The caller holds the bitmap's mutex.
void T_MMC_vReadWeatherBMP(BITMAP* pBitmap);
void T_MMC_vReadFenwaterBMP(BITMAP* pBitmap);

// The pieces, open to tests: the BMP name of a picture name (the extension
// after the name's last dot replaced, or added); FALSE when it does not fit.
[[nodiscard]] BOOLEAN T_MMC_bBmpName(const char* pcName, char* pcOut, size_t nOut);
// Reads a BMP of exactly the bitmap's size into it; FALSE for another size,
// an open failure or a short read.
[[nodiscard]] BOOLEAN T_MMC_bReadBmpFile(const char* pcName, const BITMAP* pBitmap);
// The lower-left corner of the lake-chart picture in a bitmap.
[[nodiscard]] POINT T_MMC_sFenwaterOffset(const BITMAP* pBitmap);
