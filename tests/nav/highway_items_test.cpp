// The highway view's compass, target rings, grid and boat, checked on the
// frame (written as PNG and read back) against the test's own perspective:
// the labelled posts from 40 degrees left to 40 degrees right of the
// heading, with magnetic north; rings drawn as arcs that end on the view's
// edge and never cross a gap as a chord; a grid turned by 45 degrees; the
// boat the same size at every chart scale and not drawn beyond 4E.
#include <cstdio>
#include <string>

#include "generated/g_language.h"
#include "highway_fixture.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_convert.h"

namespace {

using namespace highway_test;

class HighwayItems : public HighwayTest {
 protected:
  // Ring or grid spacing: a scale bar row's metres in Mercator metres.
  [[nodiscard]] double dRowMM(S32 nScale) const {
    const SCALE_BAR_LENGTHS* pRow = T_NAV_pGetScaleBarLengths(nScale);
    EXPECT_NE(pRow, nullptr);
    return pRow != nullptr ? static_cast<double>((pRow->nMeters * U_NAV_u16ScalingMMPerKm(CY)) >> 10) : 0.0;
  }
  // The pixels of the text as G_STRING_vPut writes it from the anchor, when
  // every one of them is on the frame in the colour (one pixel either way
  // allowed); 0 otherwise.
  [[nodiscard]] size_t nTextAt(const char* pcText, POINT anchor, COLOR c) const {
    std::vector<U16> scratch(static_cast<size_t>(testpng::W) * testpng::H, BACKGROUND);
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmapHeader();
    p->pBuffer = reinterpret_cast<U32*>(scratch.data());
    POINT a = anchor;
    G_STRING_vPut(p, c, &a, std_11x14_font_def_ptr.load(), pcText);
    G_BUFFERS_vFreeFullScreenBitmapHeader(p);
    std::vector<POINT> text;
    for (S32 y = 0; y < testpng::H; ++y) {
      for (S32 x = 0; x < testpng::W; ++x) {
        if (scratch[static_cast<size_t>(testpng::H - 1 - y) * testpng::W + x] == c) text.push_back(POINT{x, y});
      }
    }
    for (S32 dy = -1; dy <= 1; ++dy) {
      for (S32 dx = -1; dx <= 1; ++dx) {
        if (std::all_of(text.begin(), text.end(), [&](POINT q) { return at(q.x + dx, q.y + dy) == c; })) {
          return text.size();
        }
      }
    }
    return 0;
  }
};

TEST_F(HighwayItems, CompassLabelsThePostsEveryFifteenDegreesAroundTheHeading) {
  struct LABEL {
    const char* pcText;
    double dBearing;  // true
  };
  struct CASE {
    const char* pcWhat;
    double dHeading;
    bool bMagnetic;
    std::vector<LABEL> aLabels;  // those within the view's sides
  };
  const std::vector<CASE> aCases = {
      {"north", 0.0, false, {{"330", 330}, {"345", 345}, {"N", 0}, {"015", 15}, {"030", 30}}},
      {"magnetic, variation -10", 100.0, true, {{"E", 80}, {"105", 95}, {"120", 110}, {"135", 125}}},
      {"south-west", 225.0, false, {{"195", 195}, {"210", 210}, {"225", 225}, {"240", 240}, {"255", 255}}},
  };
  test_settings::Publish(KEY_SUHD, U_DEG_TRUE, D_UNSIGNED32);
  test_settings::PublishF(KEY_IMGV, -10.0f, D_FLOAT);
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    vClear();
    vHighway(16, c.dHeading);
    test_settings::Publish(KEY_SUHD, c.bMagnetic ? U_DEG_MAGNETIC : U_DEG_TRUE, D_UNSIGNED32);
    T_NAV_vDrawHighwayCompass(&m_nvi);
    vReadBack("highway_compass.png");
    size_t nLabelPixels = 0;
    for (const LABEL& l : c.aLabels) {
      const double a = l.dBearing * M_PI / 180.0, R = 4.0 * m_nvi.nEyeOffsetMM;
      const POINT p = ptPerspective(R * std::sin(a), R * std::cos(a));
      const S32 w = static_cast<S32>(G_STRING_u32GetWidth(std_11x14_font_def_ptr.load(), l.pcText));
      const size_t n = nTextAt(l.pcText, POINT{p.x + 1 - w / 2, p.y + 1 + 16}, COMPASS_LABEL);
      EXPECT_GT(n, 0u) << l.pcText;
      nLabelPixels += n;
      EXPECT_TRUE(bNear(p.x - 1, p.y, ICON_FRAME, 1)) << "the post of " << l.pcText;
    }
    // No other label: the posts between carry none.
    EXPECT_EQ(static_cast<size_t>(count(COMPASS_LABEL)), nLabelPixels);
  }
}

