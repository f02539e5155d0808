// Dialog boxes and message blocks, called from the draw functions of many
// layers in the view task's thread. Nothing is allocated: the line records and
// the line buffer live on the stack and the records point into the caller's
// text. A box justification outside the accepted set is a programming error
// and ends the process through the fatal-error path.
#include "ui/u_dialog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/u_reset.h"
#include "runtime/color.h"
#include "runtime/runtime_error.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/u_menu_arrow.h"

namespace {

constexpr U32 COLOR_BOX_FILL = 128;
constexpr U32 COLOR_BOX_FRAME = 130;
constexpr U32 COLOR_BOX_TEXT = 131;

[[noreturn]] void vInvalidBoxJustification(U32 u32Line) {
  ERROR_error("u_dialog", u32Line, "Invalid box justification");
  U_RESET_vReset();
}

BOOLEAN bFramedJustificationValid(JUSTIFICATION e) {
  return (e == JUSTIFICATION_CENTER || e == JUSTIFICATION_TOP || e == JUSTIFICATION_BOTTOM ||
          e == JUSTIFICATION_SCREEN_CENTER)
             ? TRUE
             : FALSE;
}

U32 u32CharWidth(const FONT_DEF* pFont, char c) { return G_FONTS_u32GetWidth(pFont, static_cast<BYTE>(c)); }

// The widest word's width minus 1, 0 for a text without words.
S32 s32WidestWordLessOne(const char* pString, const FONT_DEF* pFont) {
  const U32 u32Max = U_DIALOG_u32GetMaxWordLength(pString, pFont);
  return u32Max == 0 ? 0 : static_cast<S32>(u32Max) - 1;
}

// Draws line i of n with its baseline from y0 upwards by the pitch.
void vDrawLine(BITMAP* pBitmap, const LINEOFTEXT& sLine, const FONT_DEF* pFont, COLOR color, S32 x, S32 y) {
  std::array<char, U_DIALOG_LINE_BUFFER> acLine{};
  const size_t n = std::min<size_t>(sLine.u8NumberOfCharsInLine, U_DIALOG_LINE_BUFFER - 1);
  std::memcpy(acLine.data(), sLine.pcStartOfText, n);
  acLine[n] = '\0';
  POINT anchor{x, y};
  G_STRING_vPut(pBitmap, color, &anchor, pFont, acLine.data());
}

S32 s32LineX(JUSTIFICATION eText, S32 s32Left, S32 s32Right, const LINEOFTEXT& sLine) {
  const S32 w = sLine.u16WidthOfLine;
  S32 x = s32Left;
  if (eText == JUSTIFICATION_RIGHT) {
    x = s32Right - w;
  } else if (eText == JUSTIFICATION_CENTER) {
    x = s32Left + (s32Right - s32Left - w) / 2;
  }
  return x < 0 ? 0 : x;
}

void vDrawFrames(BITMAP* pBitmap, const U_DIALOG_BOX& box) {
  const POINT a0 = box.anchor;
  const POINT a1{a0.x + 1, a0.y + 1};
  const POINT a2{a0.x + 2, a0.y + 2};
  const U32 w = static_cast<U32>(box.s32Width), h = static_cast<U32>(box.s32Height);
  G_BOX_vDrawRounded(pBitmap, COLOR_colEntry(COLOR_BOX_FRAME), &a0, w, h, 5);
  G_BOX_vDrawRounded(pBitmap, COLOR_colEntry(COLOR_BOX_FRAME), &a1, w - 2, h - 2, 3);
  G_BOX_vDrawRoundedFilled(pBitmap, COLOR_colEntry(COLOR_BOX_FILL), &a2, w - 4, h - 4, 3);
}

}  // namespace

U32 U_DIALOG_u32GetMaxWordLength(const char* pString, const FONT_DEF* pFont) {
  U32 u32Max = 0;
  if (pString == nullptr) return 0;
  const char* p = pString;
  while (*p != '\0') {
    while (*p == ' ') ++p;
    U32 u32Word = 0;
    while (*p != '\0' && *p != ' ') u32Word += u32CharWidth(pFont, *p++);
    u32Max = std::max(u32Max, u32Word);
  }
  return u32Max;
}

