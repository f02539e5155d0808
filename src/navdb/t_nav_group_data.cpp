// The group tree's links: linking items into groups and waypoints into
// routes, unlinking and replacing them, making and deleting groups, and the
// root's two bodies. A root with one shared and one locked body, a waypoint
// linked in each (slots: root 0, its shared body 1, a shared waypoint 5, a
// locked one 2990):
//
//   slot 0     header "Home", parent 0xFFFF, first body 0xC001
//   slot 1     body, next 0xCFFF, members 0x0005, 0xFFFF x 11
//   slot 2999  body (not shared), next 0xFFFF, members 0x0BAE, 0xFFFF x 11
//
// Linking fills the first hole of the chain before it adds a body; a new
// shared body of the root goes between the last shared body and 0xCFFF.
// Every walk passes each body through the body-walk test, so a damaged
// chain (a body met twice, a slot that is not a body) ends the walk there.
#include <algorithm>
#include <iterator>
#include <cstring>

#include "navdb/t_nav_group_int.h"
#include "navdb/t_nav_phrases.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_group_copy.h"
#include "navscreens/t_nav_group_note.h"
#include "runtime/language.h"

U16 s_IdRootGroup = NAV_NO_ID;
U16 s_DefaultGroupID = NAV_NO_ID;
U16 s_u7UnitID = 0;
NAV_WALK_LIST s_GroupBodyList;
NAV_WALK_LIST s_GroupHeaderList;

namespace {

// Where a walk of one chain ended and what it met.
struct CHAIN_SCAN {
  BOOLEAN bHasItem;     // the item is a member already
  U16 u16EmptyBody;     // the first body with an empty entry (0xFFFF none)
  U32 u32EmptyEntry;
  U16 u16LastBody;      // the last body reached (0xFFFF none)
};

CHAIN_SCAN sScanChain(U16 u16Start, U16 u16Item) {
  CHAIN_SCAN scan{FALSE, NAV_NO_ID, 0, NAV_NO_ID};
  T_NAV_GROUP_vWalkReset(&s_GroupBodyList, u16Start);
  for (U16 id = u16Start;;) {
    const GROUP_BODY* pBody = T_NAV_GROUP_pBody(id);
    if (pBody == nullptr) break;
    scan.u16LastBody = id;
    for (U32 i = 0; i < GROUP_BODY_ITEMS; ++i) {
      if (pBody->u16Item[i] == u16Item) scan.bHasItem = TRUE;
      if (pBody->u16Item[i] == NAV_NO_ID && scan.u16EmptyBody == NAV_NO_ID) {
        scan.u16EmptyBody = id;
        scan.u32EmptyEntry = i;
      }
    }
    const U16 u16Next = pBody->u16NextIndex;
    if (u16Next == id || u16Next == NAV_NO_ID || u16Next == NAV_GROUP_ID_SLOT_2999) break;
    if (!T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16Next)) break;
    id = u16Next;
  }
  return scan;
}

// A linked sub-group records its parent.
void vSetParent(U16 u16Group, U16 u16Item) {
  if (!T_NAV_GROUP_bIsPlainGroupId(u16Item) || u16Item == s_IdRootGroup) return;
  GROUP_HEADER* pHeader = T_NAV_GROUP_pHeader(u16Item);
  if (pHeader == nullptr) return;
  GROUP_HEADER h = *pHeader;
  h.u16ParentIndex = u16Group;
  T_NAV_GROUP_vWrite(u16Item, &h);
}

