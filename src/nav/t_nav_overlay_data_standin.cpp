// STAND-IN for the overlay's view of other modules' records: plain statics
// that tests fill. Saved tracks keep their headers in the navigation
// database's table (so its visibility and style settings apply) and their
// points in a few static buffers, lent to the slots a test fills.
#include "nav/t_nav_overlay_data_standin.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "navdb/t_nav_twr.h"

namespace {

constexpr S16 GAP_MARKER_1 = 0x7FFF;
constexpr S16 GAP_MARKER_2 = static_cast<S16>(-32768);

NAV_OVERLAY_DATA s_data{};
std::bitset<NAV_WAYPOINT_SLOTS> s_inVisibleGroup;
constexpr S32 SAVED_TRACK_BUFFERS = 4;
TRACK s_aSavedTrack[SAVED_TRACK_BUFFERS];
S32 s_anSavedBuffer[NAV_TRACKS];  // buffer of each slot, -1 none
WAKELINE s_moveCopy{};
WAKELINE s_contour{};
TRACK s_currentTrack{};

constexpr U32 RING = NAV_TRACK_DELTAS;

U32 u32RingIndex(const TRACK_HEADER& h, U32 u32Offset) { return (h.u16FirstDelta + u32Offset) % RING; }

bool bMarker(const TRACK_DELTA_DEPTH_TRIPLE& d, S16 s16Marker) { return d.x == s16Marker && d.y == s16Marker; }

// Mercator x folded back onto the world after a step.
S32 s32Wrap(S64 x) {
  if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
  if (x < -NAV_MERCATOR_HALF) x += NAV_MERCATOR_CIRCUMFERENCE;
  return static_cast<S32>(x);
}

bool bBoxMeets(const TRACK_HEADER& h, const POINT& c, S32 d) {
  S64 dxLo = S64{h.ptLowerLeft.x} - c.x, dxHi = S64{h.ptUpperRight.x} - c.x;
  if (dxLo > NAV_MERCATOR_HALF) dxLo -= NAV_MERCATOR_CIRCUMFERENCE;
  if (dxHi < -NAV_MERCATOR_HALF) dxHi += NAV_MERCATOR_CIRCUMFERENCE;
  return dxLo <= d && dxHi >= -d && S64{h.ptLowerLeft.y} - c.y <= d && S64{h.ptUpperRight.y} - c.y >= -d;
}

void vInitData() {
  std::fill(std::begin(s_anSavedBuffer), std::end(s_anSavedBuffer), -1);
  s_data = NAV_OVERLAY_DATA{};
  s_data.sWakelineNav.u16wpt = NAV_NO_ID;
  s_data.u32MoveCopyWakelineId = NAV_NO_ID;
}

const bool s_bInit = (vInitData(), true);

}  // namespace

const ROUTE* T_NAV_OVERLAY_DATA_pCurrentRoute() { return &s_data.sCurrentRoute; }
const ROUTE* T_NAV_OVERLAY_DATA_pTravelledRoute() { return s_data.bTravelling ? &s_data.sTravelledRoute : nullptr; }
NAV_OVERLAY_ROUTE_POINTS T_NAV_OVERLAY_DATA_sRoutePoints() { return s_data.sPoints; }
BOOLEAN T_NAV_OVERLAY_DATA_bStartedRouteInMiddle() { return s_data.bStartedRouteInMiddle; }

BOOLEAN T_NAV_OVERLAY_DATA_bRecalculated(POINT* pptOrigin) {
  if (s_data.bRecalculate) *pptOrigin = s_data.ptRecalculateOrigin;
  return s_data.bRecalculate;
}

BOOLEAN T_NAV_OVERLAY_DATA_bFollowingContour() { return s_data.bFollowingContour; }

TRACK* T_NAV_OVERLAY_DATA_pCurrentTrack() { return &s_currentTrack; }

NAV_OVERLAY_TRACKPOINT T_NAV_OVERLAY_DATA_eScanTrack(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt,
                                                    U16* pu16Depth) {
  const TRACK_HEADER& h = pTrack->sHeader;
  if (*pu16Iterator >= h.u16Count) return NAV_OVERLAY_TRACKPOINT_END;
  if (*pu16Iterator == 0) {
    *ppt = h.ptFirst;
    *pu16Depth = 0;
    *pu16Iterator = 1;
    return NAV_OVERLAY_TRACKPOINT_NORMAL;
  }
  const U32 k = *pu16Iterator - 1u;
  const U32 u32Entries = h.u16Count - 1u;
  const U32 i = u32RingIndex(h, k);
  const bool bGap = k + 2 < u32Entries && bMarker(pTrack->aDelta[i], GAP_MARKER_1) &&
                    bMarker(pTrack->aDelta[(i + 1) % RING], GAP_MARKER_2);
  const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[bGap ? (i + 2) % RING : i];
  *ppt = POINT{s32Wrap(S64{ppt->x} + d.x), ppt->y + d.y};
  *pu16Depth = d.u16Depth;
  *pu16Iterator = static_cast<U16>(*pu16Iterator + (bGap ? 3 : 1));
  return bGap ? NAV_OVERLAY_TRACKPOINT_GAP : NAV_OVERLAY_TRACKPOINT_NORMAL;
}

