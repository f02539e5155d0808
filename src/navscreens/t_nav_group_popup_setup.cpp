// Edit windows opened for items chosen outside the manager, and Edit of a
// Wakeline.
#include <cstdio>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_wakeline_menu.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_popup.h"
#include "navscreens/t_nav_group_route.h"
#include "navscreens/t_nav_group_save.h"
#include "navscreens/t_nav_group_track.h"
#include "navscreens/t_nav_group_wpt.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "runtime/l_log.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr U32 FOOTER_LINE = 40;  // "<count> Wakeline Points"

// The Edit Wakeline window; its rows and record are the track module's.
struct WAKELINE_WINDOW {
  POPUP_EDIT_WINDOW w;
  char acCreated[NAV_GROUP_CREATE_TIME_TEXT];
  char acPoints[FOOTER_LINE];
  const char* apFooter[3];
};
WAKELINE_WINDOW s_Wakeline;

// Rows that sit beside a 21 % label column.
void vNarrowLabels(EDIT_FIELD* pRows, U32 n) {
  for (U32 i = 0; i < n && pRows[i].name != nullptr; ++i) pRows[i].left_part_percent = 21;
}

// The window shown over the chart: keys, layer and mode taken; a waypoint
// or Wakeline forgets the manager's directory, so that its save links into
// none.
void vOnItsOwn(POPUP_EDIT_WINDOW* w, GROUP_MGR_MODE eMode, DRAW_FUNCTION* pfRender, BOOLEAN bForgetDirectory) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    if (bForgetDirectory) T_NAV_GROUP_rState().s_u16CurrentGroupID = NAV_NO_ID;
    w->bDirty = FALSE;
    w->pCancelFunc = nullptr;
  }
  T_NAV_GROUP_vShowPopupOnItsOwn(w, eMode, pfRender);
}

}  // namespace

void T_NAV_GROUP_vEditSelectedWakeline_Setup(U32 nWakelineIndex, BOOLEAN bFromManagerMenu) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    WAKELINE_INFO* pRecord = nullptr;
    EDIT_FIELD* pRows = T_NAV_GROUP_pWakelineEditRows(nWakelineIndex, &pRecord);
    // Without its Wakeline the window would save onto an empty slot.
    if (pRows == nullptr || pRecord == nullptr) {
      T_NAV_GROUP_vBadClick();
      return;
    }
    WAKELINE_WINDOW& x = s_Wakeline;
    const WAKELINE_HEADER& hd = pRecord->WakelineHeader;
    snprintf(x.acCreated, sizeof x.acCreated, "%s", T_NAV_GROUP_sGetCreateTimeText(hd.u32DateTime));
    snprintf(x.acPoints, sizeof x.acPoints, "%u %s", static_cast<unsigned>(hd.nCount),
             LANGUAGE_pcText(P::Wakeline_Points));
    x.apFooter[0] = x.acCreated;
    x.apFooter[1] = x.acPoints;
    x.apFooter[2] = nullptr;
    vNarrowLabels(pRows, 4);
    pRows[3].bInactive = FALSE;  // the colour row shows from the start
    const S32 h = T_NAV_GROUP_s32CharHeight();
    const U16 u16Id = static_cast<U16>((nWakelineIndex & 0x31FFu) | 0x4C00u);
    T_NAV_GROUP_vOpenEditWindow(&x.w, P::Edit_Wakeline, 8 * h + 102, pRows, pRecord, x.apFooter, u16Id,
                                T_NAV_GROUP_bUpdateEditDataWakeline, T_NAV_GROUP_vSaveWakeline);
    x.w.parent.pDestoryFunc = bFromManagerMenu ? nullptr : T_NAV_GROUP_vExitDialog;
  }
  // From the manager's menu the manager shows it; from the chart it stands
  // alone.
  if (!bFromManagerMenu) vOnItsOwn(&s_Wakeline.w, MODE_WAKELINE_SETTINGS, T_NAV_GROUP_vWakelineSettingsRender, TRUE);
}

void T_NAV_GROUP_vEditWakeline(U32) {
  U32 n = NAV_WAKELINES;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const U16 id = T_NAV_GROUP_u16HighlightedId();
    if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAKELINE) return;
    n = T_NAV_TWR_u32WakelineIndex(id);
  }
  if (T_NAV_PIVORA_bIsWakelineUnderNavigation(n)) {
    T_NAV_vSetNavUINote(&NAV_TEXT::Data_In_Use_Cannot_Edit, nullptr, FALSE);
    T_NAV_GROUP_vBadClick();
    return;
  }
  T_NAV_GROUP_vEditSelectedWakeline_Setup(n, TRUE);
  T_NAV_GROUP_vGoodClick();
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Index) {
  const U16 id = u16Index < NAV_ROUTES ? T_NAV_TWR_u16MakeRouteId(u16Index) : NAV_NO_ID;
  log_me("[%d]%s: route index to edit = %d\n", __LINE__, "T_NAV_GROUP_vEditSpecifiedRoute_Setup",
         static_cast<int>(u16Index));
  log_me("[%d]%s: big index = %d\n", __LINE__, "T_NAV_GROUP_vEditSpecifiedRoute_Setup", static_cast<int>(id));
  POPUP_EDIT_WINDOW* w = nullptr;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    // A slot that holds no route would save an empty one.
    w = id != NAV_NO_ID ? T_NAV_GROUP_pOpenEditRouteWindow(id, TRUE) : nullptr;
  }
  if (w == nullptr) {
    T_NAV_GROUP_vBadClick();
    return FALSE;
  }
  vOnItsOwn(w, MODE_WAYPOINTSETTINGS, T_NAV_GROUP_vWaypointSettingsRender, FALSE);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 nIndex) {
  POPUP_EDIT_WINDOW* w = nullptr;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    if (T_NAV_GROUP_bRefuseWaypointInUse(nIndex)) return FALSE;
    // Only this unit's own waypoints are edited here.
    if (T_NAV_GROUP_eItemKind(nIndex) == NAV_ITEM_WAYPOINT && T_NAV_TWR_u32IdTable(nIndex) == 0) {
      w = T_NAV_GROUP_pOpenEditWaypointWindow(nIndex, TRUE);
    }
  }
  if (w == nullptr) return FALSE;
  vOnItsOwn(w, MODE_WAYPOINTSETTINGS, T_NAV_GROUP_vWaypointSettingsRender, TRUE);
  return TRUE;
}

namespace {
void vTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_Wakeline = WAKELINE_WINDOW{};
}
}  // namespace
TEST_RESET(TEST_RESET_UI + 6, vTestReset);
