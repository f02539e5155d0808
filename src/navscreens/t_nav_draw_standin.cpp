// STAND-IN page furniture; see the header.
#include "navscreens/t_nav_draw_standin.h"

#include <mutex>

#include "runtime/color.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

constexpr S32 TITLE_Y = 440;
constexpr S32 TITLE_HEIGHT = 32;
constexpr S32 TAB_WIDTH = 12;
constexpr S32 TAB_HEIGHT = 40;

std::mutex s_Lock;
T_NAV_DRAW_STANDIN_AIS s_sAis{};

}  // namespace

void T_NAV_vDrawTitleBox(BITMAP* pBitmap, const PHRASE* psTitle, U32 nLang) {
  if (pBitmap == nullptr || psTitle == nullptr) return;
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const char* pc = (*psTitle)[nLang < NUMBER_OF_LANGUAGES ? nLang : 0];
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)) + 24;
  POINT a{(pBitmap->pixels_wide - w) / 2, TITLE_Y};
  G_BOX_vDrawRoundedFilled(pBitmap, COLOR_colEntry(129), &a, static_cast<U32>(w), TITLE_HEIGHT, 4);
  G_BOX_vDrawRounded(pBitmap, COLOR_colEntry(128), &a, static_cast<U32>(w), TITLE_HEIGHT, 4);
  POINT t{a.x + 12, a.y + (TITLE_HEIGHT - static_cast<S32>(G_STRING_u32GetHeight(pFont))) / 2};
  G_STRING_vPut(pBitmap, COLOR_colEntry(131), &t, pFont, pc);
}

void T_NAV_vDrawScrollTab(BITMAP* pBitmap, const POINT* pt, BOOLEAN bUpMark, BOOLEAN bDownMark) {
  if (pBitmap == nullptr || pt == nullptr) return;
  G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(129), pt, TAB_WIDTH, TAB_HEIGHT);
  G_BOX_vDraw(pBitmap, COLOR_colEntry(128), pt, TAB_WIDTH, TAB_HEIGHT);
  // A mark is a short bar at the tab's end it points to.
  if (bUpMark) {
    const POINT m{pt->x + 3, pt->y + TAB_HEIGHT - 6};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(131), &m, TAB_WIDTH - 6, 3);
  }
  if (bDownMark) {
    const POINT m{pt->x + 3, pt->y + 3};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(131), &m, TAB_WIDTH - 6, 3);
  }
}

void T_NAV_vCursorToAisPoint(const ais_DeviceInfo* pTarget) {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_sAis.u32Count;
  s_sAis.ulLastMmsi = pTarget != nullptr ? pTarget->aisInfo.MMSI : 0;
}

T_NAV_DRAW_STANDIN_AIS T_NAV_sStandInCursorToAis() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sAis;
}

void T_NAV_vStandInResetCursorToAis() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_sAis = T_NAV_DRAW_STANDIN_AIS{};
}
