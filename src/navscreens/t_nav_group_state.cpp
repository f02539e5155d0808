// The manager's shared state, its id decoding, list, rows, path, visibility
// cache and confirmation dispatch.
#include "navscreens/t_nav_group_state.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "nav/t_nav.h"
#include "nav/t_nav_conf.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"
#include "ui/u_view.h"

namespace {
NAV_GROUP_STATE s_State{};

// Flags read by the overlays without the lock.
std::atomic<BOOLEAN> s_bWaypointInVisibleGroup[NAV_WAYPOINT_SLOTS];

NAV_GROUP_ACTION s_FuncPtr_NavConf_Yes = nullptr;
NAV_GROUP_ACTION s_FuncPtr_NavConf_No = nullptr;


void vResetState() {
  s_State = NAV_GROUP_STATE{};
  s_State.s_u16CurrentGroupID = NAV_NO_ID;
  s_State.s_u16ParentGroupID = NAV_NO_ID;
  std::fill(std::begin(s_State.s_u16ListIDs), std::end(s_State.s_u16ListIDs), NAV_NO_ID);
  std::fill(std::begin(s_State.s_u16CurrentParentID), std::end(s_State.s_u16CurrentParentID), NAV_NO_ID);
  std::fill(std::begin(s_State.s_u16CurrentGrandParentID), std::end(s_State.s_u16CurrentGrandParentID), NAV_NO_ID);
  std::fill(std::begin(s_State.s_u16ShowItemIDs), std::end(s_State.s_u16ShowItemIDs), NAV_NO_ID);
  std::fill(std::begin(s_State.s_u16ShowCurrentParentID), std::end(s_State.s_u16ShowCurrentParentID), NAV_NO_ID);
  std::fill(std::begin(s_State.s_u16SelectedIDs), std::end(s_State.s_u16SelectedIDs), NAV_NO_ID);
  std::fill(std::begin(s_State.s_u16SelectedIDParents), std::end(s_State.s_u16SelectedIDParents), NAV_NO_ID);
  std::fill(std::begin(s_State.s_u16SelectedIDGrandparents), std::end(s_State.s_u16SelectedIDGrandparents),
            NAV_NO_ID);
  s_State.s_u16HighlightIndex = NAV_NO_ID;
  s_State.s_u16HighLightSearchResultListIndex = NAV_NO_ID;
  s_State.s_u16MaxShowItems = NAV_GROUP_ROWS_BEFORE_OPEN;
  s_State.s_u16NewMarkedWpUid = NAV_NO_ID;
  s_State.s_u16CurrentEditGroupID = NAV_NO_ID;
  s_State.s_u16RouteIndexBackupForDelete = NAV_NO_ID;
  s_State.s_u16NewAddedItemParentGroupID = NAV_NO_ID;
  s_State.s_u16GroupIndexBackupForDelete = NAV_NO_ID;
  s_State.s_s32OldWaypointCount2Name = 1;
  s_State.s_s32OldGroupCount2Name = 1;
  s_State.s_u16ShowItemsCount = 1;
}

struct STATE_INIT {
  STATE_INIT() { vResetState(); }
} s_Init;

// The 12 or 20 bytes of a name field as a terminated text.
void vCopyField(char* pcOut, size_t nOut, const char* pcField, size_t nField) {
  const size_t n = std::min(strnlen(pcField, nField), nOut - 1);
  memcpy(pcOut, pcField, n);
  pcOut[n] = '\0';
}
}  // namespace

NAV_GROUP_STATE& T_NAV_GROUP_rState() { return s_State; }

// ---- ids ----

// The database's decoding, narrowed: a route or Wakeline id whose spare bits
// are set would index past the 50 records, and only this unit's tracks list.
NAV_GROUP_ITEM_KIND T_NAV_GROUP_eItemKind(U16 id) {
  switch (T_NAV_TWR_eIdType(id)) {
    case TWR_TYPE_GROUP: return NAV_ITEM_GROUP;
    case TWR_TYPE_WAYPOINT: return NAV_ITEM_WAYPOINT;
    case TWR_TYPE_ROUTE: return (id & 0x3000u) == 0 ? NAV_ITEM_ROUTE : NAV_ITEM_OTHER;
    case TWR_TYPE_TRACK:
      return T_NAV_TWR_u16TrackUnitId(id) == T_NAV_GROUP_DATA_u16Getu7UnitID() ? NAV_ITEM_TRACK : NAV_ITEM_OTHER;
    case TWR_TYPE_WAKELINE: return (id & 0x01C0u) == 0 ? NAV_ITEM_WAKELINE : NAV_ITEM_OTHER;
    default: return id == NAV_NO_ID ? NAV_ITEM_NONE : NAV_ITEM_OTHER;
  }
}

