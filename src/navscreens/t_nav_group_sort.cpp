// Sorting the manager's item list.
#include "navscreens/t_nav_group_sort.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>

#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_track.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "ui/u_convert.h"

namespace {
SORTBY_ORDER s_SortByOrder = SORTBY_ATOZ;
CMP_DATA s_CmpDataList[NAV_GROUP_LIST_MAX];

int iById(const CMP_DATA& a, const CMP_DATA& b) {
  return a.u16ListIDs < b.u16ListIDs ? -1 : (a.u16ListIDs > b.u16ListIDs ? 1 : 0);
}

U8 u8NameAt(const CMP_DATA& c, U32 i) {
  return (c.pcName != nullptr && i < c.u32NameField) ? static_cast<U8>(c.pcName[i]) : 0;
}

// Byte order of two names, each ending at its NUL or its field.
int iNameBytes(const CMP_DATA& a, const CMP_DATA& b) {
  const U32 n = std::max(a.u32NameField, b.u32NameField);
  for (U32 i = 0; i < n; ++i) {
    const U8 x = u8NameAt(a, i), y = u8NameAt(b, i);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) break;
  }
  return 0;
}

U8 u8Fold(U8 c) { return (c >= 'A' && c <= 'Z') ? static_cast<U8>(c + 0x20) : c; }

// Negative when a is smaller, comparing letters without case and, at the
// first place they differ only in case, the small letter as the greater.
int iNameFolded(const CMP_DATA& a, const CMP_DATA& b) {
  const U32 n = std::max(a.u32NameField, b.u32NameField);
  for (U32 i = 0; i < n; ++i) {
    const U8 x = u8NameAt(a, i), y = u8NameAt(b, i);
    if (x == y) {
      if (x == 0) break;
      continue;
    }
    const int d = static_cast<int>(u8Fold(x)) - static_cast<int>(u8Fold(y));
    if (d != 0) return d;
    return static_cast<int>(x) - static_cast<int>(y);
  }
  return 0;
}

template <typename T>
int iAscending(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// A distance that is not a number sorts last.
float fDistanceKey(float f) { return std::isnan(f) ? NAV_SORT_NO_DISTANCE * 2.0f : f; }

double dToUserUnit(double dNm) {
  switch (H_KEY_u32Get(KEY_SUDS)) {
    case U_STAT_MILES: return dNm * 1.150779;
    case U_KM: return dNm * 1.852;
    default: return dNm;
  }
}

// Distances of a waypoint, a route's points and a group's contents.
double dWaypoint(U16 id, POINT ptBoat, BOOLEAN* pbFound) {
  const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id);
  *pbFound = p != nullptr ? TRUE : FALSE;
  return p != nullptr ? T_NAV_GROUP_dDistanceFrom(ptBoat, p->pt) : 0.0;
}

double dRouteNearest(const ROUTE* pRoute, POINT ptBoat) {
  double d = NAV_SORT_NO_DISTANCE;
  if (pRoute == nullptr) return d;
  for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(pRoute); ++i) {
    BOOLEAN bFound = FALSE;
    const double dPoint = dWaypoint(pRoute->anWaypoint[i], ptBoat, &bFound);
    if (bFound && dPoint < d) d = dPoint;
  }
  return d;
}

struct GROUP_DISTANCE {
  POINT ptBoat;
  double dFarthest;
  std::bitset<NAV_WAYPOINT_SLOTS> seen;
  U16 au16Pending[NAV_WAYPOINT_SLOTS];
  U32 u32Pending;
};

