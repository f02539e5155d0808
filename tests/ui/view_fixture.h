// Shared pieces of the view task tests: the golden-frame check of a shown
// display buffer against a PNG under tests/ui/golden/, and the pixel reader.
//
// To make or remake a golden after a deliberate change of the composition:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_ui --gtest_filter='ViewTask*'
// then look at every new PNG and commit it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/l_types.h"
#include "test_png.h"

namespace view_fixture {

using testpng::bWritePng;

constexpr int W = 800, H = 480;

// Logical pixel (x, y up from the bottom) of an 800 x 480 display buffer.
inline U16 u16At(const U32* pu32Buffer, int x, int y) {
  return reinterpret_cast<const U16*>(pu32Buffer)[static_cast<size_t>(H - 1 - y) * W + x];
}

// The PNG as RGB565, top row first; empty when it cannot be read.
inline std::vector<U16> readPng(const std::string& sPath) {
  std::vector<U16> pixels;
  if (!testpng::bReadPng(sPath, pixels)) pixels.clear();
  return pixels;
}

// Compares a shown display buffer with the golden of that name (or writes it
// when TOLVEX_UPDATE_GOLDEN=1).
inline void vCheckGolden(const char* pcName, const U32* pu32Buffer) {
  ASSERT_NE(pu32Buffer, nullptr);
  testpng::vCheckGolden("ui", pcName, reinterpret_cast<const U16*>(pu32Buffer));
}

}  // namespace view_fixture
