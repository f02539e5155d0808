// Contour tracing on the depth image: the step rule's rings on tiles written
// here (a straight contour, gaps the rings bridge or not), and the pick and
// trace walks on a generated circular basin whose contour crosses the
// borders of a 3 x 3 grid of tiles, checked against the basin's own depths.
#include "lakechart/fnw_contour.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "lake_fixture.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_depth.h"
#include "lakechart/fnw_request.h"
#include "lakechart/fnw_trackgeom.h"

namespace {

constexpr S32 E0 = 455000, N0 = 4980000;
constexpr double RES = 0.5;          // metres per pixel of the basin's grid
constexpr double CENTRE = 192.0;     // basin centre from the grid's corner
constexpr double RADIUS = 150.0;     // basin radius
constexpr double CONTOUR = 20.0;     // the traced contour's depth
constexpr U8 CONTOUR_SYMBOL = 9;     // 1 + 2 x (20 / 5)
// Six unchecked steps and one checked, each at most a diagonal two pixels.
const double MAX_GAP = 7 * 2 * std::sqrt(2.0) * RES + 1e-9;

// A tile record over test-owned pixels, for the step rule alone.
struct TEST_TILE {
  FNW_TILE t{};
  std::vector<U8> pixels;
  TEST_TILE(S32 w, S32 h) : pixels(static_cast<size_t>(w) * h, 0) {
    t.s32TileWidth = w;
    t.s32TileHeight = h;
    t.pu8Pixels = pixels.data();
    t.as32Spare[0] = 200;
    t.as32Spare[1] = 201;
  }
  U8& at(S32 x, S32 y) { return pixels[static_cast<size_t>(y) * t.s32TileWidth + x]; }
};

// Walks without a request from a pixel as a walk does: paints the pixel and
// its contour neighbours, then takes the next; the pixels visited.
std::vector<FNW_POINT> Follow(TEST_TILE* p, FNW_POINT start, S32 s32Index) {
  std::vector<FNW_POINT> v;
  FNW_TILE* pTile = &p->t;
  FNW_POINT px = start;
  for (S32 k = 0; k < 1000; ++k) {
    v.push_back(px);
    p->at(px.x, px.y) = 200;
    SetSurroundingPixels(px.x, px.y, pTile, nullptr, FALSE, 0, s32Index);
    if (!GetNextDepthPixel(&px, &pTile, nullptr, k + 1, FALSE, &s32Index)) break;
  }
  return v;
}

TEST(ContourRings, OrderAndSizes) {
  const FNW_POINT* a = FnwRingOffsets();
  const FNW_POINT ring1[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (S32 i = 0; i < 8; ++i) {
    EXPECT_EQ(a[i].x, ring1[i].x) << i;
    EXPECT_EQ(a[i].y, ring1[i].y) << i;
  }
  // Ring r holds 8r distinct offsets at Chebyshev distance r, starting at
  // (-r, 0), turning up the left column, ending at (-r, -1).
  S32 s32At = 8;
  for (S32 r = 2; r <= FNW_RING_MAX; ++r) {
    EXPECT_EQ(a[s32At].x, -r);
    EXPECT_EQ(a[s32At].y, 0);
    EXPECT_EQ(a[s32At + 1].x, -r);
    EXPECT_EQ(a[s32At + 1].y, 1);
    EXPECT_EQ(a[s32At + 8 * r - 1].x, -r);
    EXPECT_EQ(a[s32At + 8 * r - 1].y, -1);
    std::vector<bool> seen(121, false);
    for (S32 i = s32At; i < s32At + 8 * r; ++i) {
      EXPECT_EQ(std::max(std::abs(a[i].x), std::abs(a[i].y)), r) << i;
      const size_t n = static_cast<size_t>((a[i].y + 5) * 11 + a[i].x + 5);
      EXPECT_FALSE(seen[n]) << "offset twice at " << i;
      seen[n] = true;
    }
    s32At += 8 * r;
  }
  EXPECT_EQ(s32At, FNW_RING_CANDIDATES);
}

// A straight contour along a pixel row, walked from its east end: the ring-1
// neighbours are consumed, so every step goes two pixels west, (-2, 0).
TEST(ContourRings, StraightContourAdvancesTwoPixels) {
  TEST_TILE tile(40, 12);
  for (S32 x = 0; x <= 30; ++x) tile.at(x, 5) = 7;
  const std::vector<FNW_POINT> v = Follow(&tile, {30, 5}, 7);
  ASSERT_EQ(v.size(), 16u);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].x, 30 - 2 * static_cast<S32>(i));
    EXPECT_EQ(v[i].y, 5);
  }
}