BOOLEAN bVisitDistance(U16 id, void* pvUser) {
  auto* p = static_cast<GROUP_DISTANCE*>(pvUser);
  BOOLEAN bFound = FALSE;
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_WAYPOINT: {
      const double d = dWaypoint(id, p->ptBoat, &bFound);
      if (bFound) p->dFarthest = std::max(p->dFarthest, d);
      break;
    }
    case NAV_ITEM_ROUTE:
      if (const ROUTE* pRoute = T_NAV_GROUP_pRoute(id)) {
        for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(pRoute); ++i) {
          const double d = dWaypoint(pRoute->anWaypoint[i], p->ptBoat, &bFound);
          if (bFound) p->dFarthest = std::max(p->dFarthest, d);
        }
      }
      break;
    case NAV_ITEM_GROUP: {
      const U32 u32Slot = T_NAV_TWR_u32GroupSlot(id);
      if (u32Slot < NAV_WAYPOINT_SLOTS && !p->seen.test(u32Slot) && p->u32Pending < NAV_WAYPOINT_SLOTS) {
        p->seen.set(u32Slot);
        p->au16Pending[p->u32Pending++] = id;
      }
      break;
    }
    default: break;
  }
  return TRUE;
}

double dGroupFarthest(U16 u16Group, POINT ptBoat) {
  static GROUP_DISTANCE s_Walk;
  s_Walk.ptBoat = ptBoat;
  s_Walk.dFarthest = 0.0;
  s_Walk.seen.reset();
  s_Walk.u32Pending = 0;
  (void)bVisitDistance(u16Group, &s_Walk);
  while (s_Walk.u32Pending > 0) {
    (void)T_NAV_GROUP_bForEachMember(s_Walk.au16Pending[--s_Walk.u32Pending], bVisitDistance, &s_Walk);
  }
  return s_Walk.dFarthest;
}

double dWakeline(U16 id, POINT ptBoat) {
  const U32 n = T_NAV_TWR_u32WakelineIndex(id);
  T_NAV_vSetWakelineClosest(n);
  const WAKELINE* p = T_NAV_pGetWakeline(static_cast<U16>(n));
  if (p == nullptr) return NAV_SORT_NO_DISTANCE;
  const U32 u32Points = T_NAV_TWR_u32WakelinePoints(&p->tHeader);
  if (u32Points == 0) return NAV_SORT_NO_DISTANCE;
  const U32 i = std::min(p->tHeader.u32ClosestTP, u32Points - 1);
  return T_NAV_GROUP_dDistanceFrom(ptBoat, p->aTrackPoints[i]);
}

// The comparisons, here where the sort can inline them.
inline int iA2Z(const CMP_DATA& a, const CMP_DATA& b) {
  const int i = iNameBytes(a, b);
  return i != 0 ? i : iById(a, b);
}
inline int iZ2A(const CMP_DATA& a, const CMP_DATA& b) {
  const int i = iNameFolded(a, b);
  return i != 0 ? -i : iById(a, b);
}
inline int iNewest(const CMP_DATA& a, const CMP_DATA& b) {
  const int i = iAscending(b.u32Time, a.u32Time);
  return i != 0 ? i : iById(a, b);
}
inline int iOldest(const CMP_DATA& a, const CMP_DATA& b) {
  const int i = iAscending(a.u32Time, b.u32Time);
  return i != 0 ? i : iById(a, b);
}
inline int iDistance(const CMP_DATA& a, const CMP_DATA& b) {
  const int i = iAscending(fDistanceKey(a.fDistance), fDistanceKey(b.fDistance));
  return i != 0 ? i : iById(a, b);
}
// Higher codes first; within a code, names in byte order.
inline int iIcon(const CMP_DATA& a, const CMP_DATA& b) {
  int i = iAscending(b.u16Icon, a.u16Icon);
  if (i == 0) i = iNameBytes(a, b);
  return i != 0 ? i : iById(a, b);
}

template <int (*CMP)(const CMP_DATA&, const CMP_DATA&)>
void vSortWith(CMP_DATA* p, U32 n) {
  std::sort(p, p + n, [](const CMP_DATA& a, const CMP_DATA& b) { return CMP(a, b) < 0; });
}
}  // namespace

// ---- comparisons ----

