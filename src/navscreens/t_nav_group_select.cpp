// The selection list and its toggle.
#include "navscreens/t_nav_group_select.h"

#include <algorithm>
#include <bitset>

#include "generated/g_mutexes.h"
#include "runtime/l_mutex.h"

namespace {

struct ENTRY {
  U16 id, parent, grandparent;
};

// The list being built by a toggle; it replaces the selection only whole.
struct SELECTION_WORK {
  ENTRY a[NAV_GROUP_LIST_MAX];
  U32 n;
  BOOLEAN bOverflow;
};
SELECTION_WORK s_Work;

void vAdd(SELECTION_WORK* w, U16 id, U16 parent, U16 grandparent) {
  if (w->n >= NAV_GROUP_LIST_MAX) {
    w->bOverflow = TRUE;
    return;
  }
  w->a[w->n++] = ENTRY{id, parent, grandparent};
}

// The group X's entries except E (and except empty entries and ids of no kind).
struct GROUP_SPLIT {
  SELECTION_WORK* w;
  U16 x, parent, except;
};
BOOLEAN bSplitVisit(U16 id, void* pvUser) {
  auto* p = static_cast<GROUP_SPLIT*>(pvUser);
  const NAV_GROUP_ITEM_KIND e = T_NAV_GROUP_eItemKind(id);
  if (id != p->except && e != NAV_ITEM_NONE && e != NAV_ITEM_OTHER) vAdd(p->w, id, p->x, p->parent);
  return p->w->bOverflow ? FALSE : TRUE;
}

// Whether S contains the directory D: S is D or lies above it by parent links
// (from D's parent group when D is a route).
BOOLEAN bContains(U16 s, U16 d, U16 pd) {
  if (s == d) return TRUE;
  if (T_NAV_GROUP_eItemKind(s) != NAV_ITEM_GROUP) return FALSE;
  const U16 from = T_NAV_GROUP_eItemKind(d) == NAV_ITEM_ROUTE ? pd : d;
  return T_NAV_GROUP_bIsGroupOrAncestor(s, from);
}

// Splits S into what it holds besides the row c on the way from the
// directory d up to S.
void vSplit(SELECTION_WORK* w, U16 s, U16 c, U16 d, U16 pd, BOOLEAN* pbRoutePoints) {
  U16 x = d, except = c;
  if (const ROUTE* pRoute = T_NAV_GROUP_pRoute(d)) {
    for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(pRoute); ++i) {
      const U16 point = pRoute->anWaypoint[i];
      if (point == c || T_NAV_GROUP_eItemKind(point) != NAV_ITEM_WAYPOINT) continue;
      vAdd(w, point, d, pd);
      pbRoutePoints[i] = TRUE;
    }
    if (s == d) return;
    x = pd;
    except = d;
  }
  // Bounded: S lies above D by a chain that was walked without a loop.
  for (U32 n = 0; x != NAV_NO_ID && n <= NAV_WAYPOINT_SLOTS && !w->bOverflow; ++n) {
    GROUP_SPLIT split{w, x, T_NAV_GROUP_u16ParentOf(x), except};
    (void)T_NAV_GROUP_bForEachMember(x, bSplitVisit, &split);
    if (s == x) return;
    except = x;
    x = split.parent;
  }
}

// An entry inside the group or route c (selected now as a whole).
BOOLEAN bInside(const ENTRY& e, U16 c) {
  switch (T_NAV_GROUP_eItemKind(c)) {
    case NAV_ITEM_GROUP: {
      const U16 g = T_NAV_GROUP_eItemKind(e.parent) == NAV_ITEM_GROUP ? e.parent : e.grandparent;
      return T_NAV_GROUP_bIsGroupOrAncestor(c, g);
    }
    case NAV_ITEM_ROUTE: return e.parent == c ? TRUE : FALSE;
    default: return FALSE;
  }
}

void vStore(const SELECTION_WORK& w) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  for (U32 i = 0; i < NAV_GROUP_LIST_MAX; ++i) {
    const ENTRY e = i < w.n ? w.a[i] : ENTRY{NAV_NO_ID, NAV_NO_ID, NAV_NO_ID};
    s.s_u16SelectedIDs[i] = e.id;
    s.s_u16SelectedIDParents[i] = e.parent;
    s.s_u16SelectedIDGrandparents[i] = e.grandparent;
  }
  s.s_u16SelectedCount = static_cast<U16>(w.n);
}
}  // namespace

