// Duplicate and declutter tables over the four waypoint tables (up to 12,000
// waypoints). A full rebuild does not compare every pair: duplicates are
// found by sorting the waypoints by content. A waypoint's declutter entry
// depends only on its partners within an icon's band of y: "overlap" when
// the nearest of them in x lies within an icon's width, else the distance
// east to the nearest one east of it. So the rebuild sweeps the waypoints in
// y order, keeps those in the band as a set of ranks in x order (a Fenwick
// tree), and judges each waypoint only with its nearest partners east and
// west, in O(n log n) even at the widest zoom, where every waypoint is in
// every band. Each pair is judged with the source being the lower id,
// exactly as the one-waypoint comparison does, so both give the same tables.
// The work arrays are static and guarded by RES_NAV_DATA with the tables.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_icons.h"
#include "navdb/t_nav_network.h"
#include "navdb/t_nav_twr_int.h"
#include "ui/g_icon.h"

namespace {

struct ENTRY {
  U16 id;
  POINT pt;
};
constexpr U32 MAX_ENTRIES = NAV_WAYPOINT_TABLES * NAV_WAYPOINT_SLOTS;
ENTRY s_aEntries[MAX_ENTRIES];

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
  T_NAV_TWR_vDeclutterPixels(&pt, &ptCentre, u32PixelFactor);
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

U32 u32ChartScale(DB_KEY<S32> kScale) {
  return static_cast<U32>(std::max(H_KEY_tGet(kScale, 0), 0));
}

void vResetTable(S32* pTable) { std::fill(pTable, pTable + NAV_WAYPOINT_IDS, NAV_DECLUTTER_NONE); }

bool bInBand(S64 dy, const DECLUTTER_SCALE& sc) { return std::llabs(ptPixels(0, dy, sc.u32PixelFactor).y) < sc.s32H; }

// The largest vertical distance, in metres, that still lies within the icon's
// band (a pixel distance grows with the distance in metres); -1 for none.
S64 s64Band(const DECLUTTER_SCALE& sc) {
  if (!bInBand(0, sc)) return -1;
  S64 s64In = 0, s64Out = S64{1} << 33;  // beyond any difference of two S32
  if (bInBand(s64Out, sc)) return s64Out;
  while (s64Out - s64In > 1) {
    const S64 s64Mid = s64In + (s64Out - s64In) / 2;
    (bInBand(s64Mid, sc) ? s64In : s64Out) = s64Mid;
  }
  return s64In;
}

// The waypoints of the band, as ranks of the x order: a Fenwick tree of
// counts, 1-based.
class BAND_SET {
 public:
  void vReset(U32 u32Size) {
    m_u32Size = u32Size;
    m_u32Members = 0;
    std::fill(m_au16Tree, m_au16Tree + u32Size + 1, 0);
    m_u32Top = 1;
    while (m_u32Top * 2 <= u32Size) m_u32Top *= 2;
  }
  void vChange(U32 u32Rank, int nDelta) {
    m_u32Members = static_cast<U32>(static_cast<S32>(m_u32Members) + nDelta);
    for (U32 i = u32Rank + 1; i <= m_u32Size; i += i & (~i + 1)) m_au16Tree[i] = static_cast<U16>(m_au16Tree[i] + nDelta);
  }
  U32 u32Members() const { return m_u32Members; }
  // Members with a rank below u32Rank.
  U32 u32Below(U32 u32Rank) const {
    U32 n = 0;
    for (U32 i = u32Rank; i > 0; i -= i & (~i + 1)) n += m_au16Tree[i];
    return n;
  }
  // The rank of the n-th member (from 1); n must not exceed the members.
  U32 u32Nth(U32 n) const {
    U32 u32Pos = 0;
    for (U32 u32Step = m_u32Top; u32Step > 0; u32Step /= 2) {
      if (u32Pos + u32Step <= m_u32Size && m_au16Tree[u32Pos + u32Step] < n) {
        u32Pos += u32Step;
        n -= m_au16Tree[u32Pos];
      }
    }
    return u32Pos;  // 0-based rank
  }