int T_NAV_GROUP_iCmpA2Z(const CMP_DATA& a, const CMP_DATA& b) { return iA2Z(a, b); }
int T_NAV_GROUP_iiCmpZ2A(const CMP_DATA& a, const CMP_DATA& b) { return iZ2A(a, b); }
int T_NAV_GROUP_iCmpNewest(const CMP_DATA& a, const CMP_DATA& b) { return iNewest(a, b); }
int T_NAV_GROUP_iCmpOldest(const CMP_DATA& a, const CMP_DATA& b) { return iOldest(a, b); }
int T_NAV_GROUP_iCmpDistance(const CMP_DATA& a, const CMP_DATA& b) { return iDistance(a, b); }
int T_NAV_GROUP_iCmpIcon(const CMP_DATA& a, const CMP_DATA& b) { return iIcon(a, b); }

void T_NAV_GROUP_vSortKeys(CMP_DATA* pKeys, U32 n, SORTBY_ORDER order) {
  if (pKeys == nullptr) return;
  switch (order) {
    case SORTBY_ZTOA: vSortWith<iZ2A>(pKeys, n); break;
    case SORTBY_NEWEST: vSortWith<iNewest>(pKeys, n); break;
    case SORTBY_OLDEST: vSortWith<iOldest>(pKeys, n); break;
    case SORTBY_DISTANCE: vSortWith<iDistance>(pKeys, n); break;
    case SORTBY_ICON: vSortWith<iIcon>(pKeys, n); break;
    default: vSortWith<iA2Z>(pKeys, n); break;
  }
}

// ---- keys ----

CMP_DATA T_NAV_GROUP_sSortKey(U16 id, SORTBY_ORDER order, POINT ptBoat) {
  CMP_DATA c{};
  c.u16ListIDs = id;
  const BOOLEAN bDistance = order == SORTBY_DISTANCE ? TRUE : FALSE;
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_WAYPOINT:
      if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id)) {
        c = CMP_DATA{p->sName, sizeof p->sName, p->u32DateTime, 0.0f, p->u8Icon, id};
        if (bDistance) c.fDistance = static_cast<float>(T_NAV_GROUP_dDistanceFrom(ptBoat, p->pt));
      }
      break;
    case NAV_ITEM_GROUP:
      if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) {
        c = CMP_DATA{p->sName, sizeof p->sName, p->u32DateTime, 0.0f, NAV_SORT_ICON_GROUP, id};
        if (bDistance) c.fDistance = static_cast<float>(dGroupFarthest(id, ptBoat));
      }
      break;
    case NAV_ITEM_ROUTE:
      if (const ROUTE* p = T_NAV_GROUP_pRoute(id)) {
        c = CMP_DATA{p->sName, sizeof p->sName, p->u32DateTime, NAV_SORT_NO_DISTANCE, NAV_SORT_ICON_ROUTE, id};
        if (bDistance) c.fDistance = static_cast<float>(dRouteNearest(p, ptBoat));
      }
      break;
    case NAV_ITEM_TRACK:
      if (const TRACK_HEADER* p = T_NAV_GROUP_pTrackHeader(id)) {
        c = CMP_DATA{p->sName, sizeof p->sName, p->u32DateTime, 0.0f, NAV_SORT_ICON_TRACK, id};
      }
      break;
    case NAV_ITEM_WAKELINE:
      if (const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(id)) {
        c = CMP_DATA{p->sName, sizeof p->sName, p->u32DateTime, 0.0f, NAV_SORT_ICON_WAKELINE, id};
        if (bDistance) c.fDistance = static_cast<float>(dWakeline(id, ptBoat));
      }
      break;
    default: break;
  }
  return c;
}

// ---- sorting ----

