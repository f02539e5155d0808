// The navigation data over the radar image, on the frame (written as PNG and
// read back): placed at the radar's own scale, waypoints the chart hides
// shown, the Holdfast point only with the autopilot's Wakelines; and the
// radar cursor's distance between two positions against GeographicLib's
// RhumbSolve.
#include <cstdio>

#include "chartlib/nv_conv.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_radar_overlay.h"
#include "oracle_tool.h"
#include "overlay_fixture.h"

namespace {

using namespace ovl;

class RadarOverlay : public OverlayTest {
 protected:
  static constexpr double SCALE = 0.1;  // pixels per Mercator metre

  void SetUp() override {
    OverlayTest::SetUp();
    m_nvi.nPixelsPerMMM = 0;  // the radar fills its own scale only
    m_nvi.fPixelsPerMM = static_cast<float>(SCALE);
    m_nvi.nChartScale = 0;
  }
  // Where an offset from the radar's centre lands.
  [[nodiscard]] POINT ptRadar(double dx, double dy) const {
    return POINT{m_nvi.CenterOffset.x + static_cast<S32>(std::lround(dx * SCALE)),
                 m_nvi.CenterOffset.y + static_cast<S32>(std::lround(dy * SCALE))};
  }
  [[nodiscard]] static POINT mm(double dx, double dy) {
    return POINT{CX + static_cast<S32>(std::lround(dx)), CY + static_cast<S32>(std::lround(dy))};
  }
  [[nodiscard]] int nIcon(POINT p) const {
    int n = 0;
    for (S32 y = p.y - 12; y <= p.y + 20; ++y) {
      for (S32 x = p.x - 12; x <= p.x + 12; ++x) n += bIconColour(at(x, y));
    }
    return n;
  }
  void vDraw() {
    vClear();
    T_NAV_vDrawRadarOverlay(&m_nvi, FALSE, TRUE);
  }
  void vReadBack(const char* pcPng) {
    std::vector<U16> back;
    ASSERT_TRUE(testpng::bReadPng(sWritePng(pcPng), back));
    ASSERT_EQ(back, m_pixels);
  }
};

TEST_F(RadarOverlay, WaypointsAndRouteAtTheRadarScaleHoldfastOnlyWithTheWakelines) {
  const U16 idHidden = u16Waypoint(mm(1500.0, 0.0), "HID", WAYPOINT_STATUS_SAVED, 0, true);
  const U16 idHold = u16Waypoint(mm(-1500.0, 0.0), "HOLD");
  const U16 idFar = u16Waypoint(mm(0.0, 1800.0), "FAR");
  test_settings::Publish(KEY_KVQH, idHold, D_UNSIGNED32);
  vCurrentRoute({idHidden, idFar}, 1);
  vDraw();
  vReadBack("radar_overlay.png");
  EXPECT_GT(nIcon(ptRadar(1500.0, 0.0)), 20) << "a hidden waypoint shows over the radar";
  EXPECT_GT(nIcon(ptRadar(0.0, 1800.0)), 20);
  EXPECT_EQ(nIcon(ptRadar(-1500.0, 0.0)), 0) << "no Holdfast point without the Wakelines";
  // The active leg at the radar's scale, not the chart's.
  const POINT mid = ptRadar(750.0, 900.0);
  EXPECT_TRUE(bNear(mid.x, mid.y, ACTIVE, 2));

  test_settings::Publish(KEY_SIUF, TRUE);
  vDraw();
  EXPECT_GT(nIcon(ptRadar(-1500.0, 0.0)), 20) << "the Holdfast point with the Wakelines";
  EXPECT_GT(nIcon(ptRadar(1500.0, 0.0)), 20);
}

TEST_F(RadarOverlay, DistanceBetweenTwoPositionsFollowsTheRhumbLine) {
  ORACLE_REQUIRE("RhumbSolve");
  const POINT a = mm(0.0, 0.0);
  EXPECT_EQ(T_NAV_fRadarDistanceBetweenPoints(&a, &a), 0.0f) << "one position";
  struct CASE {
    double dx, dy;  // Mercator metres from the first position
  };
  const CASE aCases[] = {{1500.0, 0.0}, {0.0, -2500.0}, {-12000.0, 9000.0}, {40000.0, 30000.0}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    const POINT b = mm(c.dx, c.dy);
    POSITION da{}, db{};
    ASSERT_EQ(nv_MeterToDegr(&a, &da), NV_OK);
    ASSERT_EQ(nv_MeterToDegr(&b, &db), NV_OK);
    char ac[128];
    std::snprintf(ac, sizeof ac, "%.9f %.9f %.9f %.9f", da.lat, da.lon, db.lat, db.lon);
    const auto out = oracle::Run("RhumbSolve -i -e 6378388 1/297", {ac});
    ASSERT_EQ(out.size(), 1u);
    const std::vector<double> v = oracle::Numbers(out[0]);
    ASSERT_GE(v.size(), 2u);
    // The chart library counts a minute of latitude as a nautical mile: on
    // the ellipsoid that is within half a percent.
    const double dMetres = v[1], dTolerance = dMetres * 5e-3;
    EXPECT_NEAR(T_NAV_fRadarDistanceBetweenPoints(&a, &b), dMetres, dTolerance);
    EXPECT_NEAR(T_NAV_fRadarDistanceBetweenPoints(&b, &a), dMetres, dTolerance) << "either way";
  }
}

}  // namespace