// Reserves and writes a new body after u16Last (or as the group's first body
// when u16Last is 0xFFFF), holding the items; its id or 0xFFFF.
U16 u16AppendBody(U16 u16Group, U16 u16Last, BOOLEAN bNotShared, const U16* pu16Items, U32 nItems) {
  const U16 u16New = T_NAV_nAllocGroupSlot(bNotShared);
  if (u16New == NAV_NO_ID) return NAV_NO_ID;
  const BOOLEAN bRootShared = (u16Group == s_IdRootGroup && !bNotShared) ? TRUE : FALSE;
  GROUP_BODY body = T_NAV_GROUP_sEmptyBody(bNotShared, bRootShared ? NAV_GROUP_ID_SLOT_2999 : NAV_NO_ID);
  std::copy(pu16Items, pu16Items + std::min<U32>(nItems, GROUP_BODY_ITEMS), body.u16Item);
  T_NAV_GROUP_vWrite(u16New, &body);
  if (u16Last == NAV_NO_ID) {
    GROUP_HEADER h = *T_NAV_GROUP_pHeader(u16Group);
    h.u16FirstBodyIndex = u16New;
    T_NAV_GROUP_vWrite(u16Group, &h);
  } else {
    GROUP_BODY last = *T_NAV_GROUP_pBody(u16Last);
    last.u16NextIndex = u16New;
    T_NAV_GROUP_vWrite(u16Last, &last);
  }
  return u16New;
}

// The not-shared bit of a body appended after a walk that ended at u16Last.
BOOLEAN bNewBodyNotShared(const GROUP_HEADER* pHeader, U16 u16Last) {
  if (u16Last == NAV_GROUP_ID_SLOT_2999) return TRUE;
  if (pHeader->u16FirstBodyIndex == NAV_NO_ID) return pHeader->bWpNotShared;
  return T_NAV_GROUP_pBody(u16Last)->bWpNotShared;
}

// The last body may take a new body after it.
BOOLEAN bMayAppendAfter(U16 u16Last) {
  const GROUP_BODY* p = T_NAV_GROUP_pBody(u16Last);
  return (p != nullptr && (p->u16NextIndex == NAV_NO_ID || p->u16NextIndex == NAV_GROUP_ID_SLOT_2999)) ? TRUE : FALSE;
}

// Gives a root without a shared body its first one, linking to 0xCFFF.
U16 u16GiveRootSharedBody(U16 u16Root) {
  const U16 u16New = T_NAV_nAllocGroupSlot(FALSE);
  if (u16New == NAV_NO_ID) return NAV_NO_ID;
  const GROUP_BODY body = T_NAV_GROUP_sEmptyBody(FALSE, NAV_GROUP_ID_SLOT_2999);
  T_NAV_GROUP_vWrite(u16New, &body);
  GROUP_HEADER h = *T_NAV_GROUP_pHeader(u16Root);
  h.u16FirstBodyIndex = u16New;
  T_NAV_GROUP_vWrite(u16Root, &h);
  return u16New;
}

BOOLEAN bIsRouteItem(U16 id) { return (T_NAV_TWR_bIsRouteId(id) && T_NAV_TWR_u32RouteIndex(id) < NAV_ROUTES) ? TRUE : FALSE; }

// A route of the table named by a route id, or null.
ROUTE* pRouteOf(U16 id) {
  return bIsRouteItem(id) ? T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(id))) : nullptr;
}

// An own waypoint id whose slot holds a waypoint.
BOOLEAN bOwnWaypoint(U16 id) {
  return ((id & 0xC000u) == 0 && id < NAV_WAYPOINT_SLOTS && T_NAV_TWR_bIsWaypointStatus(s_Waypoint[0][id].u8Status))
             ? TRUE
             : FALSE;
}

// The waypoint a new route point enters: the waypoint itself, or a copy of
// it with the route's shared state when they differ; 0xFFFF when refused.
U16 u16RoutePoint(U16 u16Route, U16 u16Waypoint, ROUTE** ppRoute) {
  *ppRoute = pRouteOf(u16Route);
  if (*ppRoute == nullptr || !bOwnWaypoint(u16Waypoint)) return NAV_NO_ID;
  const ROUTE* pRoute = *ppRoute;
  if (s_Waypoint[0][u16Waypoint].bWpNotShared == pRoute->bRtNotShared) return u16Waypoint;
  WAYPOINT copy = s_Waypoint[0][u16Waypoint];
  copy.bWpNotShared = pRoute->bRtNotShared;
  return T_NAV_nAddWaypoint(&copy, FALSE);
}

}  // namespace

// ---- helpers shared by the tree's modules ----

void T_NAV_GROUP_vWalkReset(NAV_WALK_LIST* pList, U16 id) {
  if (++pList->u32Generation == 0) {  // wrapped: no stamp may match an old walk
    std::fill(std::begin(pList->au32Stamp), std::end(pList->au32Stamp), 0);
    pList->u32Generation = 1;
  }
  pList->u32Count = 0;
  if (id != NAV_NO_ID) (void)T_NAV_GROUP_bWalkAdd(pList, id);
}

