// The manager's key handling: routing, the keys of each focus and mode, the
// group and route edit additions, leaving a search and jumping to a result.
#include "navscreens/t_nav_group_keys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_mark.h"
#include "nav/t_nav_route.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_info.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_paste.h"
#include "navscreens/t_nav_group_popup.h"
#include "navscreens/t_nav_group_route.h"
#include "navscreens/t_nav_group_search.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_sort.h"
#include "navscreens/t_nav_group_wptset.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace N = NAV_TEXT;

U32 s_au32GroupEditUndoList[NAV_GROUP_LIST_MAX];
// A cursor key held down repeats without clicks.
BOOLEAN s_bRepeat = FALSE;

constexpr U32 NAME_TEXT = NAV_GROUP_ROUTE_NAME + 1;

void vGood() {
  if (!s_bRepeat) T_NAV_GROUP_vGoodClick();
}
void vBad() {
  if (!s_bRepeat) T_NAV_GROUP_vBadClick();
}

NAV_GROUP_STATE& rS() { return T_NAV_GROUP_rState(); }

BOOLEAN bIsGroup(U16 id) { return T_NAV_GROUP_pGroupHeader(id) != nullptr ? TRUE : FALSE; }
BOOLEAN bIsRoute(U16 id) { return T_NAV_GROUP_pRoute(id) != nullptr ? TRUE : FALSE; }

// The item's name as a terminated text ("" for an id of no record).
void vItemName(U16 id, char* pcOut, size_t nOut) {
  const char* pcField = nullptr;
  size_t nField = 0;
  if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) {
    pcField = p->sName, nField = sizeof p->sName;
  } else if (const ROUTE* p = T_NAV_GROUP_pRoute(id)) {
    pcField = p->sName, nField = sizeof p->sName;
  } else if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id)) {
    pcField = p->sName, nField = sizeof p->sName;
  } else if (const TRACK_HEADER* p = T_NAV_GROUP_pTrackHeader(id)) {
    pcField = p->sName, nField = sizeof p->sName;
  } else if (const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(id)) {
    pcField = p->sName, nField = sizeof p->sName;
  }
  if (pcField == nullptr) nField = 0;
  snprintf(pcOut, nOut, "%.*s", static_cast<int>(nField != 0 ? strnlen(pcField, nField) : 0),
           pcField != nullptr ? pcField : "");
}

// The kind's word in the edit notes, or null for a kind the edits never add.
const PHRASE* pKindPhrase(NAV_GROUP_ITEM_KIND k) {
  switch (k) {
    case NAV_ITEM_WAYPOINT: return &N::Waypoint;
    case NAV_ITEM_ROUTE: return &N::Route;
    case NAV_ITEM_TRACK: return &P::Track;
    case NAV_ITEM_WAKELINE: return &P::Wakeline;
    default: return nullptr;
  }
}

// The question before an item leaves the group being edited, by kind.
const PHRASE* pRemoveQuestion(NAV_GROUP_ITEM_KIND k) {
  switch (k) {
    case NAV_ITEM_ROUTE: return &P::Delete_Route;
    case NAV_ITEM_GROUP: return &P::Delete_Group;
    case NAV_ITEM_WAYPOINT: return &P::Delete_Waypoint;
    case NAV_ITEM_TRACK: return &P::Delete_Track;
    case NAV_ITEM_WAKELINE: return &P::Delete_Wakeline;
    default: return nullptr;
  }
}

// The page from list index u16First, the parents of search results beside
// its rows.
void vRebuildPage(U16 u16First) {
  NAV_GROUP_STATE& s = rS();
  T_NAV_GROUP_vRebuildShownRows(u16First);
  std::fill(std::begin(s.s_u16ShowCurrentParentID), std::end(s.s_u16ShowCurrentParentID), NAV_NO_ID);
  const U32 n = std::min<U32>(s.s_u16ShowItemsCount, NAV_GROUP_ROWS_MAX);
  if (u16First + n <= NAV_GROUP_LIST_MAX) {
    std::copy(s.s_u16CurrentParentID + u16First, s.s_u16CurrentParentID + u16First + n, s.s_u16ShowCurrentParentID);
  }
}

