// Surfaces, pixel addressing, clip edges, blending, fill and block copies.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "draw_fixture.h"
#include "runtime/h_memory.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

TEST(GBuffers, CreateFillsGeometryAndEvenBufferWithBackPointer) {
  BITMAP* p = G_BUFFERS_pCreateBitmap(7, 5, nullptr, nullptr);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->pBuffer, nullptr);
  EXPECT_EQ(p->pixels_wide, 7);
  EXPECT_EQ(p->pixels_high, 5);
  EXPECT_EQ(p->pixels_wide_full_screen, 7);
  EXPECT_EQ(p->pixels_high_full_screen, 5);
  EXPECT_EQ(p->__u32PixelWidthOfBuffer, 8u);
  EXPECT_EQ(p->__u32PixelHeightOfBuffer, 6u);
  EXPECT_EQ(p->s32ClipLeft, 0);
  EXPECT_EQ(p->s32ClipBottom, 0);
  EXPECT_EQ(p->s32ClipRight, 6);
  EXPECT_EQ(p->s32ClipTop, 4);
  EXPECT_EQ(p->s32ClipRight_full_screen, 6);
  EXPECT_EQ(p->s32ClipTop_full_screen, 4);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p->pBuffer) % 4, 0u);
  // The word before the buffer names a pool block that holds the whole buffer.
  void* pvRaw = reinterpret_cast<void**>(p->pBuffer)[-1];
  EXPECT_GE(H_MEMORY_u32UsableSize(pvRaw), 2u * 8 * 6);
  EXPECT_LT(static_cast<U8*>(pvRaw), reinterpret_cast<U8*>(p->pBuffer));
  G_BUFFERS_vFreeBitmap(p);
}

TEST(GBuffers, GivenHeaderAndBufferAreUsedAndFullScreenHeaderHasNoBuffer) {
  BITMAP header{};
  U32 au32Buffer[4 * 2 / 2] = {};
  EXPECT_EQ(G_BUFFERS_pCreateBitmap(4, 2, &header, au32Buffer), &header);
  EXPECT_EQ(header.pBuffer, au32Buffer);

  BITMAP* pScreen = G_BUFFERS_pCreateFullScreenBitmapHeader();
  ASSERT_NE(pScreen, nullptr);
  EXPECT_EQ(pScreen->pBuffer, nullptr);
  EXPECT_EQ(pScreen->pixels_wide, 800);
  EXPECT_EQ(pScreen->pixels_high, 480);
  G_BUFFERS_vFreeFullScreenBitmapHeader(pScreen);

  BITMAP* pFull = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(pFull, nullptr);
  ASSERT_NE(pFull->pBuffer, nullptr);
  EXPECT_EQ(pFull->__u32PixelWidthOfBuffer, 800u);
  EXPECT_EQ(pFull->__u32PixelHeightOfBuffer, 480u);
  G_BMP_vSet(pFull, 0x1234);
  G_BUFFERS_vFreeFullScreenBitmap(pFull);
}

TEST(GPixel, LogicalRowsMapBottomUpIntoTopDownBuffer) {
  Surface s(6, 4);
  G_PIXEL_vPut(s.p(), 2, 0, 0xAAAA);
  G_PIXEL_vPut(s.p(), 3, 3, 0xBBBB);
  auto* pu16 = reinterpret_cast<U16*>(s->pBuffer);
  EXPECT_EQ(pu16[2 + 6 * 3], 0xAAAA);  // y = 0 is the last row of the buffer
  EXPECT_EQ(pu16[3 + 6 * 0], 0xBBBB);  // y = H - 1 the first
  // The direct put and the read-back take physical coordinates.
  G_PIXEL_vPutDirect(s.p(), 1, 0, 0xCCCC);
  EXPECT_EQ(s.at(1, 3), 0xCCCC);
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(s.p(), 2, 3), 0xAAAA);
}

