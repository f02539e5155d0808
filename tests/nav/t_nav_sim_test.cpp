// The boat simulator: the built-in start with its fixed constellation, a
// step's length and turn, the square course and its corners, the steering
// and weave of a navigation, the start position from the cursor, and the
// redraw requests. The step clock is the test's.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "generated/g_semaphores.h"
#include "instruments/t_nmea_sat.h"
#include "nav/t_nav_sim.h"
#include "nav/u_nav.h"
#include "nav_action_fixture.h"
#include "radar/t_radar_view_int.h"
#include "runtime/system_state.h"

namespace {

using namespace nav_test;

std::atomic<U32> g_u32Now{100000};
U32 u32Now() { return g_u32Now; }

class NavSim : public NavActionFixture {
 protected:
  void SetUp() override {
    NavActionFixture::SetUp();
    g_u32Now = 100000;
    T_NAV_SIM_vSetClock(u32Now);
    test_settings::Set(KEY_CCST, STATE_SIMULATION);
  }
  static void vStep(U32 u32Ms = 1000) {
    g_u32Now += u32Ms;
    T_NAV_vUpdateBoatPosition();
  }
  static void vStartAt(POINT pt) {
    test_settings::SetS(KEY_SNLT, pt.y);
    test_settings::SetS(KEY_SNLN, pt.x);
    T_NAV_vInitSimulation();
  }
};

// No start of the user's: 34.325 N, 83.958333 W, nine satellites (seven
// used), the 2008 clock and the rest of a three-dimensional fix.
TEST_F(NavSim, BuiltInStartAndConstellation) {
  T_NAV_vInitSimulation();
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ILTD), 34.325f);
  EXPECT_NEAR(test_settings::GetF(KEY_ILND), -83.958333f, 1e-5);
  EXPECT_EQ(test_settings::Get(KEY_IDTM), 1213461000u);
  U32 u32Used = 0;
  for (int n = 1; n <= 9; ++n) {
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(T_NMEA_fcidSatSlot(n), &u32)) << n;
    u32Used += T_NMEA_bSatUsed(u32);
  }
  EXPECT_EQ(u32Used, 7u);
  U32 u32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(T_NMEA_fcidSatSlot(1), &u32));
  EXPECT_EQ(T_NMEA_u32SatNumber(u32), 4u);
  EXPECT_EQ(T_NMEA_u32SatAzimuth(u32), 246u);
  EXPECT_EQ(test_settings::Get(KEY_IPFI), 2u);
  EXPECT_EQ(test_settings::Get(KEY_IGSM), 3u);
  EXPECT_EQ(test_settings::Get(KEY_CGPS), 6u);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_IEPE), 5.3f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_IALT), 330.0f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ISOG), 0.0f);
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), test_settings::GetS(KEY_ILAT)) << "the cursor at the start";
  const POINT ptStart = T_NAV_SIM_sState().ptStart;
  EXPECT_EQ(T_NAV_SIM_sState().ptAim.y, ptStart.y + 1000);
  EXPECT_DOUBLE_EQ(T_NAV_SIM_sState().dHeading, 90.0);
}

// One second at 2.5 m/s covers 2.5 ground metres: 2.5 x s / 1,024 Mercator
// metres for the scale entry s of the boat's latitude.
TEST_F(NavSim, StepLengthAndTheClock) {
  vStartAt(POINT{1000, 100});
  T_NAV_SIM_vSetBoat(0.0, 2.5f, 2.5f, 0.0f);  // north, at the aim's bearing: no turn
  const double dY = T_NAV_SIM_sState().dY;
  const double s = U_NAV_u16ScalingMMPerKm(100);
  vStep(1000);
  EXPECT_NEAR(T_NAV_SIM_sState().dY - dY, 2.5 * s / 1024.0, 1e-4);
  EXPECT_NEAR(T_NAV_SIM_sState().dX, 1000.0, 1e-9);
  EXPECT_EQ(test_settings::Get(KEY_IDTM), 1213461001u) << "the simulated clock advances one second per step";
  vStep(2000);
  EXPECT_NEAR(T_NAV_SIM_sState().dY - dY, 7.5 * s / 1024.0, 1e-3) << "a late step covers its time";
}

// The rudder and the turn per step by the aim's bearing and the speed.
TEST_F(NavSim, RudderAndTurn) {
  struct CASE {
    double dHeading;
    float fSpeed;
    float fRudder;
    double dNewHeading;
  };
  const CASE aCases[] = {
      {330.0, 2.5f, 20.0f, 340.0},  // aim 30 degrees to starboard: limited
      {355.0, 2.5f, 10.0f, 0.0},    // 5 degrees: exactly 5
      {30.0, 2.5f, -20.0f, 20.0},   // to port
      {330.0, 0.0f, 0.0f, 330.0},   // at rest the boat does not turn
  };
  for (const CASE& c : aCases) {
    vStartAt(POINT{1000, 100});
    T_NAV_SIM_vSetBoat(c.dHeading, c.fSpeed, c.fSpeed, 0.0f);
    vStep(1000);
    EXPECT_FLOAT_EQ(T_NAV_SIM_sState().fRudder, c.fRudder) << c.dHeading << " " << c.fSpeed;
    EXPECT_NEAR(std::fmod(T_NAV_SIM_sState().dHeading, 360.0), c.dNewHeading, 1e-3) << c.dHeading;
  }
}

