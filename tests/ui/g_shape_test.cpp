// Boxes, rounded boxes, circles and arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "ui/g_arc.h"
#include "ui/g_box.h"
#include "ui/g_circle.h"

namespace {

constexpr COLOR INK = 0x07E0;
const COLOR HALF = rgb565(15, 31, 15);     // white over black at alpha 128

using ART = std::vector<std::string>;

// TRUE when the picture is the same read left to right and right to left,
// top to bottom and bottom to top.
bool bSymmetric(const ART& art) {
  for (size_t i = 0; i < art.size(); ++i) {
    if (art[i] != std::string(art[i].rbegin(), art[i].rend())) return false;
    if (art[i] != art[art.size() - 1 - i]) return false;
  }
  return true;
}

}  // namespace

TEST(GBox, OutlineAndFilled) {
  Surface s(8, 6);
  POINT a{1, 1};
  G_BOX_vDraw(s.p(), INK, &a, 5, 4);
  EXPECT_EQ(s.art(INK), (ART{
                            "........",
                            ".#####..",
                            ".#...#..",
                            ".#...#..",
                            ".#####..",
                            "........",
                        }));
  Surface f(8, 6);
  POINT b{2, 0};
  G_BOX_vDrawFilled(f.p(), INK, &b, 3, 2);
  EXPECT_EQ(f.art(INK), (ART{"........", "........", "........", "........", "..###...", "..###..."}));
  // A height or width of 0 draws nothing.
  Surface z(8, 6);
  G_BOX_vDrawFilled(z.p(), INK, &a, 5, 0);
  G_BOX_vDrawFilled(z.p(), INK, &a, 0, 3);
  G_BOX_vDraw(z.p(), INK, &a, 0, 3);
  G_BOX_vDrawFilledAlpha(z.p(), INK, &a, 4, 0, 128);
  EXPECT_EQ(z.count(INK), 0);
}

TEST(GBox, BlendedBoxes) {
  Surface s(6, 6);
  POINT a{0, 0};
  G_BOX_vDrawFilledAlpha(s.p(), 0xFFFF, &a, 4, 3, 128);
  EXPECT_EQ(s.count(HALF), 12);  // every pixel blended once
  Surface t(6, 6);
  G_BOX_vDrawAlpha(t.p(), 0xFFFF, &a, 5, 4, 128);
  // The outline's four corners lie on two edges and are blended twice.
  EXPECT_EQ(t.at(0, 0), rgb565(23, 47, 23));
  EXPECT_EQ(t.at(4, 3), rgb565(23, 47, 23));
  EXPECT_EQ(t.at(2, 0), HALF);
  EXPECT_EQ(t.count(HALF), 10);
}

