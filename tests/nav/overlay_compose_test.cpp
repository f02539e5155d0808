// The composition of a pane: AIS targets walked under their switch, the
// Holdfast point drawn last of the waypoints, the 3-D view's outline only in
// its split and where the test's own projection puts it, the orientation
// text, the pop-up chart's items, the snapshot context, a position just past
// the 180th meridian, and records far off or corrupt that write nothing
// outside the pane (the frame's buffer is exactly its size, so
// AddressSanitizer sees any write past it).
#include <climits>

#include "../instruments/ais/ais_encoder.h"
#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_cursor_menu.h"
#include "navdb/t_nav_group_data.h"
#include "overlay_fixture.h"
#include "runtime/l_mutex.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_view.h"

namespace {

using namespace ovl;

class OverlayCompose : public OverlayTest {
 protected:
  static POINT mm(S32 dx, S32 dy) { return POINT{CX + dx, CY + dy}; }
  void vDraw(BOOLEAN bCursorPane = TRUE) { T_NAV_vDrawChartOverlay(&m_nvi, bCursorPane, FALSE); }
};

TEST_F(OverlayCompose, AisTargetsAreWalkedOnlyWhileTheSwitchIsOn) {
  T_NMEA_vInitAisPool();
  {
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    const POINT ptCentre{CX, CY};
    POSITION deg{};
    ASSERT_EQ(nv_MeterToDegr(&ptCentre, &deg), NV_OK);
    for (U32 u32Mmsi : {211000001u, 211000002u, 211000003u}) {
      std::string s = ais_encoder::PositionReport(u32Mmsi, deg.lat, deg.lon, 5.0, 90.0);
      ASSERT_EQ(T_NMEA_u32DecodeAis(s.data(), 0, 1700000000u), AIS_SUCCESS);
    }
  }
  // The symbols of targets without a ship type have a navy outline.
  constexpr COLOR AIS_OUTLINE = 0x000A;
  vDraw();
  EXPECT_EQ(count(AIS_OUTLINE), 0);
  test_settings::Publish(KEY_SAIS, TRUE);
  vDraw();
  EXPECT_GT(count(AIS_OUTLINE), 0);
  T_NMEA_vInitAisPool();
}

TEST_F(OverlayCompose, HoldfastPointIsDrawnOnceOverTheWakelinesEvenInAHiddenGroup) {
  test_settings::Publish(KEY_SIUF, TRUE);
  m_nvi.ptBoatMM = mm(0, -3000);
  const U16 id = u16Waypoint(mm(0, 0), "HOLD", WAYPOINT_STATUS_SAVED, PIVORA_HOLDFAST_ICON);
  T_NAV_GROUP_vCheckWaypointInVisibleGroup();  // linked in no visible group
  ASSERT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(T_NAV_TWR_u32IdSlot(id)));
  test_settings::Publish(KEY_KVQH, id, D_UNSIGNED32);
  WAKELINE* p = T_NAV_pGetWakeline(0);
  p->tHeader.nCount = 2;
  p->tHeader.u32Visible = 1;
  p->tHeader.u32Style = 1;
  p->tHeader.u32Color = 10;
  p->aTrackPoints[0] = mm(-2000, 0);
  p->aTrackPoints[1] = mm(2000, 0);
  T_NAV_PIVORA_vCalculateLLURPoints(p);
  vDraw();
  // The icon whole over the thick Wakeline that crosses it.
  vExpectIconAt(400 - 7, 240 - 8, 16, 16, 0, "Holdfast");
  for (S32 x = 394; x <= 407; ++x) EXPECT_NE(at(x, 240), COLOR_vGetPivoraColorDef(10)) << x;
}

// The highway view's projection, in the test's own sums: the eye e behind
// the centre at height e / 2, k pixels per metre.
struct HIGHWAY {
  double e, k;
  double cx, cy;
  [[nodiscard]] double x(double gx, double gy) const { return cx + e * gx / (gy + e) * k; }
  [[nodiscard]] double y(double gy) const { return cy - e * e / 2 / (gy + e) * k; }
};

