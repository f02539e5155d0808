// Directories of the manager: entering groups and routes, the page and the
// path, refreshes after changes made elsewhere.
#include "navscreens/t_nav_group_dir.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>

#include "autopilot/t_nav_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_info.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_sort.h"
#include "navscreens/t_nav_group_draw.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_search.h"
#include "navscreens/t_nav_group_state.h"
#include "chart/t_chart_task.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_data_exchange.h"
#include "runtime/h_key.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "ui/t_menu.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr U32 NOTE_TICKS_DEFAULT_GROUP = 2;

// One group's list in the making: the ids met so far (a repeat is left out)
// and whether Wakelines are shown.
struct GROUP_FILL {
  std::bitset<0x10000> met;
  BOOLEAN bWakelines;
};
GROUP_FILL s_Fill;

BOOLEAN bAppend(U16 id) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_u16ListCount >= NAV_GROUP_LIST_MAX) return FALSE;
  if (s_Fill.met.test(id)) return TRUE;
  s_Fill.met.set(id);
  s.s_u16ListIDs[s.s_u16ListCount++] = id;
  return s.s_u16ListCount < NAV_GROUP_LIST_MAX ? TRUE : FALSE;
}

BOOLEAN bTakeMember(U16 id, void*) {
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_WAKELINE:
      if (!s_Fill.bWakelines) return TRUE;
      break;
    case NAV_ITEM_WAYPOINT:
    case NAV_ITEM_GROUP:
    case NAV_ITEM_ROUTE:
    case NAV_ITEM_TRACK: break;
    default: return TRUE;  // another unit's track, a garbled id
  }
  if (!T_NAV_GROUP_DATA_bIsValidGroupNavData(id)) return TRUE;
  return bAppend(id);
}

// The waypoints of the peer units' tables that are neither free nor
// temporary, after the root's own items.
void vAppendPeerWaypoints() {
  S32 n = -1;
  WAYPOINT* p = nullptr;
  while (T_NAV_GROUP_rState().s_u16ListCount < NAV_GROUP_LIST_MAX && T_NAV_bScanWaypoints(&n, &p, TRUE)) {
    if (p->u8Status == WAYPOINT_STATUS_FREE || p->u8Status == WAYPOINT_STATUS_TEMPORARY) continue;
    if (!bAppend(static_cast<U16>(n))) break;
  }
}

// The page holding the child (first match), lit; the first page unlit at
// row 0 when the child is not listed. An empty page lights nothing and
// takes the focus to the options bar while the manager is open.
void vPage(U16 u16Child) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 r = std::max<U16>(1, std::min<U16>(s.s_u16MaxShowItems, static_cast<U16>(NAV_GROUP_ROWS_MAX)));
  U16 u16First = 0, u16Lit = 0;
  if (u16Child != NAV_NO_ID) {
    const U16* pBegin = s.s_u16ListIDs;
    const U16* pEnd = pBegin + s.s_u16ListCount;
    const U16* pFound = std::find(pBegin, pEnd, u16Child);
    if (pFound != pEnd) {
      const U16 p = static_cast<U16>(pFound - pBegin);
      u16First = static_cast<U16>(p - p % r);
      u16Lit = static_cast<U16>(p % r);
    }
  }
  T_NAV_GROUP_vRebuildShownRows(u16First);
  if (s.s_u16ShowItemsCount == 0) {
    s.s_u16ShowItemIDs[0] = NAV_NO_ID;
    if (s.s_InputState != STATE_SLEEP) s.s_InputState = STATE_OPTIONS_MENU;
    s.s_u16HighlightIndex = NAV_NO_ID;
  } else {
    s.s_u16HighlightIndex = u16Lit < s.s_u16ShowItemsCount ? u16Lit : 0;
  }
}

void vBarText(const PHRASE& phrase) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  snprintf(s.s_strHighSelectionBarText, sizeof s.s_strHighSelectionBarText, "%s", LANGUAGE_pcText(phrase));
}

// The default group (or route) shown with nothing lit, its path rebuilt.
void vEnterDefault() {
  const U16 u16Default = T_NAV_GROUP_DATA_nGetDefaultGroup();
  (void)T_NAV_GROUP_bEnterDirectory(u16Default, NAV_NO_ID);
  T_NAV_GROUP_vGenerateGroupPath(u16Default);
}

}  // namespace