U16 U_DIALOG_u16ExtractTextIntoLines(const char* pChar, LINEOFTEXT* pLinesOfTextArray, const FONT_DEF* pFont,
                                     U16 u16WidthInPixels) {
  if (pChar == nullptr) return 0;
  U16 u16Lines = 0;
  const char* pCur = pChar;
  while (*pCur != '\0' && u16Lines < U_DIALOG_MAX_LINES) {
    LINEOFTEXT& sLine = pLinesOfTextArray[u16Lines];
    sLine.pcStartOfText = pCur;
    U16 u16Width = 0;
    U32 u32Chars = 0;
    while (*pCur != '\0') {
      // A token: the blanks here and the word after them.
      const char* q = pCur;
      U16 u16Token = 0;
      U32 u32TokenChars = 0;
      while (*q == ' ') {
        u16Token = static_cast<U16>(u16Token + u32CharWidth(pFont, *q++));
        ++u32TokenChars;
      }
      while (*q != '\0' && *q != ' ') {
        u16Token = static_cast<U16>(u16Token + u32CharWidth(pFont, *q++));
        ++u32TokenChars;
      }
      // The count is kept in a byte: a line also ends before it would overflow.
      const BOOLEAN bTooWide = static_cast<U16>(u16Width + u16Token) > u16WidthInPixels ? TRUE : FALSE;
      if (u32Chars > 0 && (bTooWide || u32Chars + u32TokenChars > 255)) {
        while (*pCur == ' ') ++pCur;  // the separating blanks belong to no line
        break;
      }
      u16Width = static_cast<U16>(u16Width + u16Token);
      u32Chars += u32TokenChars;
      pCur = q;
    }
    sLine.u8NumberOfCharsInLine = static_cast<U8>(std::min<U32>(u32Chars, 255));
    sLine.u16WidthOfLine = static_cast<U16>(u16Width - 1);
    ++u16Lines;
  }
  return u16Lines;
}

U_DIALOG_BOX U_DIALOG_sMeasureDialog(const BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                     U16 u16PixelsBetweenLines, U16 u16BoxWidth, const ICON* pLeftHandIcon,
                                     const ICON* pRightHandIcon, JUSTIFICATION BoxJustification,
                                     U32 u32ExtraHeight) {
  U_DIALOG_BOX box{};
  const S32 m = s32WidestWordLessOne(pString, pFont);
  box.s32Width = static_cast<S32>(u16BoxWidth) > m + 11 ? static_cast<S32>(u16BoxWidth) : m + 12;
  if (box.s32Width >= pBitmap->pixels_wide) box.s32Width = pBitmap->pixels_wide;
  box.anchor.x = (pBitmap->pixels_wide - box.s32Width) / 2;
  if (BoxJustification != JUSTIFICATION_SCREEN_CENTER) box.anchor.x += 80;

  const S32 s32Left = box.anchor.x + (pLeftHandIcon != nullptr ? static_cast<S32>(G_ICON_u32GetWidth(pLeftHandIcon)) + 12 : 6);
  const S32 s32Right = box.anchor.x + box.s32Width -
                       (pRightHandIcon != nullptr ? static_cast<S32>(G_ICON_u32GetWidth(pRightHandIcon)) + 12 : 6);
  std::array<LINEOFTEXT, U_DIALOG_MAX_LINES> asLines{};
  box.u16Lines = U_DIALOG_u16ExtractTextIntoLines(pString, asLines.data(), pFont,
                                                  static_cast<U16>(std::max<S32>(s32Right - s32Left, 0)));
  const S32 l = static_cast<S32>(G_FONTS_u32GetHeight(pFont)) + u16PixelsBetweenLines;
  box.s32Height = box.u16Lines * l + 12 + static_cast<S32>(u32ExtraHeight);
  switch (BoxJustification) {
    case JUSTIFICATION_TOP:
      box.anchor.y = pBitmap->pixels_high - box.s32Height;
      break;
    case JUSTIFICATION_BOTTOM:
      box.anchor.y = 0;
      break;
    default:
      box.anchor.y = (pBitmap->pixels_high - box.s32Height) / 2;
      break;
  }
  return box;
}

