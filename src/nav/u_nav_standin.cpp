// STAND-IN track ring and pixel conversion of the navigation core; see the
// header for the ring's rules. Pure functions of the track they are given.
#include "nav/u_nav_standin.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr S64 STEP_MAX = 32767;

U32 u32Entries(const TRACK_HEADER& h) { return h.u16Count > 1 ? h.u16Count - 1u : 0u; }

U32 u32Position(const TRACK_HEADER& h, U32 u32Entry) { return (h.u16FirstDelta + u32Entry) % NAV_TRACK_DELTAS; }

S32 s32WrapX(S64 x) {
  if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
  if (x < -NAV_MERCATOR_HALF) x += NAV_MERCATOR_CIRCUMFERENCE;
  return static_cast<S32>(std::clamp<S64>(x, INT32_MIN, INT32_MAX));
}

BOOLEAN bIsMarkerPair(const TRACK& t, U32 u32Pos) {
  const TRACK_DELTA_DEPTH_TRIPLE& a = t.aDelta[u32Pos];
  const TRACK_DELTA_DEPTH_TRIPLE& b = t.aDelta[(u32Pos + 1) % NAV_TRACK_DELTAS];
  return (a.x == TRACK_GAP_MARKER_1 && a.y == TRACK_GAP_MARKER_1 && b.x == TRACK_GAP_MARKER_2 &&
          b.y == TRACK_GAP_MARKER_2)
             ? TRUE
             : FALSE;
}

POINT ptStep(POINT pt, const TRACK_DELTA_DEPTH_TRIPLE& d) {
  return POINT{s32WrapX(static_cast<S64>(pt.x) + d.x), static_cast<S32>(std::clamp<S64>(static_cast<S64>(pt.y) + d.y, INT32_MIN, INT32_MAX))};
}

// Drops the oldest unit (one entry, or a gap's three) and moves ptFirst on.
void vDropOldest(TRACK* t) {
  TRACK_HEADER& h = t->sHeader;
  const U32 nEntries = u32Entries(h);
  if (nEntries == 0) return;
  U32 u32Unit = 1;
  if (nEntries >= 3 && bIsMarkerPair(*t, h.u16FirstDelta)) u32Unit = 3;
  h.ptFirst = ptStep(h.ptFirst, t->aDelta[u32Position(h, u32Unit - 1)]);
  h.u16FirstDelta = static_cast<U16>(u32Position(h, u32Unit));
  h.u16Count = static_cast<U16>(h.u16Count - u32Unit);
}

void vPush(TRACK* t, const TRACK_DELTA_DEPTH_TRIPLE* pUnit, U32 u32Unit) {
  while (u32Entries(t->sHeader) + u32Unit > TRACK_RING_ENTRIES) vDropOldest(t);
  TRACK_HEADER& h = t->sHeader;
  for (U32 i = 0; i < u32Unit; ++i) {
    t->aDelta[u32Position(h, u32Entries(h))] = pUnit[i];
    ++h.u16Count;
  }
}

void vGrowBox(TRACK_HEADER* h, POINT pt) {
  h->ptLowerLeft.x = std::min(h->ptLowerLeft.x, pt.x);
  h->ptLowerLeft.y = std::min(h->ptLowerLeft.y, pt.y);
  h->ptUpperRight.x = std::max(h->ptUpperRight.x, pt.x);
  h->ptUpperRight.y = std::max(h->ptUpperRight.y, pt.y);
}

}  // namespace

void U_NAV_vClearTrack(TRACK_HEADER* pHeader) {
  pHeader->u16Count = 0;
  pHeader->u16FirstDelta = 0;
}