const GROUP_HEADER* T_NAV_GROUP_pGroupHeader(U16 id) {
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_GROUP) return nullptr;
  const GROUP_HEADER* p = T_NAV_pGetGroupSlot(id);
  return (p != nullptr && p->u8Status == WAYPOINT_STATUS_GROUP_HEADER) ? p : nullptr;
}

const ROUTE* T_NAV_GROUP_pRoute(U16 id) {
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_ROUTE) return nullptr;
  return T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(id)));
}

const WAYPOINT* T_NAV_GROUP_pWaypoint(U16 id) {
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAYPOINT) return nullptr;
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  return (p != nullptr && T_NAV_TWR_bIsWaypointStatus(p->u8Status)) ? p : nullptr;
}

const TRACK_HEADER* T_NAV_GROUP_pTrackHeader(U16 id) {
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_TRACK) return nullptr;
  return T_NAV_pGetTrackHeader(static_cast<U16>(T_NAV_TWR_u32TrackIndex(id)));
}

const WAKELINE_HEADER* T_NAV_GROUP_pWakelineHeader(U16 id) {
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAKELINE) return nullptr;
  return T_NAV_pGetWakelineHeader(static_cast<U16>(T_NAV_TWR_u32WakelineIndex(id)));
}

BOOLEAN T_NAV_GROUP_bItemExists(U16 id) {
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_GROUP: return T_NAV_GROUP_pGroupHeader(id) != nullptr ? TRUE : FALSE;
    case NAV_ITEM_WAYPOINT: return T_NAV_GROUP_pWaypoint(id) != nullptr ? TRUE : FALSE;
    case NAV_ITEM_ROUTE: {
      const ROUTE* p = T_NAV_GROUP_pRoute(id);
      return (p != nullptr && T_NAV_TWR_bIsRouteUsed(p)) ? TRUE : FALSE;
    }
    case NAV_ITEM_TRACK: {
      const TRACK_HEADER* p = T_NAV_GROUP_pTrackHeader(id);
      return (p != nullptr && p->u16Count != 0) ? TRUE : FALSE;
    }
    case NAV_ITEM_WAKELINE: {
      const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(id);
      return (p != nullptr && p->nCount != 0) ? TRUE : FALSE;
    }
    default: return FALSE;
  }
}

U16 T_NAV_GROUP_u16ParentOf(U16 u16Group) {
  const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(u16Group);
  return p != nullptr ? p->u16ParentIndex : NAV_NO_ID;
}

BOOLEAN T_NAV_GROUP_bIsGroupOrAncestor(U16 u16Ancestor, U16 u16Group) {
  if (u16Ancestor == NAV_NO_ID) return FALSE;
  // A chain longer than the slots that can hold headers has looped.
  U16 g = u16Group;
  for (U32 n = 0; n <= NAV_WAYPOINT_SLOTS && g != NAV_NO_ID; ++n) {
    if (g == u16Ancestor) return TRUE;
    g = T_NAV_GROUP_u16ParentOf(g);
  }
  return FALSE;
}

BOOLEAN T_NAV_GROUP_bForEachMember(U16 u16Group, NAV_GROUP_VISIT pfVisit, void* pvUser) {
  const GROUP_HEADER* pHeader = T_NAV_GROUP_pGroupHeader(u16Group);
  if (pHeader == nullptr) return FALSE;
  std::bitset<NAV_WAYPOINT_SLOTS> seen;
  for (U16 b = pHeader->u16FirstBodyIndex; b != NAV_NO_ID;) {
    const U32 u32Slot = T_NAV_TWR_u32GroupSlot(b);
    const GROUP_HEADER* pSlot = T_NAV_pGetGroupSlot(b);
    if (u32Slot >= NAV_WAYPOINT_SLOTS || pSlot == nullptr || pSlot->u8Status != WAYPOINT_STATUS_GROUP_BODY ||
        seen.test(u32Slot)) {
      break;
    }
    seen.set(u32Slot);
    const auto* pBody = reinterpret_cast<const GROUP_BODY*>(pSlot);
    for (U16 m : pBody->u16Item) {
      if (m != NAV_NO_ID && !pfVisit(m, pvUser)) return TRUE;
    }
    b = pBody->u16NextIndex;
  }
  return TRUE;
}

