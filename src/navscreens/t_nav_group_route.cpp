// Route windows, route information and the route edit and reorder modes.
#include "navscreens/t_nav_group_route.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_route.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_rinfo.h"
#include "navscreens/t_nav_group_share.h"
#include "navscreens/t_nav_group_save.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "ui/u_convert.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace NT = NAV_TEXT;

constexpr char NAME_MASK[] = "CCCCCCCCCCCCCCCCCCC";  // 19 positions
static_assert(sizeof NAME_MASK == NAV_GROUP_ROUTE_NAME);

// One route window: its rows, record, name and flag bytes and footer.
struct ROUTE_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[5];
  ROUTE record;
  char acName[NAV_GROUP_ROUTE_NAME];
  U8 u8Shared;
  U8 u8Visible;
  char acFooter[NAV_GROUP_CREATE_TIME_TEXT];
  const char* apFooter[2];
};
ROUTE_WINDOW s_New;     // New Route
ROUTE_WINDOW s_Edit;    // Edit Route
ROUTE_WINDOW s_SaveAs;  // Save as Route

POPUP_WINDOW s_InfoWindow;
NAV_GROUP_ROUTE_INFO s_Info;

ROUTE s_RouteBackupForEdit;
U16 s_u16RouteIndexBackupForEdit = NAV_NO_ID;

char s_acDefaultName[NAV_GROUP_ROUTE_NAME];

EDIT_FIELD sRow(const char* const* pName, GROUP_MGR_EDIT_TYPE eType, U16 u16Len, char* pValue, const char* pcMask,
                const void* pList, U16 nList) {
  return EDIT_FIELD{pName, -1, eType, u16Len, pValue, pcMask, 21, FALSE, nullptr, pList, nList, FALSE};
}
constexpr EDIT_FIELD END_ROW{nullptr, -1, EDIT_TYPE_INVALID, 0, nullptr, nullptr, 0, FALSE, nullptr, nullptr, 0, FALSE};

// Rows name, shared, visible and the save row, highlight on the name.
void vRouteRows(ROUTE_WINDOW& r, const char* const* pSaveRow) {
  r.aRows[0] = sRow(P::Name, EDIT_TYPE_CHAR, 19, r.acName, NAME_MASK, nullptr, 0);
  r.aRows[1] = sRow(P::Shared, EDIT_TYPE_ICON_VAR, 1, reinterpret_cast<char*>(&r.u8Shared), "V", s_IconListShareLock, 2);
  r.aRows[2] = sRow(NT::Visible, EDIT_TYPE_ICON_VAR, 1, reinterpret_cast<char*>(&r.u8Visible), "V", s_IconListShowHide, 2);
  r.aRows[3] = sRow(pSaveRow, EDIT_TYPE_SAVE, 0, nullptr, nullptr, nullptr, 0);
  r.aRows[4] = END_ROW;
  r.aRows[0].highlight = 0;
}

// The Shared row by the share rule; a disabled row gives up the highlight.
void vShareRow(ROUTE_WINDOW& r) {
  BOOLEAN bDisabled = FALSE;
  T_NAV_GROUP_vOperateShareProperty(&bDisabled, &r.u8Shared);
  r.aRows[1].bDisabled = bDisabled;
  if (bDisabled && r.aRows[1].highlight >= 0) {
    r.aRows[1].highlight = -1;
    r.aRows[0].highlight = 0;
  }
}

void vFooter(ROUTE_WINDOW& r, const char* pcLine) {
  if (pcLine != nullptr) snprintf(r.acFooter, sizeof r.acFooter, "%s", pcLine);
  r.apFooter[0] = pcLine != nullptr ? r.acFooter : nullptr;
  r.apFooter[1] = nullptr;
}

void vOpen(ROUTE_WINDOW& r, const char* const* pTitle, S32 s32Height, U16 u16Index, EDIT_UPDATE_FUNC pfUpdate,
           EDIT_SAVE_FUNC pfSave) {
  T_NAV_GROUP_vOpenEditWindow(&r.w, pTitle, s32Height, r.aRows, &r.record, r.apFooter, u16Index, pfUpdate, pfSave);
}

// The highlighted item when it is a route that exists, else 0xFFFF.
U16 u16HighlightedRoute() {
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  return (T_NAV_GROUP_eItemKind(id) == NAV_ITEM_ROUTE && T_NAV_GROUP_bItemExists(id)) ? id : NAV_NO_ID;
}

