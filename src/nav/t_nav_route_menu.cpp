// Route items under the cursor. The menu service tells items apart by their
// title table, so each slot has a table of its own ("Route" in every one)
// and its own action functions, which differ only in the slot they read.
#include "nav/t_nav_route_menu.h"

#include <array>
#include <atomic>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_popup.h"
#include "navscreens/t_nav_group_state.h"
#include "nav/t_nav_settings.h"
#include "nav/t_nav_travel.h"
#include "nav/t_nav_view.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "ui/g_icon.h"
#include "ui/u_menu.h"

namespace {

constexpr U32 SLOTS = 5;

struct SLOT {
  MENU_NAME pTitle;
  MENU_FUNCTION apfAll[4];  // travel forward, travel reverse, edit, delete
};

const std::array<SLOT, SLOTS> s_aSlots = {{
    {&NAV_TEXT::Route0,
     {T_NAV_vTravelForwardRoute0, T_NAV_vTravelReverseRoute0, T_NAV_vEditCursoredRoute0, T_NAV_vDeleteCursoredRoute0}},
    {&NAV_TEXT::Route1,
     {T_NAV_vTravelForwardRoute1, T_NAV_vTravelReverseRoute1, T_NAV_vEditCursoredRoute1, T_NAV_vDeleteCursoredRoute1}},
    {&NAV_TEXT::Route2,
     {T_NAV_vTravelForwardRoute2, T_NAV_vTravelReverseRoute2, T_NAV_vEditCursoredRoute2, T_NAV_vDeleteCursoredRoute2}},
    {&NAV_TEXT::Route3,
     {T_NAV_vTravelForwardRoute3, T_NAV_vTravelReverseRoute3, T_NAV_vEditCursoredRoute3, T_NAV_vDeleteCursoredRoute3}},
    {&NAV_TEXT::Route4,
     {T_NAV_vTravelForwardRoute4, T_NAV_vTravelReverseRoute4, T_NAV_vEditCursoredRoute4, T_NAV_vDeleteCursoredRoute4}},
}};
const MENU_NAME s_apAllChoices[] = {&NAV_TEXT::Travel_Forward, &NAV_TEXT::Travel_Reverse, &NAV_TEXT::Edit,
                                    &NAV_TEXT::Delete};
const BOOLEAN s_abAllConfirm[] = {FALSE, FALSE, FALSE, TRUE};
// The two-choice list is the tail of the four-choice one.
const MENU_NAME* const s_apTravelledChoices = &s_apAllChoices[2];
const BOOLEAN* const s_abTravelledConfirm = &s_abAllConfirm[2];

std::array<std::atomic<BOOLEAN>, SLOTS> s_aDisplayRoutesMenu{};

FOURCHARID slotKey(U32 n) {
  const char ac[5] = {'I', 'R', 'T', static_cast<char>('0' + n), '\0'};
  return H_DATABASE_fcidFromText(ac);
}

// The slots of the pane for the cursor waypoint, from what the store reports.
void vRebuild(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U32 u32Cursor) {
  T_NAV_vUnregister_Routes_Under_Cursor_Menu(eView, eSplit, -1);
  S32* pSlots = T_NAV_ps32RoutesUnderCursor();
  S32 aRoutes[SLOTS] = {-1, -1, -1, -1, -1};
  S32 nRoutes = 0;
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    nRoutes = T_NAV_vGetRoutesUsingWaypoint(T_NAV_TWR_u16IdFromU32(u32Cursor), aRoutes);
  }
  for (U32 i = 0; i < SLOTS; ++i) pSlots[i] = aRoutes[i];
  for (U32 i = 0; nRoutes != 0 && i < SLOTS; ++i) {
    if (pSlots[i] >= 0) T_NAV_vRegister_Routes_Under_Cursor_Menu(eView, eSplit, i, pSlots[i]);
  }
}

void vEditSlot(U32 n) {
  const U32 u32Route = static_cast<U32>(nav_db::s32Stored(slotKey(n), -1));
  (void)T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(static_cast<U16>(u32Route & 0xFFFFu));
}

}  // namespace