// ---- opening and closing ----

BOOLEAN T_NAV_GROUP_vWindowExist() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return s_State.s_InputState != STATE_SLEEP ? TRUE : FALSE;
}

BOOLEAN T_NAV_GROUP_vKeepInputStateMode() { return T_NAV_GROUP_vWindowExist() ? FALSE : TRUE; }

void T_NAV_GROUP_vShutdown() {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    if (s_State.s_InputState == STATE_SLEEP) return;
    s_State.s_InputState = STATE_SLEEP;
  }
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, NAV_GROUP_KEYS_OF_MANAGER);
  (void)U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
}

void T_NAV_GROUP_vSetCurrentHighlight(U16 uid) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_State.s_u16NewMarkedWpUid = uid;
}

// ---- the list ----

namespace {
struct LIST_FILL {
  U16* pu16Ids;
  U16 u16Count;
};

BOOLEAN bAddListed(U16 u16Item, void* pvUser) {
  auto* pFill = static_cast<LIST_FILL*>(pvUser);
  const NAV_GROUP_ITEM_KIND e = T_NAV_GROUP_eItemKind(u16Item);
  if (e == NAV_ITEM_NONE || e == NAV_ITEM_OTHER) return TRUE;
  if (pFill->u16Count >= NAV_GROUP_LIST_MAX) return FALSE;
  pFill->pu16Ids[pFill->u16Count++] = u16Item;
  return TRUE;
}
}  // namespace

BOOLEAN T_NAV_GROUP_bFillList(U16 u16Directory) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  static U16 s_au16Scratch[NAV_GROUP_LIST_MAX];
  LIST_FILL fill{s_au16Scratch, 0};
  U16 u16Parent = NAV_NO_ID;
  if (const ROUTE* pRoute = T_NAV_GROUP_pRoute(u16Directory)) {
    if (!T_NAV_TWR_bIsRouteUsed(pRoute)) return FALSE;
    for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(pRoute); ++i) {
      if (T_NAV_GROUP_eItemKind(pRoute->anWaypoint[i]) == NAV_ITEM_WAYPOINT) {
        s_au16Scratch[fill.u16Count++] = pRoute->anWaypoint[i];
      }
    }
    // A route is entered from the directory shown before it.
    u16Parent = T_NAV_GROUP_eItemKind(s_State.s_u16CurrentGroupID) == NAV_ITEM_GROUP ? s_State.s_u16CurrentGroupID
                                                                                     : s_State.s_u16ParentGroupID;
  } else {
    if (!T_NAV_GROUP_bForEachMember(u16Directory, bAddListed, &fill)) return FALSE;
    u16Parent = T_NAV_GROUP_u16ParentOf(u16Directory);
  }
  std::copy(s_au16Scratch, s_au16Scratch + fill.u16Count, s_State.s_u16ListIDs);
  std::fill(s_State.s_u16ListIDs + fill.u16Count, std::end(s_State.s_u16ListIDs), NAV_NO_ID);
  s_State.s_u16ListCount = fill.u16Count;
  s_State.s_u16CurrentGroupID = u16Directory;
  s_State.s_u16ParentGroupID = u16Parent;
  return TRUE;
}

void T_NAV_GROUP_vRebuildShownRows(U16 u16First) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = s_State;
  const U16 u16Count = std::min<U16>(s.s_u16ListCount, static_cast<U16>(NAV_GROUP_LIST_MAX));
  const U16 u16Start = u16First < u16Count ? u16First : 0;
  const U16 u16Rows = std::min<U16>(std::min<U16>(s.s_u16MaxShowItems, static_cast<U16>(NAV_GROUP_ROWS_MAX)),
                                    static_cast<U16>(u16Count - u16Start));
  std::fill(std::begin(s.s_u16ShowItemIDs), std::end(s.s_u16ShowItemIDs), NAV_NO_ID);
  std::copy(s.s_u16ListIDs + u16Start, s.s_u16ListIDs + u16Start + u16Rows, s.s_u16ShowItemIDs);
  s.s_u16FirstShowItemIndexInList = u16Start;
  s.s_u16ShowItemsCount = u16Rows;
}

void T_NAV_GROUP_vSetMaxShowItems(U32 u32Rows) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_State.s_u16MaxShowItems = static_cast<U16>(std::clamp<U32>(u32Rows, 1, NAV_GROUP_ROWS_MAX));
}

