// The image toolkit's JPEG reads, clipping, refusals and rotation, against
// photos written by libjpeg.
#include "imagery/iit_toolkit_standin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "test_jpeg.h"
#include "test_support.h"

namespace {

constexpr U16 UNTOUCHED = 0x1234;

struct Image16 {
  std::vector<U16> px;
  ItlImage img{};
  Image16(S32 w, S32 h, U16 fill = UNTOUCHED) : px(static_cast<size_t>(w) * h, fill) {
    img = ItlImage{reinterpret_cast<U8*>(px.data()), w, h, 2, static_cast<U32>(px.size() * 2)};
  }
  U16 at(S32 x, S32 y) const { return px[static_cast<size_t>(y) * img.width + x]; }
};

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sDir = TEST_sTempDir();
    sPhoto = sDir + "/PHOTO.JPG";
    ASSERT_TRUE(TEST_bWriteQuadrantJpeg(sPhoto, 64, 48));
  }
  std::string sDir, sPhoto;
};

U16 u16Quadrant(S32 x, S32 y, S32 w, S32 h) { return TEST_u16Rgb565(TEST_sQuadrantColour(x, y, w, h)); }

TEST_F(ToolkitTest, InfoTellsSizeAndRefusesOtherFormats) {
  ImageInfo info{};
  ASSERT_EQ(iitGetImageInfo(sPhoto.c_str(), &info), IIT_OK);
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
  EXPECT_EQ(info.components, 3);

  // A JPEG 2000 or TPG name is refused by type even when the file exists.
  for (const char* pcName : {"/P.JP2", "/P.j2k", "/P.TPG", "/P"}) {
    const std::string s = sDir + pcName;
    std::rename(sPhoto.c_str(), s.c_str());
    EXPECT_EQ(iitGetImageInfo(s.c_str(), &info), IIT_ERR_TYPE) << pcName;
    Image16 d(8, 8);
    const ItlRect r{0, 0, 8, 8};
    EXPECT_EQ(iitReadImage(s.c_str(), &d.img, &r, &r), IIT_ERR_TYPE) << pcName;
    EXPECT_EQ(d.at(3, 3), UNTOUCHED);
    std::rename(s.c_str(), sPhoto.c_str());
  }
  EXPECT_EQ(iitGetImageInfo((sDir + "/MISSING.JPG").c_str(), &info), IIT_ERR_HEADER);
}

TEST_F(ToolkitTest, BrokenFilesGiveErrorsAndKeepTheImage) {
  std::FILE* pf = std::fopen(sPhoto.c_str(), "rb");
  std::vector<U8> bytes(1 << 16);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), pf));
  std::fclose(pf);
  // Where the scan's data begins: after the start-of-scan marker's segment.
  size_t nScan = 0;
  for (size_t i = 0; i + 3 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) {
      nScan = i + 2 + ((bytes[i + 2] << 8) | bytes[i + 3]);
      break;
    }
  }
  ASSERT_GT(nScan, 0u);
  ASSERT_LT(nScan + 8, bytes.size());
  struct Case {
    const char* pcWhat;
    size_t nKeep;  // bytes of the good file kept
    bool bGarbage;
    iitError eInfo;
  };
  const Case cases[] = {
      {"empty", 0, false, IIT_ERR_HEADER},
      {"garbage", 0, true, IIT_ERR_HEADER},
      {"header only", 200, false, IIT_ERR_HEADER},
      {"cut in the scan", nScan + 8, false, IIT_OK},
  };
  for (const Case& c : cases) {
    const std::string s = sDir + "/BROKEN.JPG";
    pf = std::fopen(s.c_str(), "wb");
    if (c.bGarbage) {
      for (int i = 0; i < 500; ++i) std::fputc((i * 37) & 0xFF, pf);
    } else {
      std::fwrite(bytes.data(), 1, std::min(c.nKeep, bytes.size()), pf);
    }
    std::fclose(pf);
    ImageInfo info{};
    EXPECT_EQ(iitGetImageInfo(s.c_str(), &info), c.eInfo) << c.pcWhat;
    Image16 d(64, 48);
    const ItlRect r{0, 0, 64, 48};
    const iitError e = iitReadImage(s.c_str(), &d.img, &r, &r);
    // libjpeg pads a stream cut in the scan (a warning); either way the
    // read ends and the untouched rows keep their values.
    if (c.eInfo != IIT_OK) {
      EXPECT_EQ(e, IIT_ERR_HEADER) << c.pcWhat;
      EXPECT_EQ(d.at(10, 10), UNTOUCHED) << c.pcWhat;
    } else {
      EXPECT_TRUE(e == IIT_OK || e == IIT_ERR_DECODE) << c.pcWhat;
    }
  }
}