// The first u32Count entries of the result parents set to none; the row
// parents all, as they are fewer.
void vForgetResultParents(U32 u32Count) {
  NAV_GROUP_STATE& s = rS();
  const U32 n = std::min<U32>(u32Count, NAV_GROUP_LIST_MAX);
  std::fill(s.s_u16CurrentParentID, s.s_u16CurrentParentID + n, NAV_NO_ID);
  std::fill(std::begin(s.s_u16ShowCurrentParentID), std::end(s.s_u16ShowCurrentParentID), NAV_NO_ID);
}

// The focus on the list when the page has rows, else on the options bar.
void vFocusList() {
  NAV_GROUP_STATE& s = rS();
  s.s_InputState = s.s_u16ShowItemsCount > 0 ? STATE_ITEM_LIST : STATE_OPTIONS_MENU;
}

// Up one directory: the parent group of the directory shown entered with
// the directory left lit. A route whose parent is gone goes to the root.
// FALSE when there is nothing above.
BOOLEAN bUpOneLevel() {
  NAV_GROUP_STATE& s = rS();
  const U16 u16Left = s.s_u16CurrentGroupID;
  U16 u16Target = s.s_u16ParentGroupID;
  if (!bIsGroup(u16Target)) {
    if (!bIsRoute(u16Left)) return FALSE;
    u16Target = T_NAV_GROUP_DATA_nGetRootGroup();
    if (!bIsGroup(u16Target)) return FALSE;
  }
  if (s.s_u16CurrentGroupPathDepth > 0) --s.s_u16CurrentGroupPathDepth;
  (void)T_NAV_GROUP_bEnterGroup(u16Target, u16Left);
  return TRUE;
}

// ---- EXIT, ZOOM, MARK, GO TO ----

void vExitKey() {
  enum class AFTER { NONE, CLOSE, EXIT_SEARCH, ASK_DISCARD, BROWSE } eAfter = AFTER::NONE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = rS();
    if (s.s_InputState == STATE_ITEM_LIST) {
      s.s_InputState = STATE_OPTIONS_MENU;
      s.s_u16HighlightIndex = NAV_NO_ID;
      if (s.s_GroupMgrMode == MODE_REORDER_WAYPOINT_IN_ROUTE) T_NAV_GROUP_vSetRouteEditTexts(s.s_u16CurrentEditGroupID);
      vGood();
      return;
    }
    switch (s.s_GroupMgrMode) {
      case MODE_BROWSE: eAfter = AFTER::CLOSE; break;
      case MODE_SEARCH: eAfter = AFTER::EXIT_SEARCH; break;
      case MODE_EDIT_GROUP:
      case MODE_EDIT_ROUTE:
      case MODE_REORDER_WAYPOINT_IN_ROUTE: eAfter = AFTER::ASK_DISCARD; break;
      default: eAfter = AFTER::BROWSE; break;
    }
  }
  switch (eAfter) {
    case AFTER::CLOSE: T_NAV_GROUP_vExitMainWindow(); break;
    case AFTER::EXIT_SEARCH: T_NAV_GROUP_vExitSearch(0); break;
    case AFTER::ASK_DISCARD:
      T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Exit_and_Discard), T_NAV_GROUP_vDiscardChangesConfirm, nullptr);
      break;
    case AFTER::BROWSE: T_NAV_GROUP_vReturnToBrowseState(); break;
    case AFTER::NONE: break;
  }
  vGood();
}

// ZOOM IN (-1) and ZOOM OUT (+1) on the preview's scale index; a value left
// outside the bounds comes back into them.
void vZoomKey(S32 s32Step) {
  S32 s32Scale = 0;
  if (!H_KEY_bFetch(KEY_INCN, &s32Scale) ||
      (s32Step < 0 && s32Scale <= NAV_GROUP_PREVIEW_SCALE_MIN) ||
      (s32Step > 0 && s32Scale >= NAV_GROUP_PREVIEW_SCALE_MAX)) {
    vBad();
    return;
  }
  const S32 s32New = std::clamp(s32Scale + s32Step, NAV_GROUP_PREVIEW_SCALE_MIN, NAV_GROUP_PREVIEW_SCALE_MAX);
  H_KEY_vSetAt(KEY_INCN, s32New, P_NORMAL);
  vGood();
}

void vMarkKey() {
  BOOLEAN bSearch = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    bSearch = rS().s_GroupMgrMode == MODE_SEARCH ? TRUE : FALSE;
  }
  if (bSearch) T_NAV_GROUP_vExitSearch(0);
  BOOLEAN bCursor = FALSE;
  if (H_KEY_bFetch(KEY_ICAC, &bCursor) && bCursor) H_KEY_vSetAt(KEY_ICAC, FALSE, P_NORMAL);
  // The mark lights its new waypoint through T_NAV_GROUP_vSetCurrentHighlight.
  T_NAV_vHandleMark();
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = rS();
  if (s.s_InputState == STATE_SLEEP) return;
  s.s_InputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vReEnterDirectory(s.s_u16NewMarkedWpUid);
}

