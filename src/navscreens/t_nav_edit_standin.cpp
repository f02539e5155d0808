// STAND-IN: names through the string primitive.
#include "navscreens/t_nav_edit_standin.h"

#include "ui/g_string.h"

void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pcText) {
  G_STRING_vPut(pBitmap, color, pAnchor, pFont, pcText);
}

U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pcText) {
  return G_STRING_u32GetWidth(pFont, pcText);
}