// TRUE, with the note and the bad click, when the route is being navigated.
BOOLEAN bRefusedInUse(U16 u16Route) {
  if (!T_NAV_bIsRouteActive(T_NAV_TWR_u32RouteIndex(u16Route))) return FALSE;
  T_NAV_vSetNavUINote(&NT::Data_In_Use_Cannot_Edit, nullptr, FALSE);
  T_NAV_GROUP_vBadClick();
  return TRUE;
}

// The directory shown is a group (new items are made only in groups).
BOOLEAN bBrowsingGroup() {
  return T_NAV_GROUP_pGroupHeader(T_NAV_GROUP_rState().s_u16CurrentGroupID) != nullptr ? TRUE : FALSE;
}

U32 u32Points(const ROUTE* p) { return std::min<U32>(p->nCount, NAV_ROUTE_POINTS); }

const char* pcText(const PHRASE& phrase) { return LANGUAGE_pcText(phrase); }

// Legs shown from the first: at most the window's rows, none under 2 points.
U16 u16LegsFrom(U16 u16First) {
  if (s_Info.u16Count < 2 || u16First >= s_Info.u16Count - 1) return 0;
  return static_cast<U16>(std::min<U32>(s_Info.u16Count - 1u - u16First, s_Info.u16MaxShown));
}

void vLeg(U32 i) {
  const WAYPOINT* pA = T_NAV_GROUP_pWaypoint(s_Info.au16Points[i]);
  const WAYPOINT* pB = T_NAV_GROUP_pWaypoint(s_Info.au16Points[i + 1]);
  if (pA == nullptr || pB == nullptr) return;  // the leg stays blank
  double dBearing = 0.0;
  (void)nv_RouteAngle(&pA->pt, &pB->pt, &dBearing);
  POSITION a{};
  POSITION b{};
  double dNm = 0.0;
  if (nv_MeterToDegr(&pA->pt, &a) == NV_OK && nv_MeterToDegr(&pB->pt, &b) == NV_OK) {
    (void)nv_CalcDistance(&a, &b, dBearing, &dNm);
  }
  s_Info.adBearing[i] = T_NAV_GROUP_dBearingInHeadingUnits(dBearing);
  s_Info.adDistance[i] = dConvertToInternal(dNm, D_DISTANCE, U_NAUT_MILES);
}

void vFillInfo(U16 u16Route) {
  s_Info = NAV_GROUP_ROUTE_INFO{};
  s_Info.u16Route = NAV_NO_ID;
  s_Info.u16MaxShown = NAV_GROUP_ROUTE_INFO_ROWS;
  const ROUTE* p = T_NAV_GROUP_pRoute(u16Route);
  if (u16Route == NAV_NO_ID || p == nullptr) return;
  s_Info.u16Route = u16Route;
  s_Info.u16Count = static_cast<U16>(u32Points(p));
  std::copy(p->anWaypoint, p->anWaypoint + s_Info.u16Count, s_Info.au16Points);
  s_Info.u16Shown = u16LegsFrom(0);
  for (U32 i = 0; i + 1 < s_Info.u16Count; ++i) vLeg(i);
}

// The manager's list again from the route shown, first row and highlight
// kept.
void vListFromRoute(const ROUTE* p) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 u16Depth = s.s_u16CurrentGroupPathDepth;
  if (u16Depth > 0 && u16Depth <= NAV_GROUP_PATH_DEPTH) {
    T_NAV_TWR_vCopyName(s.s_strGroupPath[u16Depth - 1], NAV_GROUP_PATH_NAME, p->sName);
  }
  const U32 n = u32Points(p);
  std::fill(std::begin(s.s_u16ListIDs), std::end(s.s_u16ListIDs), NAV_NO_ID);
  std::copy(p->anWaypoint, p->anWaypoint + n, s.s_u16ListIDs);
  s.s_u16ListCount = static_cast<U16>(n);
  T_NAV_GROUP_vRebuildShownRows(s.s_u16FirstShowItemIndexInList);
  snprintf(s.s_strHighSelectionBarText, sizeof s.s_strHighSelectionBarText, "%s", pcText(NT::Reverse));
}

// The copy that leaving route edit or reorder mode puts back.
void vBackup(U16 u16Route, const ROUTE* p) {
  s_RouteBackupForEdit = *p;
  s_u16RouteIndexBackupForEdit = u16Route;
}

}  // namespace

// ---- default name ----