TEST(GBox, RoundedFilledIsSymmetricWithCornersUntouched) {
  Surface s(20, 15);
  POINT a{0, 0};
  G_BOX_vDrawRoundedFilled(s.p(), INK, &a, 20, 15, 3);
  const ART art = s.art(INK);
  EXPECT_TRUE(bSymmetric(art));
  EXPECT_EQ(art[0], "..################..");
  EXPECT_EQ(art[1], ".##################.");
  EXPECT_EQ(art[2], "####################");
  for (const auto& [x, y] : std::vector<std::pair<S32, S32>>{{0, 0}, {19, 0}, {0, 14}, {19, 14}}) {
    EXPECT_EQ(s.at(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(s.count(INK), 20 * 15 - 4 * 3);
}

TEST(GBox, RoundedOutline) {
  Surface s(12, 9);
  POINT a{1, 1};
  G_BOX_vDrawRounded(s.p(), INK, &a, 10, 7, 3);
  EXPECT_EQ(s.art(INK), (ART{
                            "............",
                            "...######...",
                            "..##....##..",
                            ".##......##.",
                            ".#........#.",
                            ".##......##.",
                            "..##....##..",
                            "...######...",
                            "............",
                        }));
  EXPECT_TRUE(bSymmetric(s.art(INK)));
}

TEST(GBox, BlendedRoundedShapesCoverTheOpaqueShapesOnce) {
  for (U32 r = 1; r <= 11; ++r) {
    for (const auto& [w, h] : std::vector<std::pair<U32, U32>>{{2 * r + 1, 2 * r + 1}, {30, 2 * r + 3}, {2 * r + 6, 27}}) {
      Surface opaque(34, 31), blended(34, 31), outline(34, 31), outlineBlended(34, 31);
      POINT a{2, 2};
      G_BOX_vDrawRoundedFilled(opaque.p(), 0xFFFF, &a, w, h, r);
      G_BOX_vDrawRoundedFilledAlpha(blended.p(), 0xFFFF, &a, w, h, r, 128);
      G_BOX_vDrawRounded(outline.p(), 0xFFFF, &a, w, h, r);
      G_BOX_vDrawRoundedAlpha(outlineBlended.p(), 0xFFFF, &a, w, h, r, 128);
      ASSERT_EQ(blended.art(HALF), opaque.art(0xFFFF)) << "filled r " << r << " " << w << "x" << h;
      ASSERT_EQ(outlineBlended.art(HALF), outline.art(0xFFFF)) << "outline r " << r << " " << w << "x" << h;
      // No row of the shape is empty.
      const ART art = blended.art(HALF);
      for (U32 y = 0; y < h; ++y) ASSERT_NE(art[31 - 1 - 2 - y].find('#'), std::string::npos) << r << " row " << y;
      // Symmetric about the box's centre lines.
      for (S32 y = 2; y < 2 + S32(h); ++y) {
        for (S32 x = 2; x < 2 + S32(w); ++x) {
          ASSERT_EQ(opaque.at(x, y), opaque.at(2 + S32(w) - 1 - (x - 2), y)) << r << " " << w << "x" << h;
          ASSERT_EQ(opaque.at(x, y), opaque.at(x, 2 + S32(h) - 1 - (y - 2))) << r << " " << w << "x" << h;
          ASSERT_EQ(outline.at(x, y), outline.at(2 + S32(w) - 1 - (x - 2), y)) << r << " " << w << "x" << h;
          ASSERT_EQ(outline.at(x, y), outline.at(x, 2 + S32(h) - 1 - (y - 2))) << r << " " << w << "x" << h;
        }
      }
    }
  }
}

TEST(GBox, RoundedBoxesAreClipped) {
  Surface s(10, 10);
  s.setClip(3, 3, 6, 6);
  POINT a{0, 0};
  G_BOX_vDrawRoundedFilled(s.p(), INK, &a, 10, 10, 2);
  G_BOX_vDrawRoundedFilledAlpha(s.p(), INK, &a, 10, 10, 2, 100);
  G_BOX_vDrawRounded(s.p(), INK, &a, 10, 10, 2);
  for (S32 y = 0; y < 10; ++y) {
    for (S32 x = 0; x < 10; ++x) {
      if (x < 3 || x > 6 || y < 3 || y > 6) {
        ASSERT_EQ(s.at(x, y), 0);
      }
    }
  }
}

TEST(GCircle, OutlineAndFilled) {
  Surface s(13, 13);
  POINT c{6, 6};
  G_CIRCLE_vDraw(s.p(), INK, &c, 10);
  EXPECT_EQ(s.art(INK), (ART{
                            ".............",
                            ".....###.....",
                            "...##...##...",
                            "..#.......#..",
                            "..#.......#..",
                            ".#.........#.",
                            ".#.........#.",
                            ".#.........#.",
                            "..#.......#..",
                            "..#.......#..",
                            "...##...##...",
                            ".....###.....",
                            ".............",
                        }));
  Surface f(13, 13);
  G_CIRCLE_vDrawFilled(f.p(), INK, &c, 10);
  // The filled disc covers the outline and everything inside it.
  const ART outline = s.art(INK), disc = f.art(INK);
  for (size_t y = 0; y < disc.size(); ++y) {
    const size_t l = outline[y].find('#'), r = outline[y].rfind('#');
    for (size_t x = 0; x < disc[y].size(); ++x) {
      const bool bInside = l != std::string::npos && x >= l && x <= r;
      EXPECT_EQ(disc[y][x] == '#', bInside) << x << "," << y;
    }
  }
  // Diameter 0 is the centre pixel; a negative diameter draws nothing.
  Surface p(5, 5);
  POINT m{2, 2};
  G_CIRCLE_vDrawFilled(p.p(), INK, &m, 0);
  EXPECT_EQ(p.count(INK), 1);
  G_CIRCLE_vDrawFilled(p.p(), INK, &m, 0xFFFFFFF0u);
  EXPECT_EQ(p.count(INK), 1);
}

TEST(GCircle, BoundedCircleDrawsBeyondPointsOnTheEdge) {
  Surface s(800, 200);
  POINT c{5, 100};
  G_CIRCLE_vDraw(s.p(), INK, &c, 40);
  // Points left of column 0 land on column 0, none wrap to the right edge.
  EXPECT_EQ(s.at(0, 100), INK);
  EXPECT_EQ(s.at(0, 115), INK);
  for (S32 y = 0; y < 200; ++y) EXPECT_EQ(s.at(799, y), 0);
  EXPECT_EQ(s.at(25, 100), INK);
  Surface t(800, 200);
  G_CIRCLE_vDrawWithNoBound(t.p(), INK, &c, 40);
  EXPECT_EQ(t.at(0, 100), 0);
  EXPECT_EQ(t.at(25, 100), INK);
  EXPECT_LT(t.count(INK), s.count(INK));
}

TEST(GArc, ShortWayThroughZeroAndLongWayRound) {
  Surface s(23, 23);
  POINT c{11, 11};
  G_ARC_vDraw(s.p(), INK, &c, 10, 350.0f, 10.0f);
  // From y = trunc(11 - 1.74) to y = trunc(11 + 1.74) on the right.
  const ART art = s.art(INK);
  for (S32 y = 0; y < 23; ++y) {
    for (S32 x = 0; x < 23; ++x) {
      const bool bDrawn = art[22 - y][x] == '#';
      if (bDrawn) {
        EXPECT_TRUE(x >= 20 && y >= 9 && y <= 12) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(s.at(21, 9), INK);
  EXPECT_EQ(s.at(21, 12), INK);
  EXPECT_EQ(s.at(21, 13), 0);
  // The other way round draws the rest of the circle but for the open gap.
  Surface l(23, 23), full(23, 23);
  G_ARC_vDraw(l.p(), INK, &c, 10, 10.0f, 350.0f);
  G_ARC_vDraw(full.p(), INK, &c, 10, 0.0f, 359.99f);
  EXPECT_EQ(l.at(21, 10) + l.at(21, 11), 0);
  EXPECT_EQ(l.at(21, 12), INK);
  EXPECT_EQ(l.at(21, 9), INK);
  EXPECT_EQ(l.at(1, 11), INK);
  EXPECT_EQ(l.count(INK), full.count(INK) - 2);
}

TEST(GArc, EqualAnglesAndOctantBoundaries) {
  Surface s(23, 23);
  POINT c{11, 11};
  G_ARC_vDraw(s.p(), INK, &c, 10, 30.0f, 30.0f);
  // Only points of octant 0 on the end point's row y = trunc(11 + 10 sin 30).
  EXPECT_EQ(s.count(INK), 1);
  EXPECT_EQ(s.at(20, 15), INK);
  // 45 to 135 degrees: the top quarter from x = 18 down to x = 4.
  Surface q(23, 23);
  G_ARC_vDraw(q.p(), INK, &c, 10, 45.0f, 135.0f);
  const ART art = q.art(INK);
  EXPECT_EQ(art[1], ".........#####.........");
  EXPECT_EQ(art[4], "....##...........##....");
  for (size_t i = 5; i < art.size(); ++i) EXPECT_EQ(art[i].find('#'), std::string::npos) << i;
  // Angles of 360 and more are reduced: 370 to 380 is 10 to 20.
  Surface r1(23, 23), r2(23, 23);
  G_ARC_vDraw(r1.p(), INK, &c, 10, 370.0f, 380.0f);
  G_ARC_vDraw(r2.p(), INK, &c, 10, 10.0f, 20.0f);
  EXPECT_EQ(r1.art(INK), r2.art(INK));
  EXPECT_GT(r1.count(INK), 0);
}

TEST(GArc, RejectedArguments) {
  Surface s(23, 23);
  POINT c{11, 11};
  G_ARC_vDraw(s.p(), INK, &c, 10, -1.0f, 10.0f);
  G_ARC_vDraw(s.p(), INK, &c, 10, 10.0f, -0.5f);
  G_ARC_vDraw(s.p(), INK, &c, 0, 0.0f, 90.0f);
  G_ARC_vDraw(s.p(), INK, &c, 1u << 30, 0.0f, 90.0f);
  G_ARC_vDraw(s.p(), INK, &c, 10, NAN, 90.0f);
  EXPECT_EQ(s.count(INK), 0);
}
