// STAND-IN: names through the string primitive, visibility flags in a bit set.
#include "navscreens/t_nav_edit_standin.h"

#include <bitset>

#include "ui/g_string.h"

namespace {
constexpr U32 SLOTS = 3000;
std::bitset<SLOTS> s_hidden;  // set: outside every visible group
}  // namespace

void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pcText) {
  G_STRING_vPut(pBitmap, color, pAnchor, pFont, pcText);
}

U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pcText) {
  return G_STRING_u32GetWidth(pFont, pcText);
}

BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U32 u32Index) {
  return (u32Index < SLOTS && !s_hidden.test(u32Index)) ? TRUE : FALSE;
}

void T_NAV_GROUP_vStandInSetWaypointVisible(U32 u32Index, BOOLEAN bVisible) {
  if (u32Index < SLOTS) s_hidden.set(u32Index, bVisible == FALSE);
}

void T_NAV_EDIT_vStandInReset() { s_hidden.reset(); }