TEST(GPixel, EveryClipEdgeIsInclusive) {
  Surface s(10, 10);
  s.setClip(2, 3, 6, 7);
  struct CASE {
    S32 x, y;
    bool bDrawn;
  };
  const CASE aCases[] = {
      {2, 5, true},  {6, 5, true},  {4, 3, true},  {4, 7, true},   // on each edge
      {1, 5, false}, {7, 5, false}, {4, 2, false}, {4, 8, false},  // one beyond
      {2, 3, true},  {6, 7, true},  {-1, -1, false}, {100, 4, false},
  };
  for (const CASE& c : aCases) {
    G_PIXEL_vPut(s.p(), c.x, c.y, 0xFFFF);
    G_PIXEL_vPutAlpha(s.p(), c.x, c.y, 0xFFFF, 0);
  }
  for (const CASE& c : aCases) {
    if (c.x >= 0 && c.x < 10 && c.y >= 0 && c.y < 10) {
      EXPECT_EQ(s.at(c.x, c.y), c.bDrawn ? 0xFFFF : 0) << c.x << "," << c.y;
    }
  }
  EXPECT_EQ(s.count(0xFFFF), 6);
}

TEST(GPixel, AlphaIsTheWeightOfTheBackground) {
  struct CASE {
    COLOR colorNew, colorOld;
    U8 a;
    COLOR expected;
  };
  const CASE aCases[] = {
      {0xFFFF, 0x0000, 128, rgb565(15, 31, 15)},  // an even mix
      {0xFFFF, 0x0000, 0, 0xFFFF},                // opaque
      {0x1234, 0xFFFF, 0, 0x1234},
      {0xFFFF, 0x0000, 255, rgb565(0, 0, 0)},     // (31 * 1) >> 8 = 0
      {0x0000, 0xFFFF, 255, rgb565(30, 62, 30)},  // (31 * 255) >> 8 = 30
      {rgb565(31, 0, 0), rgb565(0, 63, 0), 64, rgb565(23, 15, 0)},
  };
  for (const CASE& c : aCases) {
    Surface s(2, 2, c.colorOld);
    G_PIXEL_vPutAlpha(s.p(), 1, 1, c.colorNew, c.a);
    EXPECT_EQ(s.at(1, 1), c.expected) << std::hex << c.colorNew << " over " << c.colorOld << " a " << std::dec
                                      << int(c.a);
    EXPECT_EQ(s.at(0, 0), c.colorOld);
  }
}

TEST(GPixel, DirectOperationsStayInsideTheBuffer) {
  Surface s(4, 4, 0x1111);
  G_PIXEL_vPutDirect(s.p(), 4, 0, 0xFFFF);
  G_PIXEL_vPutDirect(s.p(), 0, 4, 0xFFFF);
  G_PIXEL_vPutDirect(s.p(), -1, 0, 0xFFFF);
  EXPECT_EQ(s.count(0xFFFF), 0);
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(s.p(), 0, 99), 0);
}

TEST(GBmp, SetFillsTheWholeBufferWithPadding) {
  Surface s(5, 3, 0);  // stride 6, 4 buffer rows
  G_BMP_vSet(s.p(), 0xABCD);
  auto* pu16 = reinterpret_cast<U16*>(s->pBuffer);
  for (int i = 0; i < 6 * 4; ++i) EXPECT_EQ(pu16[i], 0xABCD) << i;
  // An unaligned buffer start is filled as well.
  U32 au32[1 + 4 * 3] = {};
  BITMAP header{};
  (void)G_BUFFERS_pCreateBitmap(4, 3, &header, au32 + 1);
  header.__u32PixelHeightOfBuffer = 3;  // an odd number of words
  G_BMP_vSet(&header, 0x5A5A);
  EXPECT_EQ(au32[0], 0u);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(au32[i], 0x5A5A5A5Au) << i;
  EXPECT_EQ(au32[7], 0u);
}

// A surface whose pixel (x, y) holds a colour that names it.
static void vPaintCoordinates(const Surface& s) {
  for (S32 y = 0; y < s->pixels_high; ++y) {
    for (S32 x = 0; x < s->pixels_wide; ++x) s.at(x, y) = static_cast<U16>(0x100 * y + x + 1);
  }
}