void vGoToKey() {
  U16 id = NAV_NO_ID;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const NAV_GROUP_STATE& s = rS();
    const U16 u16Lit = T_NAV_GROUP_u16HighlightedId();
    if ((s.s_GroupMgrMode == MODE_BROWSE || s.s_GroupMgrMode == MODE_SEARCH) &&
        T_NAV_GROUP_eItemKind(u16Lit) == NAV_ITEM_WAYPOINT && T_NAV_GROUP_pWaypoint(u16Lit) != nullptr) {
      id = u16Lit;
    }
  }
  if (id == NAV_NO_ID) {
    vBad();
    return;
  }
  // The navigation's own click tells whether the waypoint could be gone to.
  T_NAV_vGoToWaypoint(id);
  T_NAV_GROUP_vExitMainWindow();
}

// ---- the sort bar ----

// The route shown, reversed in the list and in the store.
void vReverseRoute() {
  U32 u32Slot = 0;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    u32Slot = T_NAV_TWR_u32RouteIndex(rS().s_u16CurrentGroupID);
  }
  if (T_NAV_bIsRouteActive(u32Slot)) {
    T_NAV_vSetNavUINote(&N::Data_In_Use_Cannot_Edit, nullptr, FALSE);
    vBad();
    return;
  }
  BOOLEAN bSaved = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = rS();
    ROUTE* pStored = T_NAV_pGetRoute(static_cast<U16>(u32Slot));
    if (pStored != nullptr && bIsRoute(s.s_u16CurrentGroupID)) {
      const U32 n = std::min<U32>(s.s_u16ListCount, NAV_GROUP_ROUTE_POINTS_MAX);
      U16 au16Reversed[NAV_GROUP_ROUTE_POINTS_MAX];
      std::reverse_copy(s.s_u16ListIDs, s.s_u16ListIDs + n, au16Reversed);
      std::copy(au16Reversed, au16Reversed + n, s.s_u16ListIDs);
      vRebuildPage(s.s_u16FirstShowItemIndexInList);
      (void)T_NAV_bStoreOldRoute(static_cast<U16>(u32Slot));
      ROUTE r = *pStored;
      std::copy(au16Reversed, au16Reversed + n, r.anWaypoint);
      bSaved = T_NAV_bSaveRoute(u32Slot, &r, FALSE);
    }
  }
  if (bSaved) {
    vGood();
  } else {
    vBad();
  }
}

void vSortBarCursor(CURSOR_POSITION eCursor) {
  BOOLEAN bRoute = FALSE, bSearch = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = rS();
    bRoute = bIsRoute(s.s_u16CurrentGroupID);
    bSearch = s.s_GroupMgrMode == MODE_SEARCH ? TRUE : FALSE;
    if (eCursor == CURSOR_SOUTH) {
      s.s_InputState = STATE_OPTIONS_MENU;
      vGood();
      return;
    }
  }
  switch (eCursor) {
    case CURSOR_EAST:
      if (!bRoute) {
        (void)T_NAV_GROUP_bStepSortOrder(CURSOR_EAST);
      } else if (bSearch) {
        vBad();
      } else {
        vReverseRoute();
      }
      break;
    case CURSOR_WEST:
      if (bRoute) {
        vBad();
      } else {
        (void)T_NAV_GROUP_bStepSortOrder(CURSOR_WEST);
      }
      break;
    default: vBad(); break;
  }
}

// ---- the options bar ----