void U_DIALOG_vDrawDialog(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont, U16 u16PixelsBetweenLines,
                          U16 u16BoxWidth, const ICON* pLeftHandIcon, const ICON* pRightHandIcon,
                          JUSTIFICATION TextJustification, JUSTIFICATION BoxJustification) {
  if (!bFramedJustificationValid(BoxJustification)) vInvalidBoxJustification(__LINE__);
  const U_DIALOG_BOX box = U_DIALOG_sMeasureDialog(pBitmap, pString, pFont, u16PixelsBetweenLines, u16BoxWidth,
                                                   pLeftHandIcon, pRightHandIcon, BoxJustification, 0);
  vDrawFrames(pBitmap, box);
  const S32 x = box.anchor.x, y = box.anchor.y;
  if (pLeftHandIcon != nullptr) {
    const POINT a{x + 6, y + box.s32Height / 2 - static_cast<S32>(G_ICON_u32GetHeight(pLeftHandIcon)) / 2};
    G_ICON_vPut(pBitmap, pLeftHandIcon, &a);
  }
  if (pRightHandIcon != nullptr) {
    const POINT a{x + box.s32Width - static_cast<S32>(G_ICON_u32GetWidth(pRightHandIcon)) - 6,
                  y + box.s32Height / 2 - static_cast<S32>(G_ICON_u32GetHeight(pRightHandIcon)) / 2};
    G_ICON_vPut(pBitmap, pRightHandIcon, &a);
  }
  const S32 s32Left = x + (pLeftHandIcon != nullptr ? static_cast<S32>(G_ICON_u32GetWidth(pLeftHandIcon)) + 12 : 6);
  const S32 s32Right =
      x + box.s32Width - (pRightHandIcon != nullptr ? static_cast<S32>(G_ICON_u32GetWidth(pRightHandIcon)) + 12 : 6);
  std::array<LINEOFTEXT, U_DIALOG_MAX_LINES> asLines{};
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(pString, asLines.data(), pFont,
                                                 static_cast<U16>(std::max<S32>(s32Right - s32Left, 0)));
  const S32 l = static_cast<S32>(G_FONTS_u32GetHeight(pFont)) + u16PixelsBetweenLines;
  for (U16 i = 0; i < n; ++i) {
    vDrawLine(pBitmap, asLines[i], pFont, COLOR_colEntry(COLOR_BOX_TEXT),
              s32LineX(TextJustification, s32Left, s32Right, asLines[i]), y + 9 + (n - 1 - i) * l);
  }
}

void U_DIALOG_vDrawDialogWithConfirm(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                     U16 u16PixelsBetweenLines, U16 u16BoxWidth, const char* pLeftString,
                                     const char* pRightString, JUSTIFICATION TextJustification,
                                     JUSTIFICATION BoxJustification, BOOLEAN NoOption, BOOLEAN YesOption) {
  if (!bFramedJustificationValid(BoxJustification)) vInvalidBoxJustification(__LINE__);
  const S32 fh = static_cast<S32>(G_FONTS_u32GetHeight(pFont));
  const S32 s32Extra = (NoOption || YesOption) ? fh * 3 / 2 : 0;
  const U_DIALOG_BOX box = U_DIALOG_sMeasureDialog(pBitmap, pString, pFont, u16PixelsBetweenLines, u16BoxWidth,
                                                   nullptr, nullptr, BoxJustification, static_cast<U32>(s32Extra));
  vDrawFrames(pBitmap, box);
  const S32 x = box.anchor.x, y = box.anchor.y;
  const S32 s32Left = x + 6, s32Right = x + box.s32Width - 6;
  std::array<LINEOFTEXT, U_DIALOG_MAX_LINES> asLines{};
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(pString, asLines.data(), pFont,
                                                 static_cast<U16>(std::max<S32>(s32Right - s32Left, 0)));
  const S32 l = fh + u16PixelsBetweenLines;
  const COLOR colorText = COLOR_colEntry(COLOR_BOX_TEXT);
  for (U16 i = 0; i < n; ++i) {
    vDrawLine(pBitmap, asLines[i], pFont, colorText, s32LineX(TextJustification, s32Left, s32Right, asLines[i]),
              y + 9 + s32Extra + (n - 1 - i) * l);
  }
  if (NoOption) {
    U_MENU_vDrawArrowLeft(pBitmap, POINT{x + fh, y + fh / 3}, static_cast<U32>(fh), colorText);
    POINT a{x + 4 * fh / 3, y + fh / 2};
    if (pLeftString != nullptr) G_STRING_vPut(pBitmap, colorText, &a, pFont, pLeftString);
  }
  if (YesOption) {
    if (pRightString != nullptr) {
      POINT a{x + box.s32Width - 4 * fh / 3 - static_cast<S32>(G_STRING_u32GetWidth(pFont, pRightString)),
              y + fh / 2};
      G_STRING_vPut(pBitmap, colorText, &a, pFont, pRightString);
    }
    U_MENU_vDrawArrowRight(pBitmap, POINT{x + box.s32Width - fh, y + fh / 3}, static_cast<U32>(fh), colorText);
  }
}

