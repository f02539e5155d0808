// One chart pane drawn whole over a plain background, written as PNG and
// read back with libpng: the boat, each route vertex, the track's points, the
// waypoint icons, the target rings and the north-up indicator lie where the
// test's own sums put them, on a north-up chart and on a head-up chart turned
// by 90 degrees; and the drawing order where items overlap.
#include <cmath>

#include "overlay_fixture.h"

namespace {

using namespace ovl;

class OverlayScene : public OverlayTest {
 protected:
  static constexpr S32 BOAT_DX = -1200, BOAT_DY = -900;
  static constexpr POINT ROUTE[5] = {{-2000, 1500}, {-1000, 1900}, {0, 1300}, {1000, 1800}, {2000, 1400}};
  static constexpr POINT TRACK_PTS[5] = {{-2000, -1900}, {-1800, -1500}, {-1600, -1700}, {-1400, -1200}, {-1300, -1000}};
  static constexpr POINT WPA = {1500, -1500}, WPB = {1800, 200}, TGT = {-1500, 500};

  static POINT mm(POINT off) { return POINT{CX + off.x, CY + off.y}; }

  void SetUp() override {
    OverlayTest::SetUp();
    m_nvi.nChartScale = 14;  // rings 250 m apart in kilometre units
    m_nvi.ptBoatMM = mm(POINT{BOAT_DX, BOAT_DY});
    m_nvi.fBoatHeading = 90.0f;
    test_settings::PublishF(KEY_ISOG, 3.0f, D_FLOAT);
    test_settings::Publish(KEY_SCCP, 0, D_UNSIGNED32);
    test_settings::Publish(KEY_SNUP, TRUE);
    test_settings::Publish(KEY_SCOR, 0, D_UNSIGNED32);

    // A route of four legs over hidden waypoints, the first leg active.
    std::vector<U16> ids;
    for (const POINT& off : ROUTE) ids.push_back(u16Waypoint(mm(off), "R", WAYPOINT_STATUS_SAVED, 0, true));
    vCurrentRoute(ids, 1);

    // The recorded track: a thin line in palette colour 12.
    std::vector<std::tuple<POINT, U16, bool>> pts;
    for (const POINT& off : TRACK_PTS) pts.emplace_back(mm(off), 0, false);
    vTrack(T_NAV_pGetCurrentTrackPtr(), pts);
    test_settings::Publish(KEY_SNCP, 2, D_UNSIGNED32);
    test_settings::Publish(KEY_SNCC, 12, D_UNSIGNED32);

    u16WpA = u16Waypoint(mm(WPA), "WPA", WAYPOINT_STATUS_SAVED, 3);
    u16WpB = u16Waypoint(mm(WPB), "WPB", WAYPOINT_STATUS_SAVED, 5);
    test_settings::Publish(KEY_ITWP, u16Waypoint(mm(TGT), "TGT"), D_UNSIGNED32);
  }

  void vDrawAndReadBack(const char* pcPng) {
    T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
    std::vector<U16> readBack;
    ASSERT_TRUE(testpng::bReadPng(sWritePng(pcPng), readBack));
    ASSERT_EQ(readBack.size(), m_pixels.size());
    EXPECT_EQ(readBack, m_pixels);  // the PNG round trip is exact
    m_pixels = readBack;
  }

  void vExpectRoute() {
    for (S32 i = 0; i < 5; ++i) {
      const POINT v = ptExpected(ROUTE[i].x, ROUTE[i].y);
      EXPECT_TRUE(bNear(v.x, v.y, REMAINING) || bNear(v.x, v.y, ACTIVE)) << "route vertex " << i;
    }
    // The active first leg and the remaining legs, at their middles.
    for (S32 i = 0; i < 4; ++i) {
      const POINT m = ptExpected((ROUTE[i].x + ROUTE[i + 1].x) / 2.0, (ROUTE[i].y + ROUTE[i + 1].y) / 2.0);
      EXPECT_TRUE(bNear(m.x, m.y, i == 0 ? ACTIVE : REMAINING)) << "route leg " << i;
    }
  }

  void vExpectTrack() {
    for (const POINT& off : TRACK_PTS) {
      const POINT t = ptExpected(off.x, off.y);
      EXPECT_TRUE(bNear(t.x, t.y, TRACK_LINE)) << "track point " << off.x << "," << off.y;
    }
  }

  void vExpectWaypoints() {
    for (const POINT& off : {WPA, WPB, TGT}) {
      const POINT P = ptExpected(off.x, off.y);
      vExpectIconAt(P.x - 7, P.y - 8, 16, 16, 0, "waypoint icon");
    }
  }

