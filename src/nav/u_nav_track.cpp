// The track ring. Offsets k count ring entries from the oldest (entry k holds
// the step into point k + 1); ring indexes are (u16FirstDelta + k) mod 21,835.
// Every walk over the entries reads a gap as the walk does: two markers and
// the step after them, one segment.
#include "nav/u_nav_track.h"

#include <algorithm>

namespace {

constexpr U32 RING = NAV_TRACK_DELTAS;
constexpr U16 NO_INDEX = 0xFFFF;

S32 s32WrapX(S64 x) {
  if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
  if (x < -NAV_MERCATOR_HALF) x += NAV_MERCATOR_CIRCUMFERENCE;
  return static_cast<S32>(std::clamp<S64>(x, -NAV_MERCATOR_HALF, NAV_MERCATOR_HALF));
}

S32 s32ClampY(S64 y) { return static_cast<S32>(std::clamp<S64>(y, -TRACK_MAX_Y, TRACK_MAX_Y)); }

// An east-west difference the short way round.
S64 s64ShortX(S64 dx) {
  if (dx > NAV_MERCATOR_HALF) return dx - NAV_MERCATOR_CIRCUMFERENCE;
  if (dx < -NAV_MERCATOR_HALF) return dx + NAV_MERCATOR_CIRCUMFERENCE;
  return dx;
}

POINT ptStep(POINT pt, const TRACK_DELTA_DEPTH_TRIPLE& d) {
  return POINT{s32WrapX(S64{pt.x} + d.x), s32ClampY(S64{pt.y} + d.y)};
}

// Offsets run to one past a full ring, so one subtraction folds the sum.
inline U32 u32Index(const TRACK_HEADER& h, U32 u32Offset) {
  const U32 i = h.u16FirstDelta + u32Offset;
  return i >= RING ? i - RING : i;
}
inline U32 u32Next(U32 u32Index) { return u32Index + 1 == RING ? 0 : u32Index + 1; }

U32 u32Entries(const TRACK_HEADER& h) { return h.u16Count > 1 ? h.u16Count - 1u : 0u; }

bool bIsMarker(const TRACK_DELTA_DEPTH_TRIPLE& d, S16 s16Marker) { return d.x == s16Marker && d.y == s16Marker; }

// Entry at ring index u32Index starts a gap: both markers, and a step after them.
bool bStartsGap(const TRACK& t, U32 u32Index) {
  const TRACK_HEADER& h = t.sHeader;
  const U32 u32Offset = (u32Index + RING - h.u16FirstDelta) % RING;
  return u32Offset + 2 < u32Entries(h) && bIsMarker(t.aDelta[u32Index], TRACK_GAP_MARKER_1) &&
         bIsMarker(t.aDelta[(u32Index + 1) % RING], TRACK_GAP_MARKER_2);
}

void vWiden(TRACK_HEADER* h, POINT pt) {
  h->ptLowerLeft.x = std::min(h->ptLowerLeft.x, pt.x);
  h->ptLowerLeft.y = std::min(h->ptLowerLeft.y, pt.y);
  h->ptUpperRight.x = std::max(h->ptUpperRight.x, pt.x);
  h->ptUpperRight.y = std::max(h->ptUpperRight.y, pt.y);
}

// Drops the oldest point; a gap's three entries go together.
inline void vRemoveOldest(TRACK* t) {
  TRACK_HEADER& h = t->sHeader;
  const U32 i = h.u16FirstDelta;
  const bool bGap = u32Entries(h) > 2 && bIsMarker(t->aDelta[i], TRACK_GAP_MARKER_1) &&
                    bIsMarker(t->aDelta[u32Next(i)], TRACK_GAP_MARKER_2);
  const U32 u32Unit = bGap ? 3 : 1;
  h.ptFirst = ptStep(h.ptFirst, t->aDelta[u32Index(h, u32Unit - 1)]);
  h.u16FirstDelta = static_cast<U16>(u32Index(h, u32Unit));
  h.u16Count = static_cast<U16>(h.u16Count - u32Unit);
}

// One segment of a forward walk over the entries.
struct SEGMENT {
  U32 u32Offset;   // its first entry (a marker for a gap)
  U32 u32Entries;  // 1, or 3 for a gap
  const TRACK_DELTA_DEPTH_TRIPLE* pStep;
};

SEGMENT sSegmentAt(const TRACK& t, U32 u32Offset) {
  const U32 i = u32Index(t.sHeader, u32Offset);
  if (bStartsGap(t, i)) return SEGMENT{u32Offset, 3, &t.aDelta[(i + 2) % RING]};
  return SEGMENT{u32Offset, 1, &t.aDelta[i]};
}

// Whether R lies on the segment that ends at E with step d: on each axis the
// 16-bit offset n = R - E is 0, or n and n + d have different signs.
bool bOnSegment(POINT ptR, POINT ptE, const TRACK_DELTA_DEPTH_TRIPLE& d) {
  const auto bAxis = [](S64 s64Offset, S16 s16Step) {
    const S16 n = static_cast<S16>(s64Offset);
    const S16 m = static_cast<S16>(n + s16Step);
    return n == 0 || ((n < 0) != (m < 0));
  };
  return bAxis(s64ShortX(S64{ptR.x} - ptE.x), d.x) && bAxis(S64{ptR.y} - ptE.y, d.y);
}

}  // namespace

