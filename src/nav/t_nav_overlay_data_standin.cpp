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

NAV_OVERLAY_DATA s_data{};
std::bitset<NAV_WAYPOINT_SLOTS> s_inVisibleGroup;
constexpr S32 SAVED_TRACK_BUFFERS = 4;
TRACK s_aSavedTrack[SAVED_TRACK_BUFFERS];
S32 s_anSavedBuffer[NAV_TRACKS];  // buffer of each slot, -1 none
WAKELINE s_contour{};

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
}

const bool s_bInit = (vInitData(), true);

}  // namespace

BOOLEAN T_NAV_OVERLAY_DATA_bFollowingContour() { return s_data.bFollowingContour; }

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
WAKELINE* T_NAV_OVERLAY_DATA_pContourWakeline() { return &s_contour; }

void T_PIVORA_vGetWakelineEndPt(POINT* pPt) { *pPt = s_data.ptWakelineEnd; }

NAV_OVERLAY_DATA* T_NAV_OVERLAY_DATA_psStandIn() { return &s_data; }

void T_NAV_OVERLAY_DATA_vStandInReset() {
  (void)s_bInit;
  vInitData();
  s_inVisibleGroup.reset();
  std::memset(static_cast<void*>(&s_contour), 0, sizeof(s_contour));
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

WAKELINE* T_NAV_OVERLAY_DATA_pStandInContour() { return &s_contour; }
