// The radar cursor, EBL/VRM and installation adjustments: cursor steps and
// the pane's edges, the cursor's Mercator position against an independent
// rotation and its degrees against PROJ, no move without a pixel scale, the
// placing, editing and deleting of EBL/VRM pairs, and the heading-line and
// sector-blanking adjustments through their keys.
#include "radar/t_radar_view_cursor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "../chartlib/oracle_tool.h"
#include "chartlib/nv_conv.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "navdb/t_nav_twr.h"
#include "radar/t_radar_view_draw.h"
#include "radar_view_scene.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "ui/u_convert.h"

namespace {

using namespace test_settings;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

bool Signalled(SEMA s) { return L_SEMA_WaitTicks(s, 1) == lsSUCCESS; }
void Drain() {
  while (Signalled(SEMA_KEYCLICK_GOOD)) {
  }
  while (Signalled(SEMA_KEYCLICK_BAD)) {
  }
}

MSG_KEY_CHANGE Key(U32 u32Key, CURSOR_POSITION e = CURSOR_ILLEGAL, U32 u32Count = 1) {
  MSG_KEY_CHANGE m{};
  m.key = u32Key;
  m.state = KEY_DOWN;
  m.count = u32Count;
  m.cursor = e;
  return m;
}

struct RadarCursor : ::testing::Test {
  void SetUp() override {
    U_CONVERT_vInitialiseConversionUtility();  // the cursor distance in NM
    radar_scene::vTransmitting(RADAR_VIEW_PRIORITY, 4, nullptr);
    g_sRadarView.CursorWindow = radar_scene::sFullView().drawWindow;
    g_sRadarView.s32CursorX = 0;
    g_sRadarView.s32CursorY = 0;
    g_sRadarView.u32CursorWaypoint = 0xFFFF;
    g_sRadarView.ptLastSnap = POINT{0, 0};
    Set(KEY_CVEW, RADAR_VIEW_PRIORITY);
    Boat(45.0, 10.0, 30.0f);
    Drain();
  }
  void TearDown() override {
    radar_scene::vTransmitting(NO_VIEW_PRIORITY, 4, nullptr);
    Drain();
  }
  // The boat at a position (degrees) with a heading.
  static POINT Boat(double dLat, double dLon, float fHeading) {
    POSITION p{dLat, dLon};
    POINT m{};
    EXPECT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
    PublishS(KEY_ILAT, m.y);
    PublishS(KEY_ILON, m.x);
    PublishF(KEY_IHDG, fHeading, D_HEADING);
    return m;
  }
  static void Move(CURSOR_POSITION e, U32 n = 1) { T_RADAR_vHandleCursor(e, static_cast<S32>(n), TRUE); }
  static POINT Screen() { return POINT{GetS(KEY_ICPX), GetS(KEY_ICPY)}; }
};

TEST(RadarCursorSteps, OnePixelFirstSixWhileHeld) {
  struct CASE {
    CURSOR_POSITION e;
    S32 n;
    POINT d;
  };
  const CASE cases[] = {
      {CURSOR_NORTH, 1, {0, 1}},       {CURSOR_NORTH_EAST, 1, {1, 1}}, {CURSOR_EAST, 2, {6, 0}},
      {CURSOR_SOUTH_EAST, 5, {6, -6}}, {CURSOR_SOUTH, 1, {0, -1}},     {CURSOR_SOUTH_WEST, 3, {-6, -6}},
      {CURSOR_WEST, 1, {-1, 0}},       {CURSOR_NORTH_WEST, 9, {-6, 6}}, {CURSOR_UP, 1, {0, 0}},
      {CURSOR_ILLEGAL, 1, {0, 0}},
  };
  for (const CASE& c : cases) {
    const POINT d = T_RADAR_ptCursorStep(c.e, c.n);
    EXPECT_EQ(d.x, c.d.x) << c.e << " " << c.n;
    EXPECT_EQ(d.y, c.d.y) << c.e << " " << c.n;
  }
}

TEST_F(RadarCursor, FirstKeyActivatesAtTheCentreAndMovesClampAtThePane) {
  Move(CURSOR_NORTH);
  EXPECT_EQ(Get(KEY_ICAC), TRUE);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(Screen().x, 480);
  EXPECT_EQ(Screen().y, 241);
  Move(CURSOR_EAST, 2);
  EXPECT_EQ(Screen().x, 486);
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_GOOD));  // repeats click silently
  // Half the 16-pixel cursor icon from each edge of the pane.
  for (int i = 0; i < 100; ++i) Move(CURSOR_NORTH_EAST, 2);
  EXPECT_EQ(Screen().x, 799 - 8);
  EXPECT_EQ(Screen().y, 479 - 8);
  for (int i = 0; i < 200; ++i) Move(CURSOR_SOUTH_WEST, 2);
  EXPECT_EQ(Screen().x, 8);
  EXPECT_EQ(Screen().y, 8);
  // The split pane's own edges.
  g_sRadarView.CursorWindow = radar_scene::sSplitRightPane().drawWindow;
  Move(CURSOR_WEST);
  EXPECT_EQ(Screen().x, 419 + 8);
}

