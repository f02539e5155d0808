// The chart library's graphic context GR_CONTEXT and its process-wide
// registries. A context describes one caller-owned 16-bit pixel buffer (two
// pixels to a 32-bit word, the even x in the low half) with the pen, colour,
// raster operation, clip rectangle, pen shape, line pattern, font and icon
// settings that every gr_ operation reads. gr_ operations take logical
// coordinates (y upward from the bottom row); the context stores the pen and
// the clip in device coordinates (row = height - 1 - y, row 0 first in
// memory). The registries (palette, font rack, pattern and icon tables) are
// written once at set-up and only read afterwards, so any task may draw on a
// context of its own.
#pragma once

#include "chartlib/gr_types.h"
#include "runtime/color.h"

enum GCSTATUS : U32 { GC_VIRTUAL = 0, GC_PHYSICAL = 1 };
enum DRAWING_TOOL : U32 { STD_PEN = 0, BRUSH = 1 };

// Raster operations of `mode`; any other value makes pixel writes do nothing.
constexpr UCHAR GR_MODE_REPLACE = 0;
constexpr UCHAR GR_MODE_AND = 8;
constexpr UCHAR GR_MODE_OR = 16;
constexpr UCHAR GR_MODE_XOR = 24;

// A bitmap font: glyph table of 256 byte offsets, an end word and the glyph
// blocks (advance width, then rows bottom first, LSB-first bits).
typedef struct font_tag {
  UCHAR FontDescr[20];
  const UCHAR* TablePtr;
  SINT PixWidth;
  SINT PixHeight;
  SINT BlockSize;
  SINT RowSize;
  UCHAR FirstChar;
  UCHAR LastChar;
  SINT Descender;
} FONT;

struct FONTATTRIB {
  FONTINDEX Ftyp;
  const FONT* Fptr;
  PRINTDIR fntdir;
  ZOOMFACTOR zx;
  ZOOMFACTOR zy;
  UCHAR dimension;
  SINT dotflag;
};

struct BITMAPATTRIB {
  BMAPTYPE type;
  BMAPTABLENDX index;
  const UCHAR* ptr;
  PRINTDIR bmpdir;  // quarter turns 0 to 3
  ZOOMFACTOR zx;
  ZOOMFACTOR zy;
  GL_COLOUR transpcolour;  // the 4-bit icon value left unpainted
};

struct PATTERNATTRIB {
  BOOLEAN status;
  PTTRNTYPE type;
  PTTRNTABLENDX index;
  const UCHAR* ptr;
  UCHAR curbyte;
  UCHAR curbit;
  ZOOMFACTOR zx;
  ZOOMFACTOR zy;
  ZOOMFACTOR zycounter;
  ZOOMFACTOR zxcounter;
};

struct gr_context_tag {
  VSCREENPTR vsptr;
  SINT npix;
  UINT32 nbytes;
  PIXELPOS cp;  // pen, device coordinates
  UCHAR mode;
  GL_COLOUR colour;  // 16 bits; the bits above must be 0
  PIXELDIM pixdim;
  SCREENDIM scrdim;
  PIXELPOS cliporig;  // lowest x and row, device coordinates
  PIXELPOS cliplim;   // highest x and row, inclusive
  FONTATTRIB fntattrib;
  BITMAPATTRIB bmpattrib;
  PATTERNATTRIB ptrnattrib;
  GCSTATUS status;
  SINT transpflag;
  SINT PixelSize;
  DRAWING_TOOL DrTool;
  SINT PrintDir;
};

// ---- registries ----
struct PATTERN_INFO {
  const UCHAR* data;
  SINT width;
  SINT height;
  SINT bytesPerPattern;
};
struct BITMAP_INFO {
  const UCHAR* data;
  SINT width;
  SINT height;
  SINT reserved;
  SINT bytesPerIcon;
  SINT bytesPerRow;
};
constexpr SINT GR_FONT_SLOTS = 70;
constexpr SINT GR_PATTERN_SLOTS = 50;
constexpr SINT GR_BITMAP_SLOTS = 100;

