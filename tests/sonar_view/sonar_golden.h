// Golden frames of the sonar pictures: an 800 x 480 frame compared pixel for
// pixel with tests/sonar_view/golden/NAME.png. To remake them after a
// deliberate change: TOLVEX_UPDATE_GOLDEN=1 build/test_sonar_view
// --gtest_filter=..., then look at every written PNG before committing it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_png.h"
#include "ui/g_pixel.h"

namespace sonar_golden {

inline std::vector<U16> frameRows(const BITMAP* p) {
  std::vector<U16> v(static_cast<size_t>(testpng::W) * testpng::H);
  for (int row = 0; row < testpng::H; ++row) {
    for (int x = 0; x < testpng::W; ++x) {
      v[static_cast<size_t>(row) * testpng::W + x] = G_PIXEL_colorGetPhysicalPixel(p, x, row);
    }
  }
  return v;
}

inline void vCompare(const char* pcName, const BITMAP* p) {
  testpng::vCheckGolden("sonar_view", pcName, frameRows(p));
}

}  // namespace sonar_golden
