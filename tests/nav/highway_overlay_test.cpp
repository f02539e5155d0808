// The highway overlay's navigation data, checked on the frame (written as
// PNG and read back) against the test's own perspective: the route's legs in
// their colours, a leg from behind the eye cut at the near edge instead of
// folding over the horizon, continuous navigation as one thin line with no
// limits, an arrival circle that leaves the view drawn as arcs without a
// chord, and hidden waypoints shown only when temporary.
#include <algorithm>

#include "highway_fixture.h"

namespace {

using namespace highway_test;

class HighwayOverlay : public HighwayTest {
 protected:
  void SetUp() override {
    HighwayTest::SetUp();
    T_NAV_ROUTE_vReset();
  }
  // The ground segment from a to b (offsets from the view centre) on the screen.
  [[nodiscard]] RUNS aLeg(std::pair<double, double> a, std::pair<double, double> b) const {
    return aProjected(
        [&](double t) {
          return std::pair<double, double>{a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)};
        },
        800);
  }
  // A filled 2 x 2 block of the colour: what a thick line leaves and a thin one never does.
  [[nodiscard]] bool bAnyBlock(COLOR c) const {
    for (S32 y = 0; y + 1 < testpng::H; ++y) {
      for (S32 x = 0; x + 1 < testpng::W; ++x) {
        if (at(x, y) == c && at(x + 1, y) == c && at(x, y + 1) == c && at(x + 1, y + 1) == c) return true;
      }
    }
    return false;
  }
  // Pixels of a colour within a square around a point.
  [[nodiscard]] int nAround(COLOR c, POINT p, S32 d) const {
    int n = 0;
    for (S32 y = p.y - d; y <= p.y + d; ++y) {
      for (S32 x = p.x - d; x <= p.x + d; ++x) n += at(x, y) == c;
    }
    return n;
  }
};

constexpr COLOR AUTOPILOT_LEG = 0xEF6E;  // the autopilot's colour-table entry 19

TEST_F(HighwayOverlay, RouteLegsKeepTheirColoursAndALegFromBehindTheEyeEndsAtTheNearEdge) {
  // A lies behind the eye (E behind the centre), B and C ahead.
  const std::pair<double, double> A{-300.0, -3000.0}, B{200.0, 1500.0}, C{1200.0, 3000.0};
  const std::vector<U16> ids = {u16Waypoint(mm(A.first, A.second), "A"), u16Waypoint(mm(B.first, B.second), "B"),
                                u16Waypoint(mm(C.first, C.second), "C")};
  vCurrentRoute(ids, 1);
  T_NAV_vRenderPerspectiveRoute(&m_nvi);
  vReadBack("highway_route.png");
  const RUNS ab = aLeg(A, B), bc = aLeg(B, C);
  ASSERT_GT(count(ACTIVE), 100);
  EXPECT_LT(dWorstDistance(ACTIVE, ab), 2.5) << "the active leg only where A to B is in view";
  EXPECT_LT(dWorstDistance(REMAINING, bc), 2.5);
  EXPECT_GT(count(REMAINING), 50);
  EXPECT_EQ(count(PASSED), 0);
  // The near edge lies below the screen: the leg runs to the bottom row and
  // never above the horizon, as a point behind the eye projected unclipped would.
  S32 yLow = 10000, yHigh = -1;
  for (const POINT& p : aAll(ACTIVE)) yLow = std::min(yLow, p.y), yHigh = std::max(yHigh, p.y);
  EXPECT_LE(yLow, 1);
  EXPECT_LE(yHigh, ptPerspective(B.first, B.second).y + 2);

  // Heading for C: A to B has been passed; under the autopilot the active leg has its colour.
  T_NAV_ROUTE_vReset();
  vClear();
  vCurrentRoute(ids, 2);
  test_settings::Publish(KEY_KVNE, TRUE);
  T_NAV_vRenderPerspectiveRoute(&m_nvi);
  vReadBack("highway_route_autopilot.png");
  EXPECT_LT(dWorstDistance(PASSED, ab), 2.5);
  EXPECT_GT(count(PASSED), 100);
  EXPECT_LT(dWorstDistance(AUTOPILOT_LEG, bc), 2.5);
  EXPECT_GT(count(AUTOPILOT_LEG), 50);
  EXPECT_EQ(count(ACTIVE), 0);
  EXPECT_EQ(count(REMAINING), 0);
}

