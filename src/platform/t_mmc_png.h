// PNG pictures of the card task: the one format the unit reads (800 x 480,
// 8-bit RGB, not interlaced, any row filter) decoded from any byte source
// straight into a bitmap, a row at a time. Runs in one thread at a time (the
// card task): the decoder's buffers and inflate's memory are its own.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"

constexpr U32 T_MMC_PNG_IMAGE_WIDTH = 800;
constexpr U32 T_MMC_PNG_IMAGE_HEIGHT = 480;
// Inflate input is read in pieces of at most this many bytes.
constexpr U32 T_MMC_PNG_INPUT_PIECE = 16384;

// Where the bytes of a PNG come from: a read like fread's, returning the
// bytes copied (0 at the end or on an error).
struct PNG_SOURCE {
  int (*pfRead)(void* pvContext, void* pvBuffer, int nCount);
  void* pvContext;
};

// Decodes the PNG from the source into the bitmap, its first row at
// y = nY + 479 and its first column at x = nX; pixels outside the clip
// rectangle are dropped. TRUE when all 480 rows were drawn. Any other format,
// a short file or a damaged stream ends it with FALSE, the rows drawn so far
// staying drawn.
[[nodiscard]] BOOLEAN T_MMC_bDecodePng(const PNG_SOURCE* pSource, const BITMAP* pBitmap, PIXEL nX, PIXEL nY);
