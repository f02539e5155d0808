// Marks. The position comes from the cursor the user works with (the chart,
// radar or sonar cursor) or, without an active cursor, from the fix; the
// notes that name the waypoint read its name under RES_NAV_DATA, as the
// tables may change from other tasks between the store and the note.
#include "nav/t_nav_mark.h"

#include <algorithm>
#include <cmath>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_view.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_state.h"
#include "radar/t_radar_view.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "sonar_view/t_n_history_cursor.h"

namespace {

constexpr float MAX_DEPTH_M = 655.35f;
constexpr U32 LAST_SLOT = NAV_WAYPOINT_SLOTS - 1;

U16 u16Centimetres(float fMetres) {
  if (!(fMetres > 0.0f)) return 0;
  return static_cast<U16>(std::lrint(std::min(fMetres, MAX_DEPTH_M) * 100.0f));
}

// The waypoint's name in a note (12 characters and a terminator).
void vNote(const PHRASE* pPhrase, U16 u16Id) {
  char ac[sizeof(WAYPOINT::sName) + 1] = {};
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  T_NAV_vCopyWaypointName(u16Id, ac, sizeof ac);
  T_NAV_vSetNavUINote(pPhrase, ac, TRUE);
}

struct PLACE {
  POINT pt;
  U16 u16Depth;
};

// The cursor's place; FALSE (bad click given) when the view has no cursor of
// ours or a value is missing.
bool bCursorPlace(PLACE* p) {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE eSplit = U_VIEW_eCurrentSplit();
  S32 s32Lat = 0, s32Lon = 0;
  const bool bPosition = nav_db::bS32(KEY_ICLT, &s32Lat) && nav_db::bS32(KEY_ICLN, &s32Lon);
  p->pt = POINT{s32Lon, s32Lat};
  if (T_NAV_bIsMyChartCursorView(eView, eSplit) || T_RADAR_bIsMyRadarView(eView, eSplit)) {
    p->u16Depth = 0;
    if (bPosition) return true;
  } else if (T_N_HISTORY_bIsMyCursorView(eView, eSplit) && nav_db::bTrue(KEY_ICLV)) {
    float fDepth = 0.0f;
    if (bPosition && nav_db::bFloat(KEY_ICDP, &fDepth)) {
      p->u16Depth = u16Centimetres(fDepth);
      return true;
    }
  }
  nav_db::vBadClick();
  return false;
}

void vMark(const char* sName, U8 u8Icon, POINT* ptMark, BOOLEAN* bMarkValid, bool bCallersPoint) {
  if (bMarkValid != nullptr) *bMarkValid = FALSE;
  const bool bCursor = nav_db::bTrue(KEY_ICAC);
  PLACE place{};
  if (bCursor) {
    if (!bCursorPlace(&place)) return;
  } else if (bCallersPoint) {
    if (ptMark == nullptr) return;
    place.pt = *ptMark;
    place.u16Depth = T_NAV_u16GetDepth();
  } else {
    if (!nav_db::bFix(&place.pt)) {
      T_NAV_vSetNavUIError(&Fix_Required);
      nav_db::vBadClick();
      return;
    }
    place.u16Depth = T_NAV_u16GetDepth();
  }
  if (ptMark != nullptr) *ptMark = place.pt;
  if (bMarkValid != nullptr) *bMarkValid = TRUE;

  const U16 u16Existing = T_NAV_nFindWaypointAtPosition(place.pt.x, place.pt.y, FALSE);
  if (u16Existing != NAV_NO_ID) {
    vNote(&NAV_TEXT::Waypoint_Already_Exists, u16Existing);
    nav_db::vGoodClick();
    return;
  }
  const U16 u16Group = T_NAV_GROUP_DATA_nGetDefaultGroup();
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.bWpNotShared = T_NAV_bIsNotSharedLink(u16Group) ? 1 : 0;
  w.u8Icon = u8Icon;
  w.u16Depth = place.u16Depth;
  w.pt = place.pt;
  if (sName != nullptr) T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, sName);
  const U16 u16Index = T_NAV_nAddWaypoint(&w, FALSE);
  if (u16Index == NAV_NO_ID) {
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
    nav_db::vBadClick();
    return;
  }
  T_NAV_GROUP_vSetWaypointVisible(u16Index);
  (void)T_NAV_GROUP_DATA_bAddLink(u16Group, u16Index > LAST_SLOT ? NAV_NO_ID : u16Index);
  T_NAV_GROUP_vSetCurrentHighlight(u16Index);
  const bool bHoldfast = u8Icon == PIVORA_HOLDFAST_ICON && !bCallersPoint;
  vNote(bHoldfast ? &NAV_TEXT::Holdfast_Created : &NAV_TEXT::Waypoint_Created, u16Index);
  if (bCursor) T_NAV_vUpdateCursorWaypoint(u16Index);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  nav_db::vGoodClick();
}

}  // namespace

void T_NAV_vHandleMark() {
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
  U32 u32Icon = 0;
  if (!nav_db::bU32(KEY_SWDI, &u32Icon)) u32Icon = 0;
  T_NAV_vHandleNamedMarkWithIcon(nullptr, static_cast<U8>(u32Icon), nullptr, nullptr);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
}

void T_NAV_vHandleNamedMarkWithIcon(const char* sWaypointName, U8 u8Icon, POINT* ptMark, BOOLEAN* bMarkValid) {
  vMark(sWaypointName, u8Icon, ptMark, bMarkValid, false);
}

void T_NAV_vHandleNamedMark(const char* sWaypointName) {
  T_NAV_vHandleNamedMarkWithIcon(sWaypointName, 0, nullptr, nullptr);
}

void T_NAV_vHandleNamedMarkWithoutUpdatingPos(const char* sWaypointName, U8 u8Icon, POINT* ptMark,
                                              BOOLEAN* bMarkValid) {
  vMark(sWaypointName, u8Icon, ptMark, bMarkValid, true);
}
