// Older record versions into current ones, the version fix of old flash
// waypoints, and the equality of tracks and Wakelines. Old tracks carry a
// ring of 699 (version 0 or 1) or 1,999 (version 2) {dx, dy} pairs without
// depth behind a 24-byte head:
//
//   count | first delta | date | ptFirst x, y | ptLast x, y | pairs ... | name, 20
//
// The version-fix table is a 3,000-byte pool block that exists from the first
// flash waypoint of a start-up scan to the rewrite at its end.
#include <algorithm>
#include <cstring>

#include "navdb/t_nav_data.h"
#include "navdb/t_nav_nvram.h"
#include "runtime/h_memory.h"

namespace {

constexpr U32 OLD_TRACK_DELTAS_AT = 24;
constexpr S32 MAX_Y = 15433198;

U8* s_u8RewriteWaypointFlags = nullptr;

S32 s32Le(const U8* p) { return static_cast<S32>(T_NAV_TWR_u32GetLe32(p)); }
S16 s16Le(const U8* p) { return static_cast<S16>(T_NAV_TWR_u16GetLe16(p)); }

S32 s32WrapX(S64 x) {
  if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
  if (x < -NAV_MERCATOR_HALF) x += NAV_MERCATOR_CIRCUMFERENCE;
  return static_cast<S32>(std::clamp<S64>(x, INT32_MIN, INT32_MAX));
}

// Walks an old track's ring from its oldest pair; fnPut(i, dx, dy) receives
// the pairs in order, the header takes the rest.
template <class FN>
void vWalkOldTrack(const U8* p, U32 nOldDeltas, TRACK_HEADER* pHeader, FN&& fnPut) {
  *pHeader = TRACK_HEADER{};
  const U32 nCount = std::min<U32>(T_NAV_TWR_u16GetLe16(p), nOldDeltas);
  const U32 u32First = T_NAV_TWR_u16GetLe16(p + 2) % nOldDeltas;
  pHeader->u16Count = static_cast<U16>(nCount);
  pHeader->u32DateTime = T_NAV_TWR_u32GetLe32(p + 4);
  pHeader->ptFirst = POINT{s32Le(p + 8), s32Le(p + 12)};
  pHeader->ptLast = POINT{s32Le(p + 16), s32Le(p + 20)};
  pHeader->ptLowerLeft = pHeader->ptUpperRight = pHeader->ptFirst;
  std::memcpy(pHeader->sName, p + OLD_TRACK_DELTAS_AT + 4 * nOldDeltas, sizeof pHeader->sName);
  POINT pt = pHeader->ptFirst;
  for (U32 i = 0; i < nCount; ++i) {
    const U8* pPair = p + OLD_TRACK_DELTAS_AT + 4 * ((u32First + i) % nOldDeltas);
    const S16 dx = s16Le(pPair), dy = s16Le(pPair + 2);
    fnPut(i, dx, dy);
    pt.x = s32WrapX(static_cast<S64>(pt.x) + dx);
    pt.y = static_cast<S32>(std::clamp<S64>(static_cast<S64>(pt.y) + dy, -MAX_Y, MAX_Y));
    pHeader->ptLowerLeft = POINT{std::min(pHeader->ptLowerLeft.x, pt.x), std::min(pHeader->ptLowerLeft.y, pt.y)};
    pHeader->ptUpperRight = POINT{std::max(pHeader->ptUpperRight.x, pt.x), std::max(pHeader->ptUpperRight.y, pt.y)};
  }
}

S32 s32ConvertOldTrackImage(const U8* pBody, U32 nOldDeltas, U8* pDest) {
  TRACK_HEADER h{};
  std::memset(pDest, 0, NAV_TRACK_BYTES);
  vWalkOldTrack(pBody, nOldDeltas, &h, [pDest](U32 i, S16 dx, S16 dy) {
    const TRACK_DELTA_DEPTH_TRIPLE d{dx, dy, 0};
    T_NAV_TWR_vEncodeTrackDelta(&d, pDest + NAV_TRACK_HEADER_BYTES + 6 * i);
  });
  T_NAV_TWR_vEncodeTrackHeader(&h, pDest);
  return 0;
}

// A route of versions 0 to 2: 20 points at offset 8, the name at 48. The
// destination keeps its two flag bits.
S32 s32ConvertOldRoute(const U8* pBody, U8* pDest) {
  const U32 u32Flags = T_NAV_TWR_u32GetLe32(pDest) & 0xC0000000u;
  U8 au8[NAV_ROUTE_BYTES] = {};
  T_NAV_TWR_vPutLe32(au8, (T_NAV_TWR_u32GetLe32(pBody) & 0x3FFFFFFFu) | u32Flags);
  std::memcpy(au8 + 4, pBody + 4, 4);
  std::memcpy(au8 + 8, pBody + 48, 20);
  std::memcpy(au8 + 28, pBody + 8, 2 * NAV_ROUTE_V1_POINTS);
  std::memcpy(pDest, au8, sizeof au8);
  return static_cast<S32>(NAV_DATA_ROUTE_RECORD_BYTES);
}

BOOLEAN bPointsEqual(const POINT& a, const POINT& b) { return (a.x == b.x && a.y == b.y) ? TRUE : FALSE; }

BOOLEAN bTrackHeadersEqual(const TRACK_HEADER& a, const TRACK_HEADER& b, BOOLEAN bWithTime) {
  return (bPointsEqual(a.ptFirst, b.ptFirst) && bPointsEqual(a.ptLast, b.ptLast) &&
          bPointsEqual(a.ptLowerLeft, b.ptLowerLeft) && bPointsEqual(a.ptUpperRight, b.ptUpperRight) &&
          a.u16Count == b.u16Count && a.u16FirstDelta == b.u16FirstDelta &&
          (!bWithTime || a.u32DateTime == b.u32DateTime) && strncmp(a.sName, b.sName, sizeof a.sName) == 0)
             ? TRUE
             : FALSE;
}

}  // namespace