TEST_F(RadarCursor, NoScaleOrNoRadarViewMovesNothing) {
  struct CASE {
    float fScale;
    S32 s32View;
  };
  for (const CASE& c : {CASE{0.0f, RADAR_VIEW_PRIORITY}, CASE{NaN, RADAR_VIEW_PRIORITY},
                        CASE{g_sRadarView.fPixelsPerMM.load(), CHART_VIEW_PRIORITY}}) {
    g_sRadarView.fPixelsPerMM = c.fScale;
    Set(KEY_CVEW, static_cast<U32>(c.s32View));
    Move(CURSOR_NORTH);
    EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << c.fScale << " " << c.s32View;
    EXPECT_FALSE(Has(KEY_ICLT)) << c.fScale << " " << c.s32View;
    EXPECT_FALSE(Has(KEY_ICAC)) << c.fScale << " " << c.s32View;
  }
}

// ICLN/ICLT are the boat plus the screen offset over the scale, turned by the
// heading unless the picture is north-up; the rotation's sine and cosine are
// held to 1/1024, so the position agrees within 2 m plus 0.2 % of the offset.
// ICTD/ICND agree with PROJ's inverse Mercator on the International ellipsoid
// within 2.5e-4 degrees of latitude (the chart plane's northings lie within
// 25 m of a true ellipsoidal Mercator) and 2e-5 of longitude.
TEST_F(RadarCursor, PositionIsTheRotatedOffsetOverTheScaleAndAgreesWithProj) {
  ORACLE_REQUIRE("proj");
  struct CASE {
    double dLat, dLon;
    float fHeading;
    RADAR_ORIENTATION eOrientation;
    U32 u32RangeIdx;
    CURSOR_POSITION e;
    U32 u32Moves;
  };
  const CASE cases[] = {
      {45.0, 10.0, 30.0f, RADAR_HEADUP, 4, CURSOR_NORTH, 20},
      {45.0, 10.0, 30.0f, RADAR_NORTHUP, 4, CURSOR_NORTH, 20},
      {-33.9, 18.4, 250.0f, RADAR_HEADUP, 8, CURSOR_NORTH_EAST, 30},
      {60.1, -1.0, 90.0f, RADAR_COURSEUP, 12, CURSOR_WEST, 35},
      {0.0, 179.99, 0.0f, RADAR_HEADUP, 16, CURSOR_EAST, 40},  // across the date line
      {10.0, -70.0, 359.0f, RADAR_HEADUP, 0, CURSOR_SOUTH_WEST, 25},
  };
  std::vector<std::string> in;
  std::vector<POINT> cursors;
  std::vector<POSITION> degrees;
  for (const CASE& c : cases) {
    radar_scene::vTransmitting(RADAR_VIEW_PRIORITY, c.u32RangeIdx, nullptr);
    g_sRadarView.eRadarOrientation = c.eOrientation;
    const POINT boat = Boat(c.dLat, c.dLon, c.fHeading);
    g_sRadarView.fPixelsPerMM = U_RADAR_fPixelsPerMetre(c.dLat, c.dLon, U_RADAR_fConvertIdxToRange(c.u32RangeIdx));
    T_RADAR_vMakeCursorInactive();
    for (U32 i = 0; i < c.u32Moves; ++i) Move(c.e, 2);
    const double dScale = g_sRadarView.fPixelsPerMM.load();
    const double dx = GetS(KEY_ICPX) - 480, dy = GetS(KEY_ICPY) - 240;
    const double h = c.eOrientation == RADAR_NORTHUP ? 0.0 : c.fHeading * std::numbers::pi / 180.0;
    const double mx = dx / dScale, my = dy / dScale;
    double ex = boat.x + mx * std::cos(h) + my * std::sin(h);
    const double ey = boat.y + my * std::cos(h) - mx * std::sin(h);
    if (ex > 20038300.0) ex -= 40076600.0;
    const double dTol = 2.0 + 0.002 * std::hypot(mx, my);
    const POINT got{GetS(KEY_ICLN), GetS(KEY_ICLT)};
    EXPECT_NEAR(got.x, ex, dTol) << c.dLat << " " << c.dLon;
    EXPECT_NEAR(got.y, ey, dTol) << c.dLat << " " << c.dLon;
    EXPECT_GT(std::hypot(mx, my), 10.0);  // the cursor went somewhere
    EXPECT_EQ(Get(KEY_ICLV), TRUE);
    cursors.push_back(got);
    degrees.push_back(POSITION{GetF(KEY_ICTD), GetF(KEY_ICND)});
    char ac[64];
    std::snprintf(ac, sizeof ac, "%d %d", got.x, got.y);
    in.emplace_back(ac);
  }
  const auto out = oracle::Run("proj -I +proj=merc +ellps=intl -f %.8f", in);
  ASSERT_EQ(out.size(), in.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const auto v = oracle::Numbers(out[i]);
    ASSERT_EQ(v.size(), 2u) << out[i];
    EXPECT_NEAR(degrees[i].lon, v[0], 2e-5) << i;
    EXPECT_NEAR(degrees[i].lat, v[1], 2.5e-4) << i;
  }
}