void vOptionsBarRight() {
  enum class AFTER { NONE, MENU, DONE, PASTE, EXIT_SEARCH } eAfter = AFTER::NONE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = rS();
    switch (s.s_GroupMgrMode) {
      case MODE_BROWSE: eAfter = AFTER::MENU; break;
      case MODE_EDIT_GROUP:
        T_NAV_GROUP_vSwitchToBrowseMode();
        s.s_u32GroupEditUndoListCount = 0;
        s.s_u16GroupIndexBackupForDelete = NAV_NO_ID;
        vGood();
        break;
      case MODE_EDIT_ROUTE:
      case MODE_REORDER_WAYPOINT_IN_ROUTE: {
        const U16 id = s.s_u16CurrentEditGroupID;
        if (T_NAV_GROUP_eItemKind(id) == NAV_ITEM_ROUTE) {
          const U32 u32Slot = T_NAV_TWR_u32RouteIndex(id);
          if (ROUTE* p = T_NAV_pGetRoute(static_cast<U16>(u32Slot))) (void)T_NAV_bSaveRoute(u32Slot, p, FALSE);
        }
        T_NAV_GROUP_vSwitchToBrowseMode();
        T_NAV_GROUP_vForgetRouteBackupForEdit();
        s.s_u16RouteIndexBackupForDelete = NAV_NO_ID;
        s.s_u16NewAddedItemParentGroupID = NAV_NO_ID;
        vGood();
        break;
      }
      case MODE_MULTI_SELECT: eAfter = AFTER::DONE; break;
      case MODE_SEARCH: eAfter = AFTER::EXIT_SEARCH; break;
      case MODE_PASTE: eAfter = AFTER::PASTE; break;
      default: break;
    }
  }
  switch (eAfter) {
    case AFTER::MENU: T_NAV_GROUP_vOpenOptionsMenu(); break;
    case AFTER::DONE:
      T_NAV_GROUP_vMultiSelectDone();
      vGood();
      break;
    case AFTER::EXIT_SEARCH:
      T_NAV_GROUP_vExitSearch(0);
      vGood();
      break;
    case AFTER::PASTE:
      T_NAV_GROUP_vPasteSelectedItems();
      vGood();
      break;
    case AFTER::NONE: break;
  }
}

void vOptionsBarCursor(CURSOR_POSITION eCursor) {
  if (eCursor == CURSOR_EAST) {
    vOptionsBarRight();
    return;
  }
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = rS();
  switch (eCursor) {
    case CURSOR_NORTH:
      s.s_InputState = STATE_SORTBY_MENU;
      vGood();
      break;
    case CURSOR_SOUTH:
      if (s.s_u16ShowItemsCount == 0) {
        vBad();
        break;
      }
      if (s.s_GroupMgrMode == MODE_REORDER_WAYPOINT_IN_ROUTE) {
        snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s",
                 LANGUAGE_pcText(P::Route_Edit_Recoder_Note));
        snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "%s", LANGUAGE_pcText(P::Options));
      }
      s.s_InputState = STATE_ITEM_LIST;
      s.s_u16HighlightIndex = 0;
      T_NAV_GROUP_vComputeChartScale();
      vGood();
      break;
    case CURSOR_WEST:
      // The results of a search are no directory to climb from.
      if (s.s_GroupMgrMode == MODE_REORDER_WAYPOINT_IN_ROUTE || s.s_GroupMgrMode == MODE_SEARCH || !bUpOneLevel()) {
        vBad();
        break;
      }
      vFocusList();
      vGood();
      break;
    default: vBad(); break;
  }
}

// ---- the item list ----

void vListUp() {
  BOOLEAN bSearchPath = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = rS();
    const U16 u16Lit = s.s_u16HighlightIndex;
    const BOOLEAN bRow = u16Lit < s.s_u16ShowItemsCount ? TRUE : FALSE;
    if (s.s_GroupMgrMode == MODE_REORDER_WAYPOINT_IN_ROUTE && bRow) {
      const S32 s32Index = s.s_u16FirstShowItemIndexInList + u16Lit;
      if (s32Index == 0) {
        vGood();  // the first waypoint cannot move up
        return;
      }
      T_NAV_GROUP_vRouteEditChangeWaypointOrder(s32Index, TRUE);
    }
    if (bRow && u16Lit > 0) {
      s.s_u16HighlightIndex = static_cast<U16>(u16Lit - 1);
      T_NAV_GROUP_vComputeChartScale();
    } else if (bRow && s.s_u16FirstShowItemIndexInList > 0) {
      vRebuildPage(static_cast<U16>(s.s_u16FirstShowItemIndexInList - 1));
      T_NAV_GROUP_vComputeChartScale();
    } else {
      s.s_u16HighlightIndex = NAV_NO_ID;
      s.s_InputState = STATE_OPTIONS_MENU;
    }
    vGood();
    if (s.s_GroupMgrMode == MODE_SEARCH && s.s_InputState == STATE_ITEM_LIST) {
      if (s.s_u16HighLightSearchResultListIndex > 0) --s.s_u16HighLightSearchResultListIndex;
      bSearchPath = TRUE;
    }
  }
  if (bSearchPath) T_NAV_GROUP_vGetRootPath();
}

