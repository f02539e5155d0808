// Text images of the lake-chart engine: the bitmap fonts of a card, listed
// by size in fonts.txt, and the drawing of texts, depth numbers and map
// symbols into the caller's rotated image after the chart picture has been
// rotated. Labels are given at world positions and drawn upright (or at
// their own angle, never upside down) with an optional one-pixel outline.
// Runs inside a render under the caller's chart-instance lock.
#pragma once

#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_types.h"

constexpr S32 CL_FONT_NAME_SIZE = 128;
constexpr S32 CL_GLYPH_SLOTS = 97;  // slot code - 31 for codes 32 ... 127, slot 0 any other
constexpr S32 CL_FONT_LIST_MAX_BYTES = 64 * 1024;
constexpr S32 CL_FONT_MAX_BYTES = 4 * 1024 * 1024;
constexpr S32 CL_SYMBOL_PATH_SIZE = 256;

struct CL_FONT_ENTRY {
  S32 s32Size;
  char acFile[CL_FONT_NAME_SIZE];  // relative to the card folder
};

struct CL_GLYPH {
  S32 s32Code;    // 0: no glyph in this slot
  S32 s32Offset;  // of its pixels in the glyph block
  S32 s32Width;
  S32 s32Height;
};

struct TEXT_IMAGES {
  CL_FONT_ENTRY* pFonts;  // engine heap
  S32 s32FontCount;
  S32 s32Size;    // of the loaded font; 0 none
  U8* pu8Glyphs;  // the loaded font file (engine heap); null none
  CL_GLYPH aGlyphs[CL_GLYPH_SLOTS];
};

// What the drawing callbacks of label placement draw into: the caller's
// image with a copy of the work palette that label colours are added to,
// the rotation and world centre of the image, the symbol bitmap last loaded,
// and the first font and symbol errors met.
struct CL_LABEL_CONTEXT {
  ClInstanceHandle hInstance;
  TEXT_IMAGES* pText;
  BM_IMAGE dest;  // pixels are the caller's
  S32 s32Rotation;  // degrees
  S32 s32CentreEasting;
  S32 s32CentreNorthing;
  double dScale;  // metres per pixel
  BM_IMAGE glyph;
  char acGlyphPath[CL_SYMBOL_PATH_SIZE];
  S32 s32FontError;
  S32 s32BitmapError;
};

// Text of a depth number is flipped a half turn when it would read upside down.
extern CL_BOOL TextFlipping;

// Reads fonts.txt of the card folder and loads the font of that size: 0 or
// 6 (no memory for the list text or glyphs), 7 (unreadable), 8 (no font of
// that size), 9 (empty list), 10 (a list line without size and name, a name
// longer than 127 characters, or a font file that fails its check), 12 (no
// memory for the list).
[[nodiscard]] S32 TextImagesInit(TEXT_IMAGES* pText, const char* pcFolder, S32 s32Size);
// Loads the font of that size unless it is loaded. A font file is checked
// before use: at least 8 + 16 x glyph count bytes, its stated size no larger
// than the file, every glyph's pixels inside the pixel block; else 10 and
// no glyphs.
[[nodiscard]] S32 TextChangeFontSize(TEXT_IMAGES* pText, const char* pcFolder, S32 s32Size);
[[nodiscard]] CL_BOOL TextImagesAreValid(const TEXT_IMAGES* pText);
void TextImagesDestroy(TEXT_IMAGES* pText);
// The glyph a character draws with; null when it has none.
[[nodiscard]] const CL_GLYPH* TextGlyphOf(const TEXT_IMAGES* pText, char c);
// Width and height of a text block (lines separated by line feeds).
void TextMeasure(const TEXT_IMAGES* pText, const char* pcText, S32 s32Length, S32* ps32Width, S32* ps32Height);

// Draws a text at (x, y) (drawing coordinates, y down) vertically centred,
// horizontally centred with bCentre, turned by whole degrees about (x, y),
// in the colour with, unless the outline colour is 0, a one-pixel outline.
void TextRender(TEXT_IMAGES* pText, BM_IMAGE* pBm, const char* pcText, S32 s32Length, CL_BOOL bCentre, S32 x, S32 y,
                S32 s32Degrees, S32 s32Ignored, U32 u32Colour, U32 u32Outline);
// Draws the ink of the glyphs with the palette index, lines going down from
// memory row y, turned by whole degrees about the pivot (memory rows).
void DrawText(const TEXT_IMAGES* pText, S32 s32PivotX, S32 s32PivotY, BM_IMAGE* pBm, S32 x, S32 y, S32 s32Degrees,
              const char* pcText, S32 s32Length, U8 u8Index);

// A world position as a pixel of the label context's image (drawing
// coordinates, y down), through its scale and rotation.
void LabelWorldToPixel(const CL_LABEL_CONTEXT* pCtx, S32 s32Easting, S32 s32Northing, S32* ps32X, S32* ps32Y);
// The drawing angle in whole degrees for a label angle in tenths of a degree
// on an image turned by r degrees: 0 stays upright, others never upside down.
[[nodiscard]] S32 LabelDrawingAngle(S32 s32Tenths, S32 s32Rotation);
// A text centred at a world position in the font size; errors go into the
// context.
void CorvaneDisplayTextChar(CL_LABEL_CONTEXT* pCtx, const char* pcText, S32 s32Length, S32 s32Easting,
                            S32 s32Northing, S32 s32Tenths, S32 s32Size, U32 u32Colour, U32 u32Outline);
// The text of a depth number for a value in card units (quarter metres on
// metric cards): at most 15 characters and a zero.
void FnwDepthLabelText(S32 s32Value, CL_BOOL bMetric, char* pcText, S32 s32Capacity);
// A depth label (contour labels): black with the halo of its water colour,
// thinned out by the nearby-label filter unless bNoFilter. pvContext is
// the label context.
void DisplayTextChar(void* pvContext, const char* pcDigits, S32 s32Length, S32 s32Easting, S32 s32Northing,
                     S32 s32Tenths, S32 s32Size, CL_BOOL bNoFilter);
// Depth labels asked for since the render started.
extern S32 nDisplayTextChar;
// A map symbol file centred at a world position, scaled in percent, white
// transparent; the symbol is reloaded only when the path changes.
void CorvaneDisplayBitmap(CL_LABEL_CONTEXT* pCtx, const char* pcPath, S32 s32Percent, S32 s32Easting,
                          S32 s32Northing);
// Gives the context's symbol bitmap back.
void LabelContextFree(CL_LABEL_CONTEXT* pCtx);
