// Wakelines: storing and deleting them, the BackTrack built from the track
// being recorded, and the point of a Wakeline closest to the boat or to a
// position. A Wakeline is 352 absolute points behind a 256-byte header; a
// slot is used while nCount is non-zero. The BackTrack walks the newest
// 4,000 points of the current track backward from the boat, keeping a point
// once it lies farther than the spacing from the last one kept, and stops at
// a gap, at the longest length or at 352 points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "autopilot/u_pivora_common.h"
#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/u_nav_track.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_track.h"
#include "runtime/h_memory.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 BACKTRACK_RING = 4000;
constexpr U32 BACKTRACK_MIN_POINTS = 4;  // a current track must hold more
constexpr double BACKTRACK_GAP_NM = 0.10862203;
constexpr double STATUTE_TO_NAUTICAL = 0.86897624;
constexpr double BACKTRACK_MIN_MILES = 0.1, BACKTRACK_MAX_MILES = 2.0;
constexpr double METRES_PER_NM = 1852.0;
constexpr double CLOSEST_START_NM = 3141592.65;

BOOLEAN bHasPoints(const WAKELINE_HEADER& h) { return h.nCount != 0 ? TRUE : FALSE; }

// The longest BackTrack in statute miles (SIBT; 0.1 mile when missing).
double dLongestMiles() {
  F32 f = 0.0f;
  BOOLEAN bValid = FALSE;
  double dMiles = BACKTRACK_MIN_MILES;
  if (H_DATABASE_bFetchFloat(KEY_SIBT, &f, &bValid) && bValid) {
    dMiles = dConvertFromInternal(f, D_DISTANCE, U_STAT_MILES);
  }
  return std::clamp(dMiles, BACKTRACK_MIN_MILES, BACKTRACK_MAX_MILES);
}

struct CLOSEST {
  U32 u32Index;
  double dNM;
  double dCourse;
};

CLOSEST sClosest(const POINT& ref, const WAKELINE& w) {
  CLOSEST best{0, CLOSEST_START_NM, 0.0};
  const U32 n = T_NAV_TWR_u32WakelinePoints(&w.tHeader);
  for (U32 i = 0; i < n; ++i) {
    double dNM = 0.0, dCourse = 0.0;
    if (T_NAV_TWR_bDistanceNM(ref, w.aTrackPoints[i], &dNM, &dCourse) && dNM < best.dNM) {
      best = CLOSEST{i, dNM, dCourse};
    }
  }
  return best;
}

U32 u32Internal(double dNM) {
  const double d = dConvertToInternal(dNM, D_DISTANCE, U_NAUT_MILES);
  return d >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<U32>(d);
}

void vStoreClosest(const POINT& ref, WAKELINE* pWakeline) {
  const CLOSEST c = sClosest(ref, *pWakeline);
  pWakeline->tHeader.u32ClosestTP = c.u32Index;
  pWakeline->tHeader.u32ClosestDTG = u32Internal(c.dNM);
  pWakeline->tHeader.u32ClosestBRG = static_cast<U32>(c.dCourse);
}

// Fills the BackTrack's points from the newest of the track's ring; its
// length in nautical miles.
double dWalkBack(const POINT* pRing, U32 nTotal, F32 fSpacingInMeters, WAKELINE* pWakeline) {
  const U32 nRing = std::min(nTotal, BACKTRACK_RING);
  const auto ptAge = [&](U32 k) { return pRing[(nTotal - 1 - k) % BACKTRACK_RING]; };
  const double dSpacingNM = fSpacingInMeters / METRES_PER_NM;
  const double dLongestNM = dLongestMiles() * STATUTE_TO_NAUTICAL;
  POINT ptLast = ptAge(0);
  pWakeline->aTrackPoints[0] = ptLast;
  U32 nCount = 1;
  double dTotal = 0.0;
  for (U32 k = 1; k < nRing && nCount < NAV_WAKELINE_POINTS; ++k) {
    const POINT pt = ptAge(k);
    double dNM = 0.0;
    if (!T_NAV_TWR_bDistanceNM(ptLast, pt, &dNM, nullptr)) continue;
    if (dNM <= dSpacingNM && k != nRing - 1) continue;
    if (dNM >= BACKTRACK_GAP_NM || dTotal + dNM >= dLongestNM) break;
    pWakeline->aTrackPoints[nCount++] = pt;
    dTotal += dNM;
    ptLast = pt;
  }
  pWakeline->tHeader.nCount = nCount;
  return dTotal;
}

}  // namespace

// ---- storing ----