TEST_F(RadarCursor, FollowingTheBoatKeepsTheScreenPointAndTheFrozenHeading) {
  for (int i = 0; i < 10; ++i) Move(CURSOR_NORTH, 2);
  const POINT screen = Screen();
  const S32 s32Lat = GetS(KEY_ICLT);
  // The boat moves 500 m north and turns; the cursor keeps its screen point
  // and its offset, turned by the heading held since it was activated.
  POSITION p0{45.0, 10.0};
  POINT before{};
  ASSERT_EQ(nv_DegrToMeter(&p0, &before), NV_OK);
  const POINT after = Boat(45.0 + 500.0 / 1852.0 / 60.0, 10.0, 120.0f);
  T_RADAR_vUpdateCursorPosition();
  EXPECT_EQ(Screen().x, screen.x);
  EXPECT_EQ(Screen().y, screen.y);
  EXPECT_NEAR(GetS(KEY_ICLT) - s32Lat, after.y - before.y, 1.0);
}

// With the navigation overlay on, the cursor snaps onto a waypoint a few
// pixels ahead, rests there while the moves stay within 10 pixels of it (the
// ground distance times the scale), and leaves it after.
TEST_F(RadarCursor, SnapsOntoAWaypointAheadAndLeavesItPastTenPixels) {
  g_sRadarView.bNavigationOverlayOn = TRUE;
  const POINT boat = Boat(45.0, 10.0, 0.0f);
  const float fScale = g_sRadarView.fPixelsPerMM.load();
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.pt = POINT{boat.x, boat.y + static_cast<S32>(4.0f / fScale)};
  const U16 id = T_NAV_nAddWaypoint(&w, FALSE);
  ASSERT_NE(id, 0xFFFF);
  Move(CURSOR_NORTH);
  EXPECT_EQ(GetS(KEY_ICLT), w.pt.y);
  EXPECT_EQ(GetS(KEY_ICLN), w.pt.x);
  EXPECT_EQ(Screen().y, 244);
  EXPECT_EQ(g_sRadarView.u32CursorWaypoint.load(), id);
  // Ground metres at 45 degrees are 0.71 Mercator metres: 10 pixels of ground
  // are some 14 pixels on screen.
  for (int i = 0; i < 12; ++i) {
    Move(CURSOR_NORTH);
    ASSERT_EQ(GetS(KEY_ICLT), w.pt.y) << i;
    ASSERT_EQ(Screen().y, 244) << i;
  }
  for (int i = 0; i < 4 && g_sRadarView.u32CursorWaypoint.load() == id; ++i) Move(CURSOR_NORTH);
  EXPECT_EQ(g_sRadarView.u32CursorWaypoint.load(), 0xFFFFu);
  EXPECT_GT(Screen().y, 244 + 12);
  EXPECT_GT(GetS(KEY_ICLT), w.pt.y);
}

