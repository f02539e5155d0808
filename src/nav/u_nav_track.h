// The track ring: the current track and every saved track keep their first
// point whole and each later point as a small step {dx, dy, depth} from the
// one before, in a ring of 21,835 entries. Adding thins nothing but splits far
// jumps into steps of at most 32,767 m on each axis and drops the oldest
// points when the ring is full; a gap (a break in the drawn line) is two
// marker entries before the step that crosses it. Pure functions of the track
// they are given: the caller holds whatever lock guards it (RES_NAV_DATA for
// the current track). Used by the navigation task, the chart overlays and the
// navigation database.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

enum TRACKPOINT_TYPE : U32 {
  TRACKPOINT_INVALID = 0,  // past the last point
  TRACKPOINT_NORMAL = 1,   // continues the line (or is the first point)
  TRACKPOINT_GAP = 2,      // drawn without the line that leads to it
};

constexpr S16 TRACK_GAP_MARKER_1 = 0x7FFF;
constexpr S16 TRACK_GAP_MARKER_2 = static_cast<S16>(-32768);
constexpr S32 TRACK_MAX_STEP = 32767;
constexpr U16 TRACK_MAX_POINTS = NAV_TRACK_POINTS;
constexpr S32 TRACK_MAX_Y = 15433198;                   // Mercator y of the poles the unit uses

void U_NAV_vClearTrack(TRACK_HEADER* pHeader);
// Appends ptNew with its depth (cm). The first point of an empty track takes
// no depth and no gap. A far jump is filled with midpoints (each a gap point
// too on the way to a gap point); a full ring loses its oldest point.
void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint);
// TRUE when ring entry nDeltaIndex and the next hold the two gap markers and
// at least one more used entry follows them.
[[nodiscard]] BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex);
// Walks the points from the oldest: start with *pu16Iterator 0 and pass the
// same *ppt to every call, which adds the next step to it. TRACKPOINT_INVALID
// after the last point.
[[nodiscard]] TRACKPOINT_TYPE U_NAV_eScanTrack(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt, U16* pu16Depth);
// The same walk giving each point to fnPoint(POINT, U16 depth, TRACKPOINT_TYPE).
template <class FN>
void U_NAV_vForEachTrackPoint(const TRACK* pTrack, FN&& fnPoint) {
  U16 u16It = 0, u16Depth = 0;
  POINT pt{};
  for (;;) {
    const TRACKPOINT_TYPE e = U_NAV_eScanTrack(pTrack, &u16It, &pt, &u16Depth);
    if (e == TRACKPOINT_INVALID) return;
    fnPoint(pt, u16Depth, e);
  }
}
// Cuts the track back to the newest segment that holds ptRemove (as a played
// back position walks the track backwards): that segment and every newer one
// go and the track ends at the segment's start. Gap markers are read as the
// walk reads them. FALSE when no segment holds it.
[[nodiscard]] BOOLEAN U_NAV_bRemoveTrackPoint(TRACK* pTrack, POINT ptRemove);
// Ring index of the newest entry, 0xFFFF when the track holds one point or none.
[[nodiscard]] U16 U_NAV_u16LastDeltaIndex(const TRACK_HEADER* pHeader);
