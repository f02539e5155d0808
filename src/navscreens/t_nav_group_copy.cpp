// Pick-up for the paste and the content copies between the shared and the
// locked halves of the navigation store.
#include "navscreens/t_nav_group_copy.h"

#include <bitset>
#include <cstdio>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_group_select.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

// ---- pick-up ----

// Paste mode over the selection as it stands.
void vEnterPasteMode(BOOLEAN bCut) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "%s", LANGUAGE_pcText(P::Paste_here));
  snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s", LANGUAGE_pcText(P::Select_Dir_Paste));
  T_NAV_GROUP_vHighlightFirstRow();
  s.s_bCutSelectedItems = bCut;
  s.s_InputState = STATE_ITEM_LIST;
  s.s_GroupMgrMode = MODE_PASTE;
}

void vPickUpHighlighted(BOOLEAN bCut, BOOLEAN bRefreshHide) {
  BOOLEAN bRefused = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    const U16 id = T_NAV_GROUP_u16HighlightedId();
    const WAYPOINT* pWaypoint = T_NAV_GROUP_pWaypoint(id);
    if (id == NAV_NO_ID || (pWaypoint != nullptr && pWaypoint->u8Status == WAYPOINT_STATUS_MOB)) {
      bRefused = TRUE;
    } else {
      T_NAV_GROUP_vClearSelection();
      s.s_u16SelectedIDs[0] = id;
      s.s_u16SelectedIDParents[0] = s.s_u16CurrentGroupID;
      s.s_u16SelectedIDGrandparents[0] = s.s_u16ParentGroupID;
      s.s_u16SelectedCount = 1;
      vEnterPasteMode(bCut);
      if (bRefreshHide) T_NAV_vActivateUpdateHideStatus();
    }
  }
  if (bRefused) T_NAV_GROUP_vBadClick();
}

// ---- waypoint copies ----

// The rebuilt copy: a saved (or man-overboard) waypoint with the source's
// hide bit and fields in the target's state.
WAYPOINT sRebuilt(const WAYPOINT& src, BOOLEAN bNotShared) {
  WAYPOINT w{};
  w.u8Status = src.u8Status == WAYPOINT_STATUS_MOB ? WAYPOINT_STATUS_MOB : WAYPOINT_STATUS_SAVED;
  w.bHide = src.bHide;
  w.bWpNotShared = bNotShared ? 1 : 0;
  w.u8Icon = src.u8Icon;
  w.u16Depth = src.u16Depth;
  w.u32DateTime = src.u32DateTime;
  w.pt = src.pt;
  memcpy(w.sName, src.sName, sizeof w.sName);
  return w;
}

// An equal waypoint already stored, else the record added; 0xFFFF when the
// store has no room.
U16 u16FindOrAdd(WAYPOINT* pWaypoint) {
  const U16 u16Found = T_NAV_TWR_u16FindWaypoint(pWaypoint);
  return u16Found != NAV_NO_ID ? u16Found : T_NAV_nAddWaypoint(pWaypoint, FALSE);
}

// ---- group copy ----

// The members of the source groups being copied, one run per level of the
// walk, taken before anything is copied so that the walk sees each source
// as it was. A body holds 12 entries and the bodies share the table's
// slots, so all runs together never need more.
constexpr U32 MEMBER_STACK = NAV_WAYPOINT_SLOTS * GROUP_BODY_ITEMS;
U16 s_au16Members[MEMBER_STACK];
U32 s_u32MembersTop = 0;
// Source groups on the path of the walk: a tree whose links loop back is
// not walked twice.
std::bitset<NAV_WAYPOINT_SLOTS> s_InProgress;

BOOLEAN bPushMember(U16 u16Item, void*) {
  if (s_u32MembersTop >= MEMBER_STACK) return FALSE;
  s_au16Members[s_u32MembersTop++] = u16Item;
  return TRUE;
}

