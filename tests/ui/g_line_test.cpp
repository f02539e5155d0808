// Lines: clamping of vertical and horizontal runs, the symmetric general line,
// blended and patterned lines.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

#include "draw_fixture.h"
#include "ui/g_line.h"

namespace {

constexpr COLOR INK = 0xF800;

std::set<std::pair<S32, S32>> pixelsOf(const Surface& s, COLOR ink) {
  std::set<std::pair<S32, S32>> out;
  for (S32 y = 0; y < s->pixels_high; ++y) {
    for (S32 x = 0; x < s->pixels_wide; ++x) {
      if (s.at(x, y) == ink) out.insert({x, y});
    }
  }
  return out;
}

std::set<std::pair<S32, S32>> lineFrom(S32 x0, S32 y0, S32 x1, S32 y1, U32 w = 40, U32 h = 40) {
  Surface s(w, h);
  POINT a{x0, y0}, b{x1, y1};
  G_LINE_vDraw(s.p(), INK, &a, &b);
  return pixelsOf(s, INK);
}

}  // namespace

TEST(GLine, HorizontalRunsAreClampedToTheClipRectangle) {
  Surface s(800, 3);
  POINT a{-5, 1}, b{900, 1};
  G_LINE_vDraw(s.p(), INK, &a, &b);
  EXPECT_EQ(s.count(INK), 800);
  for (S32 x = 0; x < 800; ++x) ASSERT_EQ(s.at(x, 1), INK);
  // Both ends beyond the right edge collapse to one pixel on that edge.
  Surface t(800, 3);
  POINT c{900, 2}, d{1000, 2};
  G_LINE_vDraw(t.p(), INK, &c, &d);
  EXPECT_EQ(t.count(INK), 1);
  EXPECT_EQ(t.at(799, 2), INK);
  // A row outside the clip rectangle draws nothing.
  POINT e{0, 3}, f{10, 3};
  G_LINE_vDraw(t.p(), INK, &e, &f);
  EXPECT_EQ(t.count(INK), 1);
}

TEST(GLine, VerticalRunsAreClampedAndHorizontalRunsFillEveryAlignment) {
  Surface s(9, 8);
  s.setClip(1, 2, 7, 5);
  POINT a{3, -4}, b{3, 100};
  G_LINE_vDraw(s.p(), INK, &a, &b);
  POINT c{8, 0}, d{8, 7};  // column outside the clip
  G_LINE_vDraw(s.p(), INK, &c, &d);
  EXPECT_EQ(s.art(INK), (std::vector<std::string>{
                            ".........",
                            ".........",
                            "...#.....",
                            "...#.....",
                            "...#.....",
                            "...#.....",
                            ".........",
                            ".........",
                        }));
  // Runs of every start and length write exactly their pixels.
  for (S32 x0 = 0; x0 < 9; ++x0) {
    for (S32 x1 = x0; x1 < 40; ++x1) {
      Surface r(40, 1, 0x0101);
      POINT p{x1, 0}, q{x0, 0};
      G_LINE_vDraw(r.p(), INK, &p, &q);
      for (S32 x = 0; x < 40; ++x) ASSERT_EQ(r.at(x, 0), (x >= x0 && x <= x1) ? INK : 0x0101) << x0 << " " << x1;
    }
  }
}

TEST(GLine, GeneralLineHasOnePixelPerMajorStepAndEqualEnds) {
  Surface s(8, 4);
  POINT a{0, 0}, b{7, 3};
  G_LINE_vDraw(s.p(), INK, &a, &b);
  EXPECT_EQ(s.art(INK), (std::vector<std::string>{
                            "......##",
                            "....##..",
                            "..##....",
                            "##......",
                        }));
  EXPECT_EQ(lineFrom(0, 0, 7, 3), lineFrom(7, 3, 0, 0));
}

TEST(GLine, EveryLineIsTheSameFromEitherEndAndHitsBothEnds) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<S32> coord(0, 39);
  for (int i = 0; i < 400; ++i) {
    const S32 x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
    const auto fwd = lineFrom(x0, y0, x1, y1);
    ASSERT_EQ(fwd, lineFrom(x1, y1, x0, y0)) << x0 << "," << y0 << " " << x1 << "," << y1;
    ASSERT_TRUE(fwd.count({x0, y0}) && fwd.count({x1, y1}));
    // Exactly one pixel per step of the longer axis, and 8-connected.
    const S32 major = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    ASSERT_EQ(static_cast<S32>(fwd.size()), major + 1) << x0 << "," << y0 << " " << x1 << "," << y1;
    for (const auto& [x, y] : fwd) {
      if (x == x1 && y == y1) continue;
      bool bNeighbour = false;
      for (const auto& [u, v] : fwd) bNeighbour |= (u != x || v != y) && std::abs(u - x) <= 1 && std::abs(v - y) <= 1;
      ASSERT_TRUE(bNeighbour);
    }
  }
}