TEST_F(HighwayItems, TargetRingsAreArcsThatEndOnTheViewsEdge) {
  const double dx0 = 800.0, dy0 = 1500.0;
  test_settings::Publish(KEY_ITWP, u16Waypoint(mm(dx0, dy0), "TGT"), D_UNSIGNED32);
  T_NAV_vRenderPerspectiveWaypointTarget(&m_nvi);
  vReadBack("highway_rings.png");
  const double r = dRowMM(m_nvi.nChartScale - 2);
  RUNS curve;
  for (int k = 1; k <= 3; ++k) {
    const RUNS ring = aProjected(
        [&](double t) {
          return std::pair<double, double>{dx0 + k * r * std::sin(2 * M_PI * t), dy0 + k * r * std::cos(2 * M_PI * t)};
        },
        1440);
    curve.insert(curve.end(), ring.begin(), ring.end());
  }
  ASSERT_GT(count(RINGS), 200);
  EXPECT_LT(dWorstDistance(RINGS, curve), 2.5) << "every pixel on a ring: no chord across a gap";
  // Where a ring leaves the view its arc reaches the edge.
  int nEdges = 0;
  for (int k = 1; k <= 3; ++k) {
    bool bPrevious = bVisible(dx0, dy0 + k * r);
    for (int i = 1; i <= 7200; ++i) {
      const double a = i * M_PI / 3600.0, x = dx0 + k * r * std::sin(a), y = dy0 + k * r * std::cos(a);
      const bool b = bVisible(x, y);
      if (b != bPrevious) {
        const POINT p = ptPerspective(x, y);
        EXPECT_TRUE(bNear(p.x, p.y, RINGS, 3)) << "ring " << k << " at " << i / 20.0 << " degrees";
        ++nEdges;
      }
      bPrevious = b;
    }
  }
  EXPECT_GE(nEdges, 4) << "the outer rings cross the right edge";
  // A target waypoint that is a free slot draws nothing.
  vClear();
  test_settings::Publish(KEY_ITWP, 2999, D_UNSIGNED32);
  T_NAV_vRenderPerspectiveWaypointTarget(&m_nvi);
  EXPECT_EQ(count(RINGS), 0);
}

TEST_F(HighwayItems, GridTurnedByFortyFiveDegreesDrawsItsFourteenLines) {
  vHighway(20, 0.0);
  const double dx0 = 0.0, dy0 = 1.875 * m_nvi.nEyeOffsetMM, g = dRowMM(20);
  test_settings::Publish(KEY_IGWP, u16Waypoint(mm(dx0, dy0), "GRID"), D_UNSIGNED32);
  T_NAV_vRenderPerspectiveWaypointGrid(&m_nvi);
  EXPECT_EQ(count(RINGS), 0) << "no angle, no grid";
  test_settings::PublishF(KEY_SNGA, 45.0f, D_FLOAT);
  T_NAV_vRenderPerspectiveWaypointGrid(&m_nvi);
  vReadBack("highway_grid.png");
  const double s = std::sin(M_PI / 4), c = std::cos(M_PI / 4);
  const auto turned = [&](double x, double y) { return std::pair<double, double>{dx0 + x * c - y * s, dy0 + x * s + y * c}; };
  RUNS curve;
  int nLinesSeen = 0;
  for (int k = -3; k <= 3; ++k) {
    for (bool bAcross : {true, false}) {
      const RUNS line = aProjected(
          [&](double t) {
            const double u = (2 * t - 1) * 3 * g, o = k * g;
            return bAcross ? turned(u, o) : turned(o, u);
          },
          600);
      curve.insert(curve.end(), line.begin(), line.end());
      if (!line.empty() && line[0].size() > 2) {
        const POINT mid = line[0][line[0].size() / 2];
        EXPECT_TRUE(bNear(mid.x, mid.y, RINGS, 2)) << "line " << k << (bAcross ? " across" : " along");
        ++nLinesSeen;
      }
    }
  }
  EXPECT_EQ(nLinesSeen, 8) << "the lines that pass through the view";
  EXPECT_LT(dWorstDistance(RINGS, curve), 2.5) << "every pixel on one of the lines";
}

TEST_F(HighwayItems, BoatKeepsItsSizeAtEveryScaleAndIsNotDrawnBeyondFourE) {
  std::vector<std::pair<S32, S32>> sizes;
  for (S32 nScale : {12, 16, 20}) {
    SCOPED_TRACE(nScale);
    vClear();
    vHighway(nScale, 0.0);
    m_nvi.ptBoatMM = POINT{CX, CY};
    m_nvi.fBoatHeading = 0.0f;
    T_NAV_vRenderPerspectiveBoat(&m_nvi);
    const std::vector<POINT> v = aAll(BOAT);
    ASSERT_GT(v.size(), 100u);
    S32 x0 = 10000, x1 = -10000, y0 = 10000, y1 = -10000;
    for (const POINT& p : v) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    sizes.emplace_back(x1 - x0, y1 - y0);
    // The bow's gunwale (0, 48, 4) in units of 8 Mercator metres at scale 18.
    const double E18 = 4096.0, k18 = 11.0 * 16384 / 1048576.0;
    const double qy = E18 * (32.0 - E18 / 2) / (384.0 + E18);
    EXPECT_TRUE(bNear(HORIZON.x, HORIZON.y + static_cast<S32>(std::lround(qy * k18)), BOAT, 2));
  }
  EXPECT_EQ(sizes[0], sizes[1]);
  EXPECT_EQ(sizes[1], sizes[2]);
  // Turned to 90 degrees the bow points right.
  vClear();
  vHighway(16, 0.0);
  m_nvi.ptBoatMM = POINT{CX, CY};
  m_nvi.fBoatHeading = 90.0f;
  T_NAV_vRenderPerspectiveBoat(&m_nvi);
  vReadBack("highway_boat.png");
  S32 xMax = -1;
  for (const POINT& p : aAll(BOAT)) xMax = std::max(xMax, p.x);
  EXPECT_GT(xMax - HORIZON.x, sizes[1].first / 2 + 10) << "longer to the right than the boat is wide";
  // Beyond 4E from the view centre nothing is drawn, though part of it would show.
  vClear();
  m_nvi.ptBoatMM = POINT{CX, CY + 4 * m_nvi.nEyeOffsetMM + 100};
  T_NAV_vRenderPerspectiveBoat(&m_nvi);
  EXPECT_EQ(count(BOAT), 0);
}

}  // namespace