U32 U_DIALOG_u32DrawMessageBlock(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                 U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                 JUSTIFICATION BoxJustification, POINT* ppointAnchor, U32 u32BoxWidth,
                                 COLOR colorBackground, COLOR colorForeground) {
  std::array<LINEOFTEXT, U_DIALOG_MAX_LINES> asLines{};
  const U16 n = U_DIALOG_u16ExtractTextIntoLines(pString, asLines.data(), pFont,
                                                 static_cast<U16>(std::min<U32>(u32BoxWidth, 0xFFFF)));
  const S32 l = static_cast<S32>(G_FONTS_u32GetHeight(pFont) + u32PixelsBetweenLines);
  const S32 h = n * l + 2;
  S32 y = 0;
  switch (BoxJustification) {
    case JUSTIFICATION_TOP:
      y = ppointAnchor->y - h + 1;
      break;
    case JUSTIFICATION_BOTTOM:
      y = ppointAnchor->y;
      break;
    case JUSTIFICATION_CENTER:
      y = ppointAnchor->y - h / 2;
      break;
    default:
      vInvalidBoxJustification(__LINE__);
  }
  const POINT a{ppointAnchor->x, y};
  G_BOX_vDrawFilled(pBitmap, colorBackground, &a, u32BoxWidth, static_cast<U32>(h));
  const S32 w = static_cast<S32>(u32BoxWidth);
  for (U16 i = 0; i < n; ++i) {
    const S32 lw = asLines[i].u16WidthOfLine;
    S32 x = a.x;
    if (TextJustification == JUSTIFICATION_RIGHT) {
      x = a.x + w - lw;
    } else if (TextJustification == JUSTIFICATION_CENTER) {
      x = a.x + (w - lw) / 2;
    }
    vDrawLine(pBitmap, asLines[i], pFont, colorForeground, x, y + 7 + (n - 1 - i) * l);
  }
  return static_cast<U32>(h);
}

void U_DIALOG_vDrawMessageBlockOutlined(BITMAP* pBitmap, const char* pString, const FONT_DEF* pFont,
                                        U32 u32PixelsBetweenLines, JUSTIFICATION TextJustification,
                                        JUSTIFICATION BoxJustification, POINT* ppointAnchor, U32 u32BoxWidth,
                                        COLOR colorBackground, COLOR colorForeground, COLOR colorOutline) {
  const U32 u32Height = U_DIALOG_u32DrawMessageBlock(pBitmap, pString, pFont, u32PixelsBetweenLines,
                                                     TextJustification, BoxJustification, ppointAnchor, u32BoxWidth,
                                                     colorBackground, colorForeground);
  const S32 h = std::min<S32>(static_cast<S32>(u32Height) + 4, pBitmap->pixels_high);
  const S32 w = std::min<S32>(static_cast<S32>(u32BoxWidth) + 4, pBitmap->pixels_wide);
  const S32 x = std::max<S32>(ppointAnchor->x - 2, pBitmap->s32ClipLeft);
  S32 y = ppointAnchor->y - 2;
  if (BoxJustification == JUSTIFICATION_CENTER) {
    y = ppointAnchor->y - h / 2;
  } else if (BoxJustification == JUSTIFICATION_TOP) {
    y = ppointAnchor->y - h + 3;
  }
  y = std::max<S32>(y, pBitmap->s32ClipBottom);
  const POINT a0{x, y}, a1{x + 1, y + 1};
  G_BOX_vDrawRounded(pBitmap, colorOutline, &a0, static_cast<U32>(w), static_cast<U32>(h), 5);
  G_BOX_vDrawRounded(pBitmap, colorOutline, &a1, static_cast<U32>(w - 2), static_cast<U32>(h - 2), 3);
}