BOOLEAN T_NAV_GROUP_bWalkHas(const NAV_WALK_LIST* pList, U16 id) {
  const U32 u32Slot = T_NAV_GROUP_u32Slot(id);
  return (u32Slot < NAV_WAYPOINT_SLOTS && pList->au32Stamp[u32Slot] == pList->u32Generation) ? TRUE : FALSE;
}

BOOLEAN T_NAV_GROUP_bWalkAdd(NAV_WALK_LIST* pList, U16 id) {
  const U32 u32Slot = T_NAV_GROUP_u32Slot(id);
  if (u32Slot >= NAV_WAYPOINT_SLOTS || pList->au32Stamp[u32Slot] == pList->u32Generation) return FALSE;
  pList->au32Stamp[u32Slot] = pList->u32Generation;
  pList->au16Ids[pList->u32Count++] = id;
  return TRUE;
}

void T_NAV_GROUP_vWrite(U16 id, const void* pSlot) {
  (void)T_NAV_bSetGroupSlot(id, static_cast<const GROUP_HEADER*>(pSlot));
}

GROUP_BODY T_NAV_GROUP_sEmptyBody(BOOLEAN bNotShared, U16 u16Next) {
  GROUP_BODY body{};
  body.u8Status = WAYPOINT_STATUS_GROUP_BODY;
  body.bWpNotShared = bNotShared ? 1 : 0;
  body.u16NextIndex = u16Next;
  std::fill(std::begin(body.u16Item), std::end(body.u16Item), NAV_NO_ID);
  return body;
}

BOOLEAN T_NAV_GROUP_bBodyEmpty(const GROUP_BODY* pBody) {
  return std::all_of(std::begin(pBody->u16Item), std::end(pBody->u16Item), [](U16 u16) { return u16 == NAV_NO_ID; })
             ? TRUE
             : FALSE;
}

BOOLEAN T_NAV_GROUP_bIsOwnTrackId(U16 id) {
  return (T_NAV_TWR_bIsTrackId(id) && T_NAV_TWR_u16TrackUnitId(id) == s_u7UnitID) ? TRUE : FALSE;
}

U16 T_NAV_GROUP_u16ChainStart(U16 u16Group, const GROUP_HEADER* pHeader, U16 u16Item) {
  if (u16Group == s_IdRootGroup && T_NAV_bIsNotSharedLink(u16Item)) return NAV_GROUP_ID_SLOT_2999;
  return pHeader->u16FirstBodyIndex;
}

const char* T_NAV_GROUP_DATA_pcHomeName() { return LANGUAGE_pcText(T_NAV_DB_PHRASES::PHRASE_Home); }

GROUP_HEADER T_NAV_GROUP_DATA_sMakeHeader(BOOLEAN bNotShared, U16 u16Parent, const char* pcName) {
  GROUP_HEADER h{};
  h.u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  h.bWpNotShared = bNotShared ? 1 : 0;
  h.u16ParentIndex = u16Parent;
  h.u16FirstBodyIndex = NAV_NO_ID;
  T_NAV_TWR_vCopyName(h.sName, sizeof h.sName, pcName != nullptr ? pcName : "");
  return h;
}

// ---- linking ----

BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 indexGroup, U16 indexLinkToAdd) {
  U16 X = indexLinkToAdd;
  if (!T_NAV_GROUP_bIsPlainGroupId(indexGroup)) {
    if (bIsRouteItem(indexGroup) && (X & 0xC000u) == 0 && T_NAV_TWR_u32IdSlot(X) < NAV_WAYPOINT_SLOTS) {
      const U8 u8Status = T_NAV_pGetWaypoint(X)->u8Status;
      if (u8Status != WAYPOINT_STATUS_FREE && u8Status != WAYPOINT_STATUS_GROUP_HEADER &&
          u8Status != WAYPOINT_STATUS_GROUP_BODY) {
        return T_NAV_GROUP_DATA_bRouteAddLink(indexGroup, X);
      }
    }
    return FALSE;
  }
  const NAV_DATA_LOCK lock;
  if (!T_NAV_GROUP_DATA_bIsValidGroupNavData(X) || X == s_IdRootGroup || X == indexGroup) return FALSE;
  if (T_NAV_bHasSameContentLinkInTargetGroup(indexGroup, X)) return FALSE;
  const GROUP_HEADER* pG = T_NAV_GROUP_pHeader(indexGroup);
  if (pG == nullptr) return FALSE;
  const BOOLEAN bRoot = indexGroup == s_IdRootGroup ? TRUE : FALSE;
  U16 u16Start = pG->u16FirstBodyIndex;
  if (bRoot) {
    u16Start = T_NAV_GROUP_u16ChainStart(indexGroup, pG, X);
  } else if (!T_NAV_TWR_bIsTrackId(X) && !T_NAV_TWR_bIsWakelineId(X)) {
    const U16 u16Copy = T_NAV_GROUP_u16CopyContentForAddLink(pG->bWpNotShared, indexGroup, X);
    if (u16Copy == NAV_NO_ID) return FALSE;
    if (T_NAV_GROUP_bIsPlainGroupId(X) && u16Copy != X) return TRUE;  // the group was copied into G
    if (T_NAV_bIsNotSharedLink(u16Copy) != pG->bWpNotShared) return TRUE;  // left for the collection
    X = u16Copy;
    pG = T_NAV_GROUP_pHeader(indexGroup);  // the copy may have moved things
    if (pG == nullptr) return FALSE;
    u16Start = pG->u16FirstBodyIndex;
  }
  if (bRoot && u16Start == NAV_GROUP_ID_SLOT_2999 && !T_NAV_bIsNotSharedLink(X)) {
    u16Start = u16GiveRootSharedBody(indexGroup);  // a root without a shared body
    if (u16Start == NAV_NO_ID) return FALSE;
  }

  const CHAIN_SCAN scan = sScanChain(u16Start, X);
  if (scan.bHasItem) return FALSE;
  if (scan.u16EmptyBody != NAV_NO_ID) {
    GROUP_BODY body = *T_NAV_GROUP_pBody(scan.u16EmptyBody);
    body.u16Item[scan.u32EmptyEntry] = X;
    T_NAV_GROUP_vWrite(scan.u16EmptyBody, &body);
    vSetParent(indexGroup, X);
    return TRUE;
  }
  pG = T_NAV_GROUP_pHeader(indexGroup);
  const BOOLEAN bNoBody = pG->u16FirstBodyIndex == NAV_NO_ID ? TRUE : FALSE;
  if (!bNoBody && scan.u16LastBody == NAV_NO_ID) return FALSE;  // the first body is missing
  if (!bNoBody && !bMayAppendAfter(scan.u16LastBody)) return FALSE;
  const BOOLEAN bNotShared = bNewBodyNotShared(pG, scan.u16LastBody);
  if (u16AppendBody(indexGroup, bNoBody ? NAV_NO_ID : scan.u16LastBody, bNotShared, &X, 1) == NAV_NO_ID) return FALSE;
  vSetParent(indexGroup, X);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bAddLinks(U16 indexGroup, U16* pLinksToAdd, U32 nLinksToAdd) {
  if (nLinksToAdd == 0 || pLinksToAdd == nullptr) return FALSE;
  if (bIsRouteItem(indexGroup)) {
    for (U32 i = 0; i < nLinksToAdd; ++i) {
      if (!T_NAV_GROUP_DATA_bRouteAddLink(indexGroup, pLinksToAdd[i])) return FALSE;
    }
    return TRUE;
  }
  if (!T_NAV_GROUP_bIsPlainGroupId(indexGroup)) return FALSE;
  const NAV_DATA_LOCK lock;
  const GROUP_HEADER* pG = T_NAV_GROUP_pHeader(indexGroup);
  if (pG == nullptr) return FALSE;
  const U16 u16Start = T_NAV_GROUP_u16ChainStart(indexGroup, pG, pLinksToAdd[0]);

  // The chain's bodies in order; a bad link is cut, and members already
  // linked are struck from the list.
  static U16 s_au16Chain[NAV_WAYPOINT_SLOTS];  // under the lock
  U32 nChain = 0;
  T_NAV_GROUP_vWalkReset(&s_GroupBodyList, u16Start);
  for (U16 id = u16Start; GROUP_BODY* pBody = T_NAV_GROUP_pBody(id);) {
    s_au16Chain[nChain++] = id;
    for (U16 u16Member : pBody->u16Item) {
      if (u16Member == NAV_NO_ID) continue;
      U16* p = std::find(pLinksToAdd, pLinksToAdd + nLinksToAdd, u16Member);
      if (p != pLinksToAdd + nLinksToAdd) *p = NAV_NO_ID;
    }
    const U16 u16Next = pBody->u16NextIndex;
    if (u16Next == NAV_NO_ID || u16Next == NAV_GROUP_ID_SLOT_2999) break;
    if (u16Next == id || !T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16Next)) {
      pBody->u16NextIndex = NAV_NO_ID;  // cut in memory; the collection writes repairs
      break;
    }
    id = u16Next;
  }
  U32 nLeft = static_cast<U32>(std::count_if(pLinksToAdd, pLinksToAdd + nLinksToAdd,
                                             [](U16 u16) { return u16 != NAV_NO_ID; }));
  if (nLeft == 0) return TRUE;

  // Fill the holes from the first body that has one, in list order.
  U32 i = 0;  // next list element
  auto u16NextElement = [&]() {
    while (i < nLinksToAdd && pLinksToAdd[i] == NAV_NO_ID) ++i;
    return i < nLinksToAdd ? pLinksToAdd[i++] : NAV_NO_ID;
  };
  for (U32 b = 0; b < nChain && nLeft > 0; ++b) {
    GROUP_BODY body = *T_NAV_GROUP_pBody(s_au16Chain[b]);
    BOOLEAN bChanged = FALSE;
    for (U16& u16Entry : body.u16Item) {
      if (u16Entry != NAV_NO_ID || nLeft == 0) continue;
      u16Entry = u16NextElement();
      --nLeft;
      bChanged = TRUE;
    }
    if (bChanged) T_NAV_GROUP_vWrite(s_au16Chain[b], &body);
  }
  // New bodies at the chain's end.
  U16 u16Last = nChain > 0 ? s_au16Chain[nChain - 1] : NAV_NO_ID;
  pG = T_NAV_GROUP_pHeader(indexGroup);
  if (nLeft > 0 && u16Last == NAV_NO_ID && pG->u16FirstBodyIndex != NAV_NO_ID) return FALSE;
  while (nLeft > 0) {
    if (u16Last != NAV_NO_ID && !bMayAppendAfter(u16Last)) return FALSE;
    U16 au16[GROUP_BODY_ITEMS];
    U32 n = 0;
    while (n < GROUP_BODY_ITEMS && nLeft > 0) {
      au16[n++] = u16NextElement();
      --nLeft;
    }
    const BOOLEAN bNotShared = bNewBodyNotShared(T_NAV_GROUP_pHeader(indexGroup), u16Last);
    u16Last = u16AppendBody(indexGroup, u16Last, bNotShared, au16, n);
    if (u16Last == NAV_NO_ID) return FALSE;
  }
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveLink(U16 indexGroup, U16 indexLinkToRemove) {
  const U16 X = indexLinkToRemove;
  if (!T_NAV_GROUP_bIsPlainGroupId(indexGroup)) {
    return bIsRouteItem(indexGroup) ? T_NAV_GROUP_DATA_bRouteRemoveLink(indexGroup, X) : FALSE;
  }
  const NAV_DATA_LOCK lock;
  const GROUP_HEADER* pG = T_NAV_GROUP_pHeader(indexGroup);
  if (pG == nullptr) return FALSE;
  const U16 u16Start = T_NAV_GROUP_u16ChainStart(indexGroup, pG, X);
  // A link to a group that no longer exists is cleared everywhere in the
  // chain, left for the collection to write.
  const BOOLEAN bGoneGroup =
      ((T_NAV_GROUP_bIsPlainGroupId(X) || X == s_DefaultGroupID) && T_NAV_pGetGroupSlot(X) == nullptr) ? TRUE : FALSE;
  U16 u16Previous = NAV_NO_ID;
  T_NAV_GROUP_vWalkReset(&s_GroupBodyList, u16Start);
  for (U16 id = u16Start;;) {
    GROUP_BODY* pBody = T_NAV_GROUP_pBody(id);
    if (pBody == nullptr) return FALSE;
    U16* pEntry = std::find(std::begin(pBody->u16Item), std::end(pBody->u16Item), X);
    if (pEntry != std::end(pBody->u16Item) && bGoneGroup) {
      std::replace(std::begin(pBody->u16Item), std::end(pBody->u16Item), X, NAV_NO_ID);
    } else if (pEntry != std::end(pBody->u16Item)) {
      GROUP_BODY body = *pBody;
      body.u16Item[pEntry - pBody->u16Item] = NAV_NO_ID;
      const BOOLEAN bKeep = (id == NAV_GROUP_ID_SLOT_2999 || body.u16NextIndex == NAV_GROUP_ID_SLOT_2999 ||
                             !T_NAV_GROUP_bBodyEmpty(&body))
                                ? TRUE
                                : FALSE;
      if (bKeep) {
        T_NAV_GROUP_vWrite(id, &body);
        return TRUE;
      }
      if (u16Previous == NAV_NO_ID) {
        GROUP_HEADER h = *T_NAV_GROUP_pHeader(indexGroup);
        h.u16FirstBodyIndex = body.u16NextIndex;
        T_NAV_GROUP_vWrite(indexGroup, &h);
      } else {
        GROUP_BODY previous = *T_NAV_GROUP_pBody(u16Previous);
        previous.u16NextIndex = body.u16NextIndex;
        T_NAV_GROUP_vWrite(u16Previous, &previous);
      }
      T_NAV_vFreeGroupSlot(id);
      return TRUE;
    }
    const U16 u16Next = pBody->u16NextIndex;
    if (u16Next == NAV_NO_ID || u16Next == NAV_GROUP_ID_SLOT_2999) break;
    if (u16Next == id || !T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16Next)) {
      pBody->u16NextIndex = NAV_NO_ID;  // cut in memory
      break;
    }
    u16Previous = id;
    id = u16Next;
  }
  return FALSE;
}

