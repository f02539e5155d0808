// The boat simulator. The boat's position is kept in double precision
// between steps and only the published fix is rounded; a step's length is
// speed times the elapsed time scaled to Mercator metres at the boat's
// latitude, and its turn is the rudder times the speed, so a boat at rest
// does not turn. The clock is read through one hook so tests step it.
#include "nav/t_nav_sim.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "chartlib/nv_conv.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "instruments/t_nmea_sat.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_view.h"
#include "nav/u_datum.h"
#include "nav/u_geomag.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr.h"
#include "platform/u_reset.h"
#include "radar/t_radar_view.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"

namespace {

constexpr const char* SOURCE_NAME = "./Working/SOURCE/t_nav_sim";
constexpr double DEG = 3.14159265358979323846 / 180.0;
constexpr U32 START_TIME = 1213461000;  // 14 June 2008, 16:30:00 UTC
constexpr float TURN_GAIN = 0.2f;
constexpr float RUDDER_LIMIT = 20.0f;
constexpr float CORNER_REACHED_M = 15.0f;
constexpr U32 WEAVE_PERIOD_MS = 20000;
constexpr U32 WEAVE_WINDOW_MS = 4000;
constexpr S64 AIM_NORTH_M = 1000;
constexpr U32 LOG_EVERY_STEPS = 10;

struct BOAT_DESCRIPTOR {
  double fHeadingDegrees;
  float fSpeedMetresPerSecond;
  float fSpeedLimitMetresPerSecond;
  float fTurnGain;
  float fRudderAngle;
  float fAccelerationMetresPerSecondPerSecond;
  double dX, dY;
};

struct SIMULATION_STEP {
  float fAcceleration;
  float fSpeedLimit;
  POINT ptAimpoint;
};

constexpr SIMULATION_STEP s_BoatSimulatorAimPoints[4] = {
    {0.1f, 2.5f, {0, 1000}},
    {-0.05f, 2.0f, {-1000, 1000}},
    {0.1f, 2.5f, {-1000, 0}},
    {-0.1f, 2.5f, {0, 0}},
};
constexpr S32 s_as32RudderAdjustment[8] = {0, -7, -15, -7, 0, 7, 15, 7};

struct SATELLITE {
  U32 u32Number, u32Elevation, u32Azimuth, u32Snr;
  bool bUsed;
};
constexpr SATELLITE s_aSatellites[9] = {
    {4, 72, 246, 38, true}, {7, 63, 27, 38, true}, {28, 43, 142, 38, true},
    {24, 38, 231, 40, true}, {20, 24, 54, 37, true}, {9, 22, 290, 35, false},
    {5, 8, 317, 31, true},  {2, 10, 86, 0, false},  {8, 59, 318, 40, true},
};

BOAT_DESCRIPTOR s_BoatDescriptor{};
POINT s_ptSimulationStartPoint{};
POINT s_ptAbsoluteAimPoint{};
U32 s_u32IndexInAimpointList = 0;
BOOLEAN s_bSimulatingSquare = TRUE;
U32 s_u32RudderAdjustmentIndex = 0;
U32 s_u32TimeStamp = 0;
std::atomic<U32 (*)()> s_pfNowMs{nullptr};
// For the log: steps since the start, and the destination steered for.
U32 s_u32Steps = 0;
U32 s_u32Steering = NAV_NO_ID;

U32 u32Now() {
  U32 (*pf)() = s_pfNowMs;
  return pf != nullptr ? pf() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

POINT ptOffset(POINT a, POINT b) { return POINT{a.x + b.x, a.y + b.y}; }

// Degrees of the user's datum.
POSITION sDatumDegrees(POINT pt) {
  POSITION deg{};
  (void)nv_MeterToDegr(&pt, &deg);
  U32 u32Datum = 0;
  if (nav_db::bU32(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(u32Datum));
  }
  return deg;
}

double dFold180(double d) {
  if (d > 180.0) return d - 360.0;
  if (d < -180.0) return d + 360.0;
  return d;
}

S32 s32WrapX(double dX) {
  S64 x = std::llrint(dX);
  if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
  if (x < -NAV_MERCATOR_HALF) x += NAV_MERCATOR_CIRCUMFERENCE;
  return static_cast<S32>(x);
}

}  // namespace

void T_NAV_vInitSimulation() {
  U32 u32Time = 0;
  (void)H_DATABASE_bFetchU32(KEY_IDTM, &u32Time);
  S32 s32Lat = 0, s32Lon = 0;
  POSITION deg{};
  POINT ptStart{};
  if (H_DATABASE_bFetchS32(KEY_SNLN, &s32Lon) && H_DATABASE_bFetchS32(KEY_SNLT, &s32Lat)) {
    ptStart = POINT{s32Lon, s32Lat};
    (void)nv_MeterToDegr(&ptStart, &deg);
  } else {
    deg = T_NAV_SIM_START;
    (void)nv_DegrToMeter(&deg, &ptStart);
  }
  s_ptSimulationStartPoint = ptStart;
  s_BoatDescriptor = BOAT_DESCRIPTOR{90.0, 0.0f, 2.5f, TURN_GAIN, 0.0f, 0.1f, static_cast<double>(ptStart.x),
                                     static_cast<double>(ptStart.y)};
  s_ptAbsoluteAimPoint = POINT{ptStart.x, static_cast<S32>(ptStart.y + AIM_NORTH_M)};
  s_u32TimeStamp = u32Now();
  U32 u32Datum = 0;
  if (nav_db::bU32(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(u32Datum));
  }

  nav_db::vTypedU32(KEY_IPFI, 2, D_UNKNOWN);
  for (int n = 0; n < 9; ++n) {
    const SATELLITE& s = s_aSatellites[n];
    nav_db::vTypedU32(T_NMEA_fcidSatSlot(n + 1),
                      T_NMEA_u32PackSatellite(s.u32Number, s.u32Elevation, s.u32Azimuth, s.u32Snr, s.bUsed),
                      D_UNKNOWN);
  }
  nav_db::vTypedU32(KEY_IGSM, 3, D_UNKNOWN);
  nav_db::vTypedFloat(KEY_IHDP, 1.0f, D_FLOAT);
  nav_db::vTypedFloat(KEY_IEPE, 5.3f, D_DISTANCE);
  nav_db::vTypedFloat(KEY_IALT, 330.0f, D_DEPTH);
  nav_db::vTypedS32(KEY_ILAT, ptStart.y, D_POSITION_LAT_MM);
  nav_db::vTypedS32(KEY_ILON, ptStart.x, D_POSITION_LON_MM);
  nav_db::vTypedU32(KEY_CGPS, 6, D_UNKNOWN);
  nav_db::vTypedFloat(KEY_ILTD, static_cast<float>(deg.lat), D_POSITION_LAT);
  nav_db::vTypedFloat(KEY_ILND, static_cast<float>(deg.lon), D_POSITION_LON);
  nav_db::vTypedS32(KEY_ICLT, ptStart.y, D_POSITION_LAT_MM);
  nav_db::vTypedS32(KEY_ICLN, ptStart.x, D_POSITION_LON_MM);
  nav_db::vTypedFloat(KEY_ICTD, static_cast<float>(deg.lat), D_POSITION_LAT);
  nav_db::vTypedFloat(KEY_ICND, static_cast<float>(deg.lon), D_POSITION_LON);
  nav_db::vTypedFloat(KEY_IHDG, 0.0f, D_HEADING);
  nav_db::vTypedFloat(KEY_ISOG, 0.0f, D_SPEED);
  nav_db::vTypedFloat(KEY_IMGV, static_cast<float>(dMagneticVariation(0.0, deg.lat, deg.lon, u32Time)), D_HEADING);
  nav_db::vTypedU32(KEY_IDTM, START_TIME, D_DATETIME);
  s_u32Steps = 0;
  U32 u32Used = 0;
  for (const SATELLITE& sat : s_aSatellites) u32Used += sat.bUsed ? 1 : 0;
  log_me("boat simulator starts at %.6f, %.6f with %u satellites, %u used", deg.lat, deg.lon,
         static_cast<unsigned>(sizeof s_aSatellites / sizeof s_aSatellites[0]), u32Used);
}

void T_NAV_vUpdateBoatPosition() {
  POINT ptBoat{};
  S32 s32Lat = 0, s32Lon = 0;
  if (H_DATABASE_bFetchS32(KEY_ILAT, &s32Lat) && H_DATABASE_bFetchS32(KEY_ILON, &s32Lon)) {
    ptBoat = POINT{s32Lon, s32Lat};
  }
  BOAT_DESCRIPTOR& b = s_BoatDescriptor;
  U32 u32Inip = 0;
  const bool bNavigating = nav_db::bU32(KEY_INIP, &u32Inip) && u32Inip != 0;
  U32 u32Dest = NAV_NO_ID;
  if (bNavigating) (void)H_DATABASE_bFetchU32(KEY_IDWP, &u32Dest);
  if (u32Dest != s_u32Steering) {
    if (bNavigating) {
      log_me("boat simulator steers for waypoint %u", u32Dest);
    } else {
      log_me("boat simulator: no navigation, the boat circles its last destination");
    }
    s_u32Steering = u32Dest;
  }
  if (bNavigating) {
    T_NAV_vCopyWaypointPoint(T_NAV_TWR_u16IdFromU32(u32Dest), &s_ptAbsoluteAimPoint);
    b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond = 2.5f;
    b.fAccelerationMetresPerSecondPerSecond = 0.0f;
    // The square course does not come back by itself after a navigation.
    s_bSimulatingSquare = FALSE;
  } else if (s_bSimulatingSquare && T_NAV_fDistanceBetweenPoints(&ptBoat, &s_ptAbsoluteAimPoint) < CORNER_REACHED_M) {
    s_u32IndexInAimpointList = (s_u32IndexInAimpointList + 1) % 4;
    const SIMULATION_STEP& s = s_BoatSimulatorAimPoints[s_u32IndexInAimpointList];
    s_ptAbsoluteAimPoint = ptOffset(s_ptSimulationStartPoint, s.ptAimpoint);
    b.fSpeedLimitMetresPerSecond = s.fSpeedLimit;
    b.fAccelerationMetresPerSecondPerSecond = s.fAcceleration;
  }

  const double dDiff = dFold180(T_NAV_dCourseBetweenPoints(&ptBoat, &s_ptAbsoluteAimPoint) - b.fHeadingDegrees);
  if (b.fSpeedMetresPerSecond == 0.0f) {
    b.fRudderAngle = 0.0f;
  } else {
    b.fRudderAngle = std::clamp(static_cast<float>(dDiff / (b.fSpeedMetresPerSecond * b.fTurnGain)), -RUDDER_LIMIT,
                                RUDDER_LIMIT);
  }
  const U32 u32Clock = u32Now();
  if (bNavigating && u32Clock % WEAVE_PERIOD_MS < WEAVE_WINDOW_MS) {
    s_u32RudderAdjustmentIndex = (s_u32RudderAdjustmentIndex + 1) % 8;
    b.fRudderAngle += static_cast<float>(s_as32RudderAdjustment[s_u32RudderAdjustmentIndex]);
  }

  const U32 u32Dt = u32Clock - s_u32TimeStamp;
  s_u32TimeStamp = u32Clock;
  const float fScale = U_NAV_u16ScalingMMPerKm(static_cast<S32>(std::lrint(b.dY)));
  const float fStep =
      b.fSpeedMetresPerSecond * (1.0f / 1024.0f) * (static_cast<float>(u32Dt) * 0.001f) * fScale;
  const double h = b.fHeadingDegrees;
  b.dX += fStep * std::sin(h * DEG);
  b.dY += fStep * std::cos(h * DEG);
  b.fHeadingDegrees = std::fmod(360.0 + h + b.fSpeedMetresPerSecond * b.fTurnGain * b.fRudderAngle, 360.0);
  b.fSpeedMetresPerSecond += static_cast<float>(u32Dt) * 0.001f * b.fAccelerationMetresPerSecondPerSecond;
  b.fSpeedMetresPerSecond = b.fAccelerationMetresPerSecondPerSecond > 0.0f
                                ? std::min(b.fSpeedMetresPerSecond, b.fSpeedLimitMetresPerSecond)
                                : std::max(b.fSpeedMetresPerSecond, b.fSpeedLimitMetresPerSecond);

  U32 u32Time = 0;
  (void)H_DATABASE_bFetchU32(KEY_IDTM, &u32Time);
  const POINT pt{s32WrapX(b.dX), static_cast<S32>(std::lrint(b.dY))};
  nav_db::vFloat(KEY_ISOG, b.fSpeedMetresPerSecond);
  nav_db::vFloat(KEY_IHDG, static_cast<float>(b.fHeadingDegrees));
  nav_db::vS32(KEY_ILAT, pt.y);
  nav_db::vS32(KEY_ILON, pt.x);
  POSITION deg{};
  (void)nv_MeterToDegr(&pt, &deg);
  nav_db::vFloat(KEY_IMGV, static_cast<float>(dMagneticVariation(0.0, deg.lat, deg.lon, u32Time)));
  deg = sDatumDegrees(pt);
  nav_db::vFloat(KEY_ILTD, static_cast<float>(deg.lat));
  nav_db::vFloat(KEY_ILND, static_cast<float>(deg.lon));
  nav_db::vU32(KEY_IDTM, u32Time + 1);
  if (++s_u32Steps % LOG_EVERY_STEPS == 0) {
    log_me("boat simulator at %.6f, %.6f, heading %.0f, %.2f m/s", deg.lat, deg.lon, b.fHeadingDegrees,
           static_cast<double>(b.fSpeedMetresPerSecond));
  }

  if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || T_NAV_bIsMyBirdsEyeView(UNKNOWN_VIEW)) {
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  } else if (T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    T_RADAR_vUpdateCursorPosition();
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
}

void T_NAV_vSetBoatSimulationStartPosition() {
  if (!nav_db::bTrue(KEY_ICAC)) {
    T_NAV_vSetNavUINote(&NAV_TEXT::Position_Cursor_First, nullptr, FALSE);
    nav_db::vBadClick();
    return;
  }
  S32 s32Lat = 0, s32Lon = 0;
  if (!H_DATABASE_bFetchS32(KEY_ICLT, &s32Lat) || !H_DATABASE_bFetchS32(KEY_ICLN, &s32Lon)) {
    ERROR_error(SOURCE_NAME, __LINE__, "Cursor position unknown");
    U_RESET_vReset();
  }
  nav_db::vTypedS32(KEY_SNLT, s32Lat, D_POSITION_LAT_MM);
  nav_db::vTypedS32(KEY_SNLN, s32Lon, D_POSITION_LON_MM);
  U32 u32State = 0;
  if (nav_db::bU32(KEY_CCST, &u32State) && (u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE)) {
    T_NAV_vInitSimulation();
  }
  nav_db::vGoodClick();
}

void T_NAV_SIM_vRestartCourse() {
  s_bSimulatingSquare = TRUE;
  s_u32IndexInAimpointList = 0;
}

T_NAV_SIM_STATE T_NAV_SIM_sState() {
  const BOAT_DESCRIPTOR& b = s_BoatDescriptor;
  return T_NAV_SIM_STATE{b.fHeadingDegrees,   b.fSpeedMetresPerSecond, b.fSpeedLimitMetresPerSecond,
                         b.fAccelerationMetresPerSecondPerSecond, b.fRudderAngle, b.dX, b.dY,
                         s_ptSimulationStartPoint, s_ptAbsoluteAimPoint, s_u32IndexInAimpointList,
                         s_bSimulatingSquare, s_u32RudderAdjustmentIndex};
}

void T_NAV_SIM_vSetBoat(double dHeading, float fSpeed, float fSpeedLimit, float fAcceleration) {
  s_BoatDescriptor.fHeadingDegrees = dHeading;
  s_BoatDescriptor.fSpeedMetresPerSecond = fSpeed;
  s_BoatDescriptor.fSpeedLimitMetresPerSecond = fSpeedLimit;
  s_BoatDescriptor.fAccelerationMetresPerSecondPerSecond = fAcceleration;
}

void T_NAV_SIM_vSetClock(U32 (*pfNowMs)()) {
  s_pfNowMs = pfNowMs;
  s_u32TimeStamp = u32Now();
}

void T_NAV_SIM_vTestReset() {
  s_BoatDescriptor = BOAT_DESCRIPTOR{};
  s_ptSimulationStartPoint = s_ptAbsoluteAimPoint = POINT{};
  s_u32IndexInAimpointList = 0;
  s_bSimulatingSquare = TRUE;
  s_u32RudderAdjustmentIndex = 0;
  s_pfNowMs = nullptr;
  s_u32TimeStamp = 0;
  s_u32Steps = 0;
  s_u32Steering = NAV_NO_ID;
}