TEST_F(HighwayOverlay, ContinuousNavigationIsOneThinLineFromTheBoatWithoutLimits) {
  const std::pair<double, double> A{-200.0, 200.0}, B{600.0, 2500.0};
  vCurrentRoute({u16Waypoint(mm(A.first, A.second), "A"), u16Waypoint(mm(B.first, B.second), "B")}, 1);
  test_settings::PublishF(KEY_SNAA, 150.0f, D_FLOAT);
  test_settings::PublishF(KEY_SNAO, 100.0f, D_FLOAT);
  m_nvi.ptBoatMM = mm(0.0, -200.0);
  const auto vDraw = [this] {
    T_NAV_vRenderPerspectiveAlarmLimits(&m_nvi);
    T_NAV_vRenderPerspectiveRoute(&m_nvi);
  };
  vDraw();
  EXPECT_GT(count(ACTIVE), 100);
  EXPECT_GT(count(LIMITS), 100) << "arrival circle and corridor";
  EXPECT_TRUE(bAnyBlock(LIMITS)) << "limits are thick";

  vClear();
  test_settings::Publish(KEY_CCNC, TRUE);
  vDraw();
  vReadBack("highway_continuous.png");
  EXPECT_EQ(count(ACTIVE), 0);
  EXPECT_EQ(count(PASSED) + count(REMAINING), 0);
  ASSERT_GT(count(LIMITS), 50);
  EXPECT_LT(dWorstDistance(LIMITS, aLeg({0.0, -200.0}, B)), 1.5) << "only the line from the boat, no circle";
  EXPECT_FALSE(bAnyBlock(LIMITS)) << "thin";

  // During man overboard the route is drawn as usual.
  vClear();
  T_NAV_MOB_vTestSet(0);
  T_NAV_vRenderPerspectiveRoute(&m_nvi);
  EXPECT_GT(count(ACTIVE), 100);
}

TEST_F(HighwayOverlay, ArrivalCircleLeavingTheViewIsDrawnAsArcs) {
  // Centred on the right edge: part of the circle is out of view.
  const std::pair<double, double> A{0.0, 0.0}, B{1500.0, 2000.0};
  vCurrentRoute({u16Waypoint(mm(A.first, A.second), "A"), u16Waypoint(mm(B.first, B.second), "B")}, 1);
  test_settings::PublishF(KEY_SNAA, 400.0f, D_FLOAT);
  test_settings::PublishF(KEY_SNAO, 0.0f, D_FLOAT);
  T_NAV_vRenderPerspectiveAlarmLimits(&m_nvi);
  vReadBack("highway_arrival.png");
  const double r = 400.0 * U_NAV_u16ScalingMMPerKm(CY) / 1024.0;
  const RUNS circle = aProjected(
      [&](double t) {
        return std::pair<double, double>{B.first + r * std::sin(2 * M_PI * t), B.second + r * std::cos(2 * M_PI * t)};
      },
      1440);
  size_t nVisible = 0;
  for (const auto& run : circle) nVisible += run.size();
  ASSERT_LT(nVisible, 1300u) << "the circle must leave the view for this test";
  ASSERT_GT(count(LIMITS), 200);
  EXPECT_LT(dWorstDistance(LIMITS, circle), 2.5) << "no chord across the part out of view";
}

TEST_F(HighwayOverlay, HiddenWaypointsShowOnlyWhenTemporary) {
  struct CASE {
    const char* pcName;
    double dx;
    U8 u8Status;
    bool bHide;
    COLOR cName;
    bool bShown;
  };
  const CASE aCases[] = {
      {"VIS", -600.0, WAYPOINT_STATUS_SAVED, false, SAVED_NAME, true},
      {"HID", 0.0, WAYPOINT_STATUS_SAVED, true, SAVED_NAME, false},
      {"TMP", 600.0, WAYPOINT_STATUS_TEMPORARY, true, TEMPORARY_NAME, true},
  };
  for (const CASE& c : aCases) (void)u16Waypoint(mm(c.dx, 1500.0), c.pcName, c.u8Status, 0, c.bHide);
  T_NAV_vRenderPerspectiveWaypoint(&m_nvi);
  vReadBack("highway_waypoints.png");
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const POINT p = ptPerspective(c.dx, 1500.0);
    // The pin stands on the point; the name sits above it.
    EXPECT_EQ(nAround(ICON_FRAME, POINT{p.x, p.y + 8}, 10) > 0, c.bShown);
    EXPECT_EQ(nAround(c.cName, POINT{p.x, p.y + 30}, 20) > 0, c.bShown);
  }
}

}  // namespace