void vListDown() {
  BOOLEAN bSearchPath = FALSE;
  const U16 u16Results = T_NAV_GROUP_u16SearchResultCount();
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = rS();
    if (s.s_GroupMgrMode == MODE_REORDER_WAYPOINT_IN_ROUTE && s.s_u16HighlightIndex < s.s_u16ShowItemsCount) {
      T_NAV_GROUP_vRouteEditChangeWaypointOrder(s.s_u16FirstShowItemIndexInList + s.s_u16HighlightIndex, FALSE);
    }
    const U16 u16Lit = s.s_u16HighlightIndex;
    const U16 u16Rows = s.s_u16ShowItemsCount;
    if (u16Rows == 0) {
      vBad();
      return;
    }
    if (u16Lit >= u16Rows) {
      s.s_u16HighlightIndex = 0;  // nothing was lit: the first row
      T_NAV_GROUP_vComputeChartScale();
      vGood();
    } else if (u16Lit + 1 < u16Rows) {
      s.s_u16HighlightIndex = static_cast<U16>(u16Lit + 1);
      T_NAV_GROUP_vComputeChartScale();
      vGood();
    } else if (s.s_u16FirstShowItemIndexInList + u16Rows < s.s_u16ListCount) {
      vRebuildPage(static_cast<U16>(s.s_u16FirstShowItemIndexInList + 1));
      T_NAV_GROUP_vComputeChartScale();
      vGood();
    } else {
      vBad();
    }
    if (s.s_GroupMgrMode == MODE_SEARCH && s.s_InputState == STATE_ITEM_LIST) {
      if (s.s_u16HighLightSearchResultListIndex + 1 < u16Results) ++s.s_u16HighLightSearchResultListIndex;
      bSearchPath = TRUE;
    }
  }
  if (bSearchPath) T_NAV_GROUP_vGetRootPath();
}

void vListLeft() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = rS();
  if (s.s_GroupMgrMode == MODE_REORDER_WAYPOINT_IN_ROUTE || s.s_GroupMgrMode == MODE_SEARCH || !bUpOneLevel()) {
    vBad();
    return;
  }
  vFocusList();
  vGood();
}

// The menu of the highlighted item in browse mode; FALSE for a kind that has
// none.
BOOLEAN bOpenItemMenu(U16 id) {
  NAV_GROUP_MENU_TREE eTree = NAV_MENU_TREES;
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_GROUP: eTree = NAV_MENU_GROUP; break;
    case NAV_ITEM_WAYPOINT:
      if (bIsRoute(rS().s_u16CurrentGroupID)) {
        eTree = NAV_MENU_WAYPOINT_IN_ROUTE;
      } else {
        eTree = T_NAV_TWR_bIsLocalWaypoint(id) ? NAV_MENU_WAYPOINT : NAV_MENU_PEER_WAYPOINT;
      }
      break;
    case NAV_ITEM_ROUTE: eTree = NAV_MENU_ROUTE; break;
    case NAV_ITEM_TRACK: eTree = NAV_MENU_TRACK; break;
    case NAV_ITEM_WAKELINE: eTree = NAV_MENU_WAKELINE; break;
    default: return FALSE;
  }
  return T_NAV_GROUP_pOpenMenu(eTree) != nullptr ? TRUE : FALSE;
}

// Links the item into the group being edited and tells the user.
void vAddToEditedGroup(U16 id) {
  char acNote[NAV_GROUP_NOTE_TEXT] = "";
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = rS();
    const NAV_GROUP_ITEM_KIND k = T_NAV_GROUP_eItemKind(id);
    const PHRASE* pKind = pKindPhrase(k);
    const WAYPOINT* pWaypoint = T_NAV_GROUP_pWaypoint(id);
    if (pKind == nullptr || !T_NAV_GROUP_bItemExists(id) || !bIsGroup(s.s_u16CurrentEditGroupID) ||
        (k == NAV_ITEM_WAYPOINT &&
         (!T_NAV_TWR_bIsLocalWaypoint(id) || pWaypoint == nullptr || pWaypoint->u8Status == WAYPOINT_STATUS_MOB))) {
      vBad();
      return;
    }
    const BOOLEAN bLinked = T_NAV_GROUP_DATA_bAddLink(s.s_u16CurrentEditGroupID, id);
    if (bLinked) (void)T_NAV_GROUP_bNoteGroupEditUndo(id);
    char acItem[NAME_TEXT], acGroup[NAME_TEXT];
    vItemName(id, acItem, sizeof acItem);
    vItemName(s.s_u16CurrentEditGroupID, acGroup, sizeof acGroup);
    snprintf(acNote, sizeof acNote, "%s %s %s %s", LANGUAGE_pcText(*pKind), acItem,
             LANGUAGE_pcText(bLinked ? P::Added_to_Group : P::Already_in_Group), acGroup);
  }
  T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(acNote, NAV_GROUP_EDIT_NOTE_TICKS);
  vGood();
}

