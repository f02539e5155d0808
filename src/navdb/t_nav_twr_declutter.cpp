// Duplicate and declutter tables over the four waypoint tables (up to 12,000
// waypoints). A full rebuild does not compare every pair: duplicates are
// found by sorting the waypoints by content, and the declutter pass sorts
// them by y and compares only the pairs whose vertical pixel distance lies
// within an icon's band, which is where any of the table's rules can act.
// Each pair is still judged with the source being the lower id, exactly as
// the one-waypoint comparison does, so both give the same tables. The work
// arrays are static and guarded by RES_NAV_DATA with the tables.
#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <cstring>

#include "nav/t_nav_icons.h"
#include "nav/u_nav_standin.h"
#include "navdb/t_nav_network.h"
#include "navdb/t_nav_twr_int.h"
#include "ui/g_icon.h"

namespace {

struct ENTRY {
  U16 id;
  POINT pt;
};
ENTRY s_aEntries[NAV_WAYPOINT_TABLES * NAV_WAYPOINT_SLOTS];

const WAYPOINT& rWaypoint(U32 id) { return s_Waypoint[(id >> 12) & 3u][id & 0xFFFu]; }

// Calls fn(id) for every comparable waypoint from the start id on: the start
// table up to its mark, then the later tables from slot 0.
template <class FN>
void vForEachFrom(U32 u32Start, FN&& fn) {
  U32 u32Slot = u32Start & 0xFFFu;
  for (U32 t = (u32Start >> 12) & 3u; t < NAV_WAYPOINT_TABLES; ++t, u32Slot = 0) {
    const U32 u32End = static_cast<U32>(std::clamp<S32>(s_nMaxUsedWaypointIndex[t], 0, NAV_WAYPOINT_SLOTS));
    for (U32 s = u32Slot; s < u32End; ++s) {
      if (T_NAV_TWR_bIsWaypointStatus(s_Waypoint[t][s].u8Status)) fn(T_NAV_TWR_u16MakeWaypointId(t, s));
    }
  }
}

// Orders waypoints by the content that makes two of them equal.
int nCompareContent(const WAYPOINT& a, const WAYPOINT& b) {
  if (a.u8Icon != b.u8Icon) return a.u8Icon < b.u8Icon ? -1 : 1;
  if (a.u16Depth != b.u16Depth) return a.u16Depth < b.u16Depth ? -1 : 1;
  if (a.u32DateTime != b.u32DateTime) return a.u32DateTime < b.u32DateTime ? -1 : 1;
  if (a.pt.x != b.pt.x) return a.pt.x < b.pt.x ? -1 : 1;
  if (a.pt.y != b.pt.y) return a.pt.y < b.pt.y ? -1 : 1;
  return strncmp(a.sName, b.sName, sizeof a.sName);
}

void vMarkDuplicate(U32 u32Later, U32 u32Earlier) {
  s_bWaypointDuplicateTable[u32Later] = TRUE;
  s_nWaypointDuplicateTable[u32Later] = u32Earlier;
}

// Takes part in decluttering: a waypoint with a date that is no duplicate.
BOOLEAN bDeclutters(U32 id) {
  return (T_NAV_TWR_bIsComparable(id) && rWaypoint(id).u32DateTime != 0 && !s_bWaypointDuplicateTable[id]) ? TRUE
                                                                                                           : FALSE;
}

struct DECLUTTER_SCALE {
  U32 u32PixelFactor;  // pixels per 2^20 m
  S32 s32W;            // icon band, pixels
  S32 s32H;
};

DECLUTTER_SCALE sScale(U32 u32ChartScale) {
  const U32 u32Level = std::clamp<U32>(u32ChartScale, 1, 32);
  const ICON* pIcon = g_NAV_Icons_Large[WAYPOINT1_ICON];
  return DECLUTTER_SCALE{1u << (32 - u32Level), static_cast<S32>(3 * G_ICON_u32GetWidth(pIcon) / 2),
                         static_cast<S32>(3 * G_ICON_u32GetHeight(pIcon) / 2)};
}

S64 s64Wrapped(S64 dx) {
  if (dx > NAV_MERCATOR_HALF) dx -= NAV_MERCATOR_CIRCUMFERENCE;
  if (dx < -NAV_MERCATOR_HALF) dx += NAV_MERCATOR_CIRCUMFERENCE;
  return dx;
}

S32 s32Saturated(S64 v) { return static_cast<S32>(std::clamp<S64>(v, INT32_MIN, INT32_MAX)); }

POINT ptPixels(S64 dx, S64 dy, U32 u32PixelFactor) {
  POINT pt{s32Saturated(dx), s32Saturated(dy)};
  const POINT ptCentre{0, 0};
  U_NAV_vConvertMMToPixelNoRotation(&pt, &ptCentre, u32PixelFactor);
  return pt;
}

// The declutter rules for one pair, the source being the lower id.
void vJudgePair(U32 u32Src, const POINT& ptSrc, U32 u32C, const POINT& ptC, const DECLUTTER_SCALE& sc, S32* pTable) {
  const S64 dx = s64Wrapped(static_cast<S64>(ptC.x) - ptSrc.x);
  const S64 dy = static_cast<S64>(ptC.y) - ptSrc.y;
  const POINT px = ptPixels(dx, dy, sc.u32PixelFactor);
  const bool bInBand = std::llabs(px.y) < sc.s32H;
  if (bInBand && std::llabs(px.x) < sc.s32W) pTable[u32Src] = pTable[u32C] = NAV_DECLUTTER_OVERLAP;
  if (!bInBand) return;
  if (dx >= 0) pTable[u32Src] = static_cast<S32>(std::min<S64>(pTable[u32Src], dx));
  if (dx <= 0) pTable[u32C] = static_cast<S32>(std::min<S64>(pTable[u32C], -dx));
}

U32 u32ChartScale(FOURCHARID fcidScale) {
  S32 s32 = 0;
  (void)T_NAV_TWR_bFetchS32(fcidScale, &s32);
  return static_cast<U32>(std::max(s32, 0));
}

void vResetTable(S32* pTable) { std::fill(pTable, pTable + NAV_WAYPOINT_IDS, NAV_DECLUTTER_NONE); }

}  // namespace