// Gaps in a contour: up to ring 5 the walk bridges them; a wider one ends
// it, and the walk never turns back over what it painted.
TEST(ContourRings, GapsWithinAndBeyondTheRings) {
  struct CASE {
    S32 s32Gap;  // missing pixels between two runs of the row
    bool bBridged;
  };
  for (const CASE& c : {CASE{3, true}, CASE{4, true}, CASE{5, false}, CASE{7, false}}) {
    TEST_TILE tile(60, 12);
    // East run x 40..50; a gap of s32Gap pixels; west run from 39 - gap down.
    for (S32 x = 40; x <= 50; ++x) tile.at(x, 5) = 7;
    for (S32 x = 39 - c.s32Gap; x >= 20; --x) tile.at(x, 5) = 7;
    const std::vector<FNW_POINT> v = Follow(&tile, {50, 5}, 7);
    const bool bReached = v.back().x < 30;
    EXPECT_EQ(bReached, c.bBridged) << "gap " << c.s32Gap;
    for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i].x, v[i - 1].x) << "gap " << c.s32Gap;
  }
}

TEST(ContourRings, CheckInterval) {
  struct CASE {
    double dSpacing, dScale;
    S32 s32Want;
  };
  for (const CASE& c : {CASE{8.0, 0.5, 5}, CASE{2.0, 0.5, 1}, CASE{8.0, 2.0, 1}, CASE{8.0, 4.0, 0},
                        CASE{8.0, 0.0, 0}}) {
    EXPECT_EQ(FnwTraceCheckInterval(c.dSpacing, c.dScale), c.s32Want) << c.dSpacing << " at " << c.dScale;
  }
}

class ContourWalk : public LakeTest {
 protected:
  void SetUp() override {
    LakeTest::SetUp();
    lakecard::CARD card = lakecard::DefaultCard(Folder("basin"), 256);
    card.grids = {lakecard::GRID{5, RES, 3, 3, 1}};
    card.bSkipLand = false;
    m_basin = lakecard::BASIN{E0 + CENTRE, N0 + CENTRE, RADIUS, RADIUS};
    // The shoal's top at the depth the bowl has there: no shoal.
    m_basin.dShoalTop = m_basin.dMaxDepth * (1.0 - 0.35 * 0.35 - 0.1 * 0.1);
    card.basin = m_basin;
    card.contourLabels.clear();
    card.nContourTextGrid = 9;
    card.nObjectGrid = 0;
    ASSERT_TRUE(lakecard::bWriteCard(card));
    ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  }

  void TearDown() override {
    ClearRequest();
    LakeTest::TearDown();
  }

  void ClearRequest() {
    if (m_r.crossingPoints != nullptr) cl_free(m_r.crossingPoints);
    if (m_r.linePoints != nullptr) cl_free(m_r.linePoints);
    m_r = FtcRequest{};
  }

  // A pick on the contour's westmost pixel row through the centre.
  void Pick(S32 s32Capacity = FTC_CROSSING_CAPACITY) {
    ClearRequest();
    const double dWest = CENTRE - RADIUS * std::sqrt(1.0 - CONTOUR / m_basin.dMaxDepth);
    const S32 s32Cell = static_cast<S32>(dWest / 128.0) + 3 * static_cast<S32>(CENTRE / 128.0);
    S32 s32Error = -1;
    FNW_TILE* p = GetFnwImageTileFromScaleAndID(0, s32Cell, nullptr, &s32Error, FALSE);
    ASSERT_NE(p, nullptr);
    const S32 y = static_cast<S32>((CENTRE - 128.0) / RES);
    S32 x = 0;
    while (x < p->s32TileWidth && p->pu8Pixels[y * p->s32TileWidth + x] != CONTOUR_SYMBOL) ++x;
    ASSERT_LT(x, p->s32TileWidth) << "the contour crosses the pick row";
    memcpy(m_r.pickCode, p->au8Palette[CONTOUR_SYMBOL], 4);
    cl_free(p);
    m_r.state = FTC_STATE_PICK;
    m_r.layer = 0;
    m_r.pickCell = s32Cell;
    m_r.pickColumn = x;
    m_r.pickRow = y;
    m_r.crossingCapacity = s32Capacity;
    m_r.crossingPoints = static_cast<FNW_POINT*>(cl_malloc(s32Capacity * static_cast<S32>(sizeof(FNW_POINT))));
    m_r.maxPoints = 352;
    m_r.spacing = 8.0;
  }