TEST_F(RadarCursor, PlacingPairsAtTheCursorAndTheThirdRefused) {
  Set(KEY_ICAC, TRUE);
  PublishF(KEY_ICBH, 100.0f);
  PublishF(KEY_ICBD, 1852.0f * 0.75f, D_DISTANCE);
  g_sRadarView.afEbl[0] = NaN;  // not finite: counts as unset
  T_RADAR_vPlaceEblVrmAtCursor();
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_FLOAT_EQ(g_sRadarView.afEbl[0].load(), 70.0f);
  EXPECT_NEAR(g_sRadarView.afVrm[0].load(), 0.75f, 1e-5f);
  EXPECT_FLOAT_EQ(GetF(KEY_CRE1), 70.0f);
  PublishF(KEY_ICBH, 10.0f);  // 20 degrees left of the heading: 340
  T_RADAR_vPlaceEblVrmAtCursor();
  EXPECT_FLOAT_EQ(GetF(KEY_CRE2), 340.0f);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  T_RADAR_vPlaceEblVrmAtCursor();
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_FLOAT_EQ(g_sRadarView.afEbl[0].load(), 70.0f);
  EXPECT_FLOAT_EQ(g_sRadarView.afEbl[1].load(), 340.0f);
  // An inactive cursor places nothing.
  T_RADAR_vHandleDeleteEblVrm();
  EXPECT_FLOAT_EQ(GetF(KEY_CRE1), RADAR_EBL_VRM_UNSET);
  Set(KEY_ICAC, FALSE);
  T_RADAR_vPlaceEblVrmAtCursor();
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(T_RADAR_bEblVrmSet(g_sRadarView.afEbl[0].load()));
}

TEST_F(RadarCursor, EditingAnUnsetPairStartsAtTenDegreesAndAThirdOfTheRange) {
  radar_scene::vTransmitting(RADAR_VIEW_PRIORITY, 11, nullptr);  // 12 NM
  for (float fUnset : {RADAR_EBL_VRM_UNSET, NaN}) {
    g_sRadarView.afEbl[1] = fUnset;
    g_sRadarView.afVrm[1] = fUnset;
    T_RADAR_vHandleEditEblVrm2();
    EXPECT_TRUE(g_sRadarView.bEblVrmInProgress);
    EXPECT_EQ(g_sRadarView.u8EblVrm.load(), 2);
    EXPECT_FLOAT_EQ(g_sRadarView.afEbl[1].load(), 10.0f);
    EXPECT_NEAR(g_sRadarView.afVrm[1].load(), 3.96f, 1e-5f);
    // Exit puts the values before the edit back.
    const MSG_KEY_CHANGE exitKey = Key(KEYMASK_EXIT);
    T_RADAR_vHandleEblVrmKeys(&exitKey);
    EXPECT_FALSE(g_sRadarView.bEblVrmInProgress);
    EXPECT_FALSE(T_RADAR_bEblVrmSet(g_sRadarView.afEbl[1].load()));
  }
}

