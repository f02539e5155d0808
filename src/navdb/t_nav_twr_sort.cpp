// Sorted lists and their comparators. A sort by distance first reads the
// boat's position once, then computes each listed waypoint's distance once
// into the cache (16,384 entries by waypoint id, -1.0 not yet computed), so
// the comparisons, O(n log n) of them over up to 12,000 entries, only read
// it. Every comparator is a total order: equal keys fall back to the item's
// id, dates and distances are compared without subtracting, so no pair is
// "after" both ways and the sort's result is a permutation that any sort
// gives alike.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <iterator>

#include "chartlib/nv_calc.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_sort.h"

// The distance cache and the boat of the sort in progress (under the lock).
double s_adDistance[NAV_WAYPOINT_IDS];
POINT s_ptBoatMM;
POSITION s_posBoat;

namespace {

template <class T>
int nOrder(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

U16 u16Id(const void* p) { return *static_cast<const U16*>(p); }
const ST_POINT_TYPE_INDEX& rPoint(const void* p) { return *static_cast<const ST_POINT_TYPE_INDEX*>(p); }

const WAYPOINT* pWaypoint(U16 id) { return T_NAV_pGetWaypoint(id); }

int nNames(const char* a, const char* b, size_t n) {
  const int r = strncmp(a, b, n);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The key that orders points of equal names, dates or distances.
U32 u32PointKey(const ST_POINT_TYPE_INDEX& p) {
  return (static_cast<U32>(p.nType) << 20) | (static_cast<U32>(p.nIndex) << 4) | (p.nRouteStartEnd << 2) |
         p.nWakelineStartEnd;
}

U32 u32EndOf(const ST_POINT_TYPE_INDEX& p) {
  return p.nType == NAV_POINT_ROUTE ? p.nRouteStartEnd : (p.nType == NAV_POINT_WAKELINE ? p.nWakelineStartEnd : 0u);
}

// Two ends of one route or Wakeline: its start first. 2 when not one item.
int nSameItem(const ST_POINT_TYPE_INDEX& a, const ST_POINT_TYPE_INDEX& b) {
  if (a.nIndex != b.nIndex || a.nType != b.nType || (a.nType != NAV_POINT_WAKELINE && a.nType != NAV_POINT_ROUTE)) {
    return 2;
  }
  const U32 ea = u32EndOf(a), eb = u32EndOf(b);
  if (ea == eb) return 0;
  if (ea == NAV_POINT_START) return -1;
  if (eb == NAV_POINT_START) return 1;
  return nOrder(ea, eb);
}

using COMPARATOR = int (*)(const void*, const void*);

template <class T>
void vSort(T* pBegin, T* pEnd, COMPARATOR pfCompare) {
  std::sort(pBegin, pEnd, [pfCompare](const T& a, const T& b) { return pfCompare(&a, &b) < 0; });
}

void vReadBoat() {
  s_ptBoatMM = T_NAV_TWR_ptBoat();
  if (nv_MeterToDegr(&s_ptBoatMM, &s_posBoat) != NV_OK) s_posBoat = POSITION{0.0, 0.0};
}

void vResetDistances() { std::fill(std::begin(s_adDistance), std::end(s_adDistance), -1.0); }

BOOLEAN bListed(U8 u8Status, BOOLEAN bIncludeTemp) {
  return (u8Status == WAYPOINT_STATUS_SAVED || (bIncludeTemp && u8Status == WAYPOINT_STATUS_TEMPORARY)) ? TRUE : FALSE;
}

U32 u32Tables(BOOLEAN bIncludeNonLocal) { return bIncludeNonLocal ? NAV_WAYPOINT_TABLES : 1u; }

COMPARATOR pfWaypointComparator(NAV_WPT_SORT_ORDER e) {
  if (e == NAV_WPT_SORT_BY_DISTANCE) return T_NAV_nCompareWaypointsByDistance;
  if (e == NAV_WPT_SORT_BY_TIME) return T_NAV_nCompareWaypointsByTime;
  return T_NAV_nCompareWaypointsByName;
}

COMPARATOR pfPointComparator(NAV_WPT_SORT_ORDER e) {
  if (e == NAV_WPT_SORT_BY_DISTANCE) return T_NAV_nCompareTwrPointsByDistance;
  if (e == NAV_WPT_SORT_BY_TIME) return T_NAV_nCompareTwrPointsByTime;
  return T_NAV_nCompareTwrPointsByName;
}

// Computes the listed waypoints' distances before the sort (each once).
void vPrepareDistances(const U16* pIds, U32 n) {
  vResetDistances();
  vReadBoat();
  for (U32 i = 0; i < n; ++i) (void)T_NAV_TWR_dWaypointDistance(pIds[i]);
}

// Sorts ids by their cached distance, then id: the order of
// T_NAV_nCompareWaypointsByDistance, with each key read once into a pair.
struct DISTANCE_KEY {
  double d;
  U16 id;
};
DISTANCE_KEY s_aDistanceKeys[NAV_SORTED_WAYPOINTS_MAX];  // under the lock

void vSortByDistance(U16* pBegin, U16* pEnd) {
  const U32 n = static_cast<U32>(pEnd - pBegin);
  for (U32 i = 0; i < n; ++i) s_aDistanceKeys[i] = DISTANCE_KEY{s_adDistance[pBegin[i]], pBegin[i]};
  std::sort(s_aDistanceKeys, s_aDistanceKeys + n,
            [](const DISTANCE_KEY& a, const DISTANCE_KEY& b) { return a.d < b.d || (a.d == b.d && a.id < b.id); });
  for (U32 i = 0; i < n; ++i) pBegin[i] = s_aDistanceKeys[i].id;
}

ST_POINT_TYPE_INDEX sPoint(U32 u32Type, U32 u32Index, U32 u32End) {
  ST_POINT_TYPE_INDEX p{};
  p.nType = u32Type & 0xFu;
  p.nIndex = u32Index & 0xFFFFu;
  if (u32Type == NAV_POINT_ROUTE) p.nRouteStartEnd = u32End & 3u;
  if (u32Type == NAV_POINT_WAKELINE) p.nWakelineStartEnd = u32End & 3u;
  return p;
}

// Appends a route or Wakeline once, or as its start and its end.
void vAppendEnds(ST_POINT_TYPE_INDEX* pList, U32* pn, U32 u32Type, U32 u32Index, BOOLEAN bEnds) {
  if (!bEnds) {
    pList[(*pn)++] = sPoint(u32Type, u32Index, NAV_POINT_WHOLE);
    return;
  }
  pList[(*pn)++] = sPoint(u32Type, u32Index, NAV_POINT_START);
  pList[(*pn)++] = sPoint(u32Type, u32Index, NAV_POINT_END);
}

}  // namespace

double T_NAV_TWR_dWaypointDistance(U16 id) {
  if (id >= NAV_WAYPOINT_IDS) return -1.0;
  if (s_adDistance[id] >= 0.0) return s_adDistance[id];
  const WAYPOINT* p = pWaypoint(id);
  if (p == nullptr) return -1.0;
  double dCourse = 0.0, dNM = DBL_MAX;
  POSITION pos{};
  (void)nv_RouteAngle(&s_ptBoatMM, &p->pt, &dCourse);
  if (nv_MeterToDegr(&p->pt, &pos) != NV_OK || NV_bIsError(nv_CalcDistance(&s_posBoat, &pos, dCourse, &dNM))) {
    dNM = DBL_MAX;  // a position the charts cannot place sorts last
  }
  s_adDistance[id] = dNM;
  return dNM;
}

double T_NAV_TWR_dDistanceFromBoat(const POINT& pt) {
  double dCourse = 0.0, dNM = -1.0;
  POSITION pos{};
  (void)nv_RouteAngle(&s_ptBoatMM, &pt, &dCourse);
  if (nv_MeterToDegr(&pt, &pos) != NV_OK || NV_bIsError(nv_CalcDistance(&s_posBoat, &pos, dCourse, &dNM))) return -1.0;
  return dNM;
}

void T_NAV_TWR_vReadBoatForDistances() { vReadBoat(); }

// ---- comparators ----

int T_NAV_nCompareWaypointsByName(const void* p1, const void* p2) {
  const U16 a = u16Id(p1), b = u16Id(p2);
  const int r = nNames(pWaypoint(a)->sName, pWaypoint(b)->sName, sizeof(WAYPOINT::sName));
  return r != 0 ? r : nOrder(a, b);
}

int T_NAV_nCompareWaypointsByTime(const void* p1, const void* p2) {
  const U16 a = u16Id(p1), b = u16Id(p2);
  const int r = nOrder(pWaypoint(b)->u32DateTime, pWaypoint(a)->u32DateTime);  // newest first
  return r != 0 ? r : nOrder(a, b);
}

int T_NAV_nCompareWaypointsByDistance(const void* p1, const void* p2) {
  const U16 a = u16Id(p1), b = u16Id(p2);
  const int r = nOrder(T_NAV_TWR_dWaypointDistance(a), T_NAV_TWR_dWaypointDistance(b));
  return r != 0 ? r : nOrder(a, b);
}

int T_NAV_nCompareRouteNames(const void* p1, const void* p2) {
  const U16 a = u16Id(p1), b = u16Id(p2);
  const int r = nNames(s_Route[a % NAV_ROUTES].sName, s_Route[b % NAV_ROUTES].sName, sizeof(ROUTE::sName));
  return r != 0 ? r : nOrder(a, b);
}

int T_NAV_nCompareTracks(const void* p1, const void* p2) {
  const U16 a = u16Id(p1), b = u16Id(p2);
  const int r = nNames(s_TrackHeader[a % NAV_TRACKS].sName, s_TrackHeader[b % NAV_TRACKS].sName,
                       sizeof(TRACK_HEADER::sName));
  return r != 0 ? r : nOrder(a, b);
}

int T_NAV_nCompareWakelineNames(const void* p1, const void* p2) {
  const U16 a = u16Id(p1), b = u16Id(p2);
  const int r = nNames(s_Wakeline[a % NAV_WAKELINES].tHeader.sName, s_Wakeline[b % NAV_WAKELINES].tHeader.sName,
                       sizeof(WAKELINE_HEADER::sName));
  return r != 0 ? r : nOrder(a, b);
}

int T_NAV_nCompareWakelinesByName(const void* p1, const void* p2) { return T_NAV_nCompareWakelineNames(p1, p2); }

int T_NAV_nCompareWakelinesByTime(const void* p1, const void* p2) {
  const U16 a = u16Id(p1), b = u16Id(p2);
  const int r = nOrder(s_Wakeline[b % NAV_WAKELINES].tHeader.u32DateTime, s_Wakeline[a % NAV_WAKELINES].tHeader.u32DateTime);
  return r != 0 ? r : nOrder(a, b);
}

int T_NAV_nCompareWakelinesByDistance(const void* p1, const void* p2) {
  const U16 a = u16Id(p1), b = u16Id(p2);
  const int r = nOrder(s_Wakeline[a % NAV_WAKELINES].tHeader.u32ClosestDTG, s_Wakeline[b % NAV_WAKELINES].tHeader.u32ClosestDTG);
  return r != 0 ? r : nOrder(a, b);
}

int T_NAV_nCompareTwrPointsByName(const void* p1, const void* p2) {
  const ST_POINT_TYPE_INDEX &a = rPoint(p1), &b = rPoint(p2);
  const int nSame = nSameItem(a, b);
  if (nSame != 2) return nSame;
  char acA[24], acB[24];
  T_NAV_vGetTwrPointName(&a, acA, sizeof acA, FALSE);
  T_NAV_vGetTwrPointName(&b, acB, sizeof acB, FALSE);
  const int r = nNames(acA, acB, sizeof acA);
  return r != 0 ? r : nOrder(u32PointKey(a), u32PointKey(b));
}

int T_NAV_nCompareTwrPointsByTime(const void* p1, const void* p2) {
  const ST_POINT_TYPE_INDEX &a = rPoint(p1), &b = rPoint(p2);
  const int nSame = nSameItem(a, b);
  if (nSame != 2) return nSame;
  U32 u32A = 0, u32B = 0;
  POINT pt{};
  T_NAV_vGetTwrPointDateTime(&a, &u32A, &pt);
  T_NAV_vGetTwrPointDateTime(&b, &u32B, &pt);
  const int r = nOrder(u32B, u32A);  // newest first
  return r != 0 ? r : nOrder(u32PointKey(a), u32PointKey(b));
}

int T_NAV_nCompareTwrPointsByDistance(const void* p1, const void* p2) {
  const ST_POINT_TYPE_INDEX &a = rPoint(p1), &b = rPoint(p2);
  const int nSame = nSameItem(a, b);
  if (nSame != 2) return nSame;
  const int r = nOrder(T_NAV_dGetTwrPointDistance(&a), T_NAV_dGetTwrPointDistance(&b));
  return r != 0 ? r : nOrder(u32PointKey(a), u32PointKey(b));
}

// ---- lists ----

void T_NAV_vGetSortedWaypoints(NAV_WPT_SORT_ORDER eSortBy, S32* pnCount, U16* pu16Ids, BOOLEAN bIncludeTempWaypoints,
                               BOOLEAN bIncludeNonLocalWaypoints) {
  if (pnCount == nullptr || pu16Ids == nullptr) return;
  U32 nMob = 0, nOther = 0;
  {
    const NAV_DATA_LOCK lock;
    const U32 nTables = u32Tables(bIncludeNonLocalWaypoints);
    for (U32 t = 0; t < nTables; ++t) {
      for (const WAYPOINT& w : s_Waypoint[t]) {
        nMob += w.u8Status == WAYPOINT_STATUS_MOB ? 1u : 0u;
        nOther += bListed(w.u8Status, bIncludeTempWaypoints) ? 1u : 0u;
      }
    }
    U32 iMob = 0, iOther = nMob;
    for (U32 t = 0; t < nTables; ++t) {
      for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
        const U8 u8Status = s_Waypoint[t][s].u8Status;
        const U16 id = T_NAV_TWR_u16MakeWaypointId(t, s);
        if (u8Status == WAYPOINT_STATUS_MOB) pu16Ids[iMob++] = id;
        else if (bListed(u8Status, bIncludeTempWaypoints)) pu16Ids[iOther++] = id;
      }
    }
    if (eSortBy == NAV_WPT_SORT_BY_DISTANCE) {
      vPrepareDistances(pu16Ids, nMob + nOther);
      vSortByDistance(pu16Ids, pu16Ids + nMob);
      vSortByDistance(pu16Ids + nMob, pu16Ids + nMob + nOther);
    } else {
      const COMPARATOR pf = pfWaypointComparator(eSortBy);
      vSort(pu16Ids, pu16Ids + nMob, pf);
      vSort(pu16Ids + nMob, pu16Ids + nMob + nOther, pf);
    }
  }
  *pnCount = static_cast<S32>(nMob + nOther);
}

void T_NAV_vGetSortedPointsList(NAV_WPT_SORT_ORDER eSortBy, S32* pnCount, ST_POINT_TYPE_INDEX* pList,
                                BOOLEAN bIncludeTempWaypoints, BOOLEAN bIncludeNonLocalWaypoints,
                                BOOLEAN bPivoraConnected, BOOLEAN bInclWklnStartEnd) {
  if (pnCount == nullptr || pList == nullptr) return;
  U32 nMob = 0, n = 0;
  {
    const NAV_DATA_LOCK lock;
    const U32 nTables = u32Tables(bIncludeNonLocalWaypoints);
    const auto bHoldfast = [](const WAYPOINT& w) { return w.u8Icon == PIVORA_HOLDFAST_ICON; };
    if (eSortBy == NAV_WPT_SORT_BY_HOLDFASTS) {
      for (U32 t = 0; t < nTables; ++t) {
        for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
          const WAYPOINT& w = s_Waypoint[t][s];
          if (bHoldfast(w) && bListed(w.u8Status, bIncludeTempWaypoints)) {
            pList[n++] = sPoint(NAV_POINT_WAYPOINT, T_NAV_TWR_u16MakeWaypointId(t, s), NAV_POINT_WHOLE);
          }
        }
      }
    } else if (eSortBy <= NAV_WPT_SORT_BY_WAYPOINTS) {
      const BOOLEAN bNoHoldfasts = eSortBy == NAV_WPT_SORT_BY_WAYPOINTS ? TRUE : FALSE;
      // Two passes: the man-overboard block, then the others.
      for (U32 u32Pass = 0; u32Pass < 2; ++u32Pass) {
        for (U32 t = 0; t < nTables; ++t) {
          for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
            const WAYPOINT& w = s_Waypoint[t][s];
            const BOOLEAN bTake = u32Pass == 0 ? (w.u8Status == WAYPOINT_STATUS_MOB ? TRUE : FALSE)
                                               : bListed(w.u8Status, bIncludeTempWaypoints);
            if (bTake && !(bNoHoldfasts && bHoldfast(w))) {
              pList[n++] = sPoint(NAV_POINT_WAYPOINT, T_NAV_TWR_u16MakeWaypointId(t, s), NAV_POINT_WHOLE);
            }
          }
        }
        if (u32Pass == 0) nMob = n;
      }
    }
    const BOOLEAN bMixed = eSortBy <= NAV_WPT_SORT_BY_DISTANCE ? TRUE : FALSE;
    if (bPivoraConnected && (bMixed || eSortBy == NAV_WPT_SORT_BY_WAKELINES)) {
      for (U32 w = 0; w < NAV_WAKELINES; ++w) {
        if (s_Wakeline[w].tHeader.nCount != 0) vAppendEnds(pList, &n, NAV_POINT_WAKELINE, w, bInclWklnStartEnd);
      }
    }
    if (bMixed || eSortBy == NAV_WPT_SORT_BY_ROUTES) {
      for (U32 r = 0; r < NAV_ROUTES; ++r) {
        if (T_NAV_TWR_bIsRouteUsed(&s_Route[r])) vAppendEnds(pList, &n, NAV_POINT_ROUTE, r, bInclWklnStartEnd);
      }
    }
    if (eSortBy == NAV_WPT_SORT_BY_DISTANCE) {
      vResetDistances();
      vReadBoat();
      for (U32 i = 0; i < n; ++i) {
        if (pList[i].nType == NAV_POINT_WAYPOINT) (void)T_NAV_TWR_dWaypointDistance(static_cast<U16>(pList[i].nIndex));
      }
    }
    const COMPARATOR pf = pfPointComparator(eSortBy);
    vSort(pList, pList + nMob, pf);
    vSort(pList + nMob, pList + n, pf);
  }
  *pnCount = static_cast<S32>(n);
}