// The square: each corner within 15 m moves the aim on with its speed.
TEST_F(NavSim, SquareCornersAndAcceleration) {
  vStartAt(POINT{2000, 3000000});
  const POINT ptStart = T_NAV_SIM_sState().ptStart;
  vStep(1000);
  EXPECT_NEAR(T_NAV_SIM_sState().fSpeed, 0.1f, 1e-6) << "0.1 m/s^2 from rest";
  vFix(POINT{ptStart.x, ptStart.y + 990});  // within 15 m of the first corner
  vStep(1000);
  const T_NAV_SIM_STATE s = T_NAV_SIM_sState();
  EXPECT_EQ(s.u32AimIndex, 1u);
  EXPECT_EQ(s.ptAim.x, ptStart.x - 1000);
  EXPECT_EQ(s.ptAim.y, ptStart.y + 1000);
  EXPECT_FLOAT_EQ(s.fSpeedLimit, 2.0f);
  EXPECT_FLOAT_EQ(s.fAcceleration, -0.05f);
  T_NAV_SIM_vSetBoat(s.dHeading, 3.0f, 2.0f, -0.05f);
  vStep(1000);
  EXPECT_FLOAT_EQ(T_NAV_SIM_sState().fSpeed, 2.95f) << "slowing toward the limit";
}

// A navigation steers for the destination at 2.5 m/s with the weave in its
// 4-of-20-seconds window, and the square course never comes back.
TEST_F(NavSim, NavigationWeaveAndNoSquareAfterwards) {
  vStartAt(POINT{2000, 3000000});
  const U16 d = u16Waypoint("D", POINT{5000, 3004000});
  test_settings::Set(KEY_INIP, 1);
  test_settings::Set(KEY_IDWP, d);
  g_u32Now = 20000 * 10 + 500;  // inside the window
  vStep(1000);
  T_NAV_SIM_STATE s = T_NAV_SIM_sState();
  EXPECT_FLOAT_EQ(s.fSpeed, 2.5f);
  EXPECT_EQ(s.ptAim.x, 5000);
  EXPECT_FALSE(s.bSquare);
  EXPECT_EQ(s.u32WeaveIndex, 1u);
  g_u32Now = 20000 * 11 + 9000;  // outside it
  vStep(0);
  EXPECT_EQ(T_NAV_SIM_sState().u32WeaveIndex, 1u) << "no weave outside the window";
  test_settings::Set(KEY_INIP, 0);
  vFix(POINT{5000, 3004000 - 5});
  vStep(1000);
  s = T_NAV_SIM_sState();
  EXPECT_FALSE(s.bSquare) << "the boat circles its last destination";
  EXPECT_EQ(s.ptAim.x, 5000);
  T_NAV_SIM_vRestartCourse();
  EXPECT_TRUE(T_NAV_SIM_sState().bSquare);
  EXPECT_EQ(T_NAV_SIM_sState().u32AimIndex, 0u);
}

// "Set Simulation Position": refused without the cursor, else the boat jumps
// there at rest.
TEST_F(NavSim, StartPositionFromTheCursor) {
  T_NAV_vInitSimulation();
  (void)aTexts();
  T_NAV_vSetBoatSimulationStartPosition();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back().substr(0, 38), "Exit menu mode and move the cursor to ");
  const POINT pt = ptDeg(44.0, -90.0);
  vCursorAt(pt);
  T_NAV_SIM_vSetBoat(45.0, 2.0f, 2.5f, 0.1f);
  T_NAV_vSetBoatSimulationStartPosition();
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(test_settings::GetS(KEY_SNLT), pt.y);
  EXPECT_EQ(test_settings::GetS(KEY_ILAT), pt.y);
  EXPECT_EQ(test_settings::GetS(KEY_ILON), pt.x);
  EXPECT_FLOAT_EQ(T_NAV_SIM_sState().fSpeed, 0.0f);
  EXPECT_NEAR(test_settings::GetF(KEY_ILTD), 44.0f, 1e-4);
}

// A step asks for a frame in a chart view and moves the radar's cursor in a
// radar view.
TEST_F(NavSim, RedrawRequests) {
  T_NAV_vInitSimulation();
  while (L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0) == lsSUCCESS) {
  }
  vStep(1000);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS);
  vView(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  // The radar cursor, active at the pane's centre, stays on the moving boat.
  g_sRadarView.fPixelsPerMM = 0.01f;
  test_settings::Set(KEY_ICAC, TRUE);
  vStep(1000);
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), test_settings::GetS(KEY_ILAT));
  EXPECT_EQ(test_settings::GetS(KEY_ICLN), test_settings::GetS(KEY_ILON));
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS);
  vView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  vStep(1000);
  EXPECT_NE(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS);
}

}  // namespace