  // The picked request traced in a direction.
  void Trace(S32 s32Direction, double dSpacing = 8.0, S32 s32MaxPoints = 352) {
    m_r.state = FTC_STATE_TRACE;
    m_r.direction = s32Direction;
    m_r.spacing = dSpacing;
    m_r.maxPoints = s32MaxPoints;
    m_r.crossingCount = 0;
    ASSERT_TRUE(FnwTraceSetUp(&m_r));
    ASSERT_TRUE(FnwWalkContour(&m_r));
  }

  // Distance of a traced pixel (its centre) from the basin's contour, found
  // on the ray from the centre by bisection of the basin's depth.
  double OffContour(CL_DPOINT p) const {
    const double cx = E0 + CENTRE, cy = N0 + CENTRE;
    const double px = p.x + RES / 2, py = p.y + RES / 2;
    const double r = std::hypot(px - cx, py - cy);
    double lo = 0.0, hi = RADIUS;
    for (int i = 0; i < 60; ++i) {
      const double m = (lo + hi) / 2;
      const double d = lakecard::dDepthAt(m_basin, cx + (px - cx) * m / r, cy + (py - cy) * m / r);
      (d > CONTOUR ? lo : hi) = m;
    }
    return std::fabs(r - lo);
  }

  // Twice the signed area of the line: > 0 counter-clockwise.
  static double Area2(const CL_DPOINT* p, S32 n) {
    double a = 0;
    for (S32 i = 0; i < n; ++i) {
      const CL_DPOINT& q = p[i];
      const CL_DPOINT& s = p[(i + 1) % n];
      a += q.x * s.y - s.x * q.y;
    }
    return a;
  }

  lakecard::BASIN m_basin;
  FtcRequest m_r{};
};

TEST_F(ContourWalk, PickFindsBothDirectionsOfAClosedLoop) {
  Pick();
  ASSERT_TRUE(FnwWalkContour(&m_r));
  EXPECT_EQ(m_r.busy, 0);
  EXPECT_EQ(m_r.stepCount1, FTC_FIRST_STEPS);
  EXPECT_EQ(m_r.stepCount2, FTC_FIRST_STEPS);
  // On the west side of the circle the two directions part north and south.
  EXPECT_LT((m_r.dirPoint1.y - m_r.startPoint.y) * (m_r.dirPoint2.y - m_r.startPoint.y), 0.0);
  // A closed loop: its anchors end with the first one again, and the second
  // direction's anchors start after the first half.
  ASSERT_GT(m_r.crossingCount, 4);
  EXPECT_GT(m_r.loopHalfIndex, 0);
  EXPECT_LT(m_r.loopHalfIndex, m_r.crossingCount);
  EXPECT_EQ(m_r.crossingPoints[m_r.crossingCount - 1].x, m_r.crossingPoints[0].x);
  EXPECT_EQ(m_r.crossingPoints[m_r.crossingCount - 1].y, m_r.crossingPoints[0].y);
  EXPECT_NE(m_r.loopMeetPoint.x, 0);
  // Every anchor lies on the contour.
  for (S32 i = 0; i < m_r.crossingCount; ++i) {
    const CL_DPOINT p = CL_POINTtoDPOINT(m_r.crossingPoints[i]);
    EXPECT_LT(OffContour(p), 2 * RES) << "anchor " << i;
  }
  // The loop's meeting point lies across the circle from the start.
  const CL_DPOINT meet = CL_POINTtoDPOINT(m_r.loopMeetPoint);
  EXPECT_GT(meet.x - m_r.startPoint.x, 150.0);
}

