// Golden frames for the menu and dialog tests: an 800 x 480 scene compared
// pixel for pixel with tests/ui/golden/NAME.png. To remake them after a
// deliberate change: TOLVEX_UPDATE_GOLDEN=1 build/test_ui --gtest_filter=...,
// then look at every written PNG before committing it. PNG pixels hold RGB565
// widened to 8 bits by bit replication, which the reader narrows back exactly.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/color.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

namespace golden {

constexpr int W = 800, H = 480;

inline std::string sPath(const char* pcName) {
  return std::string(TOLVEX_SOURCE_DIR) + "/tests/ui/golden/" + pcName + ".png";
}

inline std::vector<U16> frameRows(const BITMAP* p) {
  std::vector<U16> v(static_cast<size_t>(W) * H);
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) v[static_cast<size_t>(row) * W + x] = G_PIXEL_colorGetPhysicalPixel(p, x, row);
  }
  return v;
}

inline bool bWritePng(const std::string& sFile, const std::vector<U16>& pixels) {
  FILE* pf = fopen(sFile.c_str(), "wb");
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
      const U16 c = pixels[static_cast<size_t>(y) * W + x];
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

inline bool bReadPng(const std::string& sFile, std::vector<U16>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, sFile.c_str())) return false;
  if (image.width != W || image.height != H) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  pixels.resize(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<U16>(((rgb[3 * i] >> 3) << 11) | ((rgb[3 * i + 1] >> 2) << 5) | (rgb[3 * i + 2] >> 3));
  }
  return true;
}

// Compares a drawn frame with (or, when asked to, writes) the golden of that name.
inline void vCompare(const char* pcName, const BITMAP* p) {
  const std::vector<U16> frame = frameRows(p);
  const std::string sFile = sPath(pcName);
  const char* pcUpdate = getenv("TOLVEX_UPDATE_GOLDEN");
  if (pcUpdate != nullptr && pcUpdate[0] == '1') {
    ASSERT_TRUE(bWritePng(sFile, frame)) << sFile;
    GTEST_SKIP() << "wrote " << sFile;
  }
  std::vector<U16> gold;
  ASSERT_TRUE(bReadPng(sFile, gold)) << "cannot read " << sFile << " (see golden_support.h)";
  int nDiffer = 0, nFirst = -1;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i] != gold[i]) {
      if (nFirst < 0) nFirst = static_cast<int>(i);
      ++nDiffer;
    }
  }
  EXPECT_EQ(nDiffer, 0) << pcName << ": first at x " << nFirst % W << ", physical row " << nFirst / W;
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