void T_NAV_vRegister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U32 u32Slot, S32 s32Route) {
  if (u32Slot >= SLOTS) return;
  nav_db::vU32(slotKey(u32Slot), static_cast<U32>(s32Route));
  const S32 s32Travelled = nav_db::s32Stored(KEY_CCRT, -1);
  if (s_aDisplayRoutesMenu[u32Slot]) return;
  const SLOT& s = s_aSlots[u32Slot];
  const bool bTravelled = s32Travelled >= 0 && s32Travelled == s32Route;
  (void)U_MENU_bRegisterHotActionListMenu(s.pTitle, &route_icon, static_cast<MENU_PRIORITY>(MENU_CURSORED_ROUTE_0 + u32Slot),
                                          bTravelled ? s_apTravelledChoices : s_apAllChoices,
                                          bTravelled ? &s.apfAll[2] : s.apfAll, bTravelled ? 2 : 4, eView, eSplit,
                                          slotKey(u32Slot), bTravelled ? s_abTravelledConfirm : s_abAllConfirm,
                                          M_BASIC);
  s_aDisplayRoutesMenu[u32Slot] = TRUE;
}

void T_NAV_vUnregister_Routes_Under_Cursor_Menu(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, S32 s32Slot) {
  for (U32 n = 0; n < SLOTS; ++n) {
    if (s32Slot >= 0 && static_cast<U32>(s32Slot) != n) continue;
    if (!s_aDisplayRoutesMenu[n]) continue;
    nav_db::vS32(slotKey(n), -1);
    (void)U_MENU_bUnregisterHotMenuItem(s_aSlots[n].pTitle, eView, eSplit);
    s_aDisplayRoutesMenu[n] = FALSE;
  }
}

#define NAV_ROUTE_SLOT(n)                                       \
  void T_NAV_vEditCursoredRoute##n() { vEditSlot(n); }          \
  void T_NAV_vDeleteCursoredRoute##n() { T_NAV_vDeleteCursoredRoute(n); }
NAV_ROUTE_SLOT(0)
NAV_ROUTE_SLOT(1)
NAV_ROUTE_SLOT(2)
NAV_ROUTE_SLOT(3)
NAV_ROUTE_SLOT(4)
#undef NAV_ROUTE_SLOT

void T_NAV_vDeleteCursoredRoute(U32 u32Index) {
  if (u32Index >= SLOTS) return;
  U32 u32Cursor = NAV_NO_ID;
  if (!H_DATABASE_bFetchU32(KEY_ICWP, &u32Cursor)) u32Cursor = NAV_NO_ID;
  const S32 s32Route = nav_db::s32Stored(slotKey(u32Index), -1);
  log_me("[%d]%s: (IRT%u) delete route %d\n", __LINE__, __func__, u32Index, s32Route);
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
  T_NAV_vActivePane(&eView, &eSplit);
  T_NAV_vUnregister_Routes_Under_Cursor_Menu(eView, eSplit, -1);
  if (s32Route >= 0) (void)T_NAV_bDeleteRoute(static_cast<U32>(s32Route), FALSE);
  vRebuild(eView, eSplit, u32Cursor);
}

void T_NAV_vEditLastSavedRoute() {
  U32 u32Route = NAV_NO_ID;
  (void)H_DATABASE_bFetchU32(KEY_CLRT, &u32Route);
  (void)T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(static_cast<U16>(u32Route & 0xFFFFu));
}

void T_NAV_vUnregister_Last_Saved_Route_Menu() {
  const S32 s32Last = nav_db::s32Stored(KEY_CLRT, -1);
  U32 u32Cursor = NAV_NO_ID;
  const bool bCursor = H_DATABASE_bFetchU32(KEY_ICWP, &u32Cursor) && u32Cursor != NAV_NO_ID;
  for (const VIEW_AND_SPLIT& v : s_aNavViews) (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Route, v.eView, v.eSplit);
  bool bUnderCursor = false;
  for (U32 n = 0; n < SLOTS && s32Last >= 0; ++n) bUnderCursor = bUnderCursor || nav_db::s32Stored(slotKey(n), -1) == s32Last;
  if (bCursor && bUnderCursor) {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
    T_NAV_vActivePane(&eView, &eSplit);
    vRebuild(eView, eSplit, u32Cursor);
  }
  T_NAV_vSetLastRouteMenuCreated(FALSE);
}

BOOLEAN T_NAV_ROUTE_MENU_bRegistered(U32 u32Slot) { return u32Slot < SLOTS ? s_aDisplayRoutesMenu[u32Slot].load() : FALSE; }

void T_NAV_ROUTE_MENU_vTestReset() {
  for (auto& b : s_aDisplayRoutesMenu) b = FALSE;
}
