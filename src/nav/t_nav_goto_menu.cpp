// The info menus of go-to: "Waypoint Info" (chart information and the
// snapshot view) and "GoTo Menu" (go to the point, or travel a route through
// it), registered once at run-system and opened by the INFO and GO TO keys
// with the items that apply. Each route slot has two items of its own title
// table, with all four choices and with the two that suit the travelled route.
#include <array>

#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_notice.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_travel.h"
#include "ui/t_menu.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_nav_goto_menu_phrases.h"

namespace {

constexpr U32 SLOTS = 5;

using namespace T_NAV_GOTO_MENU_PHRASES;

const MENU_NAME s_apRouteChoices[] = {&NAV_TEXT::Forward_from_Point, &NAV_TEXT::Reverse_from_Point,
                                      &NAV_TEXT::Travel_Forward, &NAV_TEXT::Travel_Reverse};
const std::array<std::array<MENU_FUNCTION, 4>, SLOTS> s_aapfRoute = {{
    {T_NAV_vForwardFromPoint0, T_NAV_vReverseFromPoint0, T_NAV_vTravelForwardRoute0, T_NAV_vTravelReverseRoute0},
    {T_NAV_vForwardFromPoint1, T_NAV_vReverseFromPoint1, T_NAV_vTravelForwardRoute1, T_NAV_vTravelReverseRoute1},
    {T_NAV_vForwardFromPoint2, T_NAV_vReverseFromPoint2, T_NAV_vTravelForwardRoute2, T_NAV_vTravelReverseRoute2},
    {T_NAV_vForwardFromPoint3, T_NAV_vReverseFromPoint3, T_NAV_vTravelForwardRoute3, T_NAV_vTravelReverseRoute3},
    {T_NAV_vForwardFromPoint4, T_NAV_vReverseFromPoint4, T_NAV_vTravelForwardRoute4, T_NAV_vTravelReverseRoute4},
}};
// One flag list for all four-choice items, one for the two-choice ones.
const BOOLEAN s_abConfirmAll[] = {FALSE, FALSE, FALSE, FALSE};
const BOOLEAN s_abConfirmTravelled[] = {FALSE, FALSE};

FOURCHARID slotKey(U32 n) {
  const char ac[5] = {'I', 'R', 'T', static_cast<char>('0' + n), '\0'};
  return H_DATABASE_fcidFromText(ac);
}

}  // namespace

void T_NAV_GOTO_vRegisterMenus() {
  (void)U_MENU_bRegisterInfoMenu(&NAV_TEXT::Waypoint_Info);
  (void)U_MENU_bRegisterInfoActionMenu(&NAV_TEXT::Chart_Info, &NAV_TEXT::Waypoint_Info, MENU_CHART_INFO,
                                       T_NAV_vHandleInfo, FALSE, M_BASIC);
  (void)U_MENU_bRegisterInfoActionMenu(&NAV_TEXT::View_Snapshot, &NAV_TEXT::Waypoint_Info, MENU_SNAPSHOT_INFO,
                                       T_NAV_vViewSnapshot, FALSE, M_BASIC);

  MENU_NAME pGoTo = &NAV_TEXT::GoTo_Menu;
  (void)U_MENU_bRegisterInfoMenu(pGoTo);
  const struct {
    MENU_NAME pName;
    MENU_PRIORITY e;
    MENU_FUNCTION pf;
  } aItems[] = {
      {&NAV_TEXT::Go_To_Point, MENU_GO_TO_WAYPOINT, T_NAV_vGoToWaypointInMenu},
      {&NAV_TEXT::Forward_from_Point, MENU_FORWARD_FROM_POINT, T_NAV_vForwardFromPoint0},
      {&NAV_TEXT::Reverse_from_Point, MENU_REVERSE_FROM_POINT, T_NAV_vReverseFromPoint0},
      {&NAV_TEXT::Travel_Forward, MENU_TRAVEL_FORWARD, T_NAV_vTravelForwardRoute0},
      {&NAV_TEXT::Travel_Reverse, MENU_TRAVEL_REVERSE, T_NAV_vTravelReverseRoute0},
  };
  for (const auto& i : aItems) (void)U_MENU_bRegisterInfoActionMenu(i.pName, pGoTo, i.e, i.pf, FALSE, M_BASIC);
  for (U32 n = 0; n < SLOTS; ++n) {
    const auto e = static_cast<MENU_PRIORITY>(MENU_GOTO_ROUTE0 + n);
    (void)U_MENU_bRegisterInfoActionListMenu(&s_aRouteAll[n], pGoTo, e, s_apRouteChoices, s_aapfRoute[n].data(), 4,
                                             slotKey(n), s_abConfirmAll, M_BASIC);
    (void)U_MENU_bRegisterInfoActionListMenu(&s_aRouteTravelled[n], pGoTo, e, s_apRouteChoices, s_aapfRoute[n].data(),
                                             2, slotKey(n), s_abConfirmTravelled, M_BASIC);
  }
  (void)U_MENU_bRegisterMainActionMenu(&NAV_TEXT::Format_Nav_Directories, const_cast<MENU_NAME>(&PHRASE_MENU_SETUP),
                                       MENU_WIPE_NAV_ALL, T_NAV_vWipeNav, FALSE, M_ADVANCED);
}

void T_NAV_GOTO_vOpenRouteMenu(const S32* ps32Routes, U32 u32Routes) {
  S32 s32Travelled = -1;
  if (!H_DATABASE_bFetchS32(KEY_CCRT, &s32Travelled)) s32Travelled = -1;
  u32Routes = u32Routes < SLOTS ? u32Routes : SLOTS;
  // The items act on the routes through the slot keys.
  for (U32 n = 0; n < u32Routes; ++n) nav_db::vU32(slotKey(n), static_cast<U32>(ps32Routes[n]));
  // The menu task reads the list when it opens the menu, after this returns.
  static MENU_NAME s_apItems[1 + SLOTS];
  MENU_NAME* apItems = s_apItems;
  apItems[0] = &NAV_TEXT::Go_To_Point;
  U8 u8Items = 1;
  if (u32Routes == 1) {
    apItems[u8Items++] = &NAV_TEXT::Forward_from_Point;
    apItems[u8Items++] = &NAV_TEXT::Reverse_from_Point;
    if (ps32Routes[0] != s32Travelled) {
      apItems[u8Items++] = &NAV_TEXT::Travel_Forward;
      apItems[u8Items++] = &NAV_TEXT::Travel_Reverse;
    }
  } else {
    for (U32 n = 0; n < u32Routes; ++n) {
      apItems[u8Items++] = ps32Routes[n] == s32Travelled ? &s_aRouteTravelled[n] : &s_aRouteAll[n];
    }
  }
  U_MENU_ActivateInfoMenu(&NAV_TEXT::GoTo_Menu, apItems, u8Items);
}