// Traced both ways round the circle, across the borders of its tiles: a
// closed track whose points lie within one pixel of the contour, spaced by
// at least the spacing, turning opposite ways for the two directions.
TEST_F(ContourWalk, TraceFollowsTheContourBothWays) {
  double aArea[2] = {0, 0};
  for (S32 dir = 1; dir <= 2; ++dir) {
    SCOPED_TRACE(dir);
    Pick();
    ASSERT_TRUE(FnwWalkContour(&m_r));
    Trace(dir);
    const double dPerimeter = 2 * FNW_PI * RADIUS * std::sqrt(1.0 - CONTOUR / m_basin.dMaxDepth);
    EXPECT_GT(m_r.lineCount, static_cast<S32>(dPerimeter / MAX_GAP) - 1);
    EXPECT_LE(m_r.lineCount, static_cast<S32>(dPerimeter / 8.0) + 1);
    for (S32 i = 0; i < m_r.lineCount; ++i) EXPECT_LE(OffContour(m_r.linePoints[i]), RES) << "point " << i;
    for (S32 i = 1; i < m_r.lineCount; ++i) {
      const double d = distpd(m_r.linePoints[i - 1], m_r.linePoints[i]);
      EXPECT_GE(d, 8.0) << i;
      EXPECT_LE(d, MAX_GAP) << i;
    }
    EXPECT_TRUE(m_r.continuous);
    EXPECT_EQ(m_r.resumePoint.x, m_r.linePoints[m_r.lineCount - 1].x);
    EXPECT_EQ(m_r.aheadPoint.y, m_r.linePoints[m_r.lineCount - 2].y);
    EXPECT_GT(m_r.crossingCount, 4) << "tile borders crossed";
    aArea[dir - 1] = Area2(m_r.linePoints, m_r.lineCount);
    // Near the full circle's area.
    EXPECT_NEAR(std::fabs(aArea[dir - 1]) / 2, dPerimeter * dPerimeter / (4 * FNW_PI), 0.05 * dPerimeter * dPerimeter);
  }
  EXPECT_LT(aArea[0] * aArea[1], 0.0) << "the directions go round opposite ways";
}

// 8 m spacing at 0.5 m per pixel checks after six unchecked steps, which
// pass 6 to 8.5 m; 2 m spacing (two unchecked steps) can first append after
// the third step, 3 m on.
TEST_F(ContourWalk, StepCountSetsThePointSpacing) {
  struct CASE {
    double dSpacing;
    double dMin, dMax;  // mean distance between points
  };
  for (const CASE& c : {CASE{8.0, 8.0, MAX_GAP}, CASE{2.0, 2.9, 4.3}}) {
    SCOPED_TRACE(c.dSpacing);
    Pick();
    ASSERT_TRUE(FnwWalkContour(&m_r));
    Trace(1, c.dSpacing);
    ASSERT_GT(m_r.lineCount, 10);
    double dSum = 0;
    for (S32 i = 1; i < m_r.lineCount; ++i) dSum += distpd(m_r.linePoints[i - 1], m_r.linePoints[i]);
    const double dMean = dSum / (m_r.lineCount - 1);
    EXPECT_GE(dMean, c.dMin);
    EXPECT_LE(dMean, c.dMax);
  }
}

// The trace stops at the request's point limit, and at its length limit.
TEST_F(ContourWalk, TraceStopsAtItsLimits) {
  Pick();
  ASSERT_TRUE(FnwWalkContour(&m_r));
  Trace(1, 8.0, 12);
  EXPECT_EQ(m_r.lineCount, 12);
  EXPECT_FALSE(m_r.continuous);
}

// A crossing list with room for only a few anchors ends the walk at a tile
// border with the line so far; nothing is written past the list.
TEST_F(ContourWalk, FullCrossingListEndsTheWalk) {
  Pick();
  ASSERT_TRUE(FnwWalkContour(&m_r));
  cl_free(m_r.crossingPoints);
  m_r.crossingCapacity = 2;
  m_r.crossingPoints = static_cast<FNW_POINT*>(cl_malloc(2 * static_cast<S32>(sizeof(FNW_POINT))));
  Trace(1);
  EXPECT_TRUE(FnwWalkIncomplete()) << "the walk found no way on at the border";
  EXPECT_LE(m_r.crossingCount, 2);
  EXPECT_GT(m_r.lineCount, 1);
  // The line ends in the pick tile: within one cell of the start.
  const double dPerimeter = 2 * FNW_PI * RADIUS * std::sqrt(1.0 - CONTOUR / m_basin.dMaxDepth);
  EXPECT_LT(m_r.lineCount, static_cast<S32>(dPerimeter / 8.0) / 2);
  for (S32 i = 0; i < m_r.lineCount; ++i) EXPECT_LE(OffContour(m_r.linePoints[i]), RES) << "point " << i;
}

