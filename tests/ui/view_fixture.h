// Shared pieces of the view task tests: the golden-frame check of a shown
// display buffer against a PNG under tests/ui/golden/, and the pixel reader.
//
// To make or remake a golden after a deliberate change of the composition:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_ui --gtest_filter='ViewTask*'
// then look at every new PNG and commit it.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/l_types.h"

namespace view_fixture {

constexpr int W = 800, H = 480;

// Logical pixel (x, y up from the bottom) of an 800 x 480 display buffer.
inline U16 u16At(const U32* pu32Buffer, int x, int y) {
  return reinterpret_cast<const U16*>(pu32Buffer)[static_cast<size_t>(H - 1 - y) * W + x];
}

inline bool bWritePng(const std::string& sPath, const U16* pu16) {
  FILE* pf = fopen(sPath.c_str(), "wb");
  if (pf == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(pf);
    return false;
  }
  png_init_io(png, pf);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(W) * 3);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const U16 c = pu16[static_cast<size_t>(y) * W + x];
      const U32 r = c >> 11, g = (c >> 5) & 0x3F, b = c & 0x1F;
      row[3 * x] = static_cast<png_byte>((r << 3) | (r >> 2));
      row[3 * x + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
      row[3 * x + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  fclose(pf);
  return true;
}

// The PNG as RGB565, top row first; empty when it cannot be read.
inline std::vector<U16> readPng(const std::string& sPath) {
  std::vector<U16> pixels;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, sPath.c_str())) return pixels;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return pixels;
  if (image.width != W || image.height != H) return pixels;
  pixels.resize(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<U16>(((rgb[3 * i] >> 3) << 11) | ((rgb[3 * i + 1] >> 2) << 5) | (rgb[3 * i + 2] >> 3));
  return pixels;
}

// Compares a shown display buffer with the golden of that name (or writes it
// when TOLVEX_UPDATE_GOLDEN=1).
inline void vCheckGolden(const char* pcName, const U32* pu32Buffer) {
  ASSERT_NE(pu32Buffer, nullptr);
  const auto* pu16 = reinterpret_cast<const U16*>(pu32Buffer);
  const std::string sPath = std::string(TOLVEX_SOURCE_DIR) + "/tests/ui/golden/" + pcName + ".png";
  const char* pcUpdate = getenv("TOLVEX_UPDATE_GOLDEN");
  if (pcUpdate != nullptr && pcUpdate[0] == '1') {
    ASSERT_TRUE(bWritePng(sPath, pu16)) << sPath;
    GTEST_SKIP() << "wrote " << sPath;
  }
  const std::vector<U16> golden = readPng(sPath);
  ASSERT_EQ(golden.size(), static_cast<size_t>(W) * H) << "cannot read " << sPath;
  int nDiffer = 0, nFirst = -1;
  for (size_t i = 0; i < golden.size(); ++i) {
    if (pu16[i] != golden[i]) {
      if (nFirst < 0) nFirst = static_cast<int>(i);
      ++nDiffer;
    }
  }
  EXPECT_EQ(nDiffer, 0) << "first at x " << nFirst % W << ", physical row " << nFirst / W;
}

}  // namespace view_fixture