TEST_F(OverlayCompose, OutlineOfTheBirdsEyeViewOnlyInItsSplitAndWhereItsProjectionReaches) {
  // A narrow bird's-eye pane: its centre column 600, its right one 637.
  const S32 nEye = 500;
  test_settings::PublishS(KEY_IBCR, 637);
  test_settings::PublishS(KEY_IBCX, 600);
  test_settings::PublishS(KEY_IBCY, 240);
  test_settings::PublishS(KEY_IBEO, nEye);
  test_settings::PublishS(KEY_IBPM, PPM);
  m_nvi.ptBoatMM = mm(0, -1000);  // pixel (400, 140), heading north
  struct VIEW_CASE {
    S32 nView;
    BOOLEAN bShown;
    bool bOutline;
  };
  const VIEW_CASE cases[] = {{CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, TRUE, true},
                             {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, FALSE, false},
                             {CHART_VIEW_PRIORITY, TRUE, false},
                             {CHART_PLUS_CHART_VIEW_PRIORITY, TRUE, false}};
  for (const auto& k : cases) {
    vClear();
    test_settings::PublishS(KEY_CVEW, k.nView);
    test_settings::Publish(KEY_SPVO, k.bShown);
    vDraw();
    EXPECT_EQ(count(OUTLINE) > 0, k.bOutline) << k.nView << " " << int{k.bShown};
  }
  // The near corners: the ground points seen at the bottom corners of the pane.
  const HIGHWAY h{static_cast<double>(nEye), PPM / 1048576.0, 600, 240};
  const double gy = nEye * nEye * h.k / 2 / 240 - nEye;
  const double gx = (637 - 600) * (gy + nEye) / (nEye * h.k);
  EXPECT_NEAR(h.y(gy), 0.0, 1e-9);
  vClear();
  test_settings::PublishS(KEY_CVEW, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY);
  test_settings::Publish(KEY_SPVO, TRUE);
  vDraw();
  for (const double sx : {-1.0, 1.0}) {
    const POINT c = ptExpected(sx * gx, -1000 + gy);
    EXPECT_TRUE(bNear(c.x, c.y, OUTLINE, 2)) << sx;
  }
  // The horizon straight ahead, 4 e from the boat.
  const POINT ahead = ptExpected(0, -1000 + 4 * nEye);
  EXPECT_TRUE(bNear(ahead.x, ahead.y, OUTLINE, 2));
  // The horizon's ends at the half field of view a: where the horizon point
  // meets the pane's right column.
  double lo = 0, hi = 80;
  for (int i = 0; i < 60; ++i) {
    const double a = (lo + hi) / 2, r = a * M_PI / 180;
    (h.x(4 * nEye * std::sin(r), 4 * nEye * std::cos(r)) < 637 ? lo : hi) = a;
  }
  EXPECT_NEAR(lo, 45.0, 5.0);
  const double r = lo * M_PI / 180;
  const POINT end = ptExpected(4 * nEye * std::sin(r), -1000 + 4 * nEye * std::cos(r));
  EXPECT_TRUE(bNear(end.x, end.y, OUTLINE, 3));
}

TEST_F(OverlayCompose, OrientationTextReadsTheOrientationAndTheCompass) {
  const COLOR TEXT = 0x5AEB;
  COLOR_vSetColorTableSection(32, 1, &TEXT);
  test_settings::Publish(KEY_SNUP, TRUE);
  struct TEXT_CASE {
    U32 u32Orientation;
    bool bCompass;
    const char* pcText;
  };
  const TEXT_CASE cases[] = {
      {0, false, "N-up"}, {1, true, "H-up"}, {1, false, "COG"}, {2, false, "C-up"}, {5, false, nullptr},
  };
  for (const auto& k : cases) {
    vClear();
    test_settings::Publish(KEY_SCOR, k.u32Orientation, D_UNSIGNED32);
    if (k.bCompass) {
      test_settings::PublishF(KEY_IHDC, 10.0f, D_FLOAT);
    } else {
      H_DATABASE_vDeleteEntry(MAKE_FCID("IHDC"));
    }
    m_nvi.ptBoatMM = mm(0, 3000);
    T_NAV_vRenderOrientationText(&m_nvi);
    // The expected text on its own, at x = 796 - 32 and y = 25 + 16 - 6.
    std::vector<COLOR> want(m_pixels.size(), BACKGROUND);
    if (k.pcText != nullptr) {
      BITMAP* pWant = G_BUFFERS_pCreateFullScreenBitmapHeader();
      pWant->pBuffer = reinterpret_cast<U32*>(want.data());
      POINT anchor{796 - 32, 35};
      G_STRING_vPut(pWant, TEXT, &anchor, std_11x14_font_def_ptr.load(), k.pcText);
      G_BUFFERS_vFreeFullScreenBitmapHeader(pWant);
    }
    EXPECT_EQ(m_pixels, want) << k.u32Orientation << " " << k.bCompass;
  }
}