BOOLEAN T_NAV_GROUP_DATA_bReplaceLink(U16 indexGroup, U16 indexLinkToRemove, U16 indexLinkToAdd) {
  const NAV_DATA_LOCK lock;
  const GROUP_HEADER* pG = T_NAV_GROUP_pHeader(indexGroup);
  if (pG == nullptr) return FALSE;
  const U16 u16Start = pG->u16FirstBodyIndex;
  T_NAV_GROUP_vWalkReset(&s_GroupBodyList, u16Start);
  for (U16 id = u16Start; const GROUP_BODY* pBody = T_NAV_GROUP_pBody(id);) {
    const U16* pEntry = std::find(std::begin(pBody->u16Item), std::end(pBody->u16Item), indexLinkToRemove);
    if (pEntry != std::end(pBody->u16Item)) {
      GROUP_BODY body = *pBody;
      body.u16Item[pEntry - pBody->u16Item] = indexLinkToAdd;
      T_NAV_GROUP_vWrite(id, &body);
      return TRUE;
    }
    const U16 u16Next = pBody->u16NextIndex;
    if (u16Next == NAV_NO_ID || !T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16Next)) break;
    id = u16Next;
  }
  return FALSE;
}

// ---- route points ----

BOOLEAN T_NAV_GROUP_DATA_bRouteAddLink(U16 indexRoute, U16 indexWaypointToAdd) {
  if (indexWaypointToAdd > NAV_WAYPOINT_SLOTS) return FALSE;
  if (T_NAV_bIsNotSharedLink(indexRoute) != T_NAV_bIsNotSharedLink(indexWaypointToAdd) &&
      T_NAV_bHasSameContentLinkInTargetRoute(indexRoute, indexWaypointToAdd)) {
    return FALSE;
  }
  const NAV_DATA_LOCK lock;
  const ROUTE* pLive = pRouteOf(indexRoute);
  if (pLive == nullptr || pLive->nCount >= NAV_ROUTE_POINTS) return FALSE;
  ROUTE* pRoute = nullptr;
  const U16 W = u16RoutePoint(indexRoute, indexWaypointToAdd, &pRoute);
  if (W == NAV_NO_ID) return FALSE;
  ROUTE route = *pRoute;
  if (route.nCount > 0) {
    const U16 u16Last = route.anWaypoint[route.nCount - 1];
    const WAYPOINT* pLast = u16Last != NAV_NO_ID ? T_NAV_pGetWaypoint(u16Last) : nullptr;
    if (pLast != nullptr && T_NAV_bWaypointCompare(pLast, &s_Waypoint[0][W])) return FALSE;
  }
  route.anWaypoint[route.nCount] = W;
  route.nCount = route.nCount + 1;
  return T_NAV_bSaveRoute(T_NAV_TWR_u32RouteIndex(indexRoute), &route, FALSE);
}

BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkOnline(U16 indexRoute, U16 indexWaypointToAdd, U32 nCount, U32* pIndex,
                                             U16* pLastIndex) {
  if (indexWaypointToAdd > NAV_WAYPOINT_SLOTS) {
    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("CANNOT ADD this data!", 2);
    return FALSE;
  }
  if (pIndex == nullptr || pLastIndex == nullptr) return FALSE;
  if (T_NAV_bIsNotSharedLink(indexRoute) != T_NAV_bIsNotSharedLink(indexWaypointToAdd) &&
      T_NAV_bHasSameContentLinkInTargetRoute(indexRoute, indexWaypointToAdd)) {
    return FALSE;
  }
  const NAV_DATA_LOCK lock;
  ROUTE* pRoute = nullptr;
  const U16 W = u16RoutePoint(indexRoute, indexWaypointToAdd, &pRoute);
  if (W == NAV_NO_ID || *pIndex >= NAV_ROUTE_POINTS) return FALSE;
  const U32 n = T_NAV_TWR_u32RouteIndex(indexRoute);
  ROUTE route = *pRoute;
  const WAYPOINT* pLast = *pLastIndex < NAV_WAYPOINT_SLOTS ? &s_Waypoint[0][*pLastIndex] : nullptr;
  if (nCount != 0 && pLast != nullptr && T_NAV_bWaypointCompare(pLast, &s_Waypoint[0][W])) {
    if (route.nCount > 0) route.nCount = route.nCount - 1;
    T_NAV_vRouteStore(n, &route, TRUE, FALSE);
    return FALSE;
  }
  route.anWaypoint[*pIndex] = W;
  ++*pIndex;
  *pLastIndex = W;
  T_NAV_vRouteStore(n, &route, TRUE, FALSE);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLink(U16 indexRoute, U16 indexWaypointToRemove) {
  const NAV_DATA_LOCK lock;
  const ROUTE* pLive = pRouteOf(indexRoute);
  if (pLive == nullptr || !T_NAV_TWR_bIsRouteUsed(pLive)) return FALSE;
  ROUTE route = *pLive;
  const U32 n = T_NAV_TWR_u32RoutePoints(&route);
  U16* pEnd = route.anWaypoint + n;
  U16* p = std::find(route.anWaypoint, pEnd, indexWaypointToRemove);
  if (p == pEnd) return FALSE;
  std::copy(p + 1, pEnd, p);
  pEnd[-1] = NAV_NO_ID;
  route.nCount = n - 1;
  return T_NAV_bSaveRoute(T_NAV_TWR_u32RouteIndex(indexRoute), &route, FALSE);
}

// ---- groups ----

U16 T_NAV_GROUP_DATA_nNewGroup(const GROUP_HEADER* pNewGroup) {
  if (pNewGroup == nullptr || pNewGroup->u8Status != WAYPOINT_STATUS_GROUP_HEADER) return NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  const U16 id = T_NAV_nAllocGroupSlot(pNewGroup->bWpNotShared);
  if (id == NAV_NO_ID) return NAV_NO_ID;
  if (!T_NAV_bSetGroupSlot(id, pNewGroup)) {
    T_NAV_vFreeGroupSlot(id);
    return NAV_NO_ID;
  }
  return id;
}

BOOLEAN T_NAV_GROUP_DATA_bModifyGroup(U16 indexGroup, const GROUP_HEADER* pGroup) {
  if (pGroup == nullptr || pGroup->u8Status != WAYPOINT_STATUS_GROUP_HEADER) return FALSE;
  const NAV_DATA_LOCK lock;
  if (T_NAV_GROUP_pHeader(indexGroup) == nullptr) return FALSE;
  return T_NAV_bSetGroupSlot(indexGroup, pGroup);
}

BOOLEAN T_NAV_GROUP_DATA_bDeleteGroup(U16 indexGroup) {
  const NAV_DATA_LOCK lock;
  if (T_NAV_GROUP_pHeader(indexGroup) == nullptr) return FALSE;
  // Depth first without recursion: the groups met are freed after their
  // sub-groups; a group met twice (a group that holds itself, directly or
  // not) is taken once.
  static U16 s_au16Order[NAV_WAYPOINT_SLOTS];  // under the lock
  U32 nOrder = 0;
  T_NAV_GROUP_vWalkReset(&s_GroupHeaderList, indexGroup);
  for (U32 g = 0; g < s_GroupHeaderList.u32Count; ++g) {
    const U16 u16Group = s_GroupHeaderList.au16Ids[g];
    s_au16Order[nOrder++] = u16Group;
    const GROUP_HEADER* pHeader = T_NAV_GROUP_pHeader(u16Group);
    T_NAV_GROUP_vWalkReset(&s_GroupBodyList, pHeader->u16FirstBodyIndex);
    for (U16 id = pHeader->u16FirstBodyIndex; const GROUP_BODY* pBody = T_NAV_GROUP_pBody(id);) {
      for (U16 u16Member : pBody->u16Item) {
        if (T_NAV_GROUP_bIsPlainGroupId(u16Member) && T_NAV_GROUP_pHeader(u16Member) != nullptr) {
          (void)T_NAV_GROUP_bWalkAdd(&s_GroupHeaderList, u16Member);
        }
      }
      const U16 u16Next = pBody->u16NextIndex;
      if (u16Next == NAV_NO_ID || !T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(nullptr, u16Next)) break;
      id = u16Next;
    }
  }
  while (nOrder > 0) T_NAV_vFreeGroupSlot(s_au16Order[--nOrder]);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bAddShareLockBody(U16 indexGroup) {
  const NAV_DATA_LOCK lock;
  if (!T_NAV_GROUP_bIsPlainGroupId(indexGroup) || T_NAV_GROUP_pHeader(indexGroup) == nullptr) return TRUE;
  const U16 A = T_NAV_nAllocGroupSlot(FALSE);
  if (A == NAV_NO_ID) return FALSE;
  GROUP_BODY shared = T_NAV_GROUP_sEmptyBody(FALSE, NAV_NO_ID);
  std::memcpy(static_cast<void*>(&s_Waypoint[0][T_NAV_GROUP_u32Slot(A)]), &shared, sizeof shared);
  GROUP_HEADER h = *T_NAV_GROUP_pHeader(indexGroup);
  h.u16FirstBodyIndex = A;
  T_NAV_GROUP_vWrite(indexGroup, &h);
  const U16 B = T_NAV_nAllocGroupSlot(TRUE);
  if (B == NAV_NO_ID) return FALSE;
  // The locked chain starts at slot 2999, which a not-shared reservation
  // takes first; any other slot means 2999 is taken, and the root cannot
  // get its locked chain.
  if (B != NAV_GROUP_ID_SLOT_2999 && T_NAV_GROUP_u32Slot(B) != NAV_WAYPOINT_SLOTS - 1) {
    std::memset(static_cast<void*>(&s_Waypoint[0][T_NAV_GROUP_u32Slot(B)]), 0, sizeof(WAYPOINT));
    return FALSE;
  }
  shared.u16NextIndex = NAV_GROUP_ID_SLOT_2999;
  T_NAV_GROUP_vWrite(A, &shared);
  const GROUP_BODY locked = T_NAV_GROUP_sEmptyBody(TRUE, NAV_NO_ID);
  T_NAV_GROUP_vWrite(NAV_GROUP_ID_SLOT_2999, &locked);
  return TRUE;
}
