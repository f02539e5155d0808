// Saved tracks kept decoded for drawing, shared by the chart overlay and the
// highway view: a frame would otherwise read every visible track from its
// file and walk all its points. Each slot holds the track's points as
// positions in runs of NAV_TRACK_RUN with the box of each run; a copy stays
// good while the track's file and header are as they were when it was read.
// The walk for one view passes over the runs the view cannot show and holds
// back a point that lies within the view's tolerance of the one given before
// it (decimation by scale), except where a line ends. Guarded by
// RES_NAV_DATA, which the overlays hold while they draw.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "nav/u_nav_track.h"

constexpr U32 NAV_TRACK_RUN = 256;  // points per box
constexpr U32 NAV_TRACK_RUNS = (NAV_TRACK_POINTS + NAV_TRACK_RUN - 1) / NAV_TRACK_RUN;

struct NAV_TRACK_POINT {
  POINT pt;
  U16 u16Depth;
  U8 u8Type;  // TRACKPOINT_NORMAL, or TRACKPOINT_GAP for the start of a line
};

struct NAV_TRACK_BOX {
  POINT ptLowerLeft;
  POINT ptUpperRight;
};

struct NAV_CACHED_TRACK {
  const NAV_TRACK_POINT* pPoints;
  U32 u32Points;
  const NAV_TRACK_BOX* pBoxes;  // one per NAV_TRACK_RUN points
};

// Saved track n as its points, read from its file when no good copy is kept;
// a track whose file is missing or damaged has no points, as the file shows it.
[[nodiscard]] NAV_CACHED_TRACK T_NAV_TRACK_CACHE_sGet(U16 n);

// How a view walks a cached track.
struct NAV_TRACK_WALK {
  // TRUE when no point of the box, and no segment between two of them, can
  // show in the view; its points other than the first and last are passed
  // over, the last given as the start of a line.
  BOOLEAN (*pfHidden)(const NAV_TRACK_BOX* pBox, const void* pvView);
  // Metres a point may lie from the one given before it and still be held
  // back, for the points of the box; 0 holds none back.
  S32 (*pfTolerance)(const NAV_TRACK_BOX* pBox, const void* pvView);
  const void* pvView;
};

// An east-west difference the short way round.
[[nodiscard]] inline S64 T_NAV_TRACK_CACHE_s64ShortX(S64 dx) {
  if (dx > NAV_MERCATOR_HALF) return dx - NAV_MERCATOR_CIRCUMFERENCE;
  if (dx < -NAV_MERCATOR_HALF) return dx + NAV_MERCATOR_CIRCUMFERENCE;
  return dx;
}

// Gives the points to draw in order to fnPoint(POINT, U16 depth, TRACKPOINT_TYPE).
template <class FN>
void T_NAV_TRACK_CACHE_vWalk(const NAV_CACHED_TRACK& t, const NAV_TRACK_WALK& w, FN&& fnPoint) {
  bool bHeld = false;  // a normal point held back
  NAV_TRACK_POINT held{};
  POINT last{};
  bool bLast = false;
  const auto vGive = [&](const NAV_TRACK_POINT& p, TRACKPOINT_TYPE e) {
    fnPoint(p.pt, p.u16Depth, e);
    last = p.pt;
    bLast = true;
  };
  const auto vRelease = [&] {
    if (bHeld) vGive(held, TRACKPOINT_NORMAL);
    bHeld = false;
  };
  for (U32 r = 0; r * NAV_TRACK_RUN < t.u32Points; ++r) {
    const U32 u32First = r * NAV_TRACK_RUN;
    const U32 u32End = std::min(u32First + NAV_TRACK_RUN, t.u32Points);
    if (u32End - u32First > 2 && w.pfHidden(&t.pBoxes[r], w.pvView)) {
      // The segment into the run may show; those inside it cannot.
      vRelease();
      vGive(t.pPoints[u32First], static_cast<TRACKPOINT_TYPE>(t.pPoints[u32First].u8Type));
      vGive(t.pPoints[u32End - 1], TRACKPOINT_GAP);
      continue;
    }
    const S64 s64Tolerance = w.pfTolerance(&t.pBoxes[r], w.pvView);
    for (U32 i = u32First; i < u32End; ++i) {
      const NAV_TRACK_POINT& p = t.pPoints[i];
      if (p.u8Type == TRACKPOINT_NORMAL && bLast && s64Tolerance > 0 && i + 1 < t.u32Points &&
          std::llabs(T_NAV_TRACK_CACHE_s64ShortX(S64{p.pt.x} - last.x)) <= s64Tolerance &&
          std::llabs(S64{p.pt.y} - last.y) <= s64Tolerance) {
        held = p;
        bHeld = true;
        continue;
      }
      // A line ends at the point before a gap: it is given, not held back.
      if (p.u8Type != TRACKPOINT_NORMAL) vRelease();
      bHeld = false;
      vGive(p, static_cast<TRACKPOINT_TYPE>(p.u8Type));
    }
  }
  vRelease();
}

// Tests: every copy forgotten.
void T_NAV_TRACK_CACHE_vTestReset();