void T_NAV_GROUP_vHighlightFirstRow() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_vRebuildShownRows(0);
  s_State.s_u16HighlightIndex = s_State.s_u16ListCount > 0 ? 0 : NAV_NO_ID;
}

U16 T_NAV_GROUP_u16HighlightedId() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 h = s_State.s_u16HighlightIndex;
  return (h < s_State.s_u16ShowItemsCount && h < NAV_GROUP_ROWS_MAX) ? s_State.s_u16ShowItemIDs[h] : NAV_NO_ID;
}

void T_NAV_vCheckShowItemExist(U16 item) {
  if (!T_NAV_bIsBusyNotice()) return;
  BOOLEAN bShown = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    bShown = std::find(std::begin(s_State.s_u16ShowItemIDs), std::end(s_State.s_u16ShowItemIDs), item) !=
                     std::end(s_State.s_u16ShowItemIDs)
                 ? TRUE
                 : FALSE;
  }
  if (bShown) T_NAV_vSetBusyNotice(FALSE);
}

// ---- the path ----

void T_NAV_GROUP_vGenerateGroupPath(U16 groupID) {
  if (T_NAV_GROUP_eItemKind(groupID) == NAV_ITEM_ROUTE) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = s_State;
  if (groupID == NAV_NO_ID) {
    s.s_u16CurrentGroupPathDepth = 0;
    return;
  }
  // Names from the last entry backwards, up the parent links; 16 entries
  // bound the walk whatever the links hold.
  char aacPath[NAV_GROUP_PATH_DEPTH][NAV_GROUP_PATH_NAME]{};
  U32 u32Next = NAV_GROUP_PATH_DEPTH;
  for (U16 g = groupID; g != NAV_NO_ID && u32Next > 0;) {
    const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(g);
    if (p == nullptr) break;
    --u32Next;
    vCopyField(aacPath[u32Next], NAV_GROUP_PATH_NAME, p->sName, sizeof p->sName);
    g = p->u16ParentIndex;
  }
  const U32 u32Depth = NAV_GROUP_PATH_DEPTH - u32Next;
  memset(s.s_strGroupPath, 0, sizeof s.s_strGroupPath);
  memcpy(s.s_strGroupPath, aacPath[u32Next], u32Depth * NAV_GROUP_PATH_NAME);
  s.s_u16CurrentGroupPathDepth = static_cast<U16>(u32Depth);
}

BOOLEAN T_NAV_GROUP_bIsValidAllParentGroup(U16 groupID) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  U16 g = groupID;
  for (U32 n = 0; n <= NAV_WAYPOINT_SLOTS; ++n) {
    const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(g);
    if (p == nullptr || p->u16ParentIndex == NAV_NO_ID) return (g == u16Root && u16Root != NAV_NO_ID) ? TRUE : FALSE;
    g = p->u16ParentIndex;
  }
  return FALSE;  // the links loop
}

// ---- visibility ----

namespace {
struct VISIBILITY_SCAN {
  std::bitset<NAV_WAYPOINT_SLOTS> visible;
  std::bitset<NAV_WAYPOINT_SLOTS + 50> scanned;  // group slots walked
  U16 au16Pending[NAV_WAYPOINT_SLOTS];
  U32 u32Pending;
};

void vMarkScanned(VISIBILITY_SCAN* pScan, U16 u16Group) {
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(u16Group);
  if (u32Slot < NAV_WAYPOINT_SLOTS) pScan->scanned.set(u32Slot);
}

BOOLEAN bScanned(const VISIBILITY_SCAN* pScan, U16 u16Group) {
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(u16Group);
  return (u32Slot >= NAV_WAYPOINT_SLOTS || pScan->scanned.test(u32Slot)) ? TRUE : FALSE;
}

void vSetOwnVisible(VISIBILITY_SCAN* pScan, U16 id) {
  if (T_NAV_GROUP_eItemKind(id) == NAV_ITEM_WAYPOINT && T_NAV_TWR_u32IdTable(id) == 0) {
    pScan->visible.set(T_NAV_TWR_u32IdSlot(id));
  }
}

BOOLEAN bVisitVisible(U16 u16Item, void* pvUser) {
  auto* pScan = static_cast<VISIBILITY_SCAN*>(pvUser);
  switch (T_NAV_GROUP_eItemKind(u16Item)) {
    case NAV_ITEM_GROUP:
      if (!bScanned(pScan, u16Item) && pScan->u32Pending < NAV_WAYPOINT_SLOTS) {
        vMarkScanned(pScan, u16Item);
        pScan->au16Pending[pScan->u32Pending++] = u16Item;
      }
      break;
    case NAV_ITEM_WAYPOINT:
      if (T_NAV_TWR_u32IdTable(u16Item) == 0) {
        const WAYPOINT* p = T_NAV_GROUP_pWaypoint(u16Item);
        if (p != nullptr && !p->bHide) vSetOwnVisible(pScan, u16Item);
      }
      break;
    case NAV_ITEM_ROUTE: {
      const ROUTE* p = T_NAV_GROUP_pRoute(u16Item);
      if (p != nullptr && !p->bHide) {
        for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(p); ++i) vSetOwnVisible(pScan, p->anWaypoint[i]);
      }
      break;
    }
    default: break;
  }
  return TRUE;
}
}  // namespace