// Appends the waypoint, as this unit's own, to the route being edited.
void vAppendToEditedRoute(U16 id) {
  char acNote[NAV_GROUP_NOTE_TEXT] = "";
  BOOLEAN bAppended = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const U16 u16Route = rS().s_u16CurrentEditGroupID;
    const ROUTE* pRoute = T_NAV_GROUP_pRoute(u16Route);
    const WAYPOINT* pWaypoint = T_NAV_GROUP_pWaypoint(id);
    if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAYPOINT || pWaypoint == nullptr || pRoute == nullptr ||
        T_NAV_TWR_u32RoutePoints(pRoute) >= NAV_GROUP_ROUTE_POINTS_MAX || pWaypoint->u8Status == WAYPOINT_STATUS_MOB) {
      vBad();
      return;
    }
    (void)T_NAV_bStoreOldRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(u16Route)));
    const U16 u16Own = T_NAV_TWR_u16CopyLocal(id);
    if (u16Own == NAV_NO_ID) {
      vBad();
      return;
    }
    bAppended = T_NAV_GROUP_DATA_bRouteAddLink(u16Route, u16Own);
    char acItem[NAME_TEXT], acRoute[NAME_TEXT];
    vItemName(u16Own, acItem, sizeof acItem);
    vItemName(u16Route, acRoute, sizeof acRoute);
    if (bAppended) {
      snprintf(acNote, sizeof acNote, "%s %s %s %s", LANGUAGE_pcText(N::Waypoint), acItem,
               LANGUAGE_pcText(P::Added_to_route), acRoute);
    } else {
      snprintf(acNote, sizeof acNote, "%s %s %s", LANGUAGE_pcText(N::Waypoint), acItem,
               LANGUAGE_pcText(P::Was_last_added));
    }
  }
  if (bAppended) {
    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(acNote, NAV_GROUP_EDIT_NOTE_TICKS);
    vGood();
  } else {
    T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(acNote, NAV_GROUP_EDIT_NOTE_TICKS);
    vBad();
  }
}