// A route of the group in state N: its points rebuilt in that state, an
// equal stored route reused; linked into G. Entries that cannot be copied
// are skipped.
void vCopyMemberRoute(const ROUTE& src, U16 G, BOOLEAN N) {
  ROUTE rec{};
  rec.bHide = src.bHide;
  rec.bRtNotShared = N ? 1 : 0;
  rec.u32DateTime = src.u32DateTime;
  memcpy(rec.sName, src.sName, sizeof rec.sName);
  const U32 nPoints = T_NAV_TWR_u32RoutePoints(&src);
  for (U32 i = 0; i < nPoints; ++i) {
    const WAYPOINT* pPoint = T_NAV_GROUP_pWaypoint(src.anWaypoint[i]);
    if (pPoint == nullptr) return;  // a route with a hole is not copied
    WAYPOINT w = sRebuilt(*pPoint, N);
    const U16 u16Point = u16FindOrAdd(&w);
    if (u16Point == NAV_NO_ID) return;
    rec.anWaypoint[rec.nCount++] = u16Point;
  }
  T_NAV_vActivateUpdateHideStatus();
  const U16 u16Found = T_NAV_u16FindRoute(&rec);
  if (u16Found != NAV_NO_ID) {
    (void)T_NAV_GROUP_DATA_bAddLink(G, T_NAV_TWR_u16MakeRouteId(u16Found));
    return;
  }
  const U16 n = T_NAV_nAddRoute(&rec);
  if (n == NAV_NO_ID) return;
  if (!T_NAV_GROUP_DATA_bAddLink(G, T_NAV_TWR_u16MakeRouteId(n))) {
    (void)T_NAV_bDeleteRoute(n, FALSE);  // never left behind unlinked
    return;
  }
  (void)T_NAV_bStoreOldRoute(n);
  ROUTE stored = *T_NAV_pGetRoute(n);
  (void)T_NAV_bSaveRoute(n, &stored, FALSE);
}

U16 u16CopyGroup(U16 S, U16 P, BOOLEAN N) {
  const GROUP_HEADER* pSource = T_NAV_GROUP_pGroupHeader(S);
  if (pSource == nullptr || T_NAV_GROUP_pGroupHeader(P) == nullptr) return NAV_NO_ID;
  // Never into itself or below itself.
  if (T_NAV_GROUP_bIsGroupOrAncestor(S, P)) return NAV_NO_ID;
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(S);
  if (u32Slot >= NAV_WAYPOINT_SLOTS || s_InProgress.test(u32Slot)) return NAV_NO_ID;

  GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(N, P, "");
  h.u8Icon = pSource->u8Icon;
  h.bHide = pSource->bHide;
  h.u32DateTime = pSource->u32DateTime;
  memcpy(h.sName, pSource->sName, sizeof h.sName);
  const BOOLEAN bDefault = S == T_NAV_GROUP_DATA_nGetDefaultGroup() ? TRUE : FALSE;

  const U32 u32Base = s_u32MembersTop;
  (void)T_NAV_GROUP_bForEachMember(S, bPushMember, nullptr);
  const U32 u32End = s_u32MembersTop;

  const U16 G = T_NAV_GROUP_DATA_nNewGroup(&h);
  if (G != NAV_NO_ID && !T_NAV_GROUP_DATA_bAddLink(P, G)) {
    (void)T_NAV_GROUP_DATA_bDeleteGroup(G);
    s_u32MembersTop = u32Base;
    return NAV_NO_ID;
  }
  if (G == NAV_NO_ID) {
    s_u32MembersTop = u32Base;
    return NAV_NO_ID;
  }
  if (bDefault) (void)T_NAV_GROUP_DATA_bSetDefaultGroup(G);

  s_InProgress.set(u32Slot);
  for (U32 i = u32Base; i < u32End; ++i) {
    const U16 m = s_au16Members[i];
    switch (T_NAV_GROUP_eItemKind(m)) {
      case NAV_ITEM_WAYPOINT:
        if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(m)) {
          WAYPOINT w = sRebuilt(*p, N);
          const U16 u16Copy = u16FindOrAdd(&w);
          if (u16Copy != NAV_NO_ID) (void)T_NAV_GROUP_DATA_bAddLink(G, u16Copy);
        }
        break;
      case NAV_ITEM_GROUP: (void)u16CopyGroup(m, G, N); break;
      case NAV_ITEM_ROUTE:
        if (const ROUTE* p = T_NAV_GROUP_pRoute(m); p != nullptr && T_NAV_TWR_bIsRouteUsed(p)) {
          const ROUTE src = *p;
          vCopyMemberRoute(src, G, N);
        }
        break;
      case NAV_ITEM_TRACK:
        if (const TRACK_HEADER* p = T_NAV_GROUP_pTrackHeader(m); p != nullptr && p->u16Count != 0) {
          (void)T_NAV_GROUP_DATA_bAddLink(G, m);
        }
        break;
      case NAV_ITEM_WAKELINE:
        if (const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(m); p != nullptr && p->nCount != 0) {
          (void)T_NAV_GROUP_DATA_bAddLink(G, m);
        }
        break;
      default: break;
    }
  }
  s_InProgress.reset(u32Slot);
  s_u32MembersTop = u32Base;
  return G;
}