void T_NAV_GROUP_vSortByOrder(SORTBY_ORDER order) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U32 n = std::min<U32>(s.s_u16ListCount, NAV_GROUP_LIST_MAX);
  // One fix for the whole sort: every distance measured from the same place.
  const POINT ptBoat = order == SORTBY_DISTANCE ? T_NAV_GROUP_ptBoat() : POINT{0, 0};
  for (U32 i = 0; i < n; ++i) s_CmpDataList[i] = T_NAV_GROUP_sSortKey(s.s_u16ListIDs[i], order, ptBoat);
  T_NAV_GROUP_vSortKeys(s_CmpDataList, n, order);
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  U32 u32Written = 0;
  for (U32 i = 0; i < n; ++i) {
    if (s_CmpDataList[i].u16ListIDs != u16Root) s.s_u16ListIDs[u32Written++] = s_CmpDataList[i].u16ListIDs;
  }
  std::fill(s.s_u16ListIDs + u32Written, s.s_u16ListIDs + NAV_GROUP_LIST_MAX, NAV_NO_ID);
  s.s_u16ListCount = static_cast<U16>(u32Written);
  std::fill(s_CmpDataList, s_CmpDataList + n, CMP_DATA{});
}

void T_NAV_GROUP_vShowItemListSortByOrder() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_vSortByOrder(s_SortByOrder);
  T_NAV_GROUP_vRebuildShownRows(0);
  T_NAV_GROUP_rState().s_u16HighlightIndex = NAV_NO_ID;
}

SORTBY_ORDER T_NAV_GROUP_eSortOrder() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return s_SortByOrder;
}

void T_NAV_GROUP_vSetSortOrder(SORTBY_ORDER order) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_SortByOrder = order < SORTBY_ORDERS ? order : SORTBY_ATOZ;
}

BOOLEAN T_NAV_GROUP_bStepSortOrder(CURSOR_POSITION eCursor) {
  BOOLEAN bMoved = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    const BOOLEAN bListed = (s.s_GroupMgrMode != MODE_SEARCH &&
                             T_NAV_GROUP_eItemKind(s.s_u16CurrentGroupID) != NAV_ITEM_ROUTE)
                                ? TRUE
                                : FALSE;
    if (bListed && eCursor == CURSOR_EAST && s_SortByOrder < SORTBY_ICON) {
      T_NAV_GROUP_vSetSortOrder(static_cast<SORTBY_ORDER>(s_SortByOrder + 1));
      bMoved = TRUE;
    } else if (bListed && eCursor == CURSOR_WEST && s_SortByOrder > SORTBY_ATOZ) {
      T_NAV_GROUP_vSetSortOrder(static_cast<SORTBY_ORDER>(s_SortByOrder - 1));
      bMoved = TRUE;
    }
    if (bMoved) T_NAV_GROUP_vShowItemListSortByOrder();
  }
  if (bMoved) {
    T_NAV_GROUP_vGoodClick();
  } else {
    T_NAV_GROUP_vBadClick();
  }
  return bMoved;
}

// ---- distances ----

POINT T_NAV_GROUP_ptBoat() {
  S32 x = 0, y = 0;
  if (!H_KEY_bRead(KEY_ILON, &x) || !H_KEY_bRead(KEY_ILAT, &y)) return POINT{0, 0};
  return POINT{x, y};
}

double T_NAV_GROUP_dDistanceFrom(POINT ptFrom, POINT pt) {
  double dCourse = 0.0, dNm = 0.0;
  POSITION a{}, b{};
  (void)nv_RouteAngle(&ptFrom, &pt, &dCourse);
  if (NV_bIsError(nv_MeterToDegr(&ptFrom, &a)) || NV_bIsError(nv_MeterToDegr(&pt, &b))) return 0.0;
  (void)nv_CalcDistance(&a, &b, dCourse, &dNm);
  return dToUserUnit(dNm);
}

void T_NAV_GROUP_vCalDistance(POINT position, double* pOut) {
  if (pOut != nullptr) *pOut = T_NAV_GROUP_dDistanceFrom(T_NAV_GROUP_ptBoat(), position);
}

void T_NAV_GROUP_vCalGroupDistance(U16 u16Group, double* pOut) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (pOut != nullptr) *pOut = dGroupFarthest(u16Group, T_NAV_GROUP_ptBoat());
}

void T_NAV_GROUP_vSortTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_SortByOrder = SORTBY_ATOZ;
}
TEST_RESET(TEST_RESET_UI + 6, T_NAV_GROUP_vSortTestReset);