TEST(GBmp, PlaceLogicalOnLogicalMovesEveryPixelAndSparesNeighbours) {
  struct CASE {
    S32 sx, sy, dx, dy;
    U32 w, h;
  };
  const CASE aCases[] = {
      {3, 2, 4, 1, 5, 3},  // odd source x onto even destination x
      {2, 1, 2, 4, 6, 2},  // same parity
      {0, 0, 7, 0, 1, 1},
      {1, 0, 0, 0, 11, 8},
  };
  for (const CASE& c : aCases) {
    Surface src(12, 9);
    vPaintCoordinates(src);
    Surface dst(12, 9, 0xEEEE);
    POINT ptS{c.sx, c.sy}, ptD{c.dx, c.dy};
    G_BMP_vPlaceLogicalOnLogical(dst.p(), &ptD, src.p(), &ptS, c.w, c.h);
    for (S32 y = 0; y < 9; ++y) {
      for (S32 x = 0; x < 12; ++x) {
        const bool bInside = x >= c.dx && x < c.dx + S32(c.w) && y >= c.dy && y < c.dy + S32(c.h);
        const U16 expected = bInside ? src.at(x - c.dx + c.sx, y - c.dy + c.sy) : 0xEEEE;
        ASSERT_EQ(dst.at(x, y), expected) << "case " << c.sx << "," << c.sy << " at " << x << "," << y;
      }
    }
  }
}

TEST(GBmp, PlaceLogicalOnLogicalIsClippedAndSafeWithinOneSurface) {
  Surface src(8, 8);
  vPaintCoordinates(src);
  Surface dst(8, 8, 0);
  dst.setClip(2, 2, 5, 5);
  POINT ptS{0, 0}, ptD{0, 0};
  G_BMP_vPlaceLogicalOnLogical(dst.p(), &ptD, src.p(), &ptS, 8, 8);
  EXPECT_EQ(dst.count(0), 64 - 16);
  EXPECT_EQ(dst.at(2, 2), src.at(2, 2));
  EXPECT_EQ(dst.at(5, 5), src.at(5, 5));
  // A source rectangle partly outside its surface copies only what exists.
  Surface dst2(8, 8, 0);
  POINT ptS2{-2, 6}, ptD2{0, 0};
  G_BMP_vPlaceLogicalOnLogical(dst2.p(), &ptD2, src.p(), &ptS2, 4, 4);
  EXPECT_EQ(dst2.at(2, 0), src.at(0, 6));
  EXPECT_EQ(dst2.at(3, 1), src.at(1, 7));
  EXPECT_EQ(dst2.count(0), 64 - 4);
  // Scrolling a surface up by one row onto itself keeps every row intact.
  Surface scroll(6, 5);
  vPaintCoordinates(scroll);
  Surface copy(6, 5);
  vPaintCoordinates(copy);
  POINT ptFrom{0, 0}, ptTo{0, 1};
  G_BMP_vPlaceLogicalOnLogical(scroll.p(), &ptTo, scroll.p(), &ptFrom, 6, 4);
  for (S32 y = 1; y < 5; ++y) {
    for (S32 x = 0; x < 6; ++x) EXPECT_EQ(scroll.at(x, y), copy.at(x, y - 1));
  }
}

TEST(GBmp, CopyRegionCopiesRowsAndOnlyThoseThatFit) {
  Surface src(6, 4);
  vPaintCoordinates(src);
  Surface dst(8, 6, 0);
  // Source columns 1..3 of every row to destination column 2 of the top rows.
  G_BMP_vCopyRegion(src.p(), dst.p(), 1, 2, 3);
  for (S32 r = 0; r < 4; ++r) {
    for (S32 c = 0; c < 3; ++c) EXPECT_EQ(dst.at(2 + c, 5 - r), src.at(1 + c, 3 - r));
  }
  EXPECT_EQ(dst.count(0), 48 - 12);
  // A source taller than the destination copies only the rows that fit.
  Surface tall(4, 10);
  vPaintCoordinates(tall);
  Surface shortDst(4, 3, 0);
  G_BMP_vCopyRegion(tall.p(), shortDst.p(), 0, 0, 4);
  for (S32 r = 0; r < 3; ++r) {
    for (S32 c = 0; c < 4; ++c) EXPECT_EQ(shortDst.at(c, 2 - r), tall.at(c, 9 - r));
  }
  // The padding row of the destination buffer takes the fourth row: still inside it.
  auto* pu16 = reinterpret_cast<U16*>(shortDst->pBuffer);
  EXPECT_EQ(pu16[3 * 4], tall.at(0, 6));
  // Nothing at all when the offset lies outside, or the length is 0.
  Surface untouched(4, 3, 0);
  G_BMP_vCopyRegion(tall.p(), untouched.p(), 0, 4 * 4, 4);
  G_BMP_vCopyRegion(tall.p(), untouched.p(), 0, 0, 0);
  EXPECT_EQ(untouched.count(0), 12);
}

