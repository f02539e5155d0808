// Golden frames for the menu and dialog tests: an 800 x 480 scene compared
// pixel for pixel with tests/ui/golden/NAME.png. To remake them after a
// deliberate change: TOLVEX_UPDATE_GOLDEN=1 build/test_ui --gtest_filter=...,
// then look at every written PNG before committing it. PNG pixels hold RGB565
// widened to 8 bits by bit replication, which the reader narrows back exactly.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/color.h"
#include "test_png.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

namespace golden {

using testpng::bReadPng;
using testpng::bWritePng;

constexpr int W = 800, H = 480;

inline std::string sPath(const char* pcName) {
  return testpng::sGoldenPath("ui", pcName);
}

inline std::vector<U16> frameRows(const BITMAP* p) {
  std::vector<U16> v(static_cast<size_t>(W) * H);
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) v[static_cast<size_t>(row) * W + x] = G_PIXEL_colorGetPhysicalPixel(p, x, row);
  }
  return v;
}

// Compares a drawn frame with (or, when asked to, writes) the golden of that name.
inline void vCompare(const char* pcName, const BITMAP* p) {
  testpng::vCheckGolden("ui", pcName, frameRows(p));
}

// Draws a scene on a fresh full-screen surface with the default colour table
// and compares it.
template <typename SCENE>
void vCheck(const char* pcName, SCENE&& fnScene) {
  COLOR_vResetColorTable();
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  fnScene(p);
  vCompare(pcName, p);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

}  // namespace golden