TEST_F(RadarCursor, EditKeysTurnTheEblAndMoveTheVrmWithinTheRange) {
  radar_scene::vTransmitting(RADAR_VIEW_PRIORITY, 4, nullptr);  // 1 NM
  g_sRadarView.afEbl[0] = 1.0f;
  g_sRadarView.afVrm[0] = 0.99f;
  T_RADAR_vHandleEditEblVrm();
  Drain();
  struct STEP {
    CURSOR_POSITION e;
    U32 n;
    float fEbl, fVrm;
    SEMA click;
  };
  const STEP steps[] = {
      {CURSOR_WEST, 4, 1.0f - 4 * 0.3515625f + 360.0f, 0.99f, SEMA_KEYCLICK_GOOD},
      {CURSOR_EAST, 4, 1.0f, 0.99f, SEMA_KEYCLICK_GOOD},
      {CURSOR_NORTH, 2, 1.0f, 0.99f + 2.0f / 240.0f, SEMA_KEYCLICK_GOOD},
      {CURSOR_NORTH, 3, 1.0f, 1.0f, SEMA_KEYCLICK_BAD},  // past the range: kept at it
      {CURSOR_NORTH_EAST, 5, 1.0f, 1.0f, SEMA_KEYCLICK_GOOD},
      {CURSOR_SOUTH, 300, 1.0f, 0.0f, SEMA_KEYCLICK_BAD},
  };
  for (const STEP& s : steps) {
    const MSG_KEY_CHANGE k = Key(KEYMASK_CURSOR, s.e, s.n);
    T_RADAR_vHandleEblVrmKeys(&k);
    EXPECT_NEAR(g_sRadarView.afEbl[0].load(), s.fEbl, 1e-4f) << s.e << " " << s.n;
    EXPECT_NEAR(g_sRadarView.afVrm[0].load(), s.fVrm, 1e-5f) << s.e << " " << s.n;
    EXPECT_TRUE(Signalled(s.click)) << s.e << " " << s.n;
  }
  const MSG_KEY_CHANGE bad = Key(KEYMASK_ZOOM_IN);
  T_RADAR_vHandleEblVrmKeys(&bad);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(g_sRadarView.bEblVrmInProgress);
  const MSG_KEY_CHANGE keep = Key(KEYMASK_INFO);
  T_RADAR_vHandleEblVrmKeys(&keep);
  EXPECT_FALSE(g_sRadarView.bEblVrmInProgress);
  EXPECT_FLOAT_EQ(GetF(KEY_CRV1), 0.0f);
  EXPECT_FLOAT_EQ(GetF(KEY_CRE1), 1.0f);
  // Outside a radar view an edit does not start.
  Set(KEY_CVEW, CHART_VIEW_PRIORITY);
  Drain();
  T_RADAR_vHandleEditEblVrm1();
  EXPECT_FALSE(g_sRadarView.bEblVrmInProgress);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
}

TEST_F(RadarCursor, HeadingLineStepsWrapAtBothEnds) {
  struct CASE {
    U32 u32From;
    CURSOR_POSITION e;
    U32 n;
    U32 u32Want;
  };
  const CASE cases[] = {
      {0, CURSOR_WEST, 1, 1023},     {1024, CURSOR_EAST, 1, 1},       {1023, CURSOR_EAST, 1, 1024},
      {5, CURSOR_SOUTH_WEST, 10, 1019}, {1020, CURSOR_NORTH_EAST, 10, 6}, {500, CURSOR_NORTH, 7, 500},
  };
  for (const CASE& c : cases) {
    Set(KEY_SRHA, c.u32From);
    T_RADAR_vHandleAdjustHeadingLine();
    ASSERT_TRUE(g_sRadarView.bHeadingLineAdjustmentInProgress);
    const MSG_KEY_CHANGE k = Key(KEYMASK_CURSOR, c.e, c.n);
    T_RADAR_vHandleHeadingLineAdjustmentKeys(&k);
    EXPECT_EQ(Get(KEY_SRHA), c.u32Want) << c.u32From << " " << c.e;
    const MSG_KEY_CHANGE keep = Key(KEYMASK_INFO);
    T_RADAR_vHandleHeadingLineAdjustmentKeys(&keep);
    EXPECT_FALSE(g_sRadarView.bHeadingLineAdjustmentInProgress);
    EXPECT_EQ(Get(KEY_SRHA), c.u32Want);
  }
  // Exit puts the saved value back.
  Set(KEY_SRHA, 7);
  T_RADAR_vHandleAdjustHeadingLine();
  const MSG_KEY_CHANGE k = Key(KEYMASK_CURSOR, CURSOR_EAST, 3);
  T_RADAR_vHandleHeadingLineAdjustmentKeys(&k);
  const MSG_KEY_CHANGE exitKey = Key(KEYMASK_EXIT);
  T_RADAR_vHandleHeadingLineAdjustmentKeys(&exitKey);
  EXPECT_EQ(Get(KEY_SRHA), 7u);
}

