// Creation and release of drawing surfaces. Headers and pixel buffers come from
// the block pools; a buffer allocated here is preceded by one word that holds
// the address of its raw allocation, through which it is released.
#pragma once

#include "g_types.h"

// Fills a header for a width x height surface, allocating the header when
// pBitmap is null and the buffer when pu32Buffer is null (a failed buffer
// allocation leaves pBuffer null). Returns the header.
[[nodiscard]] BITMAP* G_BUFFERS_pCreateBitmap(U32 u32Width, U32 u32Height, BITMAP* pBitmap, const U32* pu32Buffer);
// Frees the buffer (when there is one) and the header of a surface made above.
void G_BUFFERS_vFreeBitmap(BITMAP* pBitmap);
[[nodiscard]] BITMAP* G_BUFFERS_pCreateFullScreenBitmap();
void G_BUFFERS_vFreeFullScreenBitmap(BITMAP* pBitmap);
// An 800 x 480 header whose pBuffer the caller sets (a display buffer).
[[nodiscard]] BITMAP* G_BUFFERS_pCreateFullScreenBitmapHeader();
// Frees only the header; the buffer belongs to someone else.
void G_BUFFERS_vFreeFullScreenBitmapHeader(BITMAP* pBitmap);
