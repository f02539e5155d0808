// Palettes, fixed-point helpers, bitmap files, the scaled copy into the work
// image and the rotated copy into the caller's image.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lake_fixture.h"
#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_fixedpoint.h"
#include "lakechart/cl_palette.h"

namespace {

TEST(Palette, ColoursAreFoundOrAddedUpTo256) {
  ClPalette pal;
  PaletteClear(&pal);
  S32 s32Index = -1;
  ASSERT_TRUE(PaletteColorAdd(&pal, CL_u32Rgb(10, 20, 30), &s32Index));
  EXPECT_EQ(s32Index, 0);
  ASSERT_TRUE(PaletteColorAdd(&pal, CL_u32Rgb(1, 2, 3), &s32Index));
  EXPECT_EQ(s32Index, 1);
  ASSERT_TRUE(PaletteColorAdd(&pal, CL_u32Rgb(10, 20, 30), &s32Index));
  EXPECT_EQ(s32Index, 0) << "the same colour twice: the same index";
  EXPECT_EQ(pal.colors[1].ucBlue, 3);
  for (U32 i = 2; i < 256; ++i) ASSERT_TRUE(PaletteColorAdd(&pal, 0x100000 + i, &s32Index));
  EXPECT_EQ(pal.nColorCount, 256);
  EXPECT_FALSE(PaletteColorAdd(&pal, 0xABCDEF, &s32Index)) << "the 257th colour";
  EXPECT_EQ(s32Index, 0);
  EXPECT_TRUE(PaletteColorAdd(&pal, 0x100000 + 255, &s32Index)) << "but a colour it holds is found";
  EXPECT_EQ(s32Index, 255);

  // The map remembers each source index's work index; a full palette leaves
  // the pixel as it was.
  CL_PALETTE_MAP map;
  PaletteMapInit(&map);
  U8 u8Pixel = 99;
  EXPECT_TRUE(PaletteColorIndexGet(&pal, &map, CL_u32Rgb(1, 2, 3), 7, &u8Pixel));
  EXPECT_EQ(u8Pixel, 1);
  EXPECT_TRUE(PaletteColorIndexGet(&pal, &map, 0x777777, 7, &u8Pixel)) << "source 7 is mapped already";
  EXPECT_EQ(u8Pixel, 1);
  u8Pixel = 99;
  EXPECT_FALSE(PaletteColorIndexGet(&pal, &map, 0x777777, 8, &u8Pixel));
  EXPECT_EQ(u8Pixel, 99);

  ClPalette copy;
  PaletteCopy(&copy, &pal);
  EXPECT_EQ(memcmp(&copy, &pal, sizeof pal), 0);
}

TEST(Palette, RgbQuadsAreBlueGreenRed) {
  const U8 au8Quads[8] = {1, 2, 3, 9, 4, 5, 6, 9};
  ClPalette pal;
  PaletteClear(&pal);
  PaletteCopyFromRgbQuad(&pal, au8Quads, 2);
  EXPECT_EQ(pal.nColorCount, 2);
  EXPECT_EQ(pal.colors[0].ucRed, 3);
  EXPECT_EQ(pal.colors[0].ucBlue, 1);
  U8 au8Out[12];
  memset(au8Out, 0xEE, sizeof au8Out);
  PaletteCopyToRgbQuad(au8Out, 3, &pal);
  const U8 au8Want[12] = {1, 2, 3, 0, 4, 5, 6, 0, 0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(memcmp(au8Out, au8Want, sizeof au8Want), 0) << "only the palette's two entries";
  EXPECT_EQ(PaletteQuadColor(au8Quads + 4), CL_u32Rgb(6, 5, 4));
}

TEST(FixedPoint, SineCosineAndRoot) {
  struct TRIG {
    S32 s32Angle;
    S32 s32Sin;
    S32 s32Cos;
  };
  const TRIG cases[] = {{0, 0, 256},    {402, 256, 0},   {-402, -256, 0}, {804, 0, -256},
                        {1608, 0, 256}, {201, 181, 181}, {-201, -181, 181}};
  for (const TRIG& c : cases) {
    EXPECT_EQ(FxSin(c.s32Angle), c.s32Sin) << c.s32Angle;
    EXPECT_EQ(FxCos(c.s32Angle), c.s32Cos) << c.s32Angle;
  }
  EXPECT_EQ(FxDegrees(90), 402);
  EXPECT_EQ(FxDegrees(180), 804);
  EXPECT_EQ(FxDegrees(-30), -131);
  struct ROOT {
    U32 u32Value;
    U32 u32Root;
  };
  const ROOT roots[] = {{0, 0}, {256, 256}, {512, 362}, {64, 128}, {1 << 16, 4096}};
  for (const ROOT& r : roots) EXPECT_EQ(FxSqrt(r.u32Value), r.u32Root) << r.u32Value;
  // The side of a work image that any rotation of the destination fits.
  EXPECT_EQ(FxSqrt((800u * 800u + 480u * 480u) << 8) >> 8, 932u);
  EXPECT_EQ(FxSqrt((1024u * 1024u + 768u * 768u) << 8) >> 8, 1280u);
}

class Bitmaps : public LakeTest {
 protected:
  // A source image of w x h, bottom row first, pixel = its own index mod 250,
  // and a palette whose entry i is {blue i, green 255 - i, red i / 2}.
  static std::vector<U8> Quads(S32 n = 256) {
    std::vector<U8> v;
    for (S32 i = 0; i < n; ++i) {
      v.insert(v.end(), {static_cast<U8>(i), static_cast<U8>(255 - i), static_cast<U8>(i / 2), 0});
    }
    return v;
  }
  void Work(S32 w, S32 h) {
    ASSERT_TRUE(BmCreate(&m_work, w, h, nullptr));
    S32 s32Index = 0;
    ASSERT_TRUE(PaletteColorAdd(&m_work.palette, CL_u32Rgb(64, 64, 64), &s32Index));
    BmClear(&m_work, 0);
  }
  void TearDown() override {
    BmDestroy(&m_work);
    LakeTest::TearDown();
  }
  // The colour of a work pixel in drawing coordinates (y from the top).
  U32 WorkColour(S32 x, S32 y) const {
    const ClColor& c = m_work.palette.colors[m_work.pu8Pixels[(m_work.s32Height - 1 - y) * m_work.s32Width + x]];
    return CL_u32Rgb(c.ucRed, c.ucGreen, c.ucBlue);
  }
  static U32 QuadColour(const std::vector<U8>& q, U8 i) { return PaletteQuadColor(&q[4u * i]); }
  BM_IMAGE m_work{};
};

TEST_F(Bitmaps, LoadReadsBottomUpAndTopDownFiles) {
  // 3 x 2: rows of three bytes and one byte of padding each.
  const std::vector<U8> pixels = {1, 2, 3, 4, 5, 6};  // bottom row first
  const std::vector<U8> quads = {10, 20, 30, 0, 11, 21, 31, 0, 12, 22, 32, 0, 13, 23, 33, 0,
                                 14, 24, 34, 0, 15, 25, 35, 0, 16, 26, 36, 0};
  for (bool bTopDown : {false, true}) {
    const std::string sPath = m_sDir + (bTopDown ? "/down.bmp" : "/up.bmp");
    ASSERT_TRUE(lakecard::bWriteBmp8(sPath, 3, 2, pixels, quads, 7, bTopDown));
    BM_IMAGE bm;
    BmInit(&bm);
    ASSERT_EQ(BmLoad(&bm, sPath.c_str()), clError_Success) << bTopDown;
    EXPECT_EQ(bm.s32Width, 3);
    EXPECT_EQ(bm.s32Height, 2);
    EXPECT_EQ(std::vector<U8>(bm.pu8Pixels, bm.pu8Pixels + 6), pixels) << "bottom row first either way";
    EXPECT_EQ(bm.palette.nColorCount, 7);
    EXPECT_EQ(bm.palette.colors[6].ucRed, 36);
    BmDestroy(&bm);
  }
  // Colours used 0 means all 256.
  const std::string sPath = m_sDir + "/full.bmp";
  ASSERT_TRUE(lakecard::bWriteBmp8(sPath, 5, 3, std::vector<U8>(15, 200), Quads(), 0, false));
  BM_IMAGE bm;
  BmInit(&bm);
  ASSERT_EQ(BmLoad(&bm, sPath.c_str()), clError_Success);
  EXPECT_EQ(bm.palette.nColorCount, 256);
  EXPECT_EQ(bm.pu8Pixels[14], 200);
  BmDestroy(&bm);
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

TEST_F(Bitmaps, LoadRefusesWhatItCannotRead) {
  const std::string sGood = m_sDir + "/good.bmp";
  ASSERT_TRUE(lakecard::bWriteBmp8(sGood, 3, 2, {1, 2, 3, 4, 5, 6}, Quads(4), 4, false));
  std::vector<U8> good;
  {
    FILE* pf = fopen(sGood.c_str(), "rb");
    int c;
    while ((c = fgetc(pf)) != EOF) good.push_back(static_cast<U8>(c));
    fclose(pf);
  }
  auto Patch = [](std::vector<U8> v, size_t nAt, S32 s32, int nBytes = 4) {
    for (int i = 0; i < nBytes; ++i) v.at(nAt + static_cast<size_t>(i)) = static_cast<U8>(static_cast<U32>(s32) >> (8 * i));
    return v;
  };
  auto Patched = [&good, &Patch](size_t nAt, S32 s32, int nBytes = 4) { return Patch(good, nAt, s32, nBytes); };
  struct CASE {
    const char* pcName;
    std::vector<U8> file;
    S32 s32Result;
  };
  const CASE cases[] = {
      {"4 bits per pixel", Patched(28, 4, 2), clError_FileIo},
      {"24 bits per pixel", Patched(28, 24, 2), clError_FileIo},
      {"run-length compressed", Patched(30, 1), clError_FileIo},
      {"257 colours", Patched(46, 257), clError_FileIo},
      {"65,535 colours", Patched(46, 0xFFFF), clError_FileIo},
      {"width 0", Patched(18, 0), clError_FileIo},
      {"negative width", Patched(18, -3), clError_FileIo},
      {"height 0", Patched(22, 0), clError_FileIo},
      {"huge sides", Patched(18, 0x7FFFFFFF), clError_FileIo},
      {"huge top-down height", Patched(22, -0x7FFFFFFF), clError_FileIo},
      {"sides beyond the heap", Patch(Patched(22, 8000), 18, 8000), clError_MemAlloc},
      {"header cut short", std::vector<U8>(good.begin(), good.begin() + 40), clError_FileIo},
      {"colour table cut short", std::vector<U8>(good.begin(), good.begin() + 60), clError_FileIo},
      {"pixel rows cut short", std::vector<U8>(good.begin(), good.end() - 4), clError_FileIo},
  };
  for (const CASE& c : cases) {
    const std::string sPath = m_sDir + "/bad.bmp";
    ASSERT_TRUE(lakecard::bWriteFile(sPath, c.file));
    BM_IMAGE bm;
    BmInit(&bm);
    EXPECT_EQ(BmLoad(&bm, sPath.c_str()), c.s32Result) << c.pcName;
    EXPECT_FALSE(BmIsValid(&bm)) << c.pcName;
    EXPECT_EQ(ClHeapUnitsInUse(), 0) << c.pcName;
  }
  BM_IMAGE bm;
  BmInit(&bm);
  EXPECT_EQ(BmLoad(&bm, (m_sDir + "/missing.bmp").c_str()), clError_FileIo);
}

TEST_F(Bitmaps, OneToOneCopiesEveryPixel) {
  Work(40, 30);
  const std::vector<U8> quads = Quads();
  std::vector<U8> src(20 * 10);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<U8>(i % 250);
  EXPECT_EQ(StretchCorvaneBits(&m_work, 5, 7, 20, 10, 0, 0, 20, 10, src.data(), 20, 10, 256, quads.data()), 0);
  for (S32 y = 0; y < 10; ++y) {
    for (S32 x = 0; x < 20; ++x) {
      ASSERT_EQ(WorkColour(5 + x, 7 + y), QuadColour(quads, src[(9 - y) * 20 + x])) << x << "," << y;
    }
  }
  EXPECT_EQ(WorkColour(4, 7), CL_u32Rgb(64, 64, 64)) << "outside the rectangle nothing changes";
  EXPECT_EQ(WorkColour(25, 16), CL_u32Rgb(64, 64, 64));
}

TEST_F(Bitmaps, EnlargingTwiceCoversTwoByTwo) {
  Work(512, 512);
  const std::vector<U8> quads = Quads();
  std::vector<U8> src(256 * 256);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<U8>((i * 7 + i / 256) % 200);
  (void)StretchCorvaneBits(&m_work, 0, 0, 512, 512, 0, 0, 256, 256, src.data(), 256, 256, 256, quads.data());
  for (S32 y = 0; y < 512; y += 37) {
    for (S32 x = 0; x < 512; x += 29) {
      const U8 u8Src = src[(255 - y / 2) * 256 + x / 2];
      ASSERT_EQ(WorkColour(x, y), QuadColour(quads, u8Src)) << x << "," << y;
    }
  }
}

// Shrinking to half takes every second source pixel; where two source rows
// meet on one destination row, the newcomer wins only when it is nearer to
// its own colour darkened by the area ratio than the pixel already there.
TEST_F(Bitmaps, ShrinkingToHalfPrefersTheDarkerCandidate) {
  Work(128, 128);
  std::vector<U8> quads(1024, 0);
  const U8 au8White[4] = {255, 255, 255, 0}, au8Black[4] = {0, 0, 0, 0}, au8Grey[4] = {128, 128, 128, 0};
  memcpy(&quads[0], au8White, 4);
  memcpy(&quads[4], au8Black, 4);
  memcpy(&quads[8], au8Grey, 4);
  std::vector<U8> src(256 * 256, 0);  // white
  // Memory row 2 (a later row meeting row 1 on destination row 1) is black,
  // memory row 4 is grey over a black row 3; column 9 is black in every row.
  for (S32 x = 0; x < 256; ++x) {
    src[2 * 256 + x] = 1;
    src[3 * 256 + x] = 1;
    src[4 * 256 + x] = 2;
  }
  for (S32 y = 0; y < 256; ++y) src[y * 256 + 9] = 1;
  (void)StretchCorvaneBits(&m_work, 0, 0, 128, 128, 0, 0, 256, 256, src.data(), 256, 256, 256, quads.data());
  auto Colour = [this](S32 x, S32 row) {
    const ClColor& c = m_work.palette.colors[m_work.pu8Pixels[row * 128 + x]];
    return CL_u32Rgb(c.ucRed, c.ucGreen, c.ucBlue);
  };
  const U32 u32White = 0xFFFFFF, u32Black = 0;
  EXPECT_EQ(Colour(20, 0), u32White);
  EXPECT_EQ(Colour(20, 1), u32Black) << "black row 2 replaces white row 1";
  EXPECT_EQ(Colour(20, 2), u32Black) << "grey row 4 does not replace black row 3";
  EXPECT_EQ(Colour(20, 3), u32White);
  EXPECT_EQ(Colour(5, 40), u32Black) << "source column 10 lands on column 5, column 9 with it";
  EXPECT_EQ(Colour(4, 40), u32White);
  EXPECT_EQ(Colour(0, 40), u32White) << "destination column 0 takes source column 0";
}

TEST_F(Bitmaps, ClippingMovesTheSourceStart) {
  Work(300, 300);
  const std::vector<U8> quads = Quads();
  std::vector<U8> src(256 * 256);
  for (S32 y = 0; y < 256; ++y) {
    for (S32 x = 0; x < 256; ++x) src[y * 256 + x] = static_cast<U8>(x % 250);
  }
  // 256 source pixels into 512: an increment of 128 (half a source pixel a pixel);
  // cutting 100 destination pixels on the left moves the source by 50.
  (void)StretchCorvaneBits(&m_work, -100, 0, 512, 256, 0, 0, 256, 256, src.data(), 256, 256, 256, quads.data());
  EXPECT_EQ(WorkColour(0, 10), QuadColour(quads, 50));
  EXPECT_EQ(WorkColour(2, 10), QuadColour(quads, 51));
  // 1:1 from x = -100: the source starts at 100.
  (void)StretchCorvaneBits(&m_work, -100, 0, 256, 256, 0, 0, 256, 256, src.data(), 256, 256, 256, quads.data());
  EXPECT_EQ(WorkColour(0, 10), QuadColour(quads, 100));
  // Rectangles wholly outside, or sides that are not positive, draw nothing.
  BmClear(&m_work, 0);
  (void)StretchCorvaneBits(&m_work, 300, 0, 10, 10, 0, 0, 10, 10, src.data(), 256, 256, 256, quads.data());
  (void)StretchCorvaneBits(&m_work, -10, 0, 10, 10, 0, 0, 10, 10, src.data(), 256, 256, 256, quads.data());
  (void)StretchCorvaneBits(&m_work, 0, 0, 10, 10, 256, 0, 10, 10, src.data(), 256, 256, 256, quads.data());
  (void)StretchCorvaneBits(&m_work, 0, 0, 0, 10, 0, 0, 10, 10, src.data(), 256, 256, 256, quads.data());
  (void)StretchCorvaneBits(&m_work, 0, 0, 10, 10, 0, 0, 10, -1, src.data(), 256, 256, 256, quads.data());
  for (S32 i = 0; i < 300 * 300; ++i) ASSERT_EQ(m_work.pu8Pixels[i], 0);
}

TEST_F(Bitmaps, TransparentColourAndFullPaletteLeavePixels) {
  Work(16, 16);
  const std::vector<U8> quads = Quads();
  std::vector<U8> src(16 * 16);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<U8>(i % 4);
  const U32 u32Transparent = QuadColour(quads, 2);
  (void)TransparentStretchCorvaneBits(&m_work, 0, 0, 16, 16, 0, 0, 16, 16, src.data(), 16, 16, 4, quads.data(), TRUE,
                                      u32Transparent);
  EXPECT_EQ(WorkColour(1, 15), QuadColour(quads, 1));
  EXPECT_EQ(WorkColour(2, 15), CL_u32Rgb(64, 64, 64)) << "transparent: skipped";
  EXPECT_EQ(m_work.palette.nColorCount, 4) << "background and three colours";
  // A full work palette: new colours leave their pixels.
  BmClear(&m_work, 0);
  for (U32 i = 0; m_work.palette.nColorCount < 256; ++i) {
    S32 s32Index;
    ASSERT_TRUE(PaletteColorAdd(&m_work.palette, 0xF00000 + i, &s32Index));
  }
  std::vector<U8> high(16 * 16, 200);
  (void)StretchCorvaneBits(&m_work, 0, 0, 16, 16, 0, 0, 16, 16, high.data(), 16, 16, 256, quads.data());
  EXPECT_EQ(WorkColour(3, 3), CL_u32Rgb(64, 64, 64));
}

// Knowing the indices a source holds changes nothing in the copy: the same
// colour at every pixel and no colour in the palette that is not drawn.
TEST_F(Bitmaps, KnownSourceIndicesGiveTheSameCopy) {
  const std::vector<U8> quads = Quads();
  std::vector<U8> src(16 * 16);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<U8>(3 * ((i / 3) % 7));
  U32 au32Present[8] = {};
  for (U8 u8 : src) au32Present[u8 >> 5] |= 1u << (u8 & 31);
  struct CASE {
    const char* pcName;
    S32 dx, dy, dw, dh;
    bool bTransparent;
  };
  const CASE cases[] = {
      {"1:1, the whole source", 4, 4, 16, 16, false},
      {"1:1, cut at the west edge", -5, 4, 16, 16, false},
      {"1:1, cut at the south edge", 4, 20, 16, 16, false},
      {"enlarged twice", 0, 0, 32, 32, false},
      {"shrunk to half", 2, 2, 8, 8, false},
      {"1:1 with a transparent colour", 4, 4, 16, 16, true},
  };
  for (const CASE& c : cases) {
    std::vector<U32> colours[2];
    std::vector<U32> palettes[2];
    for (int k = 0; k < 2; ++k) {
      BmDestroy(&m_work);
      Work(32, 32);
      (void)TransparentStretchCorvaneBits(&m_work, c.dx, c.dy, c.dw, c.dh, 0, 0, 16, 16, src.data(), 16, 16, 256,
                                          quads.data(), c.bTransparent ? TRUE : FALSE, QuadColour(quads, 9),
                                          k == 0 ? nullptr : au32Present);
      for (S32 y = 0; y < 32; ++y) {
        for (S32 x = 0; x < 32; ++x) colours[k].push_back(WorkColour(x, y));
      }
      for (S32 i = 0; i < m_work.palette.nColorCount; ++i) {
        const ClColor& cc = m_work.palette.colors[i];
        palettes[k].push_back(CL_u32Rgb(cc.ucRed, cc.ucGreen, cc.ucBlue));
      }
      std::sort(palettes[k].begin(), palettes[k].end());
    }
    EXPECT_EQ(colours[0], colours[1]) << c.pcName;
    EXPECT_EQ(palettes[0], palettes[1]) << c.pcName;
  }
}

TEST_F(Bitmaps, RotatedCopy) {
  Work(9, 9);
  const std::vector<U8> quads = Quads();
  // Memory row r, column c holds 10 r + c: row 0 is the southern one.
  for (S32 r = 0; r < 9; ++r) {
    for (S32 c = 0; c < 9; ++c) m_work.pu8Pixels[r * 9 + c] = static_cast<U8>(10 * r + c);
  }
  std::vector<U8> dest(5 * 5, 0xEE);
  BmRotateCopy(&m_work, 4, 4, 0, dest.data(), 5, 5);
  for (S32 j = 0; j < 5; ++j) {
    for (S32 i = 0; i < 5; ++i) EXPECT_EQ(dest[j * 5 + i], 10 * (j + 2) + i + 2) << "0 degrees: the central window";
  }
  // Heading 90 (east up): the destination's top (north of centre) shows
  // what lies east of the centre.
  BmRotateCopy(&m_work, 4, 4, 90, dest.data(), 5, 5);
  EXPECT_EQ(dest[4 * 5 + 2], 10 * 4 + 6) << "top centre is two east";
  EXPECT_EQ(dest[2 * 5 + 4], 10 * 2 + 4) << "right centre is two south";
  EXPECT_EQ(dest[2 * 5 + 2], 44) << "the centre stays";
  BmRotateCopy(&m_work, 4, 4, 180, dest.data(), 5, 5);
  EXPECT_EQ(dest[4 * 5 + 2], 24) << "180: top shows south";
  // Source positions outside the work image keep the destination's pixels.
  std::fill(dest.begin(), dest.end(), 0xEE);
  BmRotateCopy(&m_work, 0, 0, 0, dest.data(), 5, 5);
  EXPECT_EQ(dest[0], 0xEE);
  EXPECT_EQ(dest[2 * 5 + 2], 0);
}

}  // namespace