S32 T_NAV_DATA_nConvertRecord(NAV_DATA_STRUCTURE_HEADER* pDestHeader, U8* pDestData, const U8* pSource) {
  if (pDestData == nullptr || pSource == nullptr) return 0;
  NAV_DATA_STRUCTURE_HEADER h{};
  T_NAV_DATA_vHeaderFromHostBytes(pSource, &h);
  const U8* pBody = pSource + NAV_DATA_HEADER_BYTES;
  S32 s32Size = 0;
  U8 u8Version = NAV_DATA_VERSION_CURRENT;
  switch (h.u8Type) {
    case NAV_DATA_TYPE_WAYPOINT:
      std::memcpy(pDestData, pBody, NAV_SLOT_BYTES);
      s32Size = static_cast<S32>(NAV_DATA_SLOT_RECORD_BYTES);
      break;
    case NAV_DATA_TYPE_ROUTE:
      if (h.u8Version >= NAV_DATA_VERSION_CURRENT) {
        std::memcpy(pDestData, pBody, NAV_ROUTE_BYTES);
        s32Size = static_cast<S32>(NAV_DATA_ROUTE_RECORD_BYTES);
      } else {
        s32Size = s32ConvertOldRoute(pBody, pDestData);
      }
      break;
    case NAV_DATA_TYPE_TRACK:
      if (h.u8Version <= 1) s32Size = s32ConvertOldTrackImage(pBody, NAV_TRACK_V1_DELTAS, pDestData);
      else if (h.u8Version == 2) s32Size = s32ConvertOldTrackImage(pBody, NAV_TRACK_V2_DELTAS, pDestData);
      else std::memcpy(pDestData, pBody, NAV_TRACK_BYTES);
      break;
    default:
      u8Version = 0;
      break;
  }
  if (pDestHeader != nullptr) {
    *pDestHeader = h;
    pDestHeader->u8Version = u8Version;
    pDestHeader->u16Size = static_cast<U16>(s32Size);
  }
  return s32Size;
}

void T_NAV_DATA_vConvertOldTrack(const U8* pu8OldBody, U32 nOldDeltas, TRACK* pNewTrack) {
  if (pu8OldBody == nullptr || pNewTrack == nullptr || nOldDeltas == 0) return;
  std::memset(static_cast<void*>(pNewTrack), 0, sizeof *pNewTrack);
  vWalkOldTrack(pu8OldBody, nOldDeltas, &pNewTrack->sHeader,
                [pNewTrack](U32 i, S16 dx, S16 dy) { pNewTrack->aDelta[i] = TRACK_DELTA_DEPTH_TRIPLE{dx, dy, 0}; });
}

// ---- old waypoints on flash ----