extern const COLOR* gl_pucPalette;
extern const FONT* FontsRack[GR_FONT_SLOTS];
extern PATTERN_INFO PatternInfo[GR_PATTERN_SLOTS];
extern BITMAP_INFO BitmapInfo[GR_BITMAP_SLOTS];

// ---- context set-up ----
ERRORCODE gr_InitGC(GR_CONTEXT* gc, SINT width, SINT height, VSCREENPTR buffer);
ERRORCODE gr_SetVideoGraphMode(GR_CONTEXT* gc);
ERRORCODE gr_ResetVideoGraphMode(GR_CONTEXT* gc);

// ---- colour and raster operation ----
ERRORCODE gr_SetColorPalette(const COLOR* palette);
// c >= 0: palette entry c; c < 0: the direct value c with bit 31 cleared.
ERRORCODE gr_SetColor(GR_CONTEXT* gc, SINT c);
[[nodiscard]] GL_COLOUR gr_GetColor(const GR_CONTEXT* gc);
ERRORCODE gr_SetPaletteEntry();
ERRORCODE gr_SetGMode(GR_CONTEXT* gc, UCHAR mode);
ERRORCODE gr_SetDrawingTool(GR_CONTEXT* gc, DRAWING_TOOL tool);
ERRORCODE gr_SetPixelSize(GR_CONTEXT* gc, SINT n);
ERRORCODE gr_SetTranspAttr(GR_CONTEXT* gc, SINT flag, GL_COLOUR colour);
// The direct-colour argument of gr_SetColor for an RGB565 value.
[[nodiscard]] constexpr SINT GR_DIRECT_COLOUR(COLOR c) { return static_cast<SINT>(0x80000000u | c); }

// ---- pen and clip ----
ERRORCODE gr_SetAbsPenPos(GR_CONTEXT* gc, SINT x, SINT y);
ERRORCODE gr_SetRelPenPos(GR_CONTEXT* gc, SINT dx, SINT dy);
ERRORCODE gr_GetLogicPosition(const GR_CONTEXT* gc, SINT out[2]);
// (x, y) the lower-left corner, logical; clamped to the buffer.
ERRORCODE gr_SetClipArea(GR_CONTEXT* gc, SINT x, SINT y, SINT w, SINT h);

// ---- fonts ----
ERRORCODE gr_AddFont(const FONT* font, SINT slot);
ERRORCODE gr_SetFontType(GR_CONTEXT* gc, SINT slot);
ERRORCODE gr_SetFontZoom(GR_CONTEXT* gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
ERRORCODE gr_SetFontDirection(GR_CONTEXT* gc, PRINTDIR dir);
ERRORCODE gr_SetPrintingDirection(GR_CONTEXT* gc, SINT degrees);
[[nodiscard]] SINT gr_GetFontWidth(SINT slot);
[[nodiscard]] SINT gr_GetFontHeight(SINT slot);
[[nodiscard]] SINT gr_GetFontDescender(SINT slot);

// ---- patterns ----
ERRORCODE gr_InitPattern(const UCHAR* data, SINT slot, SINT width, SINT height, SINT bytesPerPattern);
ERRORCODE gr_SetPatternType(GR_CONTEXT* gc, SINT slot);
ERRORCODE gr_SetPatternIndex(GR_CONTEXT* gc, SINT n);
ERRORCODE gr_SetPatternZoom(GR_CONTEXT* gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
ERRORCODE gr_SetPatternStatus(GR_CONTEXT* gc, BOOLEAN on);
ERRORCODE gr_ResetPattern(GR_CONTEXT* gc);

// ---- icons ----
ERRORCODE gr_InitBitmap(GR_CONTEXT* gc, const UCHAR* data, SINT slot, SINT width, SINT height, SINT bytesPerIcon);
ERRORCODE gr_SetBitmapZoom(GR_CONTEXT* gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
ERRORCODE gr_SetBitmapDirection(GR_CONTEXT* gc, PRINTDIR dir);

// Palette entry c, read as one word (a palette switch may write it meanwhile).
[[nodiscard]] inline GL_COLOUR GR_colPaletteEntry(SINT c) {
  return __atomic_load_n(&gl_pucPalette[c], __ATOMIC_RELAXED);
}