TEST_F(OverlayCompose, PopupChartDrawsTheBoatAndTheListedItemsOnly) {
  test_settings::Publish(KEY_ISOG, 0, D_UNSIGNED32);
  const U16 idShown = u16Waypoint(mm(-1500, 1000), "SHOW");
  (void)u16Waypoint(mm(1500, 1000), "NOT");
  WAKELINE* p = T_NAV_pGetWakeline(3);
  p->tHeader.nCount = 2;
  p->tHeader.u32Color = 10;
  p->aTrackPoints[0] = mm(-1500, -1500);
  p->aTrackPoints[1] = mm(1500, -1500);
  T_NAV_PIVORA_vCalculateLLURPoints(p);
  const U16 n = u16SavedTrack({{mm(-1500, -500), 0, false}, {mm(1500, -500), 0, false}});
  (void)T_NAV_bSetTrackStyle(n, TRACK_STYLE_THIN_LINE);
  (void)T_NAV_bSetTrackColor(n, 12);
  const U16 u16Unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
  const U16 aItems[] = {0x7777,  // no such item
                        idShown, T_NAV_TWR_u16MakeWakelineId(3), T_NAV_TWR_u16MakeTrackId(u16Unit, n),
                        T_NAV_TWR_u16MakeTrackId(static_cast<U16>(u16Unit ^ 0x0040), n),  // another unit's track
                        NAV_NO_ID, T_NAV_TWR_u16MakeWaypointId(0, 1)};
  T_NAV_vDrawChartTwrSelected(&m_nvi, aItems);
  vExpectIconAt(400 - 13, 240 - 12, 24, 24, 0, "boat");
  const POINT shown = ptExpected(-1500, 1000), after = ptExpected(1500, 1000);
  vExpectIconAt(shown.x - 7, shown.y - 8, 16, 16, 0, "listed waypoint");
  EXPECT_FALSE(bNear(after.x, after.y, ICON_FRAME, 8));  // listed after the end
  EXPECT_TRUE(bNear(400, 90, COLOR_vGetPivoraColorDef(10)));
  EXPECT_TRUE(bNear(400, 190, TRACK_LINE));
}

TEST_F(OverlayCompose, SnapshotContextIsKeptForThePreviewFromTheCursorsPane) {
  THUMBNAIL_HEADER_TYPE preview{};
  T_NAV_CURSOR_MENU_vTestSetPreview(&preview);
  m_nvi.nPixelsPerMMM = 77777;
  m_nvi.CenterOffset = POINT{300, 200};
  vDraw(FALSE);
  EXPECT_EQ(T_NAV_sSnapshotViewInfo().nPixelsPerMMM, 0);
  EXPECT_FALSE(T_NAV_bTakeRegisterThumbnailLayer());  // taken by the pass, whichever pane
  vDraw(TRUE);
  const NAV_VIEW_INFO s = T_NAV_sSnapshotViewInfo();
  EXPECT_EQ(s.nPixelsPerMMM, 77777);
  EXPECT_EQ(s.CenterOffset.x, 300);
  EXPECT_EQ(s.ptCenterMM.x, CX);
}

TEST_F(OverlayCompose, APositionJustPastTheMeridianIsDrawnOnTheOtherSide) {
  // At 20 pixels per 2^20 m the whole world is a few hundred pixels wide.
  m_nvi.nPixelsPerMMM = 20;
  m_nvi.ptCenterMM = POINT{-1000, CY};
  m_nvi.ptBoatMM = POINT{-1000, CY - 3000000};
  // 20,038,301 m east of the centre is 20,038,299 m west of it.
  (void)u16Waypoint(POINT{-1000 + 20038301, CY}, "EAST");
  vDraw();
  const S32 x = 400 - static_cast<S32>(std::lround(20038299.0 * 20 / 1048576));
  vExpectIconAt(x - 7, 240 - 8, 16, 16, 0, "folded waypoint");
  EXPECT_EQ(x, 18);
}