void T_NAV_TWR_vScanForDuplicates() {
  const NAV_DATA_LOCK lock;
  if (s_bTemporarilyDisableScanForDuplicates) return;
  std::fill(std::begin(s_bWaypointDuplicateTable), std::end(s_bWaypointDuplicateTable), FALSE);
  std::fill(std::begin(s_nWaypointDuplicateTable), std::end(s_nWaypointDuplicateTable), 0);
  U32 n = 0;
  vForEachFrom(0, [&n](U16 id) { s_aEntries[n++].id = id; });
  // Equal waypoints end up side by side in id order; each later one names
  // the one before it, as comparing every pair in id order leaves them.
  std::sort(s_aEntries, s_aEntries + n, [](const ENTRY& a, const ENTRY& b) {
    const int c = nCompareContent(rWaypoint(a.id), rWaypoint(b.id));
    return c != 0 ? c < 0 : a.id < b.id;
  });
  for (U32 i = 1; i < n; ++i) {
    if (nCompareContent(rWaypoint(s_aEntries[i - 1].id), rWaypoint(s_aEntries[i].id)) == 0) {
      vMarkDuplicate(s_aEntries[i].id, s_aEntries[i - 1].id);
    }
  }
}

void T_NAV_TWR_vSetDuplicateFlag(U32 nSrcIdx, U32 nCompareIdx) {
  const NAV_DATA_LOCK lock;
  if (nSrcIdx >= NAV_WAYPOINT_IDS || !T_NAV_TWR_bIsComparable(nSrcIdx)) return;
  const WAYPOINT& src = rWaypoint(nSrcIdx);
  vForEachFrom(nCompareIdx, [&](U16 id) {
    if (id == nSrcIdx || !T_NAV_bWaypointCompare(&src, &rWaypoint(id))) return;
    if (id > nSrcIdx) vMarkDuplicate(id, nSrcIdx);
    else vMarkDuplicate(nSrcIdx, id);
  });
}