void U_NAV_vClearTrack(TRACK_HEADER* pHeader) {
  pHeader->u16Count = 0;
  pHeader->u16FirstDelta = 0;
}

namespace {

// The entry of one step into the ring after its room is made; the step lies
// within 32,767 m on each axis.
inline void vStore(TRACK* t, S64 dx, S64 dy, S64 s64X, S32 y, U16 u16Depth, BOOLEAN bGapPoint) {
  TRACK_HEADER& h = t->sHeader;
  if (bGapPoint) {
    while (h.u16Count > TRACK_MAX_POINTS - 3) vRemoveOldest(t);
    t->aDelta[u32Index(h, h.u16Count - 1u)] = {TRACK_GAP_MARKER_1, TRACK_GAP_MARKER_1, 0};
    t->aDelta[u32Index(h, h.u16Count)] = {TRACK_GAP_MARKER_2, TRACK_GAP_MARKER_2, 0};
    h.u16Count = static_cast<U16>(h.u16Count + 2);
  } else if (h.u16Count == TRACK_MAX_POINTS) {
    vRemoveOldest(t);
  }
  t->aDelta[u32Index(h, h.u16Count - 1u)] = {static_cast<S16>(dx), static_cast<S16>(dy), u16Depth};
  h.ptLast = POINT{s32WrapX(s64X), y};
  vWiden(&h, h.ptLast);
  h.u16Count = static_cast<U16>(h.u16Count + 1);
}

bool bFar(S64 dx, S64 dy) { return dx > TRACK_MAX_STEP || dx < -TRACK_MAX_STEP || dy > TRACK_MAX_STEP || dy < -TRACK_MAX_STEP; }

}  // namespace

// A far jump: midpoints first, each added as a point of its own.
__attribute__((noinline)) static void vAddFar(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint) {
  TRACK_HEADER& h = pTrack->sHeader;
  S64 s64X, dx, dy;
  for (;;) {
    s64X = h.ptLast.x + s64ShortX(S64{ptNew.x} - h.ptLast.x);
    dx = s64X - h.ptLast.x;
    dy = S64{ptNew.y} - h.ptLast.y;
    if (!bFar(dx, dy)) break;
    const POINT ptMid{s32WrapX((S64{h.ptLast.x} + s64X) / 2), s32ClampY((S64{h.ptLast.y} + ptNew.y) / 2)};
    U_NAV_vAddTrackPoint(pTrack, ptMid, u16Depth, bGapPoint);
  }
  vStore(pTrack, dx, dy, s64X, ptNew.y, u16Depth, bGapPoint);
}