void T_NAV_vWakelineStore(U32 n, WAKELINE* pWakeline, BOOLEAN bOverridePointOfSale, BOOLEAN) {
  if (n >= NAV_WAKELINES || pWakeline == nullptr || pWakeline->tHeader.nCount > NAV_WAKELINE_POINTS) return;
  const NAV_DATA_LOCK lock;
  WAKELINE& w = s_Wakeline[n];
  const BOOLEAN bWasUsed = bHasPoints(w.tHeader);
  w = *pWakeline;
  const BOOLEAN bUsed = bHasPoints(w.tHeader);
  s_nWakelinesUsed = static_cast<S16>(s_nWakelinesUsed + (bUsed ? 1 : 0) - (bWasUsed ? 1 : 0));
  if (bUsed) {
    s_nMaxUsedWakelineIndex = std::max<S32>(s_nMaxUsedWakelineIndex, static_cast<S32>(n) + 1);
    T_NAV_NVRAM_vSaveWakeline(&w, static_cast<U16>(n), bOverridePointOfSale);
  } else if (bWasUsed) {
    T_NAV_NVRAM_vDeleteWakeline(static_cast<U16>(n), bOverridePointOfSale);  // nothing stale comes back
  }
}

BOOLEAN T_NAV_bSaveWakeline(U32 n, WAKELINE* pWakeline, BOOLEAN bOverridePointOfSale) {
  if (n >= NAV_WAKELINES) return FALSE;
  const NAV_DATA_LOCK lock;
  T_NAV_vWakelineStore(n, pWakeline, bOverridePointOfSale, FALSE);
  return TRUE;
}

U16 T_NAV_u16WakelineAdd(WAKELINE* pWakeline) {
  if (pWakeline == nullptr || pWakeline->tHeader.nCount > NAV_WAKELINE_POINTS) return NAV_NO_ID;
  U16 n = 0;
  {
    const NAV_DATA_LOCK lock;
    while (n < NAV_WAKELINES && s_Wakeline[n].tHeader.nCount != 0) ++n;
    if (n == NAV_WAKELINES) return NAV_NO_ID;
    WAKELINE& w = s_Wakeline[n];
    w = *pWakeline;
    if (w.tHeader.u32DateTime == 0) w.tHeader.u32DateTime = T_NAV_TWR_u32Now();
    if (!bHasPoints(w.tHeader)) return n;
    T_NAV_NVRAM_vSaveWakeline(&w, n, FALSE);
    s_nMaxUsedWakelineIndex = std::max<S32>(s_nMaxUsedWakelineIndex, n + 1);
    ++s_nWakelinesUsed;
  }
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  return n;
}

U16 T_NAV_u16SaveWakelineFromPivora(WAKELINE* pWakeline) {
  if (pWakeline == nullptr) return NAV_NO_ID;
  const NAV_DATA_LOCK lock;
  pWakeline->tHeader.u32Style = WAKELINE_STYLE_WIDE_LINE;
  pWakeline->tHeader.u32Color = NAV_WAKELINE_COLOR_PIVORA;
  const U16 n = T_NAV_u16WakelineAdd(pWakeline);
  if (n != NAV_NO_ID) {
    (void)T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetDefaultGroup(), T_NAV_TWR_u16MakeWakelineId(n));
  }
  return n;
}

BOOLEAN T_NAV_bDeleteWakeline(U32 n, BOOLEAN bOverridePointOfSale) {
  BOOLEAN bDeleted = FALSE;
  if (n < NAV_WAKELINES) {
    const NAV_DATA_LOCK lock;
    WAKELINE_HEADER& h = s_Wakeline[n].tHeader;
    if (bHasPoints(h)) {
      --s_nWakelinesUsed;
      T_NAV_NVRAM_vDeleteWakeline(static_cast<U16>(n), bOverridePointOfSale);
      h.nCount = 0;
      bDeleted = TRUE;
    }
  }
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  return bDeleted;
}

// ---- BackTrack ----

