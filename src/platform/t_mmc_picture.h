// Pictures: the card task draws a picture file from a card (a PNG, or a BMP
// of the bitmap's exact size when there is no PNG) into the review screen's
// full-screen bitmap, and the two built-in pictures into the bitmaps of the
// point-of-sale weather and lake-chart views. Runs in the card task only,
// whose decoder and buffers it uses.
#pragma once

#include <cstddef>

#include "platform/t_mmc_png.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

constexpr U32 T_MMC_PICTURE_WIDTH = T_MMC_PNG_IMAGE_WIDTH;
constexpr U32 T_MMC_PICTURE_HEIGHT = T_MMC_PNG_IMAGE_HEIGHT;
// Colour-table entry a bitmap is filled with before a picture is drawn.
constexpr U32 T_MMC_PICTURE_BACKGROUND = 34;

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