TEST_F(ToolkitTest, ReadsScaledAndClippedRectangles) {
  struct Case {
    const char* pcWhat;
    ItlRect src, dst;
  };
  const Case cases[] = {
      {"whole, 1:1", {0, 0, 64, 48}, {10, 20, 64, 48}},
      {"whole, doubled", {0, 0, 64, 48}, {0, 0, 128, 96}},
      {"whole, halved", {0, 0, 64, 48}, {5, 5, 32, 24}},
      {"right half, stretched", {32, 0, 32, 48}, {0, 0, 100, 60}},
      {"beyond every edge of the destination", {0, 0, 64, 48}, {-50, -40, 256, 192}},
      {"source beyond the photo", {-32, -24, 128, 96}, {0, 0, 128, 96}},
  };
  for (const Case& c : cases) {
    Image16 d(120, 90);
    ASSERT_EQ(iitReadImage(sPhoto.c_str(), &d.img, &c.src, &c.dst), IIT_OK) << c.pcWhat;
    for (S32 y = 0; y < 90; ++y) {
      for (S32 x = 0; x < 120; ++x) {
        // Where this destination pixel's source lies, from its centre.
        const double fx = c.src.left + (x - c.dst.left + 0.5) * c.src.width / c.dst.width;
        const double fy = c.src.top + (y - c.dst.top + 0.5) * c.src.height / c.dst.height;
        const bool bInDst = x >= c.dst.left && x < c.dst.left + c.dst.width && y >= c.dst.top &&
                            y < c.dst.top + c.dst.height;
        const bool bInPhoto = fx >= 0 && fx < 64 && fy >= 0 && fy < 48;
        if (!bInDst || !bInPhoto) {
          ASSERT_EQ(d.at(x, y), UNTOUCHED) << c.pcWhat << " at " << x << "," << y;
          continue;
        }
        // Away from the quadrant borders, where JPEG blurs the edge.
        const double ex = std::abs(fx - 32), ey = std::abs(fy - 24);
        if (ex < 3 || ey < 3 || fx < 1 || fy < 1 || fx > 63 || fy > 47) continue;
        ASSERT_TRUE(TEST_bNear565(d.at(x, y), u16Quadrant(static_cast<S32>(fx), static_cast<S32>(fy), 64, 48), 2))
            << c.pcWhat << " at " << x << "," << y << ": " << std::hex << d.at(x, y);
      }
    }
  }
}

TEST_F(ToolkitTest, ReadsIntoRgbAndRefusesBadDestinations) {
  std::vector<U8> rgb(64 * 48 * 3, 0);
  ItlImage img{rgb.data(), 64, 48, 3, static_cast<U32>(rgb.size())};
  const ItlRect r{0, 0, 64, 48};
  ASSERT_EQ(iitReadImage(sPhoto.c_str(), &img, &r, &r), IIT_OK);
  const U8* p = &rgb[(40 * 64 + 50) * 3];  // lower right: white
  EXPECT_GE(p[0], 250);
  EXPECT_GE(p[1], 250);
  EXPECT_GE(p[2], 250);

  Image16 d(64, 48);
  ItlImage small = d.img;
  small.imageSize = 100;  // too small for its size
  EXPECT_EQ(iitReadImage(sPhoto.c_str(), &small, &r, &r), IIT_ERR_DESTINATION);
  ItlImage grey = d.img;
  grey.depth = 1;
  EXPECT_EQ(iitReadImage(sPhoto.c_str(), &grey, &r, &r), IIT_ERR_DESTINATION);
  const ItlRect empty{0, 0, 0, 10};
  EXPECT_EQ(iitReadImage(sPhoto.c_str(), &d.img, &empty, &r), IIT_OK);
  EXPECT_EQ(iitReadImage(sPhoto.c_str(), &d.img, &r, &empty), IIT_OK);
  EXPECT_EQ(d.at(5, 5), UNTOUCHED);
}