void T_NAV_TWR_vSetDeclutterFlag(U32 nSrcIdx, U32 nCompareIdx, U32 nChartScale, S32* pTable) {
  const NAV_DATA_LOCK lock;
  if (pTable == nullptr || nSrcIdx >= NAV_WAYPOINT_IDS || !bDeclutters(nSrcIdx)) return;
  const DECLUTTER_SCALE sc = sScale(nChartScale);
  const POINT ptSrc = rWaypoint(nSrcIdx).pt;
  vForEachFrom(nCompareIdx, [&](U16 id) {
    if (id == nSrcIdx || !bDeclutters(id)) return;
    // Every pair is judged from its lower id, whichever of the two asks.
    if (id > nSrcIdx) vJudgePair(nSrcIdx, ptSrc, id, rWaypoint(id).pt, sc, pTable);
    else vJudgePair(id, rWaypoint(id).pt, nSrcIdx, ptSrc, sc, pTable);
  });
}

void T_NAV_TWR_vDeclutterTable(S32* pTable, FOURCHARID fcidScale) {
  const NAV_DATA_LOCK lock;
  if (pTable == nullptr) return;
  const DECLUTTER_SCALE sc = sScale(u32ChartScale(fcidScale));
  U32 n = 0;
  vForEachFrom(0, [&n](U16 id) {
    if (bDeclutters(id)) s_aEntries[n++] = ENTRY{id, rWaypoint(id).pt};
  });
  std::sort(s_aEntries, s_aEntries + n, [](const ENTRY& a, const ENTRY& b) {
    return a.pt.y != b.pt.y ? a.pt.y < b.pt.y : a.id < b.id;
  });
  for (U32 i = 0; i < n; ++i) {
    const ENTRY& a = s_aEntries[i];
    for (U32 j = i + 1; j < n; ++j) {
      const ENTRY& b = s_aEntries[j];
      // Past the icon's band in both directions no rule can act any more.
      const S64 dy = static_cast<S64>(b.pt.y) - a.pt.y;
      if (std::llabs(ptPixels(0, dy, sc.u32PixelFactor).y) >= sc.s32H &&
          std::llabs(ptPixels(0, -dy, sc.u32PixelFactor).y) >= sc.s32H) {
        break;
      }
      if (a.id < b.id) vJudgePair(a.id, a.pt, b.id, b.pt, sc, pTable);
      else vJudgePair(b.id, b.pt, a.id, a.pt, sc, pTable);
    }
  }
}

void T_NAV_TWR_vDeclutterWaypointsAdd(U32 id) {
  const NAV_DATA_LOCK lock;
  if (id >= NAV_WAYPOINT_IDS) return;
  // A reused slot starts afresh, as it would in a rebuild.
  s_bDeclutterWaypoints[id] = s_bDeclutterWaypointsLeft[id] = NAV_DECLUTTER_NONE;
  T_NAV_TWR_vSetDeclutterFlag(id, 0, u32ChartScale(NAV_KEY_SNCS), s_bDeclutterWaypoints);
  T_NAV_TWR_vSetDeclutterFlag(id, 0, u32ChartScale(NAV_KEY_SNCL), s_bDeclutterWaypointsLeft);
}

void T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE eTable) {
  const NAV_DATA_LOCK lock;
  if (s_bTemporarilyDisableDeclutterScan) return;
  if (eTable == DCLTR_TABLE_RIGHT || eTable == DCLTR_TABLE_BOTH) {
    vResetTable(s_bDeclutterWaypoints);
    T_NAV_TWR_vDeclutterTable(s_bDeclutterWaypoints, NAV_KEY_SNCS);
  }
  if (eTable == DCLTR_TABLE_LEFT || eTable == DCLTR_TABLE_BOTH) {
    vResetTable(s_bDeclutterWaypointsLeft);
    T_NAV_TWR_vDeclutterTable(s_bDeclutterWaypointsLeft, NAV_KEY_SNCL);
  }
}

void T_NAV_TWR_vSetMultiWaypointFlag(BOOLEAN bMulti) {
  const NAV_DATA_LOCK lock;
  s_bMultiWaypointAddDelete = bMulti;
  if (bMulti) return;
  T_NAV_NETWORK_vMultiWaypointTransfer();
  T_NAV_TWR_vScanForDuplicates();
  T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
}

void T_NAV_TWR_vInitialScan() {
  const NAV_DATA_LOCK lock;
  T_NAV_TWR_vScanForDuplicates();
  T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE_BOTH);
}