void T_NAV_GROUP_vCheckWaypointInVisibleGroup() {
  static VISIBILITY_SCAN s_Scan;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    s_Scan.visible.reset();
    s_Scan.scanned.reset();
    s_Scan.u32Pending = 0;
    const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
    if (T_NAV_GROUP_eItemKind(u16Root) == NAV_ITEM_GROUP) {
      vMarkScanned(&s_Scan, u16Root);
      s_Scan.au16Pending[s_Scan.u32Pending++] = u16Root;
    }
    // Depth-first through an explicit stack: each group enters it once.
    while (s_Scan.u32Pending > 0) {
      const U16 g = s_Scan.au16Pending[--s_Scan.u32Pending];
      const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(g);
      if (p == nullptr || p->bHide) continue;  // nothing below a hidden group is visible through it
      (void)T_NAV_GROUP_bForEachMember(g, bVisitVisible, &s_Scan);
    }
  }
  // Published flag by flag: a reader sees each one old or new, never torn.
  for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) {
    s_bWaypointInVisibleGroup[i].store(s_Scan.visible.test(i) ? TRUE : FALSE, std::memory_order_relaxed);
  }
}

BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U32 index) {
  return index < NAV_WAYPOINT_SLOTS ? s_bWaypointInVisibleGroup[index].load(std::memory_order_relaxed) : FALSE;
}

void T_NAV_GROUP_vSetWaypointVisible(U32 index) {
  if (index < NAV_WAYPOINT_SLOTS) s_bWaypointInVisibleGroup[index].store(TRUE, std::memory_order_relaxed);
}

U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint) {
  if (pWaypoint == nullptr) return NAV_NO_ID;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  for (U16 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(s);
    if (p != nullptr && (p->u8Status == WAYPOINT_STATUS_SAVED || p->u8Status == WAYPOINT_STATUS_MOB) &&
        p->u8Status == pWaypoint->u8Status && p->bWpNotShared == pWaypoint->bWpNotShared &&
        T_NAV_bWaypointCompare(p, pWaypoint)) {
      return s;
    }
  }
  return NAV_NO_ID;
}

// ---- confirmations ----

void T_NAV_GROUP_vAskConfirmation(const char* pcStatement, NAV_GROUP_ACTION pYes, NAV_GROUP_ACTION pNo) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    s_FuncPtr_NavConf_Yes = pYes;
    s_FuncPtr_NavConf_No = pNo;
  }
  T_NAV_CONF_vSetup(pcStatement, T_NAV_GROUP_vNavConfYes, pNo != nullptr ? T_NAV_GROUP_vNavConfNo : nullptr);
}

void T_NAV_GROUP_vNavConfYes() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const NAV_GROUP_ACTION pAction = s_FuncPtr_NavConf_Yes;
  s_FuncPtr_NavConf_Yes = nullptr;
  if (pAction != nullptr) pAction();
}

void T_NAV_GROUP_vNavConfNo() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const NAV_GROUP_ACTION pAction = s_FuncPtr_NavConf_No;
  s_FuncPtr_NavConf_No = nullptr;
  if (pAction != nullptr) pAction();
}

void T_NAV_GROUP_vGoodClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void T_NAV_GROUP_vBadClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

void T_NAV_GROUP_vTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vResetState();
  s_FuncPtr_NavConf_Yes = nullptr;
  s_FuncPtr_NavConf_No = nullptr;
  for (auto& b : s_bWaypointInVisibleGroup) b.store(FALSE, std::memory_order_relaxed);
}
TEST_RESET(TEST_RESET_UI + 6, T_NAV_GROUP_vTestReset);