BOOLEAN bCopiesInMode(GROUP_MGR_MODE e) {
  return (e == MODE_PASTE || e == MODE_EDIT_GROUP || e == MODE_EDIT_ROUTE || e == MODE_BROWSE) ? TRUE : FALSE;
}

}  // namespace

// ---- pick-up commands ----

void T_NAV_GROUP_vCopyHighlightedItem(U32) { vPickUpHighlighted(FALSE, FALSE); }
void T_NAV_GROUP_vCutHighlightedItem(U32) { vPickUpHighlighted(TRUE, FALSE); }
void T_NAV_GROUP_vDupicateTrack(U32) { vPickUpHighlighted(FALSE, FALSE); }
void T_NAV_GROUP_vDupicateRoute(U32) { vPickUpHighlighted(FALSE, FALSE); }
void T_NAV_GROUP_vDupicateWakeline(U32) { vPickUpHighlighted(FALSE, FALSE); }
void T_NAV_GROUP_vMoveTrack(U32) { vPickUpHighlighted(TRUE, FALSE); }
void T_NAV_GROUP_vMoveWakeline(U32) { vPickUpHighlighted(TRUE, FALSE); }
void T_NAV_GROUP_vMoveRoute(U32) { vPickUpHighlighted(TRUE, TRUE); }
void T_NAV_GROUP_vMoveGroup(U32) { vPickUpHighlighted(TRUE, TRUE); }

void T_NAV_GROUP_vCopySelectedItems(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vEnterPasteMode(FALSE);
}

void T_NAV_GROUP_vCutSelectedItems(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vEnterPasteMode(TRUE);
}

// ---- content copies ----

