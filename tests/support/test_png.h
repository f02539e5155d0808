// 800 x 480 RGB565 frames as PNG files, for golden-frame tests: rows top
// first, each 5- or 6-bit channel widened to 8 bits by bit replication, which
// the reader narrows back exactly; and 8-bit palette images kept with their
// palette.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/l_types.h"

namespace testpng {

#ifdef TOLVEX_SOURCE_DIR
// A golden frame's file: tests/<folder>/golden/<name>.png in the source tree.
// Built by appending: GCC 12 misreads the chain of + on a temporary string as
// an overflow (-Warray-bounds).
inline std::string sGoldenPath(const char* pcFolder, const char* pcName) {
  std::string s = TOLVEX_SOURCE_DIR;
  s += "/tests/";
  s += pcFolder;
  s += "/golden/";
  s += pcName;
  s += ".png";
  return s;
}
#endif

constexpr int W = 800, H = 480;

inline bool bWritePng(const std::string& sFile, const U16* pu16) {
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

inline bool bWritePng(const std::string& sFile, const std::vector<U16>& pixels) {
  return pixels.size() == static_cast<size_t>(W) * H && bWritePng(sFile, pixels.data());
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

#ifdef TOLVEX_SOURCE_DIR
// Compares a frame (W x H, rows top first) pixel for pixel with the golden
// frame tests/<folder>/golden/<name>.png, leaving out the pixels for which
// bLeftOut(x, row) holds. With TOLVEX_UPDATE_GOLDEN=1 it writes the frame
// instead, left-out pixels black, and skips the test (look at every written
// PNG before committing it).
template <typename LEFT_OUT>
void vCheckGolden(const char* pcFolder, const char* pcName, const U16* pu16, LEFT_OUT&& bLeftOut) {
  ASSERT_NE(pu16, nullptr) << pcName;
  const std::string sFile = sGoldenPath(pcFolder, pcName);
  const char* pcUpdate = getenv("TOLVEX_UPDATE_GOLDEN");
  if (pcUpdate != nullptr && pcUpdate[0] == '1') {
    std::vector<U16> v(pu16, pu16 + static_cast<size_t>(W) * H);
    for (int row = 0; row < H; ++row) {
      for (int x = 0; x < W; ++x) {
        if (bLeftOut(x, row)) v[static_cast<size_t>(row) * W + x] = 0;
      }
    }
    ASSERT_TRUE(bWritePng(sFile, v)) << sFile;
    GTEST_SKIP() << "wrote " << sFile;
  }
  std::vector<U16> gold;
  ASSERT_TRUE(bReadPng(sFile, gold)) << "cannot read " << sFile << " (TOLVEX_UPDATE_GOLDEN=1 writes it)";
  int nDiffer = 0, nFirst = -1;
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) {
      const size_t i = static_cast<size_t>(row) * W + x;
      if (pu16[i] == gold[i] || bLeftOut(x, row)) continue;
      if (nFirst < 0) nFirst = static_cast<int>(i);
      ++nDiffer;
    }
  }
  EXPECT_EQ(nDiffer, 0) << pcName << ": first at x " << nFirst % W << ", row " << nFirst / W << " from the top";
}
inline void vCheckGolden(const char* pcFolder, const char* pcName, const U16* pu16) {
  vCheckGolden(pcFolder, pcName, pu16, [](int, int) { return false; });
}
inline void vCheckGolden(const char* pcFolder, const char* pcName, const std::vector<U16>& frame) {
  ASSERT_EQ(frame.size(), static_cast<size_t>(W) * H) << pcName;
  vCheckGolden(pcFolder, pcName, frame.data());
}
#endif
// An 8-bit palette image (such as an engine's work image) as PNG: palette
// indices, rows top first, and up to 256 colours {red, green, blue}.
struct INDEXED {
  int nWidth = 0;
  int nHeight = 0;
  std::vector<U8> pixels;
  std::vector<U8> rgb;  // 3 bytes per colour
};

inline bool bWriteIndexedPng(const std::string& sFile, const INDEXED& im) {
  const size_t nColours = im.rgb.size() / 3;
  if (nColours < 1 || nColours > 256 || im.pixels.size() != static_cast<size_t>(im.nWidth) * im.nHeight) return false;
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
  png_set_IHDR(png, info, static_cast<png_uint_32>(im.nWidth), static_cast<png_uint_32>(im.nHeight), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(nColours);
  for (size_t i = 0; i < nColours; ++i) palette[i] = png_color{im.rgb[3 * i], im.rgb[3 * i + 1], im.rgb[3 * i + 2]};
  png_set_PLTE(png, info, palette.data(), static_cast<int>(nColours));
  png_write_info(png, info);
  for (int y = 0; y < im.nHeight; ++y) {
    png_write_row(png, im.pixels.data() + static_cast<size_t>(y) * im.nWidth);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  fclose(pf);
  return true;
}

// Reads an 8-bit palette PNG without turning it into colours.
inline bool bReadIndexedPng(const std::string& sFile, INDEXED& im) {
  FILE* pf = fopen(sFile.c_str(), "rb");
  if (pf == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(pf);
    return false;
  }
  png_init_io(png, pf);
  png_read_info(png, info);
  bool bDone = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
  png_colorp pColours = nullptr;
  int nColours = 0;
  bDone = bDone && png_get_PLTE(png, info, &pColours, &nColours) != 0;
  if (bDone) {
    im.nWidth = static_cast<int>(png_get_image_width(png, info));
    im.nHeight = static_cast<int>(png_get_image_height(png, info));
    im.rgb.clear();
    for (int i = 0; i < nColours; ++i) {
      im.rgb.insert(im.rgb.end(), {pColours[i].red, pColours[i].green, pColours[i].blue});
    }
    im.pixels.assign(static_cast<size_t>(im.nWidth) * im.nHeight, 0);
    for (int y = 0; y < im.nHeight; ++y)
      png_read_row(png, im.pixels.data() + static_cast<size_t>(y) * im.nWidth, nullptr);
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  fclose(pf);
  return bDone;
}

#ifdef TOLVEX_SOURCE_DIR
// Compares a palette image with the golden tests/<folder>/golden/<name>.png:
// the palette and every index. TOLVEX_UPDATE_GOLDEN=1 writes it instead.
inline void vCheckGoldenIndexed(const char* pcFolder, const char* pcName, const INDEXED& got) {
  const std::string sFile = sGoldenPath(pcFolder, pcName);
  const char* pcUpdate = getenv("TOLVEX_UPDATE_GOLDEN");
  if (pcUpdate != nullptr && pcUpdate[0] == '1') {
    ASSERT_TRUE(bWriteIndexedPng(sFile, got)) << sFile;
    GTEST_SKIP() << "wrote " << sFile;
  }
  INDEXED want;
  ASSERT_TRUE(bReadIndexedPng(sFile, want)) << "cannot read " << sFile << " (TOLVEX_UPDATE_GOLDEN=1 writes it)";
  EXPECT_EQ(got.rgb, want.rgb) << pcName << ": the palette";
  ASSERT_EQ(got.nWidth, want.nWidth) << pcName;
  ASSERT_EQ(got.nHeight, want.nHeight) << pcName;
  size_t nDiffer = 0, nFirst = 0;
  for (size_t i = 0; i < got.pixels.size(); ++i) {
    if (got.pixels[i] != want.pixels[i] && nDiffer++ == 0) nFirst = i;
  }
  EXPECT_EQ(nDiffer, 0u) << pcName << ": first at x " << nFirst % static_cast<size_t>(got.nWidth) << ", row "
                         << nFirst / static_cast<size_t>(got.nWidth) << " from the top";
}
#endif
}  // namespace testpng