const char* T_NAV_GROUP_pGetDefaultRouteName() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 n = T_NAV_u16FindAvailableRoute(FALSE);
  if (n >= NAV_ROUTES) return nullptr;
  snprintf(s_acDefaultName, sizeof s_acDefaultName, "RT%03u", n + 1u);
  return s_acDefaultName;
}

// ---- windows ----

void T_NAV_GROUP_vNewRoute(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  S32 s32Lat = 0;
  S32 s32Lon = 0;
  if (!H_KEY_bRead(KEY_ILAT, &s32Lat) || !H_KEY_bRead(KEY_ILON, &s32Lon)) {
    T_NAV_vSetNavUIError(&Fix_Required);
    T_NAV_GROUP_vBadClick();
    return;
  }
  ROUTE_WINDOW& r = s_New;
  r.record = ROUTE{};
  memset(r.acName, 0, sizeof r.acName);
  const char* pcName = T_NAV_GROUP_pGetDefaultRouteName();
  if (pcName == nullptr) {
    T_NAV_vSetNavUIError(&NT::No_Routes);
    T_NAV_GROUP_vBadClick();
    return;
  }
  snprintf(r.acName, sizeof r.acName, "%s", pcName);
  if (!bBrowsingGroup()) return;
  vRouteRows(r, P::Plan_Route);
  vShareRow(r);
  r.u8Visible = 1;
  r.record.u32DateTime = H_KEY_tStored(KEY_IDTM, 0u);
  vFooter(r, T_NAV_GROUP_sGetCreateTimeText(r.record.u32DateTime));
  const S32 h = T_NAV_GROUP_s32CharHeight();
  vOpen(r, P::New_Route, 6 * h + 81, NAV_NO_ID, T_NAV_GROUP_bUpdateEditDataRoute, T_NAV_GROUP_vSaveRouteHeader);
  T_NAV_GROUP_rState().s_bNewRouteCreated = TRUE;
}

void T_NAV_GROUP_vEditRoute(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  // Only an existing route: stale rows would save as a new route.
  const U16 id = u16HighlightedRoute();
  if (id == NAV_NO_ID) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  if (bRefusedInUse(id)) return;
  (void)T_NAV_GROUP_pOpenEditRouteWindow(id, FALSE);
}

POPUP_EDIT_WINDOW* T_NAV_GROUP_pOpenEditRouteWindow(U16 id, BOOLEAN bShareFixed) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const ROUTE* p = T_NAV_GROUP_pRoute(id);
  if (p == nullptr || !T_NAV_TWR_bIsRouteUsed(p)) return nullptr;
  ROUTE_WINDOW& r = s_Edit;
  memset(r.acName, 0, sizeof r.acName);
  vRouteRows(r, NT::Save);
  T_NAV_TWR_vCopyName(r.acName, sizeof r.acName, p->sName);
  if (bShareFixed) {
    r.aRows[1].bDisabled = TRUE;
  } else {
    vShareRow(r);
  }
  r.u8Shared = p->bRtNotShared ? 0 : 1;
  r.u8Visible = p->bHide ? 0 : 1;
  r.record = *p;
  vFooter(r, T_NAV_GROUP_sGetCreateTimeText(p->u32DateTime));
  const S32 h = T_NAV_GROUP_s32CharHeight();
  vOpen(r, P::Edit_Route, 6 * h + 81, id, T_NAV_GROUP_bUpdateEditDataRoute, T_NAV_GROUP_vSaveRouteHeader);
  return &r.w;
}