void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint) {
  TRACK_HEADER& h = pTrack->sHeader;
  if (h.u16Count == 0) {
    h.u16FirstDelta = 0;
    h.u16Count = 1;
    h.ptFirst = h.ptLast = h.ptLowerLeft = h.ptUpperRight = ptNew;
    return;
  }
  S64 dx = static_cast<S64>(ptNew.x) - h.ptLast.x;
  if (dx > NAV_MERCATOR_HALF) dx -= NAV_MERCATOR_CIRCUMFERENCE;
  if (dx < -NAV_MERCATOR_HALF) dx += NAV_MERCATOR_CIRCUMFERENCE;
  const S64 dy = static_cast<S64>(ptNew.y) - h.ptLast.y;
  const S64 s64Parts = std::max<S64>({1, (std::llabs(dx) + STEP_MAX - 1) / STEP_MAX, (std::llabs(dy) + STEP_MAX - 1) / STEP_MAX});
  for (S64 i = 1; i <= s64Parts; ++i) {
    const TRACK_DELTA_DEPTH_TRIPLE d{static_cast<S16>(dx * i / s64Parts - dx * (i - 1) / s64Parts),
                                     static_cast<S16>(dy * i / s64Parts - dy * (i - 1) / s64Parts), u16Depth};
    if (bGapPoint && i == 1) {  // the markers go before the first step only
      const TRACK_DELTA_DEPTH_TRIPLE aGap[3] = {
          {TRACK_GAP_MARKER_1, TRACK_GAP_MARKER_1, 0}, {TRACK_GAP_MARKER_2, TRACK_GAP_MARKER_2, 0}, d};
      vPush(pTrack, aGap, 3);
    } else {
      vPush(pTrack, &d, 1);
    }
    h.ptLast = ptStep(h.ptLast, d);
    vGrowBox(&h, h.ptLast);
  }
}

BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex) {
  if (nDeltaIndex >= NAV_TRACK_DELTAS) return FALSE;
  const TRACK_HEADER& h = pTrack->sHeader;
  const U32 u32Entry = (nDeltaIndex + NAV_TRACK_DELTAS - h.u16FirstDelta) % NAV_TRACK_DELTAS;
  return (u32Entry + 2 < u32Entries(h) && bIsMarkerPair(*pTrack, nDeltaIndex)) ? TRUE : FALSE;
}

TRACKPOINT_TYPE U_NAV_eScanTrack(const TRACK* pTrack, U16* pu16Position, POINT* pPoint, U16* pu16Depth) {
  const TRACK_HEADER& h = pTrack->sHeader;
  if (*pu16Position == NAV_NO_ID) {
    if (h.u16Count == 0) return TRACKPOINT_INVALID;
    *pu16Position = 0;
    *pPoint = h.ptFirst;
    *pu16Depth = 0;
    return TRACKPOINT_VALID;
  }
  const U32 u32Entry = *pu16Position;
  if (u32Entry >= u32Entries(h)) return TRACKPOINT_INVALID;
  const U32 u32Pos = u32Position(h, u32Entry);
  const BOOLEAN bGap = U_NAV_bTrackDeltaIsGapPoint(pTrack, static_cast<U16>(u32Pos));
  const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[bGap ? u32Position(h, u32Entry + 2) : u32Pos];
  *pPoint = ptStep(*pPoint, d);
  *pu16Depth = d.u16Depth;
  *pu16Position = static_cast<U16>(u32Entry + (bGap ? 3 : 1));
  return bGap ? TRACKPOINT_GAP : TRACKPOINT_VALID;
}

U16 U_NAV_u16LastDeltaIndex(const TRACK_HEADER* pHeader) {
  const U32 nEntries = u32Entries(*pHeader);
  return nEntries == 0 ? NAV_NO_ID : static_cast<U16>(u32Position(*pHeader, nEntries - 1));
}

void U_NAV_vConvertMMToPixelNoRotation(POINT* pOffset, const POINT* pCentre, U32 u32PixelFactor) {
  const auto s32Pixels = [u32PixelFactor](S32 s32Metres, S32 s32Centre) {
    const S64 s64 = static_cast<S64>(s32Metres) * u32PixelFactor / (S64{1} << 20) + s32Centre;
    return static_cast<S32>(std::clamp<S64>(s64, INT32_MIN, INT32_MAX));
  };
  pOffset->x = s32Pixels(pOffset->x, pCentre->x);
  pOffset->y = s32Pixels(pOffset->y, pCentre->y);
}