BOOLEAN T_NAV_GROUP_bEnterGroup(U16 indexGroup, U16 indexChildToHighlight) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const BOOLEAN bWakelines = U_NAV_PIVORA_bIsPivoraConnectedBefore();
  const GROUP_HEADER* pHeader = T_NAV_GROUP_pGroupHeader(indexGroup);
  if (pHeader == nullptr) {
    if (s.s_u16ShowItemsCount > 0) {
      T_NAV_GROUP_vComputeChartScale();
    } else {
      s.s_u16ShowItemIDs[0] = NAV_NO_ID;
      if (s.s_InputState != STATE_SLEEP) s.s_InputState = STATE_OPTIONS_MENU;
      s.s_u16HighlightIndex = NAV_NO_ID;
    }
  } else {
    s.s_u16CurrentGroupID = indexGroup;
    s.s_u16ParentGroupID = pHeader->u16ParentIndex;
    std::fill(std::begin(s.s_u16ListIDs), std::end(s.s_u16ListIDs), NAV_NO_ID);
    s.s_u16ListCount = 0;
    s_Fill.met.reset();
    s_Fill.bWakelines = bWakelines;
    // The chain walk ends at a body met before, so a looping chain ends.
    (void)T_NAV_GROUP_bForEachMember(indexGroup, bTakeMember, nullptr);
    if (indexGroup == T_NAV_GROUP_DATA_nGetRootGroup()) vAppendPeerWaypoints();
    T_NAV_GROUP_vSortByOrder(T_NAV_GROUP_eSortOrder());
    vPage(indexChildToHighlight);
    if (s.s_u16ShowItemsCount > 0) T_NAV_GROUP_vComputeChartScale();
  }
  if (T_NAV_GROUP_eItemKind(s.s_u16CurrentGroupID) != NAV_ITEM_ROUTE) {
    vBarText(P::Sort_By);
    T_NAV_GROUP_vGenerateGroupPath(s.s_u16CurrentGroupID);
  }
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bEnterRoute(U16 indexRoute, U16 indexChildToHighlight) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (const ROUTE* pRoute = T_NAV_GROUP_pRoute(indexRoute)) {
    if (T_NAV_GROUP_eItemKind(s.s_u16CurrentGroupID) != NAV_ITEM_ROUTE) s.s_u16ParentGroupID = s.s_u16CurrentGroupID;
    s.s_u16CurrentGroupID = indexRoute;
    // The name goes to the last entry in use; a path still empty gets its
    // first entry, a full one has its last entry overwritten.
    if (s.s_u16CurrentGroupPathDepth == 0) s.s_u16CurrentGroupPathDepth = 1;
    if (s.s_u16CurrentGroupPathDepth > NAV_GROUP_PATH_DEPTH) s.s_u16CurrentGroupPathDepth = NAV_GROUP_PATH_DEPTH;
    char* pcEntry = s.s_strGroupPath[s.s_u16CurrentGroupPathDepth - 1];
    snprintf(pcEntry, NAV_GROUP_PATH_NAME, "%.*s", static_cast<int>(strnlen(pRoute->sName, NAV_GROUP_PATH_NAME - 1)),
             pRoute->sName);
    // Route order, repeats kept; a count word above 50 reads as 50.
    const U32 n = T_NAV_TWR_u32RoutePoints(pRoute);
    std::copy(pRoute->anWaypoint, pRoute->anWaypoint + n, s.s_u16ListIDs);
    std::fill(s.s_u16ListIDs + n, std::end(s.s_u16ListIDs), NAV_NO_ID);
    s.s_u16ListCount = static_cast<U16>(n);
    vPage(indexChildToHighlight);
  }
  if (s.s_u16ShowItemsCount == 0) {
    s.s_u16HighlightIndex = NAV_NO_ID;
    if (s.s_InputState != STATE_SLEEP) s.s_InputState = STATE_OPTIONS_MENU;
  }
  vBarText(NAV_TEXT::Reverse);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bEnterDirectory(U16 indexDir, U16 indexChildToHighlight) {
  switch (T_NAV_GROUP_eItemKind(indexDir)) {
    case NAV_ITEM_GROUP: return T_NAV_GROUP_bEnterGroup(indexDir, indexChildToHighlight);
    case NAV_ITEM_ROUTE: return T_NAV_GROUP_bEnterRoute(indexDir, indexChildToHighlight);
    default: return FALSE;
  }
}

void T_NAV_GROUP_vReEnterDirectory(U16 u16Child) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  (void)T_NAV_GROUP_bEnterDirectory(T_NAV_GROUP_rState().s_u16CurrentGroupID, u16Child);
}

void T_NAV_GROUP_vOpenDirectory(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  const NAV_GROUP_ITEM_KIND e = T_NAV_GROUP_eItemKind(id);
  if (e != NAV_ITEM_GROUP && e != NAV_ITEM_ROUTE) return;
  // A full path keeps 16 entries: the route then takes the last one.
  if (s.s_u16CurrentGroupPathDepth < NAV_GROUP_PATH_DEPTH) ++s.s_u16CurrentGroupPathDepth;
  (void)T_NAV_GROUP_bEnterDirectory(id, NAV_NO_ID);
  s.s_u16HighlightIndex = s.s_u16ShowItemsCount > 0 ? 0 : NAV_NO_ID;
}

void T_NAV_GROUP_vUpdateDefaultGroup() {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const U16 u16Default = T_NAV_GROUP_DATA_nGetDefaultGroup();
    if (T_NAV_GROUP_eItemKind(u16Default) == NAV_ITEM_ROUTE && T_NAV_GROUP_bItemExists(u16Default)) return;
    // The climb is bounded; parent links that loop count as cut off.
    if (T_NAV_GROUP_bIsValidAllParentGroup(u16Default)) return;
  }
  T_NAV_vSetNavUINoteWithTimeout(&P::Delete_Default_Group, nullptr, NOTE_TICKS_DEFAULT_GROUP, FALSE);
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  (void)T_NAV_GROUP_DATA_bSetDefaultGroup(T_NAV_GROUP_DATA_nGetRootGroup());
  T_NAV_GROUP_vGenerateGroupPath(T_NAV_GROUP_DATA_nGetRootGroup());
  T_NAV_GROUP_vRefreshData();
}

