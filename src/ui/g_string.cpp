// Bitmap-font strings. Stateless; the anchor is advanced after every
// character so that callers can chain strings on one line.
#include "g_string.h"

void G_STRING_vPut(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont, const BYTE* pString) {
  if (pString == nullptr) return;
  for (const BYTE* p = pString; *p != 0; ++p) {
    G_FONTS_vPut(pDest, colorFont, pAnchor, pFont, *p);
    pAnchor->x += static_cast<PIXEL>(G_FONTS_u32GetWidth(pFont, *p));
  }
}

U32 G_STRING_u32GetWidth(const FONT_DEF* pFont, const BYTE* pString) {
  if (pString == nullptr) return 0;
  U32 u32Width = 0;
  for (const BYTE* p = pString; *p != 0; ++p) u32Width += G_FONTS_u32GetWidth(pFont, *p);
  return u32Width;
}

U32 G_STRING_u32GetHeight(const FONT_DEF* pFont) { return G_FONTS_u32GetHeight(pFont); }