TEST_F(OverlayCompose, FarAndCorruptPositionsWriteNothingOutsideThePane) {
  // The right half of a split is the pane.
  m_pFrame->s32ClipLeft = 400;
  T_NAV_vInitNavViewGraphics(&m_nvi, m_pFrame);
  m_nvi.CenterOffset = POINT{600, 240};
  m_nvi.nWindowWidth = 400;
  const POINT aFar[] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MIN, INT_MAX}, {CX + 900000, CY},
                        {CX, CY - 2000000000}, {CX - 30000, CY + 30000}};
  std::vector<U16> ids;
  for (const POINT& p : aFar) ids.push_back(u16Waypoint(p, "FAR"));
  vCurrentRoute(ids, 2);
  vTrack(T_NAV_pGetCurrentTrackPtr(), {{aFar[0], 0, false}, {aFar[1], 0, false}, {aFar[3], 500, false},
                                       {aFar[4], 0, true}, {aFar[5], 9000, false}});
  ROUTE* pSaved = T_NAV_pGetRoute(0);
  pSaved->nCount = 6;
  std::copy(ids.begin(), ids.end(), pSaved->anWaypoint);
  WAKELINE* pW = T_NAV_pGetWakeline(0);
  pW->tHeader.nCount = 6;
  pW->tHeader.u32Visible = 1;
  for (size_t i = 0; i < std::size(aFar); ++i) pW->aTrackPoints[i] = aFar[i];
  pW->tHeader.ptLowerLeft = POINT{INT_MIN, INT_MIN};
  pW->tHeader.ptUpperRight = POINT{INT_MAX, INT_MAX};
  test_settings::Publish(KEY_ITWP, ids[3], D_UNSIGNED32);
  test_settings::Publish(KEY_IGWP, ids[4], D_UNSIGNED32);
  test_settings::PublishF(KEY_SNGA, 33.0f, D_FLOAT);
  test_settings::PublishF(KEY_CNDA, 5.0e7f, D_FLOAT);
  test_settings::PublishS(KEY_IDLT, INT_MIN);
  test_settings::PublishS(KEY_IDLN, INT_MAX);
  test_settings::PublishF(KEY_SNAO, 3.0e9f, D_FLOAT);
  test_settings::PublishF(KEY_SNAA, 1.0e9f, D_FLOAT);
  test_settings::PublishF(KEY_ITRK, 1.0e30f, D_FLOAT);
  test_settings::Publish(KEY_SNWP, TRUE);
  test_settings::Publish(KEY_SIUF, TRUE);
  test_settings::Publish(KEY_SNCP, TRACK_STYLE_COLOR_BY_DEPTH, D_UNSIGNED32);
  test_settings::Publish(KEY_SCCP, 3, D_UNSIGNED32);
  test_settings::PublishF(KEY_ISOG, 4.0f, D_FLOAT);
  m_nvi.ptBoatMM = aFar[2];
  for (const S32 nRotation : {0, 33, -150}) {
    vRotate(nRotation);
    for (const S32 nScale : {8, 14, 25, 30, -5}) {
      m_nvi.nChartScale = nScale;
      m_nvi.bCursorActive = nScale == 14 ? TRUE : FALSE;
      vDraw();
      for (S32 y = 0; y < testpng::H; ++y) {
        for (S32 x = 0; x < 400; ++x) ASSERT_EQ(at(x, y), BACKGROUND) << x << "," << y << " scale " << nScale;
      }
    }
  }
  // Far off the boat itself draws nothing without the cursor; scales beyond
  // the tables draw no ring.
  vClear();
  m_nvi.bCursorActive = FALSE;
  m_nvi.nChartScale = 30;
  T_NAV_pGetWaypoint(ids[3])->pt = mm(0, 0);
  T_NAV_vRenderWaypointTarget(&m_nvi, FALSE);
  EXPECT_EQ(count(RINGS), 0);
}

}  // namespace