void T_NAV_vGetRoutes(S32* pnCount, U16* pu16Slots) {
  if (pnCount == nullptr || pu16Slots == nullptr) return;
  U32 n = 0;
  {
    const NAV_DATA_LOCK lock;
    for (U16 r = 0; r < NAV_ROUTES; ++r) {
      if (T_NAV_TWR_bIsRouteUsed(&s_Route[r])) pu16Slots[n++] = r;
    }
    vSort(pu16Slots, pu16Slots + n, T_NAV_nCompareRouteNames);
  }
  *pnCount = static_cast<S32>(n);
}

void T_NAV_vGetTracks(S32* pnCount, U16* pu16Slots) {
  if (pnCount == nullptr || pu16Slots == nullptr) return;
  U32 n = 0;
  {
    const NAV_DATA_LOCK lock;
    for (U16 t = 0; t < NAV_TRACKS; ++t) {
      if (s_TrackHeader[t].u16Count != 0) pu16Slots[n++] = t;
    }
    vSort(pu16Slots, pu16Slots + n, T_NAV_nCompareTracks);
  }
  *pnCount = static_cast<S32>(n);
}

void T_NAV_vGetWakelines(U32* pnCount, U16* pu16Slots) {
  if (pnCount == nullptr || pu16Slots == nullptr) return;
  U32 n = 0;
  {
    const NAV_DATA_LOCK lock;
    for (U16 w = 0; w < NAV_WAKELINES; ++w) {
      if (s_Wakeline[w].tHeader.nCount != 0) pu16Slots[n++] = w;
    }
    vSort(pu16Slots, pu16Slots + n, T_NAV_nCompareWakelineNames);
  }
  *pnCount = n;
}

void T_NAV_vGetSortedWakelines(NAV_WPT_SORT_ORDER eSortBy, U32 u32Count, U16* pu16Slots) {
  if (pu16Slots == nullptr) return;
  const NAV_DATA_LOCK lock;
  COMPARATOR pf = T_NAV_nCompareWakelinesByName;
  if (eSortBy == NAV_WPT_SORT_BY_DISTANCE) pf = T_NAV_nCompareWakelinesByDistance;
  if (eSortBy == NAV_WPT_SORT_BY_TIME) pf = T_NAV_nCompareWakelinesByTime;
  vSort(pu16Slots, pu16Slots + u32Count, pf);
}