void T_NAV_GROUP_vSetDirectoryForRender() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  vEnterDefault();
  if (s.s_InputState != STATE_ITEM_LIST) s.s_u16HighlightIndex = NAV_NO_ID;
}

// ---- opening, refreshing, new data ----

namespace {

// "Default Group: " and the default group's name (empty without a header).
void vDefaultGroupLine() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(T_NAV_GROUP_DATA_nGetDefaultGroup());
  const int nName = p != nullptr ? static_cast<int>(strnlen(p->sName, sizeof p->sName)) : 0;
  snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s: %.*s", LANGUAGE_pcText(P::Default_Group),
           nName, p != nullptr ? p->sName : "");
}

}  // namespace

void T_NAV_GROUP_vSetup() {
  T_MENU_vUpdateActivateMenu(MAIN_GRP_MENU);
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    T_NAV_GROUP_vSwitchToBrowseMode();
    s.s_FuncPtr_MultiSelectDone = nullptr;
    s.s_GroupMultiSelectMode = GROUP_MULTI_SELECT_INVALID;
    s.s_u16HighlightIndex = 0;
    s.s_u16CurrentGroupPathDepth = 1;
    s.s_InputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vSetMaxShowItems(T_NAV_GROUP_u32RowsThatFit());
    const U16 u16Default = T_NAV_GROUP_DATA_nGetDefaultGroup();
    (void)T_NAV_GROUP_bEnterDirectory(u16Default, NAV_NO_ID);
    T_NAV_GROUP_vComputeChartScale();
    T_NAV_GROUP_vGenerateGroupPath(u16Default);  // nothing for a route
  }
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, NAV_GROUP_KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  (void)U_VIEW_bRegisterLayer(T_NAV_GROUP_vRender, NAV_GROUP_MAIN_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
  T_CHART_vEnableChartInPopupWindow(TRUE);
  T_NAV_GROUP_vGoodClick();
}

void T_NAV_GROUP_vReset(U32) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    if (s.s_InputState == STATE_SLEEP) return;
    s.s_InputState = STATE_SLEEP;
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
  }
  T_CHART_vEnableChartInPopupWindow(FALSE);
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, NAV_GROUP_KEYS_OF_MANAGER);
  (void)U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
  T_MENU_vUpdateActivateMenu(NO_MENU);
}

void T_NAV_GROUP_vRefreshDirectory() {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    if (s.s_GroupMgrMode == MODE_SEARCH) T_NAV_GROUP_vExitSearch(0);
    if (s.s_InputState != STATE_SLEEP) s.s_InputState = STATE_ITEM_LIST;
    if (!T_NAV_GROUP_bItemExists(s.s_u16CurrentGroupID)) {
      vEnterDefault();
      if (s.s_InputState != STATE_ITEM_LIST) s.s_u16HighlightIndex = NAV_NO_ID;
    } else {
      T_NAV_GROUP_vReEnterDirectory(T_NAV_GROUP_u16HighlightedId());
      if (T_NAV_DATA_vGetMMCLoading() &&
          (s.s_InputState == STATE_OPTIONS_MENU || s.s_InputState == STATE_SORTBY_MENU)) {
        s.s_u16HighlightIndex = NAV_NO_ID;
      }
    }
  }
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_NAV_GROUP_vRefreshData() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  vEnterDefault();
  vDefaultGroupLine();
  s.s_u16HighlightIndex = NAV_NO_ID;
}

void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA* pMessage) {
  if (pMessage == nullptr) return;
  // Every notification closes the manager's note.
  const BOOLEAN bNoteClosed = T_NAV_GROUP_bGetNote(nullptr, 0, nullptr) ? T_NAV_GROUP_vExitAlarmMessage() : FALSE;
  BOOLEAN bRedraw = bNoteClosed;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    if (s.s_InputState == STATE_SLEEP) return;
    const POPUP_WINDOW* pPopup = s.s_pActivePopup;
    if (pPopup != nullptr && pPopup->bActive && pPopup->pKeyHandleFunc != nullptr) return;
    if (pMessage->FourCharId == KEY_CLWC.id) {
      U32 u32Waypoint = 0;
      if (H_KEY_bFetch(KEY_CLWC, &u32Waypoint)) {
        s.s_InputState = STATE_ITEM_LIST;
        T_NAV_GROUP_vReEnterDirectory(static_cast<U16>(u32Waypoint & 0xFFFFu));
        bRedraw = TRUE;
      }
    } else if (pMessage->FourCharId == KEY_CLRT.id) {
      U32 u32Route = 0;
      if (H_KEY_bFetch(KEY_CLRT, &u32Route)) {
        log_me("[%d]%s: last saved route index = %u\n", __LINE__, __func__, u32Route);
      }
    }
  }
  if (bRedraw) (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
