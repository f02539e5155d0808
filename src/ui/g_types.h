// The types every draw function of the interface shares: coordinates, the
// drawing surface BITMAP, line patterns and the picture records IMAGE, IMAGE32
// and ICON. A BITMAP is addressed in logical coordinates, x to the right and y
// upwards from 0 at the bottom row, while its buffer stores rows top-down: the
// logical pixel (x, y) is buffer pixel x + stride * (pixels_high_full_screen -
// 1 - y). All four clip edges are inclusive.
#pragma once

#include "runtime/color.h"
#include "runtime/l_types.h"

// One screen coordinate.
typedef S32 PIXEL;

typedef struct tag_POINT {
  PIXEL x;
  PIXEL y;
} POINT;

typedef struct tag_BITMAP {
  U32* pBuffer;  // 16-bit pixels, two to a word, the even index in the low half
  S32 pixels_wide;
  S32 pixels_high;
  PIXEL s32ClipLeft;
  PIXEL s32ClipTop;  // the highest y drawn
  PIXEL s32ClipRight;
  PIXEL s32ClipBottom;  // the lowest y drawn
  S32 pixels_wide_full_screen;
  S32 pixels_high_full_screen;  // fixes the row mapping
  PIXEL s32ClipLeft_full_screen;
  PIXEL s32ClipTop_full_screen;
  PIXEL s32ClipRight_full_screen;
  PIXEL s32ClipBottom_full_screen;
  U32 __u32PixelWidthOfBuffer;   // row stride in pixels (even)
  U32 __u32PixelHeightOfBuffer;  // rows in the buffer (even)
} BITMAP;

// A 16-bit dash pattern, read from bit 15 down to bit 0 and repeated.
typedef U16 PATTERN;

// The screen surface.
constexpr S32 G_SCREEN_WIDTH = 800;
constexpr S32 G_SCREEN_HEIGHT = 480;

// A 16-bit picture: RGB565 words, bottom row first; 0xFFFF and a count n stand
// for n more pixels of the row's last literal colour.
typedef struct tag_IMAGE {
  const void* data;
  const void* mask;  // not used by the painters
  S32 s32Width;
  S32 s32Height;
  U32 eCompression;  // not used by the painters
} IMAGE;

// A 32-bit picture: records R, G, B, A, bottom row first; a record with R = 90
// and A = 0 is a run marker whose G and B bytes (little-endian) count repeats
// of the previous record.
typedef struct tag_IMAGE32 {
  const void* data;
  const void* mask;
  S32 s32Width;
  S32 s32Height;
  U32 eCompression;
} IMAGE32;

// How an icon's picture and mask are stored.
typedef enum tag_ICON_COMPRESSION : U32 {
  ICON_PADDED_BITMAPS = 0,
  ICON_UNPADDED_BUFFERS = 1,
  ICON_TRANSPARENT_COLOR = 2,
  ICON_RLE_BUFFERS = 3,
  ICON_RLE_TRANSPARENT_COLOR = 4,
  ICON_PNG_IMAGE32 = 5,
} ICON_COMPRESSION;

typedef struct tag_ICON {
  const void* pBitmap;
  const void* pMask;
  S32 nWidth;
  S32 nHeight;
  ICON_COMPRESSION eCompression;
} ICON;
