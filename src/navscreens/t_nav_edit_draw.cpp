// Title box, scroll and more tabs, name drawing; see the header.
#include "navscreens/t_nav_edit_draw.h"

#include <cstdio>
#include <cstring>

#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "runtime/color.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_pixel.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "runtime/language.h"

namespace {

constexpr U32 WHITE = 128, LIGHT_GREY = 129, DARK_GREY = 130, BLACK = 131;
constexpr S32 LEFT_PANE = 160;  // the screens centre on the area right of it
constexpr S32 TITLE_Y = 410;
constexpr S32 TITLE_MIN_BOX = 384;
constexpr S32 TITLE_MARGIN = 38;
constexpr S32 FOOTER_LINE_WIDTH = 348;
constexpr size_t FOOTER_TEXT = 41;  // a footer line: 40 characters

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

void vHLine(BITMAP* p, U32 u32Entry, S32 x0, S32 x1, S32 y) {
  POINT a{x0, y}, b{x1, y};
  G_LINE_vDraw(p, col(u32Entry), &a, &b);
}
void vVLine(BITMAP* p, U32 u32Entry, S32 x, S32 y0, S32 y1) {
  POINT a{x, y0}, b{x, y1};
  G_LINE_vDraw(p, col(u32Entry), &a, &b);
}
void vPixel(BITMAP* p, U32 u32Entry, S32 x, S32 y) { G_PIXEL_vPut(p, x, y, col(u32Entry)); }

// A triangle of u32Rows rows from the row (x0..x1, y), each next row dy away
// and two pixels shorter at each end.
void vTriangle(BITMAP* p, S32 x0, S32 x1, S32 y, S32 dy, U32 u32Rows) {
  for (U32 k = 0; k < u32Rows; ++k) {
    const S32 s = static_cast<S32>(k);
    vHLine(p, DARK_GREY, x0 + 2 * s, x1 - 2 * s, y + dy * s);
  }
}

}  // namespace

void T_NAV_EDIT_vDrawRounded(BITMAP* p, U32 u32Entry, S32 x, S32 y, S32 w, S32 h, U32 r, bool bFilled) {
  if (w <= 0 || h <= 0) return;
  const POINT a{x, y};
  if (bFilled) {
    G_BOX_vDrawRoundedFilled(p, col(u32Entry), &a, static_cast<U32>(w), static_cast<U32>(h), r);
  } else {
    G_BOX_vDrawRounded(p, col(u32Entry), &a, static_cast<U32>(w), static_cast<U32>(h), r);
  }
}

void T_NAV_EDIT_vDrawEditedText(BITMAP* pBitmap, S32 x, S32 y, const char* pc, S32 nCursor) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  const S32 n = static_cast<S32>(std::strlen(pc));
  for (S32 i = 0; i <= n; ++i) {
    const char ac[2] = {pc[i] != '\0' ? pc[i] : ' ', '\0'};
    const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, ac));
    if (i == nCursor) {
      T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, x, y - 3, w + 5, 23, 2, false);
      POINT a{x + 3, y};
      G_STRING_vPut(pBitmap, col(BLACK), &a, pFont, ac);
      x += w + 6;
    } else if (i < n) {
      POINT a{x, y};
      G_STRING_vPut(pBitmap, col(BLACK), &a, pFont, ac);
      x += w;
    }
  }
}

void T_NAV_vDrawTitleBoxString(BITMAP* pBitmap, const char* sTitle) {
  if (pBitmap == nullptr || sTitle == nullptr) return;
  const S32 s = pBitmap->pixels_wide;
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, sTitle));
  S32 yText = 426;
  if (w >= s - TITLE_MARGIN) {
    pFont = std_11x14_font_def_ptr.load();
    w = static_cast<S32>(G_STRING_u32GetWidth(pFont, sTitle));
    yText = 428;
  }
  S32 b = 0;
  if (w + TITLE_MARGIN < s) {
    b = w > TITLE_MIN_BOX - 40 ? w + 39 : TITLE_MIN_BOX;
  } else {
    b = s < TITLE_MIN_BOX ? TITLE_MIN_BOX : s;
  }
  const S32 x = LEFT_PANE + ((s - LEFT_PANE) - b) / 2;
  T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, x, TITLE_Y, b, 50, 6, true);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, x + 1, TITLE_Y + 1, b - 2, 48, 5, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, x + 2, TITLE_Y + 2, b - 4, 46, 3, false);
  POINT text{LEFT_PANE + ((s - LEFT_PANE) - w) / 2, yText};
  G_STRING_vPut(pBitmap, col(BLACK), &text, pFont, sTitle);
}

void T_NAV_vDrawTitleBox(BITMAP* pBitmap, const PHRASE* pTitle, U32 nLang) {
  if (pTitle == nullptr) return;
  T_NAV_vDrawTitleBoxString(pBitmap, (*pTitle)[LANGUAGE_u32Index(nLang)]);
}

