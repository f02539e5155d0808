// JPEG test photos; see the header.
#include "test_jpeg.h"

#include <cstdio>

// libjpeg needs FILE declared first.
#include <jpeglib.h>
#include <cstdlib>
#include <vector>

TEST_RGB TEST_sQuadrantColour(S32 x, S32 y, S32 s32Width, S32 s32Height, const TEST_QUADRANTS& q) {
  const int i = (y >= s32Height / 2 ? 2 : 0) + (x >= s32Width / 2 ? 1 : 0);
  return q[static_cast<size_t>(i)];
}

bool TEST_bWriteQuadrantJpeg(const std::string& sPath, S32 s32Width, S32 s32Height, const TEST_QUADRANTS& q) {
  FILE* pf = std::fopen(sPath.c_str(), "wb");
  if (pf == nullptr) return false;
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, pf);
  c.image_width = static_cast<JDIMENSION>(s32Width);
  c.image_height = static_cast<JDIMENSION>(s32Height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<U8> row(static_cast<size_t>(s32Width) * 3);
  for (S32 y = 0; y < s32Height; ++y) {
    for (S32 x = 0; x < s32Width; ++x) {
      const TEST_RGB k = TEST_sQuadrantColour(x, y, s32Width, s32Height, q);
      row[3 * x] = k.r;
      row[3 * x + 1] = k.g;
      row[3 * x + 2] = k.b;
    }
    JSAMPROW p = row.data();
    (void)jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(pf) == 0;
}

U16 TEST_u16Rgb565(TEST_RGB c) { return static_cast<U16>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }

bool TEST_bNear565(U16 a, U16 b, S32 s32Tolerance) {
  const auto d = [](S32 x, S32 y) { return std::abs(x - y); };
  return d(a >> 11, b >> 11) <= s32Tolerance && d((a >> 5) & 0x3F, (b >> 5) & 0x3F) <= 2 * s32Tolerance &&
         d(a & 0x1F, b & 0x1F) <= s32Tolerance;
}