// The selection drawn into a freshly decoded tile: the two directions from
// the pick in their two colours, only on contour pixels; a highlight in the
// first colour alone; a highlight switched off draws nothing.
TEST_F(ContourWalk, SelectionDrawnIntoFreshTiles) {
  Pick();
  ASSERT_TRUE(FnwWalkContour(&m_r));
  const U8 c1[4] = {10, 20, 30, 0}, c2[4] = {40, 50, 60, 0};
  memcpy(m_r.color1, c1, 4);
  memcpy(m_r.color2, c2, 4);
  S32 s32Error = 0;
  FNW_TILE* pClean = GetFnwImageTileFromScaleAndID(0, m_r.pickCell, nullptr, &s32Error, FALSE);
  ASSERT_NE(pClean, nullptr);
  const S32 n = pClean->s32TileWidth * pClean->s32TileHeight;
  struct CASE {
    const char* pcName;
    S32 s32State;
    CL_BOOL bHighlight;
    CL_BOOL bWide;
    bool bSlot1, bSlot2, bOnlyContour;
  };
  const CASE aCases[] = {
      {"selection shown", FTC_STATE_SELECTION, FALSE, FALSE, true, true, true},
      {"selection wide", FTC_STATE_SELECTION, FALSE, TRUE, true, true, false},
      {"highlight on", FTC_STATE_HIGHLIGHT, TRUE, FALSE, true, false, true},
      {"highlight off", FTC_STATE_HIGHLIGHT, FALSE, FALSE, false, false, true},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    m_r.state = c.s32State;
    m_r.highlightOn = c.bHighlight;
    m_r.wideLines = c.bWide;
    FNW_TILE* p = GetFnwImageTileFromScaleAndID(0, m_r.pickCell, &m_r, &s32Error, FALSE);
    ASSERT_NE(p, nullptr);
    // Beside the contour only the dots on the first and last anchors.
    std::vector<FNW_POINT> dots;
    for (const S32 j : {S32{0}, m_r.crossingCount - 1}) {
      FNW_POINT d;
      WorldPointToTilePoint(m_r.crossingPoints[j].x, m_r.crossingPoints[j].y,
                            FNW_BOUNDS{p->s32MinX, p->s32MinY, p->s32MaxX, p->s32MaxY}, p->s32TileWidth,
                            p->s32TileHeight, &d.x, &d.y);
      dots.push_back(d);
    }
    S32 s32Slot[2] = {0, 0}, s32OffContour = 0;
    for (S32 i = 0; i < n; ++i) {
      if (p->pu8Pixels[i] == pClean->pu8Pixels[i]) continue;
      const S32 x = i % p->s32TileWidth, y = i / p->s32TileWidth;
      bool bDot = false;
      for (const FNW_POINT& d : dots) bDot = bDot || (std::abs(x - d.x) <= 2 && std::abs(y - d.y) <= 2);
      if (pClean->pu8Pixels[i] != CONTOUR_SYMBOL && !bDot) ++s32OffContour;
      s32Slot[0] += p->pu8Pixels[i] == p->as32Spare[0] ? 1 : 0;
      s32Slot[1] += p->pu8Pixels[i] == p->as32Spare[1] ? 1 : 0;
    }
    EXPECT_EQ(s32Slot[0] > 20, c.bSlot1) << s32Slot[0];
    EXPECT_EQ(s32Slot[1] > 20, c.bSlot2) << s32Slot[1];
    if (c.bOnlyContour) {
      EXPECT_EQ(s32OffContour, 0);
    } else {
      EXPECT_GT(s32OffContour, 0) << "wide lines reach beside the contour";
    }
    const bool bDrawn = c.bSlot1;  // off, even the palette stays
    EXPECT_EQ(memcmp(p->au8Palette[p->as32Spare[0]], c1, 4) == 0, bDrawn);
    EXPECT_EQ(memcmp(p->au8Palette[p->as32Spare[1]], c2, 4) == 0, bDrawn);
    cl_free(p);
  }
  cl_free(pClean);
}

TEST_F(ContourWalk, PickOffTheContourFails) {
  Pick();
  m_r.pickColumn -= 3;  // west of the contour, in shallower water
  EXPECT_FALSE(FnwWalkContour(&m_r));
  Pick();
  m_r.layer = 4;
  EXPECT_FALSE(FnwWalkContour(&m_r));
}

}  // namespace