U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN bDestNotShared, U16 uToParentGroup, U16 nUidLinkToAdd) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (!bCopiesInMode(T_NAV_GROUP_rState().s_GroupMgrMode)) return nUidLinkToAdd;
  const U8 u8Dest = bDestNotShared ? 1 : 0;
  switch (T_NAV_GROUP_eItemKind(nUidLinkToAdd)) {
    case NAV_ITEM_WAYPOINT: {
      const WAYPOINT* p = T_NAV_GROUP_pWaypoint(nUidLinkToAdd);
      if (p == nullptr) return NAV_NO_ID;
      if (p->bWpNotShared == u8Dest) return nUidLinkToAdd;
      WAYPOINT w = *p;  // the flag copy, always a new record
      w.bWpNotShared = u8Dest;
      return T_NAV_nAddWaypoint(&w, FALSE);
    }
    case NAV_ITEM_ROUTE: {
      const ROUTE* p = T_NAV_GROUP_pRoute(nUidLinkToAdd);
      if (p == nullptr || !T_NAV_TWR_bIsRouteUsed(p)) return NAV_NO_ID;
      if (p->bRtNotShared == u8Dest) return nUidLinkToAdd;
      ROUTE r{};
      r.bHide = p->bHide;
      r.bRtNotShared = u8Dest;
      r.u32DateTime = p->u32DateTime;
      memcpy(r.sName, p->sName, sizeof r.sName);
      r.nCount = T_NAV_TWR_u32RoutePoints(p);
      memcpy(r.anWaypoint, p->anWaypoint, sizeof r.anWaypoint);
      return T_NAV_GROUP_u16CopyRouteContent(&r);
    }
    case NAV_ITEM_GROUP: {
      const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(nUidLinkToAdd);
      if (p == nullptr || p->bWpNotShared == u8Dest) return nUidLinkToAdd;
      return u16CopyGroup(nUidLinkToAdd, uToParentGroup, bDestNotShared);
    }
    default: return nUidLinkToAdd;
  }
}

U16 T_NAV_GROUP_u16CopyRouteContent(const ROUTE* pRoute) {
  if (pRoute == nullptr) return NAV_NO_ID;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const ROUTE src = *pRoute;  // the source as it was
  ROUTE rec{};
  rec.bRtNotShared = src.bRtNotShared;
  rec.bHide = src.bHide;
  rec.u32DateTime = src.u32DateTime;
  memcpy(rec.sName, src.sName, sizeof rec.sName);
  T_NAV_vActivateUpdateHideStatus();
  const U16 n = T_NAV_nAddRoute(&rec);  // a full link box may lock the record
  if (n == NAV_NO_ID) return NAV_NO_ID;
  const U16 u16Route = T_NAV_TWR_u16MakeRouteId(n);
  const U32 nPoints = T_NAV_TWR_u32RoutePoints(&src);
  for (U32 i = 0; i < nPoints; ++i) {
    const WAYPOINT* pPoint = T_NAV_GROUP_pWaypoint(src.anWaypoint[i]);
    if (pPoint == nullptr) continue;
    WAYPOINT w = *pPoint;  // the flag copy, reused when one exists
    w.bWpNotShared = rec.bRtNotShared;
    const U16 u16Point = u16FindOrAdd(&w);
    if (u16Point == NAV_NO_ID || !T_NAV_GROUP_DATA_bAddLink(u16Route, u16Point)) {
      (void)T_NAV_bDeleteRoute(n, FALSE);  // no partly filled copy stays behind
      return NAV_NO_ID;
    }
  }
  (void)T_NAV_bStoreOldRoute(n);
  const ROUTE* pStored = T_NAV_pGetRoute(n);
  rec.nCount = pStored->nCount;
  memcpy(rec.anWaypoint, pStored->anWaypoint, sizeof rec.anWaypoint);
  (void)T_NAV_bSaveRoute(n, &rec, FALSE);
  return u16Route;
}

U16 T_NAV_GROUP_u16CopySelectedGroupContent(U16 u16Source, U16 u16NewParent, BOOLEAN bNotShared) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return u16CopyGroup(u16Source, u16NewParent, bNotShared);
}

U16 T_NAV_GROUP_u16FindOrAddRebuilt(const WAYPOINT* pSource, BOOLEAN bNotShared, BOOLEAN* pbAdded) {
  if (pbAdded != nullptr) *pbAdded = FALSE;
  if (pSource == nullptr) return NAV_NO_ID;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  WAYPOINT w = sRebuilt(*pSource, bNotShared);
  const U16 u16Found = T_NAV_TWR_u16FindWaypoint(&w);
  if (u16Found != NAV_NO_ID) return u16Found;
  const U16 u16Added = T_NAV_nAddWaypoint(&w, FALSE);
  if (pbAdded != nullptr && u16Added != NAV_NO_ID) *pbAdded = TRUE;
  return u16Added;
}