 private:
  U16 m_au16Tree[MAX_ENTRIES + 1];
  U32 m_u32Size = 0;
  U32 m_u32Top = 1;
  U32 m_u32Members = 0;
};
BAND_SET s_Band;
ENTRY s_aByX[MAX_ENTRIES];        // the entries in x order
U16 s_au16RankOfEntry[MAX_ENTRIES];  // entry (y order) -> its rank in x order
static_assert(MAX_ENTRIES < 65536);

// The entries in x order and what the sweep needs of them, made once for
// both panes' tables.
struct ORDERS {
  U32 n;
  bool bWraps;  // the entries span more than half the world east to west
};
ORDERS s_Orders;

// The first member at rank u32Rank or above, the last at u32Rank or below;
// -1 for none.
S32 s32FirstFromRank(U32 u32Rank) {
  const U32 u32Before = s_Band.u32Below(u32Rank);
  return u32Before < s_Band.u32Members() ? static_cast<S32>(s_Band.u32Nth(u32Before + 1)) : -1;
}
S32 s32LastUpToRank(U32 u32Rank) {
  const U32 u32Upto = s_Band.u32Below(u32Rank + 1);
  return u32Upto > 0 ? static_cast<S32>(s_Band.u32Nth(u32Upto)) : -1;
}
// The same for a position of x, east and west of it (in the unwrapped order).
S32 s32FirstFrom(S64 x) {
  const ENTRY* p = std::lower_bound(s_aByX, s_aByX + s_Orders.n, x, [](const ENTRY& e, S64 v) { return e.pt.x < v; });
  return p == s_aByX + s_Orders.n ? -1 : s32FirstFromRank(static_cast<U32>(p - s_aByX));
}
S32 s32LastUpTo(S64 x) {
  const ENTRY* p = std::upper_bound(s_aByX, s_aByX + s_Orders.n, x, [](S64 v, const ENTRY& e) { return v < e.pt.x; });
  return p == s_aByX ? -1 : s32LastUpToRank(static_cast<U32>(p - s_aByX) - 1);
}

void vJudgeEntries(const ENTRY& a, const ENTRY& b, const DECLUTTER_SCALE& sc, S32* pTable) {
  if (a.id < b.id) vJudgePair(a.id, a.pt, b.id, b.pt, sc, pTable);
  else vJudgePair(b.id, b.pt, a.id, a.pt, sc, pTable);
}

// Judges an entry with its nearest partners in the band: east and west of
// it, and across 180° (a partner's wrapped distance comes from x - C, x or
// x + C, depending on which side of the date line each lies).
void vJudgeNearest(U32 u32Entry, const DECLUTTER_SCALE& sc, S32* pTable) {
  const ENTRY& e = s_aEntries[u32Entry];
  const auto vJudge = [&](S32 s32Rank) {
    if (s32Rank >= 0 && s_aByX[s32Rank].id != e.id) vJudgeEntries(e, s_aByX[s32Rank], sc, pTable);
  };
  // Its neighbours in x order: an equal x on either side is a partner at no
  // distance, which the pair's judging finds the same whichever side it is.
  const U32 u32Below = s_Band.u32Below(s_au16RankOfEntry[u32Entry]);
  if (u32Below > 0) vJudge(static_cast<S32>(s_Band.u32Nth(u32Below)));
  if (u32Below + 1 < s_Band.u32Members()) vJudge(static_cast<S32>(s_Band.u32Nth(u32Below + 2)));
  // Partners across 180 degrees only where the entries reach that far apart.
  if (s_Orders.bWraps) {
    for (const S64 s64Shift : {S64{NAV_MERCATOR_CIRCUMFERENCE}, -S64{NAV_MERCATOR_CIRCUMFERENCE}}) {
      vJudge(s32FirstFrom(S64{e.pt.x} + s64Shift));
      vJudge(s32LastUpTo(S64{e.pt.x} + s64Shift));
    }
  }
}

// The declutter entries in y order and in x order, with the ranks.
void vPrepareOrders() {
  U32 n = 0;
  vForEachFrom(0, [&n](U16 id) {
    if (bDeclutters(id)) s_aEntries[n++] = ENTRY{id, rWaypoint(id).pt};
  });
  s_Orders.n = n;
  std::sort(s_aEntries, s_aEntries + n, [](const ENTRY& a, const ENTRY& b) {
    return a.pt.y != b.pt.y ? a.pt.y < b.pt.y : a.id < b.id;
  });
  std::copy(s_aEntries, s_aEntries + n, s_aByX);
  std::sort(s_aByX, s_aByX + n, [](const ENTRY& a, const ENTRY& b) {
    return a.pt.x != b.pt.x ? a.pt.x < b.pt.x : a.id < b.id;
  });
  static U16 s_au16RankOfId[NAV_WAYPOINT_IDS];
  for (U32 r = 0; r < n; ++r) s_au16RankOfId[s_aByX[r].id] = static_cast<U16>(r);
  for (U32 i = 0; i < n; ++i) s_au16RankOfEntry[i] = s_au16RankOfId[s_aEntries[i].id];
  s_Orders.bWraps = n > 0 && S64{s_aByX[n - 1].pt.x} - s_aByX[0].pt.x >= NAV_MERCATOR_HALF;
}

// One pane's table from the prepared orders: a sweep in y order keeping the
// entries of the band in the Fenwick tree.
void vSweep(S32* pTable, DB_KEY<S32> kScale) {
  const DECLUTTER_SCALE sc = sScale(u32ChartScale(kScale));
  const U32 n = s_Orders.n;
  const S64 s64BandM = s64Band(sc);
  if (n < 2 || s64BandM < 0) return;
  if (S64{s_aEntries[n - 1].pt.y} - s_aEntries[0].pt.y <= s64BandM) {
    // Every entry in every band (the widest zooms): the partners of each are
    // its neighbours in x order.
    for (U32 r = 0; r + 1 < n; ++r) vJudgeEntries(s_aByX[r], s_aByX[r + 1], sc, pTable);
    if (s_Orders.bWraps) {
      s_Band.vReset(n);
      for (U32 i = 0; i < n; ++i) s_Band.vChange(i, +1);
      for (U32 i = 0; i < n; ++i) vJudgeNearest(i, sc, pTable);
    }
    return;
  }
  // The band of entry i holds entries lo to hi - 1 of the y order.
  s_Band.vReset(n);
  U32 u32Lo = 0, u32Hi = 0;
  for (U32 i = 0; i < n; ++i) {
    const S64 y = s_aEntries[i].pt.y;
    for (; u32Hi < n && static_cast<S64>(s_aEntries[u32Hi].pt.y) - y <= s64BandM; ++u32Hi) {
      s_Band.vChange(s_au16RankOfEntry[u32Hi], +1);
    }
    for (; y - static_cast<S64>(s_aEntries[u32Lo].pt.y) > s64BandM; ++u32Lo) {
      s_Band.vChange(s_au16RankOfEntry[u32Lo], -1);
    }
    vJudgeNearest(i, sc, pTable);
  }
}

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

void T_NAV_TWR_vDeclutterTable(S32* pTable, DB_KEY<S32> kScale) {
  const NAV_DATA_LOCK lock;
  if (pTable == nullptr) return;
  vPrepareOrders();
  vSweep(pTable, kScale);
}

void T_NAV_TWR_vDeclutterWaypointsAdd(U32 id) {
  const NAV_DATA_LOCK lock;
  if (id >= NAV_WAYPOINT_IDS) return;
  // A reused slot starts afresh, as it would in a rebuild.
  s_bDeclutterWaypoints[id] = s_bDeclutterWaypointsLeft[id] = NAV_DECLUTTER_NONE;
  T_NAV_TWR_vSetDeclutterFlag(id, 0, u32ChartScale(KEY_SNCS), s_bDeclutterWaypoints);
  T_NAV_TWR_vSetDeclutterFlag(id, 0, u32ChartScale(KEY_SNCL), s_bDeclutterWaypointsLeft);
}

void T_NAV_TWR_vDeclutterWaypointsScan(DCLTR_TABLE eTable) {
  const NAV_DATA_LOCK lock;
  if (s_bTemporarilyDisableDeclutterScan) return;
  vPrepareOrders();  // once for both panes
  if (eTable == DCLTR_TABLE_RIGHT || eTable == DCLTR_TABLE_BOTH) {
    vResetTable(s_bDeclutterWaypoints);
    vSweep(s_bDeclutterWaypoints, KEY_SNCS);
  }
  if (eTable == DCLTR_TABLE_LEFT || eTable == DCLTR_TABLE_BOTH) {
    vResetTable(s_bDeclutterWaypointsLeft);
    vSweep(s_bDeclutterWaypointsLeft, KEY_SNCL);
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

void T_NAV_TWR_vDeclutterPixels(POINT* pOffset, const POINT* pCentre, U32 u32PixelFactor) {
  const auto s32Pixels = [u32PixelFactor](S32 s32Metres, S32 s32Centre) {
    const S64 s64 = static_cast<S64>(s32Metres) * u32PixelFactor / (S64{1} << 20) + s32Centre;
    return static_cast<S32>(std::clamp<S64>(s64, INT32_MIN, INT32_MAX));
  };
  pOffset->x = s32Pixels(pOffset->x, pCentre->x);
  pOffset->y = s32Pixels(pOffset->y, pCentre->y);
}