void T_NAV_GROUP_vSaveAsRoute(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  // Only an existing route: the copy needs its source.
  const U16 id = u16HighlightedRoute();
  if (id == NAV_NO_ID) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  ROUTE_WINDOW& r = s_SaveAs;
  memset(r.acName, 0, sizeof r.acName);
  T_NAV_TWR_vCopyName(r.acName, sizeof r.acName, T_NAV_GROUP_pRoute(id)->sName);
  r.record = ROUTE{};
  r.aRows[0] = sRow(P::Name, EDIT_TYPE_CHAR, 19, r.acName, NAME_MASK, nullptr, 0);
  r.aRows[0].highlight = 0;
  r.aRows[1] = sRow(NT::Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr, nullptr, 0);
  r.aRows[2] = END_ROW;
  vFooter(r, nullptr);
  const S32 h = T_NAV_GROUP_s32CharHeight();
  vOpen(r, P::Save_As_Route, 3 * h + 45, id, T_NAV_GROUP_bUpdateSaveAsDataRoute, T_NAV_GROUP_vSaveAsRouteHeader);
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataRoute(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr) return TRUE;
  ROUTE_WINDOW& r = pWindow == &s_New.w ? s_New : s_Edit;
  auto* p = static_cast<ROUTE*>(pWindow->pData);
  T_NAV_GROUP_vTrimName(p->sName, sizeof p->sName, r.acName);
  p->bRtNotShared = r.u8Shared != 0 ? 0 : 1;
  p->bHide = r.u8Visible != 0 ? 0 : 1;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bUpdateSaveAsDataRoute(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr) return TRUE;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  auto* p = static_cast<ROUTE*>(pWindow->pData);
  T_NAV_GROUP_vTrimName(p->sName, sizeof p->sName, s_SaveAs.acName);
  const ROUTE* pSource = T_NAV_GROUP_pRoute(pWindow->u32Index);
  if (pSource == nullptr) return TRUE;
  if (strncmp(p->sName, pSource->sName, sizeof p->sName) == 0) {
    T_NAV_vSetNavUIError(&P::Must_specify_new_name);
    return FALSE;
  }
  p->nCount = u32Points(pSource);
  p->bRtNotShared = pSource->bRtNotShared;
  p->bHide = pSource->bHide;
  p->u32DateTime = pSource->u32DateTime;
  std::copy(std::begin(pSource->anWaypoint), std::end(pSource->anWaypoint), p->anWaypoint);
  return TRUE;
}

// ---- route information ----

void T_NAV_GROUP_vRouteInfo(U32) {
  // RES_NAV_DATA alone: RES_NAV_EDIT is only ever taken before it.
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vFillInfo(u16HighlightedRoute());
  const S32 h = T_NAV_GROUP_s32CharHeight();
  s_InfoWindow = POPUP_WINDOW{};
  s_InfoWindow.strTitle = P::Show_Route_Info;
  T_NAV_GROUP_vPlaceEditWindow(&s_InfoWindow, 5 * h + 270);
  s_InfoWindow.pKeyHandleFunc = T_NAV_GROUP_vRouteInfoHandleKeys;
  s_InfoWindow.pDrawFunc = T_NAV_GROUP_vRouteInfoWindowDraw;
  s_InfoWindow.bActive = TRUE;
  T_NAV_GROUP_rState().s_pActivePopup = &s_InfoWindow;
}

const NAV_GROUP_ROUTE_INFO& T_NAV_GROUP_rRouteInfo() { return s_Info; }

void T_NAV_GROUP_vRouteInfoLegs() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  for (U32 i = 0; i + 1 < s_Info.u16Count; ++i) vLeg(i);
}

void T_NAV_GROUP_vRouteInfoRows(U16 u16Rows) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_Info.u16MaxShown = u16Rows;
  s_Info.u16Shown = u16LegsFrom(s_Info.u16First);
  if (s_Info.u16Highlight >= s_Info.u16Shown) s_Info.u16Highlight = s_Info.u16Shown > 0 ? s_Info.u16Shown - 1 : 0;
}

BOOLEAN T_NAV_GROUP_vRouteInfoHandleKeys(POPUP_WINDOW* pWin, const MSG_KEY_CHANGE* pMsg) {
  if (pWin == nullptr || pMsg == nullptr) return TRUE;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  NAV_GROUP_ROUTE_INFO& i = s_Info;
  if (pMsg->key == KEYMASK_EXIT) {
    s.s_InputState = STATE_ITEM_LIST;
    pWin->bActive = FALSE;
    s.s_pActivePopup = nullptr;
    T_NAV_GROUP_vGoodClick();
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) {
    T_NAV_GROUP_vBadClick();
    return TRUE;
  }
  switch (pMsg->cursor) {
    case CURSOR_NORTH:
      if (i.u16Highlight > 0) {
        --i.u16Highlight;
      } else if (i.u16First > 0) {
        --i.u16First;
        i.u16Shown = u16LegsFrom(i.u16First);
      } else {
        T_NAV_GROUP_vBadClick();
        break;
      }
      T_NAV_GROUP_vGoodClick();
      break;
    case CURSOR_SOUTH:
      if (i.u16Highlight + 1 < i.u16Shown) {
        ++i.u16Highlight;
      } else if (i.u16MaxShown > 0 && i.u16Count >= 2 && i.u16First + i.u16Shown < i.u16Count - 1) {
        ++i.u16First;
        i.u16Shown = u16LegsFrom(i.u16First);
      } else {
        T_NAV_GROUP_vBadClick();
        break;
      }
      T_NAV_GROUP_vGoodClick();
      break;
    case CURSOR_EAST:
    case CURSOR_WEST: T_NAV_GROUP_vBadClick(); break;
    default: break;
  }
  return TRUE;
}

