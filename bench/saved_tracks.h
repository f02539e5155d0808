// The saved tracks of the drawing benchmarks' scenes: all 50 slots filled
// with full rings (21,836 points each) trolled back and forth over a square
// around the view, as a season on one lake leaves them: points 2 m apart on
// a course that turns a little at every point and comes about at the edge.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_track.h"

namespace bench_tracks {

inline void vSaveFullTracks(POINT ptCentre, S32 nHalf, U32 u32Date) {
  static TRACK s_track;
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> turn(-0.08, 0.08), start(-nHalf, nHalf);
  const double x0 = ptCentre.x - nHalf, x1 = ptCentre.x + nHalf, y0 = ptCentre.y - nHalf, y1 = ptCentre.y + nHalf;
  T_NAV_NVRAM_vInit();
  for (U32 n = 0; n < NAV_TRACKS; ++n) {
    U_NAV_vClearTrack(&s_track.sHeader);
    double x = ptCentre.x + start(rng), y = ptCentre.y + start(rng), a = start(rng);
    for (U32 i = 0; i < TRACK_MAX_POINTS; ++i) {
      a += turn(rng);
      x += 2.0 * std::cos(a);
      y += 2.0 * std::sin(a);
      if (x < x0 || x > x1 || y < y0 || y > y1) {
        a += 3.14159;
        x = std::clamp(x, x0, x1);
        y = std::clamp(y, y0, y1);
      }
      U_NAV_vAddTrackPoint(&s_track, POINT{static_cast<S32>(x), static_cast<S32>(y)}, static_cast<U16>(300 + i % 900),
                           FALSE);
    }
    if (T_NAV_nAddTrack(&s_track, u32Date, nullptr, TRUE) == NAV_NO_ID) std::abort();  // no scene, no figure
  }
}

}  // namespace bench_tracks