TEST(GBmp, CopyPhysicalToLogicalKeepsImageUprightAndSkipsTransparency) {
  Surface src(4, 4);
  vPaintCoordinates(src);
  src.at(1, 3) = 0xFFFF;
  Surface dst(6, 6, 0);
  // Physical rectangle rows 0..1 (logical y 3 and 2), columns 0..2.
  POINT ptSrc{0, 0}, ptDest{1, 1};
  G_BMP_vCopyPhysicalToLogical(dst.p(), &ptDest, src.p(), &ptSrc, 3, 2, G_BMP_NO_TRANSPARENCY);
  EXPECT_EQ(dst.at(1, 2), src.at(0, 3));  // top row stays on top
  EXPECT_EQ(dst.at(2, 2), 0xFFFF);        // 0xFFFE copies every colour
  EXPECT_EQ(dst.at(3, 1), src.at(2, 2));
  EXPECT_EQ(dst.count(0), 36 - 6);
  Surface dst2(6, 6, 0);
  G_BMP_vCopyPhysicalToLogical(dst2.p(), &ptDest, src.p(), &ptSrc, 3, 2, 0xFFFF);
  EXPECT_EQ(dst2.at(2, 2), 0);
  EXPECT_EQ(dst2.count(0), 36 - 5);
}

TEST(GPixel, BlendedRunsEqualThePixelRuleForEveryAlpha) {
  const COLOR aColors[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x1234, 0xBEEF, 0x8410};
  for (U32 a = 0; a < 256; ++a) {
    for (const COLOR colorNew : aColors) {
      U16 au16[8];
      for (int i = 0; i < 8; ++i) au16[i] = aColors[i];
      G_PIXEL_vBlendRun(au16, 8, colorNew, static_cast<U8>(a));
      for (int i = 0; i < 8; ++i) {
        const U32 na = 256 - a;
        const U32 r = (((colorNew >> 11) & 31) * na + ((aColors[i] >> 11) & 31) * a) >> 8;
        const U32 g = (((colorNew >> 5) & 63) * na + ((aColors[i] >> 5) & 63) * a) >> 8;
        const U32 b = ((colorNew & 31) * na + (aColors[i] & 31) * a) >> 8;
        const COLOR expected = a == 0 ? colorNew : static_cast<COLOR>((r << 11) | (g << 5) | b);
        ASSERT_EQ(au16[i], expected) << "alpha " << a << " new " << colorNew << " old " << aColors[i];
        ASSERT_EQ(G_PIXEL_colorBlend(colorNew, aColors[i], static_cast<U8>(a)), expected);
      }
    }
  }
}

TEST(GBmp, CopyRegionLogsASourceTallerThanTheScreen) {
  Surface tall(2, 500);
  vPaintCoordinates(tall);
  Surface dst(2, 500, 0);
  testing::internal::CaptureStdout();
  G_BMP_vCopyRegion(tall.p(), dst.p(), 0, 0, 2);
  fflush(stdout);
  const std::string sOut = testing::internal::GetCapturedStdout();
  EXPECT_NE(sOut.find("WOW 500 480"), std::string::npos) << sOut;
  EXPECT_EQ(dst.at(1, 0), tall.at(1, 0));  // and the copy goes on
  EXPECT_EQ(dst.at(0, 499), tall.at(0, 499));
}
