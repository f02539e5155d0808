// STAND-IN for the navigation core's track ring and pixel helpers that the
// navigation database uses (the current-track log, the declutter tables),
// until the navigation core is built.
//
// A TRACK holds its first point in ptFirst and every later point as one ring
// entry {dx, dy, depth} from the point before; u16Count counts the points
// (entries + 1), so the ring keeps at most 21,834 entries and one position
// stays free. A step longer than 32,767 m in x or y is split into several
// entries; a gap is the marker entries (0x7FFF, 0x7FFF) and (0x8000, 0x8000)
// before the entry that leads to the first point after it. When the ring is
// full the oldest entry is dropped, a gap's three entries together, and
// ptFirst moves on to the next point.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

enum TRACKPOINT_TYPE : U32 {
  TRACKPOINT_INVALID = 0,  // past the last point
  TRACKPOINT_VALID = 1,    // continues the line (or is the first point)
  TRACKPOINT_GAP = 2,      // begins a new segment
};

constexpr S16 TRACK_GAP_MARKER_1 = 0x7FFF;
constexpr S16 TRACK_GAP_MARKER_2 = static_cast<S16>(-32768);
constexpr U32 TRACK_RING_ENTRIES = NAV_TRACK_DELTAS - 1;  // entries a ring holds at most
constexpr S32 TRACK_MAX_Y = 15433198;                     // Mercator y of the poles the unit uses

void U_NAV_vClearTrack(TRACK_HEADER* pHeader);
// Appends a point: the delta from ptLast (x wrapped at plus or minus
// 20,038,300), split into steps of at most 32,767 m; with bGapPoint the
// point begins a new segment. Updates ptLast, the bounding box and u16Count.
void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint);
// TRUE when ring positions nDeltaIndex and the next (wrapping after 21,834)
// hold the two gap markers and a used entry follows them.
[[nodiscard]] BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex);
// Walks a track from the oldest point: start with *pu16Position 0xFFFF; each
// call gives the next point and its depth (0 for the first point) and
// TRACKPOINT_INVALID after the last.
[[nodiscard]] TRACKPOINT_TYPE U_NAV_eScanTrack(const TRACK* pTrack, U16* pu16Position, POINT* pPoint, U16* pu16Depth);
// Ring position of the newest entry, 0xFFFF when the track holds one point
// or none.
[[nodiscard]] U16 U_NAV_u16LastDeltaIndex(const TRACK_HEADER* pHeader);

// Converts a Mercator-metre offset to pixels at u32PixelFactor pixels per
// 2^20 m (truncated toward zero, so an offset and its negation give opposite
// pixels) and adds the centre; no rotation.
void U_NAV_vConvertMMToPixelNoRotation(POINT* pOffset, const POINT* pCentre, U32 u32PixelFactor);