TEST_F(RadarCursor, SectorChosenAnticlockwiseIsStoredSwapped) {
  struct CASE {
    CURSOR_POSITION eEnd;
    U32 u32EndSteps;
    U32 u32Sb, u32Se;
  };
  // Start moved to 100, then the end moved 3 one way or the other.
  for (const CASE& c : {CASE{CURSOR_WEST, 3, 97, 100}, CASE{CURSOR_EAST, 3, 100, 103},
                        CASE{CURSOR_SOUTH_WEST, 200, 924, 100}}) {
    Set(KEY_SRSB, 0);
    Set(KEY_SRSE, 0);
    T_RADAR_vHandleSectorBlanking();
    ASSERT_TRUE(g_sRadarView.bSectorBlankingInProgress);
    const MSG_KEY_CHANGE toStart = Key(KEYMASK_CURSOR, CURSOR_EAST, 100);
    T_RADAR_vHandleSectorBlankingKeys(&toStart);
    const MSG_KEY_CHANGE info = Key(KEYMASK_INFO);
    T_RADAR_vHandleSectorBlankingKeys(&info);
    EXPECT_EQ(g_sRadarView.eSectorBlankingState.load(), SECTOR_BLANKING_STATE_END);
    for (U32 i = 0; i < c.u32EndSteps; ++i) {
      const MSG_KEY_CHANGE k = Key(KEYMASK_CURSOR, c.eEnd, 1);
      T_RADAR_vHandleSectorBlankingKeys(&k);
    }
    T_RADAR_vHandleSectorBlankingKeys(&info);
    EXPECT_FALSE(g_sRadarView.bSectorBlankingInProgress);
    EXPECT_EQ(Get(KEY_SRSB), c.u32Sb) << c.eEnd;
    EXPECT_EQ(Get(KEY_SRSE), c.u32Se) << c.eEnd;
  }
  // Exit stores the sector as it was, even after an anticlockwise choice.
  Set(KEY_SRSB, 10);
  Set(KEY_SRSE, 40);
  T_RADAR_vHandleSectorBlanking();
  const MSG_KEY_CHANGE info = Key(KEYMASK_INFO);
  T_RADAR_vHandleSectorBlankingKeys(&info);
  const MSG_KEY_CHANGE west = Key(KEYMASK_CURSOR, CURSOR_WEST, 5);
  T_RADAR_vHandleSectorBlankingKeys(&west);
  EXPECT_EQ(g_sRadarView.s8SectorFillDirection.load(), -1);
  const MSG_KEY_CHANGE exitKey = Key(KEYMASK_EXIT);
  T_RADAR_vHandleSectorBlankingKeys(&exitKey);
  EXPECT_EQ(Get(KEY_SRSB), 10u);
  EXPECT_EQ(Get(KEY_SRSE), 40u);
  // Clearing.
  T_RADAR_vHandleClearSectorBlanking();
  EXPECT_EQ(Get(KEY_SRSB), 0u);
  EXPECT_EQ(Get(KEY_SRSE), 0u);
}

TEST(RadarSectorEdit, TravelAndDirection) {
  RADAR_SECTOR_EDIT s{1020, 1020, 0, 0, SECTOR_BLANKING_STATE_END};
  T_RADAR_vStepSector(&s, 10);
  EXPECT_EQ(s.u32End, 6u);
  EXPECT_EQ(s.s8Direction, 1);
  T_RADAR_vStepSector(&s, -10);  // back on the start: no direction
  EXPECT_EQ(s.u32End, 1020u);
  EXPECT_EQ(s.s8Direction, 0);
  T_RADAR_vStepSector(&s, -1030);
  EXPECT_EQ(s.s8Direction, -1);
  EXPECT_GT(s.s32Delta, -1024);
  const RADAR_SECTOR r = T_RADAR_sStoredSector(s);
  EXPECT_EQ(r.u32Start, s.u32End);
  EXPECT_EQ(r.u32End, s.u32Start);
}

}  // namespace