void vListRight() {
  enum class AFTER { NONE, OPEN, ASK_REMOVE, ADD_TO_GROUP, APPEND_TO_ROUTE, SELECT, WAYPOINT_SETTINGS } eAfter =
      AFTER::NONE;
  U16 id = NAV_NO_ID;
  const PHRASE* pQuestion = nullptr;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = rS();
    id = T_NAV_GROUP_u16HighlightedId();
    const NAV_GROUP_ITEM_KIND k = T_NAV_GROUP_eItemKind(id);
    const BOOLEAN bDirectory = (k == NAV_ITEM_GROUP || k == NAV_ITEM_ROUTE) ? TRUE : FALSE;
    const BOOLEAN bInEdited = s.s_u16CurrentGroupID == s.s_u16CurrentEditGroupID ? TRUE : FALSE;
    if (id == NAV_NO_ID && s.s_GroupMgrMode != MODE_REORDER_WAYPOINT_IN_ROUTE) {
      vBad();
      return;
    }
    switch (s.s_GroupMgrMode) {
      case MODE_BROWSE:
        if (bOpenItemMenu(id)) {
          vGood();
        } else {
          vBad();
        }
        break;
      case MODE_EDIT_GROUP:
        if (bDirectory) {
          eAfter = AFTER::OPEN;
        } else if (bInEdited) {
          pQuestion = pRemoveQuestion(k);
          eAfter = pQuestion != nullptr ? AFTER::ASK_REMOVE : AFTER::NONE;
          if (pQuestion == nullptr) vBad();
        } else {
          eAfter = AFTER::ADD_TO_GROUP;
        }
        break;
      case MODE_EDIT_ROUTE:
        if (bDirectory) {
          eAfter = AFTER::OPEN;
        } else if (bInEdited) {
          if (k == NAV_ITEM_WAYPOINT && T_NAV_GROUP_pOpenMenu(NAV_MENU_ROUTE_EDIT) != nullptr) {
            vGood();
          } else {
            vBad();
          }
        } else {
          eAfter = AFTER::APPEND_TO_ROUTE;
        }
        break;
      case MODE_MULTI_SELECT: eAfter = AFTER::SELECT; break;
      case MODE_SEARCH:
        if (k == NAV_ITEM_GROUP || k == NAV_ITEM_WAYPOINT || k == NAV_ITEM_ROUTE || k == NAV_ITEM_TRACK ||
            k == NAV_ITEM_WAKELINE) {
          if (T_NAV_GROUP_pOpenMenu(NAV_MENU_SEARCH_RESULT) != nullptr) vGood();
        } else {
          vBad();
        }
        break;
      case MODE_PASTE: {
        // A group is never pasted into itself.
        const BOOLEAN bFirstPicked = s.s_u16SelectedCount > 0 && s.s_u16SelectedIDs[0] == id ? TRUE : FALSE;
        if ((k == NAV_ITEM_GROUP && !bFirstPicked) || k == NAV_ITEM_ROUTE) {
          eAfter = AFTER::OPEN;
        } else {
          vBad();
        }
        break;
      }
      case MODE_WAYPOINTSETTINGS: eAfter = AFTER::WAYPOINT_SETTINGS; break;
      case MODE_REORDER_WAYPOINT_IN_ROUTE:
        if (bIsRoute(s.s_u16CurrentEditGroupID)) {
          T_NAV_GROUP_vSetRouteEditTexts(s.s_u16CurrentEditGroupID);
          s.s_GroupMgrMode = MODE_EDIT_ROUTE;
          vGood();
        } else {
          vBad();
        }
        break;
      default: break;
    }
  }
  switch (eAfter) {
    case AFTER::OPEN:
      T_NAV_GROUP_vOpenDirectory(0);
      vGood();
      break;
    case AFTER::ASK_REMOVE:
      T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(*pQuestion), T_NAV_GROUP_vRemoveItemConfirm, nullptr);
      vGood();
      break;
    case AFTER::ADD_TO_GROUP: vAddToEditedGroup(id); break;
    case AFTER::APPEND_TO_ROUTE: vAppendToEditedRoute(id); break;
    case AFTER::SELECT: {
      T_NAV_GROUP_vMultiSelectSelectKey();
      const L_MUTEX_GUARD lock(RES_NAV_DATA);
      const POPUP_WINDOW* p = rS().s_pActivePopup;
      if (p != nullptr && p->bActive) vGood();  // a selection menu opened
      break;
    }
    case AFTER::WAYPOINT_SETTINGS: T_NAV_GROUP_vEditWaypointSettingsDiag(0); break;
    case AFTER::NONE: break;
  }
}

void vCursorKey(CURSOR_POSITION eCursor) {
  GROUP_MGR_INPUT_STATE eFocus = STATE_SLEEP;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    eFocus = rS().s_InputState;
  }
  switch (eFocus) {
    case STATE_SORTBY_MENU: vSortBarCursor(eCursor); break;
    case STATE_OPTIONS_MENU: vOptionsBarCursor(eCursor); break;
    case STATE_ITEM_LIST:
      switch (eCursor) {
        case CURSOR_NORTH: vListUp(); break;
        case CURSOR_SOUTH: vListDown(); break;
        case CURSOR_WEST: vListLeft(); break;
        case CURSOR_EAST: vListRight(); break;
        default: vBad(); break;
      }
      break;
    default: vBad(); break;
  }
}

void vTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  std::fill(std::begin(s_au32GroupEditUndoList), std::end(s_au32GroupEditUndoList), NAV_NO_ID);
  s_bRepeat = FALSE;
}
TEST_RESET(TEST_RESET_UI + 6, vTestReset);

}  // namespace

BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg == nullptr) return FALSE;
  T_NAV_GROUP_vDismissNoteOnKey();
  POPUP_WINDOW* pPopup = nullptr;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const NAV_GROUP_STATE& s = rS();
    if (s.s_InputState == STATE_SLEEP) return FALSE;
    if (s.s_pActivePopup != nullptr && s.s_pActivePopup->bActive && s.s_pActivePopup->pKeyHandleFunc != nullptr) {
      pPopup = s.s_pActivePopup;
    }
  }
  if (pPopup != nullptr) {
    if (!pPopup->pKeyHandleFunc(pPopup, pMsg)) return FALSE;
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return TRUE;
  }
  s_bRepeat = (pMsg->key == KEYMASK_CURSOR && pMsg->count > 1) ? TRUE : FALSE;
  switch (pMsg->key) {
    case KEYMASK_EXIT: vExitKey(); break;
    case KEYMASK_ZOOM_IN: vZoomKey(-1); break;
    case KEYMASK_ZOOM_OUT: vZoomKey(+1); break;
    case KEYMASK_MARK: vMarkKey(); break;
    case KEYMASK_GOTO: vGoToKey(); break;
    case KEYMASK_CURSOR: vCursorKey(pMsg->cursor); break;
    default: vBad(); break;
  }
  s_bRepeat = FALSE;
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

void T_NAV_GROUP_vExitSearch(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = rS();
  T_NAV_GROUP_vSwitchToBrowseMode();
  for (U32 i = 1; i < NAV_GROUP_PATH_DEPTH; ++i) memset(s.s_strGroupPath[i], 0, NAV_GROUP_PATH_NAME);
  if (s.s_InputState != STATE_SLEEP) s.s_InputState = STATE_ITEM_LIST;
  vForgetResultParents(s.s_u16ListCount);
  T_NAV_GROUP_vSetSearchResultCount(0);
  s.s_u16HighLightSearchResultListIndex = 0;
  s.s_u16CurrentGroupPathDepth = 1;
  (void)T_NAV_GROUP_bEnterGroup(T_NAV_GROUP_DATA_nGetRootGroup(), NAV_NO_ID);
  T_NAV_GROUP_vSetSearchKind(SEARCHBY_NAME);
}

void T_NAV_GROUP_vSearchJumpTo(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = rS();
  const U16 u16Index = s.s_u16HighLightSearchResultListIndex;
  const U16 u16Row = s.s_u16HighlightIndex;
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  const U16 u16Directory = u16Row < NAV_GROUP_ROWS_MAX ? s.s_u16ShowCurrentParentID[u16Row] : NAV_NO_ID;
  // Entering a route below sets this group as the route's parent.
  s.s_u16CurrentGroupID = u16Index < NAV_GROUP_LIST_MAX ? s.s_u16CurrentGrandParentID[u16Index] : NAV_NO_ID;
  const NAV_GROUP_ITEM_KIND k = T_NAV_GROUP_eItemKind(id);
  BOOLEAN bEntered = FALSE;
  if ((k == NAV_ITEM_GROUP || k == NAV_ITEM_WAYPOINT || k == NAV_ITEM_ROUTE || k == NAV_ITEM_TRACK ||
       k == NAV_ITEM_WAKELINE) &&
      T_NAV_GROUP_bItemExists(id) && (bIsGroup(u16Directory) || bIsRoute(u16Directory))) {
    bEntered = T_NAV_GROUP_bEnterDirectory(u16Directory, id);
  }
  if (!bEntered) {
    // The result or its directory went away since the search: the root.
    s.s_u16CurrentGroupPathDepth = 1;
    (void)T_NAV_GROUP_bEnterGroup(T_NAV_GROUP_DATA_nGetRootGroup(), NAV_NO_ID);
  }
  T_NAV_GROUP_vSwitchToBrowseMode();
  if (s.s_InputState != STATE_SLEEP) vFocusList();
  vForgetResultParents(T_NAV_GROUP_u16SearchResultCount());
  T_NAV_GROUP_vSetSearchResultCount(0);
  s.s_u16HighLightSearchResultListIndex = 0;
}

void T_NAV_GROUP_vReturnToBrowseState() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = rS();
  T_NAV_GROUP_vSwitchToBrowseMode();
  T_NAV_GROUP_vClearSelection();
  s.s_u16HighlightIndex = 0;
  // A manager closed since (an export finishing late) stays closed.
  if (s.s_InputState != STATE_SLEEP) s.s_InputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vReEnterDirectory(NAV_NO_ID);
}

const U32* T_NAV_GROUP_pu32GroupEditUndoList() { return s_au32GroupEditUndoList; }

BOOLEAN T_NAV_GROUP_bNoteGroupEditUndo(U32 u32Entry) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_u32GroupEditUndoListCount >= NAV_GROUP_LIST_MAX) return FALSE;
  s_au32GroupEditUndoList[s.s_u32GroupEditUndoListCount++] = u32Entry;
  return TRUE;
}
