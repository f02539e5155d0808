// The bitmap font records. A glyph is 1 bit per pixel, rows top first, each
// row ceil(u32Width / 8) bytes with the leftmost pixel in the top bit; its
// advance width already holds the gap to the next character. A font's cell is
// u32Height rows: u32Ascender blank rows over the capitals, the core height of
// capitals and digits, and u32Descender rows below the baseline.
#pragma once

#include "runtime/l_types.h"

typedef struct tag_CHAR_DESC {
  const BYTE* pBuffer;
  U32 u32Width;  // advance width in pixels
} CHAR_DESC;

typedef struct tag_FONT_DEF {
  union {
    const CHAR_DESC* const* ppCharDesc;  // 256 entries by character code; null: no glyph
    const U8* pu8TTFdata;
  };
  U32 u32Height;
  U32 u32Ascender;
  U32 u32Descender;
  U32 u32MaxWidth;
  U32 u32InterCharSpacing;  // designed into the widths; drawing adds nothing
} FONT_DEF;

// One row of the interface code page: a character and its 8-bit code in font
// set 1 and in font set 2 (0: no code in that set).
typedef U16 UCHAR16;
typedef struct tag_UNICODE_TABLE_ROW {
  UCHAR16 u16Unicode;
  U8 u8Set1;
  U8 u8Set2;
} UNICODE_TABLE_ROW;

constexpr U32 UNICODE_TABLE_ROWS = 321;
extern const UNICODE_TABLE_ROW Unicode_Table_Hex[UNICODE_TABLE_ROWS];