void T_NAV_vDrawScrollTab(BITMAP* pBitmap, const POINT* pAnchor, BOOLEAN bUp, BOOLEAN bDown) {
  if (pBitmap == nullptr || pAnchor == nullptr || (!bUp && !bDown)) return;
  const S32 a = pAnchor->x, b = pAnchor->y;
  // Face.
  const POINT face{a - 67, b - 10};
  G_BOX_vDrawFilled(pBitmap, col(LIGHT_GREY), &face, 66, 11);
  vHLine(pBitmap, LIGHT_GREY, a - 66, a - 3, b - 11);
  // White outer border with its diagonal corners.
  vVLine(pBitmap, WHITE, a - 70, b - 11, b - 1);
  vHLine(pBitmap, WHITE, a - 67, a - 2, b - 14);
  vVLine(pBitmap, WHITE, a + 1, b - 11, b + 1);
  vPixel(pBitmap, WHITE, a - 70, b - 12);
  vPixel(pBitmap, WHITE, a - 69, b - 13);
  vPixel(pBitmap, WHITE, a, b - 13);
  vPixel(pBitmap, WHITE, a + 1, b - 12);
  // Black inner border.
  vVLine(pBitmap, BLACK, a - 69, b - 12, b);
  vVLine(pBitmap, BLACK, a - 68, b - 12, b);
  vHLine(pBitmap, BLACK, a - 68, a - 1, b - 12);
  vHLine(pBitmap, BLACK, a - 66, a - 3, b - 13);
  vVLine(pBitmap, BLACK, a - 1, b - 12, b);
  vVLine(pBitmap, BLACK, a, b - 10, b + 2);
  vPixel(pBitmap, BLACK, a - 67, b - 11);
  vPixel(pBitmap, BLACK, a - 2, b - 11);
  if (bUp) vTriangle(pBitmap, a - 65, a - 36, b - 9, 1, 8);
  if (bDown) vTriangle(pBitmap, a - 33, a - 4, b - 2, -1, 8);
}

void T_NAV_vDrawMoreDownTab(BITMAP* pBitmap, const POINT* pAnchor, BOOLEAN bUp, BOOLEAN bDown) {
  if (pBitmap == nullptr || pAnchor == nullptr) return;
  const S32 x = pAnchor->x, y = pAnchor->y;
  T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, x - 1, y - 1, 61, 17, 3, true);
  vPixel(pBitmap, WHITE, x + 59, y + 14);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, x, y, 59, 19, 3, true);
  T_NAV_EDIT_vDrawRounded(pBitmap, LIGHT_GREY, x + 2, y + 2, 55, 15, 2, true);
  if (bUp) vTriangle(pBitmap, x + 5, x + 27, y + 5, 1, 5);
  if (bDown) vTriangle(pBitmap, x + 31, x + 53, y + 10, -1, 5);
}

void T_NAV_EDIT_vDrawListBox(BITMAP* pBitmap, S32 x, S32 y, S32 w, S32 h) {
  if (pBitmap == nullptr) return;
  T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, x, y, w, h, 4, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, x + 1, y + 1, w - 2, h - 2, 3, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, x + 2, y + 2, w - 4, h - 4, 2, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, LIGHT_GREY, x + 3, y + 3, w - 6, h - 6, 2, true);
}

void T_NAV_EDIT_vDrawFooterBox(BITMAP* pBitmap) {
  if (pBitmap == nullptr) return;
  T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, 289, 7, 382, 78, 6, true);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 290, 8, 380, 76, 5, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 291, 9, 378, 74, 4, false);
}

void T_NAV_EDIT_vDrawFooterText(BITMAP* pBitmap, S32 x, S32 y, const char* pc) {
  if (pBitmap == nullptr) return;
  char ac[FOOTER_TEXT];
  std::snprintf(ac, sizeof ac, "%s", pc != nullptr ? pc : "");
  POINT a{x, y};
  G_STRING_vPut(pBitmap, col(BLACK), &a, std_16x17_font_def_ptr.load(), ac);
}

void T_NAV_EDIT_vDrawCreatedLine(BITMAP* pBitmap, S32 x, S32 y, U32 u32DateTime, U32 nLang) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  const char* pcCreated = T_NAV_EDIT_PHRASES::Created[LANGUAGE_u32Index(nLang)];
  char acTime[T_INFO_MAX_TEXT + 1] = "", acDate[T_INFO_MAX_TEXT + 1] = "", acLeft[FOOTER_TEXT];
  T_INFO_vFormatTime(static_cast<time_t>(u32DateTime), TRUE, TRUE, acTime, acDate, nullptr);
  std::snprintf(acLeft, sizeof acLeft, "%s: %s ", pcCreated, acTime);
  if (G_STRING_u32GetWidth(pFont, acLeft) + G_STRING_u32GetWidth(pFont, acDate) > FOOTER_LINE_WIDTH) {
    T_INFO_vFormatTime(static_cast<time_t>(u32DateTime), FALSE, TRUE, acTime, acDate, nullptr);
    std::snprintf(acLeft, sizeof acLeft, "%s: %s", pcCreated, acTime);
  }
  T_NAV_EDIT_vDrawFooterText(pBitmap, x, y, acLeft);
  T_NAV_EDIT_vDrawFooterText(pBitmap, 654 - static_cast<S32>(G_STRING_u32GetWidth(pFont, acDate)), y, acDate);
}

void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pString) {
  G_STRING_vPut(pDest, colorFont, pAnchor, pFont, pString);
}

U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pString) {
  return G_STRING_u32GetWidth(pFont, pString);
}

int T_NAV_EDIT_nStrcmpIgnoreCase(const char* pc1, const char* pc2) {
  const auto fold = [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
  };
  for (;; ++pc1, ++pc2) {
    const unsigned char a = fold(*pc1), b = fold(*pc2);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}