TEST(GLine, GeneralLineStaysCloseToTheIdealLine) {
  // Every pixel lies within half a pixel (plus rounding) of the true line on
  // the minor axis, for gentle and steep slopes of both signs.
  const std::pair<S32, S32> aEnds[] = {{37, 5}, {37, 18}, {37, 19}, {37, 30}, {5, 37}, {20, 37}, {37, -11}, {-9, 37}};
  for (const auto& [dx, dy] : aEnds) {
    const S32 x0 = dx < 0 ? 39 : 1, y0 = dy < 0 ? 38 : 1;
    const auto px = lineFrom(x0, y0, x0 + dx, y0 + dy);
    for (const auto& [x, y] : px) {
      if (std::abs(dx) >= std::abs(dy)) {
        const double yIdeal = y0 + static_cast<double>(dy) * (x - x0) / dx;
        EXPECT_LE(std::abs(y - yIdeal), 0.5 + 1e-9) << dx << "," << dy << " at " << x;
      } else {
        const double xIdeal = x0 + static_cast<double>(dx) * (y - y0) / dy;
        EXPECT_LE(std::abs(x - xIdeal), 0.5 + 1e-9) << dx << "," << dy << " at " << y;
      }
    }
  }
}

TEST(GLine, GeneralLineIsClippedPixelByPixel) {
  Surface s(10, 10);
  s.setClip(2, 2, 7, 7);
  POINT a{-20, -20}, b{30, 30};
  G_LINE_vDraw(s.p(), INK, &a, &b);
  EXPECT_EQ(s.count(INK), 6);
  for (S32 i = 2; i <= 7; ++i) EXPECT_EQ(s.at(i, i), INK);
}

TEST(GLine, AlphaLinesBlendOnlyVerticalAndHorizontalRuns) {
  const COLOR back = 0x0000;
  Surface s(6, 6, back);
  POINT a{1, 0}, b{1, 5};
  G_LINE_vDrawAlpha(s.p(), 0xFFFF, &a, &b, 128);
  POINT c{2, 0}, d{5, 3};
  G_LINE_vDrawAlpha(s.p(), 0xFFFF, &c, &d, 128);
  POINT e{2, 5}, f{5, 5};
  G_LINE_vDrawAlpha(s.p(), 0xFFFF, &e, &f, 0);
  const COLOR half = rgb565(15, 31, 15);
  EXPECT_EQ(s.count(half), 6);
  for (S32 y = 0; y < 6; ++y) EXPECT_EQ(s.at(1, y), half);
  for (S32 i = 0; i < 4; ++i) EXPECT_EQ(s.at(2 + i, i), 0xFFFF);  // diagonal: opaque
  EXPECT_EQ(s.count(0xFFFF), 8);
}

TEST(GLine, PatternedLinesFollowTheBitsAndReturnClampedEnds) {
  Surface s(20, 3);
  POINT a{0, 1}, b{25, 1};
  G_LINE_vDrawPatterned(s.p(), INK, &a, &b, 0xF0F0);
  EXPECT_EQ(s.art(INK)[1], "####....####....####");
  EXPECT_EQ(b.x, 19);  // clamped into the full-screen clip and handed back
  EXPECT_EQ(a.x, 0);
  // From right to left, the pattern starts at the start point.
  Surface t(20, 3);
  POINT c{19, 0}, d{-3, 0};
  G_LINE_vDrawPatterned(t.p(), INK, &c, &d, 0xC000);
  EXPECT_EQ(t.art(INK)[2], "..##..............##");
  EXPECT_EQ(d.x, 0);
  // Vertical, and a single pixel whatever the pattern.
  Surface u(3, 6);
  POINT e{1, 0}, f{1, 5};
  G_LINE_vDrawPatterned(u.p(), INK, &e, &f, 0xA000);
  POINT g{2, 4}, h{2, 4};
  G_LINE_vDrawPatterned(u.p(), INK, &g, &h, 0x0000);
  EXPECT_EQ(u.art(INK), (std::vector<std::string>{"...", "..#", "...", ".#.", "...", ".#."}));
  // Diagonal lines and lines outside the full-screen clip draw nothing.
  Surface v(5, 5);
  POINT i{0, 0}, j{4, 4};
  G_LINE_vDrawPatterned(v.p(), INK, &i, &j, 0xFFFF);
  POINT k{0, 7}, l{4, 7};
  G_LINE_vDrawPatterned(v.p(), INK, &k, &l, 0xFFFF);
  EXPECT_EQ(v.count(INK), 0);
  EXPECT_EQ(k.x, 0);
}

TEST(GLine, PatternedLinesStayInsideANarrowerClipRectangle) {
  Surface s(10, 2);
  s.setClip(0, 0, 4, 1);  // the left pane of a split surface
  POINT a{0, 0}, b{30, 0};
  G_LINE_vDrawPatterned(s.p(), INK, &a, &b, 0xFFFF);
  EXPECT_EQ(s.art(INK)[1], "#####.....");
  EXPECT_EQ(b.x, 9);  // the ends still come back clamped to the full surface
}
