// The coast and depth contours of the area benchmarks' 800 x 480 pane: closed
// rings about the pane's centre in pane pixels, the radius growing with the
// contour and the noise of a ragged coast on it, the same for every run.
#pragma once

#include <cmath>
#include <vector>

#include "chartlib/gr_types.h"

namespace bench_pane {

constexpr SINT PANE_W = 800, PANE_H = 480;
constexpr SINT CONTOURS = 9;  // the coast and eight depth contours
constexpr SINT RING_VERTICES = 3000;

// Ring k as x, y pairs, the first point repeated at the end.
inline std::vector<SINT> contour(SINT k) {
  std::vector<SINT> v;
  const double r = 120.0 + 55.0 * k;
  for (SINT i = 0; i <= RING_VERTICES; ++i) {
    const double a = 2.0 * M_PI * (i % RING_VERTICES) / RING_VERTICES;
    const double noise = 18.0 * std::sin(7 * a + k) + 9.0 * std::sin(23 * a + 2 * k) + 4.0 * std::sin(97 * a);
    v.push_back(static_cast<SINT>(std::lround(400 + (r + noise) * 1.3 * std::cos(a))));
    v.push_back(static_cast<SINT>(std::lround(240 + (r + noise) * std::sin(a))));
  }
  return v;
}

}  // namespace bench_pane
