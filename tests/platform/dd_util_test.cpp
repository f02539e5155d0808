// Copy and pixel routines: the keyed merge, the fast copy at every alignment
// and length around its block sizes, the byte swap and base-36 characters.
#include "platform/dd_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr DD_UTIL_PATH s_aePaths[] = {DD_UTIL_PATH::Narrow, DD_UTIL_PATH::Wide, DD_UTIL_PATH::StringMove,
                                      DD_UTIL_PATH::Best};

TEST(DdUtil, ChromaBlitTakesBackgroundWhereForegroundIsTheKey) {
  for (DD_UTIL_PATH ePath : s_aePaths) {
    if (!DD_UTIL_bSelectVectorPath(ePath)) continue;
    constexpr int N = 64;
    std::vector<U16> fg(N), bg(N), dst(N, 0xEEEE);
    for (int i = 0; i < N; ++i) {
      fg[i] =
          (i % 5 == 0) ? DD_LCD_COLOUR_KEY : static_cast<U16>(i == 7 ? 0x8400 : 0x1000 + i);  // 0x8400: near the key
      bg[i] = static_cast<U16>(0xB000 + i);
    }
    Neon_ChromaBlit16(dst.data(), bg.data(), fg.data(), N - 1, DD_LCD_COLOUR_KEY);
    for (int i = 0; i < N; ++i) EXPECT_EQ(dst[i], fg[i] == DD_LCD_COLOUR_KEY ? bg[i] : fg[i]) << i;
  }
}

TEST(DdUtil, ChromaBlitCountIsRoundedUpToWholeStepsOfSixteen) {
  struct CASE {
    S32 s32Count;
    int nWritten;
  };
  for (const CASE c : {CASE{0, 0}, CASE{1, 16}, CASE{16, 16}, CASE{17, 32}, CASE{31, 32}, CASE{-5, 0}}) {
    std::vector<U16> fg(48, 0x1111), bg(48, 0x2222), dst(48, 0xEEEE);
    Neon_ChromaBlit16(dst.data(), bg.data(), fg.data(), c.s32Count, DD_LCD_COLOUR_KEY);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(dst[i], i < c.nWritten ? 0x1111 : 0xEEEE) << c.s32Count << " @" << i;
  }
}

TEST(DdUtil, FastCopyCopiesExactlyTheBytesAtAnyAlignment) {
  for (DD_UTIL_PATH ePath : s_aePaths) {
    if (!DD_UTIL_bSelectVectorPath(ePath)) continue;
    std::vector<U8> src(80000), dst(80000);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<U8>(i * 31 + 7);
    for (size_t nSrcOff = 0; nSrcOff < 16; nSrcOff += 3) {
      for (size_t nDstOff = 0; nDstOff < 16; ++nDstOff) {
        for (size_t nLen :
             {0, 1, 2, 3, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 300, 513, 4095, 4096, 5000, 70001}) {
          std::fill(dst.begin(), dst.end(), 0xCC);
          EXPECT_EQ(DD_UTIL_Memcpy(dst.data() + nDstOff, src.data() + nSrcOff, nLen), dst.data() + nDstOff);
          ASSERT_EQ(0, std::memcmp(dst.data() + nDstOff, src.data() + nSrcOff, nLen))
              << nSrcOff << "/" << nDstOff << "/" << nLen;
          for (size_t i = 0; i < nDstOff; ++i) ASSERT_EQ(dst[i], 0xCC);
          for (size_t i = nDstOff + nLen; i < dst.size(); ++i) ASSERT_EQ(dst[i], 0xCC) << "overrun at " << i;
        }
      }
    }
  }
}

TEST(DdUtil, ByteSwapAndBase36Characters) {
  EXPECT_EQ(DD_UTIL_EndianSwap(0x12345678u), 0x78563412u);
  EXPECT_EQ(DD_UTIL_EndianSwap(0xFF000001u), 0x010000FFu);
  struct CASE {
    U32 c;
    U32 v;
  };
  for (const CASE k : {CASE{'0', 0}, CASE{'9', 9}, CASE{'A', 10}, CASE{'Z', 35}, CASE{'z', 0}, CASE{':', 0},
                       CASE{'@', 0}, CASE{0x80 + 'B', 11}}) {
    EXPECT_EQ(DD_UTIL_XlatCapNumeric(k.c), k.v) << k.c;
  }
  EXPECT_EQ(DD_UTIL_FormCapNumeric(0), '0');
  EXPECT_EQ(DD_UTIL_FormCapNumeric(9), '9');
  EXPECT_EQ(DD_UTIL_FormCapNumeric(10), 'A');
  EXPECT_EQ(DD_UTIL_FormCapNumeric(35), 'Z');
}

}  // namespace