void T_NAV_GROUP_vSelectItem(U32) { (void)T_NAV_GROUP_bToggleSelection(); }

BOOLEAN T_NAV_GROUP_bToggleSelection() {
  BOOLEAN bRefused = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    const U16 c = T_NAV_GROUP_u16HighlightedId();
    const U16 d = s.s_u16CurrentGroupID, pd = s.s_u16ParentGroupID;
    if (c == NAV_NO_ID) return FALSE;
    BOOLEAN abRoutePoints[NAV_ROUTE_POINTS] = {};
    SELECTION_WORK& w = s_Work;
    w.n = 0;
    w.bOverflow = FALSE;
    const U32 n = std::min<U32>(s.s_u16SelectedCount, NAV_GROUP_LIST_MAX);
    // The first entry that selects the row, itself or through a group or
    // route holding the directory; entries the row covers are noted.
    U32 jStop = NAV_GROUP_LIST_MAX;
    BOOLEAN bSplit = FALSE;
    std::bitset<NAV_GROUP_LIST_MAX> covered;
    for (U32 j = 0; j < n; ++j) {
      const ENTRY e{s.s_u16SelectedIDs[j], s.s_u16SelectedIDParents[j], s.s_u16SelectedIDGrandparents[j]};
      if (e.id == c && e.parent == d) {
        jStop = j;
        break;
      }
      if (bContains(e.id, d, pd)) {
        jStop = j;
        bSplit = TRUE;
        break;
      }
      if (bInside(e, c)) covered.set(j);
    }
    for (U32 i = 0; i < n; ++i) {
      const BOOLEAN bDrop = jStop < NAV_GROUP_LIST_MAX ? (i == jStop ? TRUE : FALSE) : (covered.test(i) ? TRUE : FALSE);
      if (!bDrop) vAdd(&w, s.s_u16SelectedIDs[i], s.s_u16SelectedIDParents[i], s.s_u16SelectedIDGrandparents[i]);
    }
    if (bSplit) {
      vSplit(&w, s.s_u16SelectedIDs[jStop], c, d, pd, abRoutePoints);
    } else if (jStop == NAV_GROUP_LIST_MAX) {
      vAdd(&w, c, d, pd);
    }
    if (w.bOverflow) {
      bRefused = TRUE;
    } else {
      vStore(w);
      std::copy(std::begin(abRoutePoints), std::end(abRoutePoints), s.s_bSelectedWaypointInRoute);
    }
  }
  if (bRefused) T_NAV_GROUP_vBadClick();
  return bRefused ? FALSE : TRUE;
}

BOOLEAN T_NAV_GROUP_bItemSelected(U16 item, U16 parent, U16 grandparent) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_GroupMgrMode != MODE_MULTI_SELECT && s.s_GroupMgrMode != MODE_PASTE) return FALSE;
  const U32 n = std::min<U32>(s.s_u16SelectedCount, NAV_GROUP_LIST_MAX);
  for (U32 j = 0; j < n; ++j) {
    const U16 id = s.s_u16SelectedIDs[j];
    if (id == NAV_NO_ID) continue;
    if (id == parent) return TRUE;
    if (id == item && s.s_u16SelectedIDParents[j] == parent) return TRUE;
    if (grandparent != NAV_NO_ID && T_NAV_GROUP_bIsGroupOrAncestor(id, grandparent)) return TRUE;
  }
  return FALSE;
}

void T_NAV_GROUP_vClearSelection() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_Work.n = 0;
  vStore(s_Work);
  std::fill(std::begin(T_NAV_GROUP_rState().s_bSelectedWaypointInRoute),
            std::end(T_NAV_GROUP_rState().s_bSelectedWaypointInRoute), FALSE);
}

void T_NAV_GROUP_vDropVanishedSelections() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  SELECTION_WORK& w = s_Work;
  w.n = 0;
  w.bOverflow = FALSE;
  const U32 n = std::min<U32>(s.s_u16SelectedCount, NAV_GROUP_LIST_MAX);
  for (U32 i = 0; i < n; ++i) {
    if (T_NAV_GROUP_bItemExists(s.s_u16SelectedIDs[i])) {
      vAdd(&w, s.s_u16SelectedIDs[i], s.s_u16SelectedIDParents[i], s.s_u16SelectedIDGrandparents[i]);
    }
  }
  vStore(w);
}
