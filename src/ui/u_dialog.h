// Dialog boxes and message blocks: a free text word-wrapped into at most 20
// lines, drawn as a framed box placed by a box justification, as a plain
// filled block at an anchor, as such a block with a double rounded outline, or
// as a framed box with a line of two options (the confirm dialog). Words are
// separated by blanks only; the line records point into the caller's text.
#pragma once

#include "ui/g_font_types.h"
#include "ui/g_types.h"

enum JUSTIFICATION : U32 {
  JUSTIFICATION_NOT_USED = 0,
  JUSTIFICATION_LEFT = 1,
  JUSTIFICATION_RIGHT = 2,
  JUSTIFICATION_CENTER = 3,
  JUSTIFICATION_TOP = 4,
  JUSTIFICATION_BOTTOM = 5,
  JUSTIFICATION_SCREEN_CENTER = 6,
};

struct LINEOFTEXT {
  const char* pcStartOfText;     // into the caller's text, not terminated
  U8 u8NumberOfCharsInLine;
  U16 u16WidthOfLine;            // summed advance widths, minus 1
};

constexpr U32 U_DIALOG_MAX_LINES = 20;
constexpr U32 U_DIALOG_LINE_BUFFER = 120;  // at most 119 characters of a line are drawn

[[nodiscard]] U32 U_DIALOG_u32GetMaxWordLength(const char* pString, const FONT_DEF* pFont);
[[nodiscard]] U16 U_DIALOG_u16ExtractTextIntoLines(const char* pChar, LINEOFTEXT* pLinesOfTextArray,
                                                   const FONT_DEF* pFont, U16 u16WidthInPixels);

void U_DIALOG_vDrawDialog(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont, U16 u16PixelsBetweenLines,
                          U16 u16BoxWidth, const ICON* pLeftHandIcon, const ICON* pRightHandIcon,
                          JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification);

// Returns the block's height in pixels.
U32 U_DIALOG_u32DrawMessageBlock(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                 U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                 JUSTIFICATION BoxJustification, POINT* ppointAnchor, U32 u32BoxWidth,
                                 COLOR colorBackground, COLOR colorForeground);

void U_DIALOG_vDrawMessageBlockOutlined(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                        U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                        JUSTIFICATION BoxJustification, POINT* ppointAnchor, U32 u32BoxWidth,
                                        COLOR colorBackground, COLOR colorForeground, COLOR colorOutline);

void U_DIALOG_vDrawDialogWithConfirm(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                     U16 u16PixelsBetweenLines, U16 u16BoxWidth, const char* pLeftString,
                                     const char* pRightString, JUSTIFICATION TextJustification,
                                     JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption);

// The geometry the framed dialogs use, for callers that place things beside a
// box and for tests: lines, box width, height and lower-left corner.
struct U_DIALOG_BOX {
  U16 u16Lines;
  S32 s32Width;
  S32 s32Height;
  POINT anchor;
};
[[nodiscard]] U_DIALOG_BOX U_DIALOG_sMeasureDialog(const BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                                   U16 u16PixelsBetweenLines, U16 u16BoxWidth,
                                                   const ICON* pLeftHandIcon, const ICON* pRightHandIcon,
                                                   JUSTIFICATION BoxJustification, U32 u32ExtraHeight);