TEST(ToolkitRotate, TurnsAboutTheCentresAndKeepsWhatLiesOutside) {
  constexpr S32 W = 40, H = 30;
  Image16 src(W, H, 0);
  for (S32 y = 0; y < H; ++y)
    for (S32 x = 0; x < W; ++x) src.px[static_cast<size_t>(y) * W + x] = static_cast<U16>(y * 100 + x);
  struct Case {
    float fAngle;
    S32 dx, dy;  // destination offset from its centre
    S32 sx, sy;  // expected source offset from its centre
  };
  // Rows run downward: a quarter turn counter-clockwise brings the pixel
  // below the centre to the right of it.
  const Case cases[] = {
      {0, 3, 4, 3, 4}, {90, 1, 0, 0, 1}, {90, 0, -5, 5, 0}, {180, 2, 3, -2, -3}, {-90, 1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    Image16 dst(60, 50);
    itlRotateImage(&src.img, &dst.img, 20, 15, 30, 25, c.fAngle);
    EXPECT_EQ(dst.at(30 + c.dx, 25 + c.dy), src.at(20 + c.sx, 15 + c.sy)) << c.fAngle;
    EXPECT_EQ(dst.at(0, 0), UNTOUCHED) << "outside the turned source " << c.fAngle;
  }
  // Thirty degrees: every pixel lands where the turn puts it (one pixel of
  // rounding allowed).
  Image16 dst(60, 50);
  itlRotateImage(&src.img, &dst.img, 20, 15, 30, 25, 30.0f);
  const double a = 30.0 * 3.14159265358979 / 180.0;
  for (S32 y = -8; y <= 8; ++y) {
    for (S32 x = -8; x <= 8; ++x) {
      const U16 v = dst.at(30 + x, 25 + y);
      const double sx = x * std::cos(a) - y * std::sin(a), sy = x * std::sin(a) + y * std::cos(a);
      const S32 gx = (v % 100) - 20, gy = v / 100 - 15;  // the source pixel's offset
      EXPECT_NEAR(gx, sx, 1.0) << x << "," << y;
      EXPECT_NEAR(gy, sy, 1.0) << x << "," << y;
    }
  }
  // Every destination pixel, edges included: the pixel its 12-bit fixed-point
  // source position names when that lies inside the source, else untouched.
  for (float fAngle : {0.0f, 30.0f, 90.0f, 137.0f, -45.0f, 200.0f}) {
    Image16 all(60, 50);
    itlRotateImage(&src.img, &all.img, 20, 15, 30, 25, fAngle);
    const double r = static_cast<double>(fAngle * 3.14159265f / 180.0f);
    const S32 c = (static_cast<S32>(std::cos(r) * 8192.0) + 1) >> 1;
    const S32 sn = (static_cast<S32>(std::sin(r) * 8192.0) + 1) >> 1;
    for (S32 row = 0; row < 50; ++row) {
      for (S32 col = 0; col < 60; ++col) {
        const S32 x = col - 30, y = row - 25;
        const S32 sx = 20 + ((((x * c - y * sn) >> 11) + 1) >> 1);
        const S32 sy = 15 + ((((x * sn + y * c) >> 11) + 1) >> 1);
        const bool bIn = sx >= 0 && sx < W && sy >= 0 && sy < H;
        ASSERT_EQ(all.at(col, row), bIn ? src.at(sx, sy) : UNTOUCHED) << fAngle << " at " << col << "," << row;
      }
    }
  }
  // Only 16-bit images are turned.
  Image16 other(60, 50);
  ItlImage rgb = other.img;
  rgb.depth = 3;
  itlRotateImage(&src.img, &rgb, 20, 15, 30, 25, 0);
  EXPECT_EQ(other.at(30, 25), UNTOUCHED);
}

}  // namespace