  // Ring points on the three rings, away from the labels at their lowest
  // points on the screen (a box of the text's width, 16 pixels high).
  void vExpectRings() {
    const double R = (static_cast<double>(U_NAV_u16ScalingMMPerKm(CY)) * 250) / 1024;
    const POINT c = ptExpected(TGT.x, TGT.y);
    for (S32 k = 1; k <= 3; ++k) {
      const double r = std::floor(k * R);
      const double rPixels = r * m_nvi.nPixelsPerMMM / 1048576.0;
      for (S32 a = 0; a < 360; a += 15) {
        const double rad = a * M_PI / 180.0;
        const POINT p = ptExpected(TGT.x + r * std::sin(rad), TGT.y + r * std::cos(rad));
        if (std::abs(p.x - c.x) <= 30 && p.y <= c.y - rPixels + 14) continue;
        EXPECT_TRUE(bNear(p.x, p.y, RINGS)) << "ring " << k << " at " << a << " degrees";
      }
    }
  }

  void vExpectNorthUpBox() { vExpectIconAt(790 - 32, 25, 32, 32, 0, "north-up box"); }

  U16 u16WpA = NAV_NO_ID, u16WpB = NAV_NO_ID;
};

TEST_F(OverlayScene, NorthUpPaneHasEveryItemWhereTheSumsPutIt) {
  vDrawAndReadBack("north_up.png");
  vExpectRoute();
  vExpectTrack();
  vExpectWaypoints();
  vExpectRings();
  vExpectNorthUpBox();
  // Heading 90 on a north-up chart: the upright symbol turned a quarter
  // clockwise, centred on the boat (medium size at scale 14).
  const POINT B = ptExpected(BOAT_DX, BOAT_DY);
  vExpectIconAt(B.x - 10, B.y - 10, 20, 20, 1, "boat");
  // The arrow (20 x 20 about (776, 54)) points up: its transparent corner
  // is the top-right one.
  EXPECT_EQ(at(766, 62), ICON_FRAME);
  EXPECT_FALSE(bIconColour(at(783, 62)));
}

TEST_F(OverlayScene, HeadUpAtNinetyTurnsTheChartAndNotTheSymbols) {
  vRotate(90);
  test_settings::Publish(KEY_SCOR, 1, D_UNSIGNED32);
  test_settings::PublishF(KEY_IHDC, 90.0f, D_FLOAT);
  vDrawAndReadBack("head_up.png");
  vExpectRoute();
  vExpectTrack();
  vExpectWaypoints();
  vExpectRings();
  vExpectNorthUpBox();
  // The boat heads up the screen now: the symbol upright, one pixel right of centre.
  const POINT B = ptExpected(BOAT_DX, BOAT_DY);
  vExpectIconAt(B.x - 9, B.y - 10, 20, 20, 0, "boat");
  // The arrow turned a quarter counter-clockwise: north lies to the left,
  // and so does its transparent corner.
  EXPECT_FALSE(bIconColour(at(768, 62)));
  EXPECT_EQ(at(786, 62), ICON_FRAME);
}

TEST_F(OverlayScene, BoatLiesOverTheRouteAndFlagsOverTheWaypoints) {
  // The boat on the middle of the first leg.
  const POINT mid{(ROUTE[0].x + ROUTE[1].x) / 2, (ROUTE[0].y + ROUTE[1].y) / 2};
  m_nvi.ptBoatMM = mm(mid);
  // A waypoint just right of WPA, under where WPA's flag rises.
  const POINT near{WPA.x + 120, WPA.y + 150};
  (void)u16Waypoint(mm(near), "N");
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  const std::vector<COLOR> without = m_pixels;
  const POINT B = ptExpected(mid.x, mid.y);
  for (S32 dy = -5; dy <= 5; ++dy) {
    for (S32 dx = -5; dx <= 5; ++dx) {
      EXPECT_TRUE(bIconColour(at(B.x + dx, B.y + dy))) << "boat pixel " << dx << "," << dy;
    }
  }

  vClear();
  test_settings::Publish(KEY_SNWP, TRUE);
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  // Waypoint N's icon is partly covered by the flags drawn after every waypoint.
  const POINT N = ptExpected(near.x, near.y);
  int nChanged = 0;
  for (S32 dy = -8; dy <= 7; ++dy) {
    for (S32 dx = -7; dx <= 8; ++dx) {
      const size_t i = static_cast<size_t>(testpng::H - 1 - (N.y + dy)) * testpng::W + N.x + dx;
      nChanged += without[i] != m_pixels[i];
    }
  }
  EXPECT_GT(nChanged, 20);
  EXPECT_GT(T_NAV_u32ProximityCount(), 0u);
}

}  // namespace