void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint) {
  TRACK_HEADER& h = pTrack->sHeader;
  // A y beyond the poles the unit uses could never be reached by halving.
  ptNew = POINT{s32WrapX(ptNew.x), s32ClampY(ptNew.y)};
  if (h.u16Count == 0) {
    h.ptFirst = h.ptLast = h.ptLowerLeft = h.ptUpperRight = ptNew;
    h.u16Count = 1;
    return;
  }
  const S64 s64X = h.ptLast.x + s64ShortX(S64{ptNew.x} - h.ptLast.x);
  const S64 dx = s64X - h.ptLast.x;
  const S64 dy = S64{ptNew.y} - h.ptLast.y;
  if (bFar(dx, dy)) {
    vAddFar(pTrack, ptNew, u16Depth, bGapPoint);
    return;
  }
  vStore(pTrack, dx, dy, s64X, ptNew.y, u16Depth, bGapPoint);
}

BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex) {
  if (pTrack->sHeader.u16Count < 2 || nDeltaIndex >= RING) return FALSE;
  return bStartsGap(*pTrack, nDeltaIndex) ? TRUE : FALSE;
}

TRACKPOINT_TYPE U_NAV_eScanTrack(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt, U16* pu16Depth) {
  const TRACK_HEADER& h = pTrack->sHeader;
  if (*pu16Iterator >= h.u16Count) {
    if (*pu16Iterator != 0xFFFF) ++*pu16Iterator;
    return TRACKPOINT_INVALID;
  }
  if (*pu16Iterator == 0) {
    *ppt = h.ptFirst;
    *pu16Depth = 0;
    *pu16Iterator = 1;
    return TRACKPOINT_NORMAL;
  }
  const SEGMENT s = sSegmentAt(*pTrack, *pu16Iterator - 1u);
  *ppt = ptStep(*ppt, *s.pStep);
  *pu16Depth = s.pStep->u16Depth;
  *pu16Iterator = static_cast<U16>(*pu16Iterator + s.u32Entries);
  return s.u32Entries == 3 ? TRACKPOINT_GAP : TRACKPOINT_NORMAL;
}

BOOLEAN U_NAV_bRemoveTrackPoint(TRACK* pTrack, POINT ptRemove) {
  TRACK_HEADER& h = pTrack->sHeader;
  if (h.u16Count == 0) return FALSE;
  const bool bFirst = ptRemove.x == h.ptFirst.x && ptRemove.y == h.ptFirst.y;
  if (h.u16Count == 1) {
    if (!bFirst) return FALSE;
    h.u16Count = 0;
    return TRUE;
  }
  // The newest segment that holds R is the last one of a forward walk.
  U32 u32CutOffset = RING;
  POINT ptCutStart{};
  POINT pt = h.ptFirst;
  for (U32 k = 0; k < u32Entries(h);) {
    const SEGMENT s = sSegmentAt(*pTrack, k);
    const POINT ptEnd = ptStep(pt, *s.pStep);
    if (bOnSegment(ptRemove, ptEnd, *s.pStep)) {
      u32CutOffset = k;
      ptCutStart = pt;
    }
    pt = ptEnd;
    k += s.u32Entries;
  }
  if (u32CutOffset == RING) {
    if (!bFirst) return FALSE;
    h.u16Count = 0;
    return TRUE;
  }
  h.u16Count = static_cast<U16>(u32CutOffset + 1);
  h.ptLast = ptCutStart;
  h.ptLowerLeft = h.ptUpperRight = h.ptFirst;
  U16 u16It = 0;
  U16 u16Depth = 0;
  while (U_NAV_eScanTrack(pTrack, &u16It, &pt, &u16Depth) != TRACKPOINT_INVALID) vWiden(&h, pt);
  return TRUE;
}

U16 U_NAV_u16LastDeltaIndex(const TRACK_HEADER* pHeader) {
  const U32 n = u32Entries(*pHeader);
  return n == 0 ? NO_INDEX : static_cast<U16>(u32Index(*pHeader, n - 1));
}
