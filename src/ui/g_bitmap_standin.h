// STAND-IN for the drawing surface of the user interface framework, which is
// not built yet: only the BITMAP record, fields in their specified order, so
// that the display driver can take a composed frame. The drawing module that
// defines the real BITMAP replaces this file.
#pragma once

#include "runtime/l_types.h"

typedef S32 PIXEL;

typedef struct tag_BITMAP {
  U32* pBuffer;  // 16-bit pixels, two to a word
  S32 pixels_wide;
  S32 pixels_high;
  PIXEL s32ClipLeft;
  PIXEL s32ClipTop;
  PIXEL s32ClipRight;
  PIXEL s32ClipBottom;
  S32 pixels_wide_full_screen;
  S32 pixels_high_full_screen;
  PIXEL s32ClipLeft_full_screen;
  PIXEL s32ClipTop_full_screen;
  PIXEL s32ClipRight_full_screen;
  PIXEL s32ClipBottom_full_screen;
  U32 __u32PixelWidthOfBuffer;
  U32 __u32PixelHeightOfBuffer;
} BITMAP;