void T_NAV_TWR_vCreateBackTrackWkln(F32 fSpacingInMeters) {
  const NAV_DATA_LOCK lock;
  const TRACK* pTrack = T_NAV_pGetCurrentTrackPtr();
  if (pTrack == nullptr || pTrack->sHeader.u16Count <= BACKTRACK_MIN_POINTS) return;
  auto* pWakeline = static_cast<WAKELINE*>(H_MEMORY_pvMallocNoWait(sizeof(WAKELINE)));
  auto* pRing = static_cast<POINT*>(H_MEMORY_pvMallocNoWait(BACKTRACK_RING * sizeof(POINT)));
  if (pWakeline == nullptr || pRing == nullptr) {
    if (pWakeline != nullptr) H_MEMORY_vFree(pWakeline);
    if (pRing != nullptr) H_MEMORY_vFree(pRing);
    return;
  }
  std::memset(static_cast<void*>(pWakeline), 0, sizeof *pWakeline);
  U16 u16Position = 0, u16Depth = 0;  // from the oldest point
  POINT pt{};
  U32 nTotal = 0;
  while (U_NAV_eScanTrack(pTrack, &u16Position, &pt, &u16Depth) != TRACKPOINT_INVALID) {
    pRing[nTotal++ % BACKTRACK_RING] = pt;
  }
  if (nTotal > 0) {
    const double dTotalNM = dWalkBack(pRing, nTotal, fSpacingInMeters, pWakeline);
    WAKELINE_HEADER& h = pWakeline->tHeader;
    h.u32DateTime = T_NAV_TWR_u32Now();
    U32 u32Counter = 1;
    if (!H_KEY_bRead(KEY_SIID, &u32Counter)) u32Counter = 1;
    char acName[sizeof h.sName + 8];
    snprintf(acName, sizeof acName, "WL%04u", u32Counter % 10000u);
    T_NAV_TWR_vCopyName(h.sName, sizeof h.sName, acName);
    (void)H_DATABASE_bUpdateValueU32(KEY_SIID, u32Counter + 1, P_NORMAL);
    h.u32Visible = 1;
    h.u32TotalLengthFt = static_cast<U32>(
        dConvertFromInternal(dConvertToInternal(dTotalNM, D_DISTANCE, U_NAUT_MILES), D_DISTANCE, U_FEET));
    T_NAV_PIVORA_vCalculateLLURPoints(pWakeline);
    U_PIVORA_COMMON_vGenerateWakelineUID(pWakeline);
    const U16 n = T_NAV_u16SaveWakelineFromPivora(pWakeline);
    if (n != NAV_NO_ID) U_PIVORA_vFollowBackTrack(n);
  }
  H_MEMORY_vFree(pWakeline);
  H_MEMORY_vFree(pRing);
}

// ---- closest points ----

U32 T_NAV_u32FindClosestWakelinePoint2Pos(const POINT* pPosition, const WAKELINE* pWakeline, U32* pu32Bearing,
                                          U32* pu32Distance) {
  if (pPosition == nullptr || pWakeline == nullptr) return 0;
  const CLOSEST c = sClosest(*pPosition, *pWakeline);
  if (pu32Bearing != nullptr) *pu32Bearing = static_cast<U32>(c.dCourse);
  if (pu32Distance != nullptr) *pu32Distance = u32Internal(c.dNM);
  return c.u32Index;
}

U32 T_NAV_u32FindClosestWakelinePoint(const WAKELINE* pWakeline, U32* pu32Bearing, U32* pu32Distance) {
  const POINT ptBoat = T_NAV_TWR_ptBoat();
  return T_NAV_u32FindClosestWakelinePoint2Pos(&ptBoat, pWakeline, pu32Bearing, pu32Distance);
}

void T_NAV_vSetWakelineClosest(U32 n) {
  if (n >= NAV_WAKELINES || !bHasPoints(s_Wakeline[n].tHeader)) return;
  vStoreClosest(T_NAV_TWR_ptBoat(), &s_Wakeline[n]);
}

void T_NAV_vSetAllWakelineClosest2Pos(const POINT* pPosition) {
  if (pPosition == nullptr) return;
  for (WAKELINE& w : s_Wakeline) {
    if (bHasPoints(w.tHeader)) vStoreClosest(*pPosition, &w);
  }
}

void T_NAV_vSetAllWakelineClosest() {
  const POINT ptBoat = T_NAV_TWR_ptBoat();
  T_NAV_vSetAllWakelineClosest2Pos(&ptBoat);
}

U16 T_NAV_nFindNearbyWakeline(POINT pos, S32 nWidth, S32 nLength) {
  const S64 d = std::max(nWidth, nLength);
  const NAV_DATA_LOCK lock;
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    WAKELINE& w = s_Wakeline[n];
    const WAKELINE_HEADER& h = w.tHeader;
    if (!bHasPoints(h) || h.u32DateTime == 0 || h.u32Visible == 0 || h.u32DisplayedOnChart == 0) continue;
    const CLOSEST c = sClosest(pos, w);
    const POINT& pt = w.aTrackPoints[c.u32Index];
    const S64 dx = T_NAV_TWR_s64WrapDx(pos.x, pt.x), dy = static_cast<S64>(pt.y) - pos.y;
    if (dx >= -d && dx <= d && dy >= -d && dy <= d) {
      w.tHeader.u32ClosestTP = c.u32Index;
      return n;
    }
  }
  return NAV_NO_ID;
}