// ---- route edit and reorder ----

void T_NAV_GROUP_vAddRemoveRoute(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_ROUTE) return;
  if (bRefusedInUse(id)) return;
  const ROUTE* p = T_NAV_GROUP_pRoute(id);
  if (p == nullptr || !T_NAV_GROUP_bItemExists(id)) return;
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vSetRouteEditTexts(id);
  s.s_u16CurrentEditGroupID = id;
  s.s_GroupMgrMode = MODE_EDIT_ROUTE;
  vBackup(id, p);
}

void T_NAV_GROUP_vSetRouteEditTexts(U16 u16Route) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const ROUTE* p = T_NAV_GROUP_pRoute(u16Route);
  if (p == nullptr) return;
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  char acName[NAV_GROUP_ROUTE_NAME + 1];
  snprintf(acName, sizeof acName, "%.*s", static_cast<int>(strnlen(p->sName, sizeof p->sName)), p->sName);
  const char* pcSave = pcText(NT::Save);
  snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "%s %s", pcSave, acName);
  snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s: %s, %s %s", pcText(P::Edit_Route), acName,
           pcText(P::Then_select), pcSave);
}

void T_NAV_GROUP_vRouteEditReorder(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 id = s.s_u16CurrentGroupID;
  const ROUTE* p = T_NAV_GROUP_pRoute(id);
  if (p == nullptr) return;
  if (bRefusedInUse(id)) return;
  s.s_u16CurrentEditGroupID = id;
  if (u32Points(p) <= 1) {
    T_NAV_GROUP_vGoodClick();
    return;
  }
  snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s", pcText(P::Route_Edit_Recoder_Note));
  s.s_GroupMgrMode = MODE_REORDER_WAYPOINT_IN_ROUTE;
  // Leaving without placing puts this copy back, never one of another route.
  vBackup(id, p);
}

void T_NAV_GROUP_vRouteEditChangeWaypointOrder(S32 Index, BOOLEAN IsUp) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = T_NAV_GROUP_rState().s_u16CurrentGroupID;
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_ROUTE) return;
  ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(id)));
  if (p == nullptr) return;
  const S32 n = static_cast<S32>(u32Points(p));
  if (n <= 1) return;
  if (IsUp && Index >= 1 && Index < n) {
    std::swap(p->anWaypoint[Index - 1], p->anWaypoint[Index]);
  } else if (!IsUp && Index >= 0 && Index < n - 1) {
    std::swap(p->anWaypoint[Index], p->anWaypoint[Index + 1]);
  }
  vListFromRoute(p);
}

void T_NAV_GROUP_vRouteEditRestore() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = s_u16RouteIndexBackupForEdit;
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_ROUTE) return;
  ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(id)));
  if (p != nullptr) *p = s_RouteBackupForEdit;
  s_u16RouteIndexBackupForEdit = NAV_NO_ID;
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_GroupMgrMode = MODE_BROWSE;
  if (s.s_u16CurrentGroupID == id && p != nullptr) vListFromRoute(p);
}

void T_NAV_GROUP_vSetRouteBackupForEdit(U16 u16Route, const ROUTE* pRoute) {
  if (pRoute == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vBackup(u16Route, pRoute);
}

void T_NAV_GROUP_vForgetRouteBackupForEdit() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_u16RouteIndexBackupForEdit = NAV_NO_ID;
}

const ROUTE& T_NAV_GROUP_rRouteBackupForEdit() { return s_RouteBackupForEdit; }
U16 T_NAV_GROUP_u16RouteIndexBackupForEdit() { return s_u16RouteIndexBackupForEdit; }

void T_NAV_GROUP_vRouteTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_New = ROUTE_WINDOW{};
  s_Edit = ROUTE_WINDOW{};
  s_SaveAs = ROUTE_WINDOW{};
  s_InfoWindow = POPUP_WINDOW{};
  s_Info = NAV_GROUP_ROUTE_INFO{};
  s_Info.u16Route = NAV_NO_ID;
  s_RouteBackupForEdit = ROUTE{};
  s_u16RouteIndexBackupForEdit = NAV_NO_ID;
}
TEST_RESET(TEST_RESET_UI + 6, T_NAV_GROUP_vRouteTestReset);