void T_NAV_OVERLAY_DATA_vAddTrackPoint(TRACK* pTrack, POINT pt, U16 u16Depth, BOOLEAN bGap) {
  TRACK_HEADER& h = pTrack->sHeader;
  if (h.u16Count == 0) {
    h.ptFirst = h.ptLast = h.ptLowerLeft = h.ptUpperRight = pt;
    h.u16Count = 1;
    return;
  }
  if (h.u16Count + (bGap ? 3u : 1u) > NAV_TRACK_DELTAS + 1u) return;
  if (bGap) {
    pTrack->aDelta[u32RingIndex(h, h.u16Count - 1u)] = {GAP_MARKER_1, GAP_MARKER_1, 0};
    pTrack->aDelta[u32RingIndex(h, h.u16Count)] = {GAP_MARKER_2, GAP_MARKER_2, 0};
    h.u16Count = static_cast<U16>(h.u16Count + 2);
  }
  S64 dx = S64{pt.x} - h.ptLast.x;
  if (dx > NAV_MERCATOR_HALF) dx -= NAV_MERCATOR_CIRCUMFERENCE;
  if (dx < -NAV_MERCATOR_HALF) dx += NAV_MERCATOR_CIRCUMFERENCE;
  pTrack->aDelta[u32RingIndex(h, h.u16Count - 1u)] = {static_cast<S16>(dx), static_cast<S16>(pt.y - h.ptLast.y),
                                                      u16Depth};
  h.u16Count = static_cast<U16>(h.u16Count + 1);
  h.ptLast = pt;
  h.ptLowerLeft = POINT{std::min(h.ptLowerLeft.x, pt.x), std::min(h.ptLowerLeft.y, pt.y)};
  h.ptUpperRight = POINT{std::max(h.ptUpperRight.x, pt.x), std::max(h.ptUpperRight.y, pt.y)};
}

BOOLEAN T_NAV_OVERLAY_DATA_bScanVisibleTracks(const POINT* pCentre, S32 nDistance, S32* pnIndex,
                                              TRACK_HEADER** ppHeader) {
  for (S32 n = *pnIndex + 1; n < static_cast<S32>(NAV_TRACKS); ++n) {
    TRACK_HEADER* p = T_NAV_pGetTrackHeader(static_cast<U16>(n));
    if (p == nullptr || p->u16Count == 0 || !T_NAV_bGetTrackVisibility(static_cast<U16>(n))) continue;
    if (!bBoxMeets(*p, *pCentre, nDistance)) continue;
    *pnIndex = n;
    *ppHeader = p;
    return TRUE;
  }
  *pnIndex = static_cast<S32>(NAV_TRACKS);
  return FALSE;
}

TRACK* T_NAV_OVERLAY_DATA_pLoadTrack(S32 nIndex) {
  if (nIndex < 0 || nIndex >= static_cast<S32>(NAV_TRACKS) || s_anSavedBuffer[nIndex] < 0) return nullptr;
  return &s_aSavedTrack[s_anSavedBuffer[nIndex]];
}

void T_NAV_OVERLAY_DATA_vReleaseTrack() {}

BOOLEAN T_NAV_OVERLAY_DATA_bIsInAnyVisibleGroup(U16 u16Waypoint) {
  return (T_NAV_TWR_bIsWaypointId(u16Waypoint) && T_NAV_TWR_u32IdTable(u16Waypoint) == 0 &&
          s_inVisibleGroup.test(T_NAV_TWR_u32IdSlot(u16Waypoint)))
             ? TRUE
             : FALSE;
}

U16 T_NAV_OVERLAY_DATA_u16UnitId() { return s_data.u16UnitId; }

const NAV_OVERLAY_WAKELINE_NAV* T_NAV_OVERLAY_DATA_psWakelineNav() { return &s_data.sWakelineNav; }
WAKELINE* T_NAV_OVERLAY_DATA_pMoveCopyWakeline() { return &s_moveCopy; }
U32 T_NAV_OVERLAY_DATA_u32MoveCopyWakelineId() { return s_data.u32MoveCopyWakelineId; }
WAKELINE* T_NAV_OVERLAY_DATA_pContourWakeline() { return &s_contour; }

void T_PIVORA_vGetWakelineEndPt(POINT* pPt) { *pPt = s_data.ptWakelineEnd; }

NAV_OVERLAY_DATA* T_NAV_OVERLAY_DATA_psStandIn() { return &s_data; }

void T_NAV_OVERLAY_DATA_vStandInReset() {
  (void)s_bInit;
  vInitData();
  s_inVisibleGroup.reset();
  std::memset(static_cast<void*>(&s_moveCopy), 0, sizeof(s_moveCopy));
  std::memset(static_cast<void*>(&s_contour), 0, sizeof(s_contour));
  s_currentTrack.sHeader = TRACK_HEADER{};
}

TRACK* T_NAV_OVERLAY_DATA_pStandInSavedTrack(S32 nIndex) {
  if (nIndex < 0 || nIndex >= static_cast<S32>(NAV_TRACKS)) return nullptr;
  if (s_anSavedBuffer[nIndex] < 0) {
    const S32 nUsed = static_cast<S32>(std::count_if(std::begin(s_anSavedBuffer), std::end(s_anSavedBuffer),
                                                     [](S32 b) { return b >= 0; }));
    if (nUsed >= SAVED_TRACK_BUFFERS) return nullptr;
    s_anSavedBuffer[nIndex] = nUsed;
    s_aSavedTrack[nUsed].sHeader = TRACK_HEADER{};
  }
  return &s_aSavedTrack[s_anSavedBuffer[nIndex]];
}

void T_NAV_OVERLAY_DATA_vStandInSetInVisibleGroup(U16 u16Waypoint, BOOLEAN bIn) {
  if (T_NAV_TWR_bIsWaypointId(u16Waypoint)) s_inVisibleGroup.set(T_NAV_TWR_u32IdSlot(u16Waypoint), bIn != FALSE);
}

WAKELINE* T_NAV_OVERLAY_DATA_pStandInMoveCopy() { return &s_moveCopy; }
WAKELINE* T_NAV_OVERLAY_DATA_pStandInContour() { return &s_contour; }