void T_NAV_DATA_vMendHoldfastIcon(WAYPOINT* pWaypoint, U8 u8Version) {
  if (pWaypoint == nullptr || u8Version != 2 || pWaypoint->u8Status == WAYPOINT_STATUS_FREE) return;
  if (pWaypoint->u8Icon == NAV_BAD_ICE_HOLE_ICON && strncmp(pWaypoint->sName, "QH", 2) == 0) {
    pWaypoint->u8Icon = PIVORA_HOLDFAST_ICON;
  }
}

void T_NAV_DATA_vFixBadHoldfastIcon(WAYPOINT* pWaypoint, U16 u16Index, U8 u8Version) {
  if (pWaypoint == nullptr || u16Index >= NAV_WAYPOINT_SLOTS) return;
  T_NAV_DATA_vMendHoldfastIcon(pWaypoint, u8Version);
  if (s_u8RewriteWaypointFlags == nullptr) {
    s_u8RewriteWaypointFlags = static_cast<U8*>(H_MEMORY_pvMalloc(NAV_WAYPOINT_SLOTS));
    std::memset(s_u8RewriteWaypointFlags, 0, NAV_WAYPOINT_SLOTS);
  }
  s_u8RewriteWaypointFlags[u16Index] = std::max(s_u8RewriteWaypointFlags[u16Index], u8Version);
}

void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints) {
  if (s_u8RewriteWaypointFlags == nullptr) return;
  for (U32 s = 0; pWaypoints != nullptr && s < NAV_WAYPOINT_SLOTS; ++s) {
    const U8 u8Flag = s_u8RewriteWaypointFlags[s];
    const U8 u8Status = pWaypoints[s].u8Status;
    if (u8Flag != 0 && u8Flag != NAV_DATA_VERSION_CURRENT && u8Status != WAYPOINT_STATUS_FREE &&
        u8Status != WAYPOINT_STATUS_TEMPORARY) {
      T_NAV_NVRAM_vSaveWaypoint(&pWaypoints[s], static_cast<U16>(s), TRUE);
    }
  }
  H_MEMORY_vFree(s_u8RewriteWaypointFlags);
  s_u8RewriteWaypointFlags = nullptr;
}

// ---- equality ----

BOOLEAN T_NAV_DATA_bTrackHeaderCompareEX(const TRACK_HEADER* p1, const TRACK_HEADER* p2) {
  return (p1 != nullptr && p2 != nullptr) ? bTrackHeadersEqual(*p1, *p2, TRUE) : FALSE;
}

BOOLEAN T_NAV_DATA_bTrackCompareEX(const TRACK* pTrack1, const TRACK* pTrack2) {
  return (pTrack1 != nullptr && pTrack2 != nullptr) ? bTrackHeadersEqual(pTrack1->sHeader, pTrack2->sHeader, TRUE)
                                                    : FALSE;
}

BOOLEAN T_NAV_DATA_bTrackCompare(const TRACK* pTrack1, const TRACK* pTrack2) {
  if (pTrack1 == nullptr || pTrack2 == nullptr || !bTrackHeadersEqual(pTrack1->sHeader, pTrack2->sHeader, FALSE)) {
    return FALSE;
  }
  const U32 n = std::min<U32>(pTrack1->sHeader.u16Count, NAV_TRACK_DELTAS);
  return std::equal(pTrack1->aDelta, pTrack1->aDelta + n, pTrack2->aDelta,
                    [](const TRACK_DELTA_DEPTH_TRIPLE& a, const TRACK_DELTA_DEPTH_TRIPLE& b) {
                      return a.x == b.x && a.y == b.y && a.u16Depth == b.u16Depth;
                    })
             ? TRUE
             : FALSE;
}

BOOLEAN T_NAV_DATA_bWakelineCompareEX(const WAKELINE_HEADER* p1, const WAKELINE_HEADER* p2) {
  return (p1 != nullptr && p2 != nullptr && p1->nCount == p2->nCount && p1->u32DateTime == p2->u32DateTime &&
          strncmp(p1->sName, p2->sName, sizeof p1->sName) == 0)
             ? TRUE
             : FALSE;
}

// Tests: the version notes of a scan that never reached its rewrite.
void T_NAV_DATA_vVersionTestReset() {
  if (s_u8RewriteWaypointFlags != nullptr) H_MEMORY_vFree(s_u8RewriteWaypointFlags);
  s_u8RewriteWaypointFlags = nullptr;
}
