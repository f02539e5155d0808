// The one-second navigation update: bearing and distance along a scripted
// voyage against GeographicLib's RhumbSolve, and the update's cases as a
// table (cross-track sign, abeam, times to go, strict arrival, zero limits,
// continuous mode, the (0, 0) fix, man overboard, speed made good).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "chartlib/nv_conv.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_mob.h"
#include "nav/t_nav_update.h"
#include "nav_fixture.h"
#include "oracle_tool.h"
#include "runtime/l_clock.h"

namespace {

using namespace nav_test;

struct ALARM_EVENT {
  CMD_ID eCmd;
  ALARM_PRIORITY ePriority;
};

class NavUpdate : public NavFixture {
 protected:
  void SetUp() override {
    NavFixture::SetUp();
    for (const char* pc : {"SNAO", "SNAA"}) {
      (void)H_DATABASE_bUpdateEverythingFloat(H_DATABASE_fcidFromText(pc), pc[3] == 'O' ? 100.0f : 50.0f, P_NORMAL,
                                               D_DISTANCE, nullptr, DB_NEVER_TIMES_OUT);
    }
    test_settings::Set(KEY_SNCM, FALSE);
    test_settings::Set(KEY_CCNC, FALSE);
  }
  // One second with the boat at pt.
  static void vTick(POINT pt, float fSog, float fCog) {
    vFix(pt);
    test_settings::SetF(KEY_ISOG, fSog);
    test_settings::SetF(KEY_IHDG, fCog);
    T_NAV_vHandleUpdateTimer();
  }
  // The alarm posts since the last call (notes left out).
  static std::vector<ALARM_EVENT> aAlarms() {
    std::vector<ALARM_EVENT> v;
    while (void* pv = L_MBOX_Receive(MB_ALARM)) {
      const auto* g = static_cast<GENERIC_MESSAGE*>(pv);
      if (g->Cmd == CMD_ID_SET_ALARM) {
        const auto* p = static_cast<ALARM_SET_MESSAGE*>(pv);
        if (p->Priority != NAV_UI_ALARM) v.push_back({g->Cmd, p->Priority});
      } else if (g->Cmd == CMD_ID_CLEAR_ALARM) {
        const auto* p = static_cast<ALARM_CLEAR_MESSAGE*>(pv);
        if (p->Priority != NAV_UI_ALARM) v.push_back({g->Cmd, p->Priority});
      }
      H_MEMORY_vFree(pv);
    }
    return v;
  }
  static bool bRaised(const std::vector<ALARM_EVENT>& v, ALARM_PRIORITY e) {
    for (const ALARM_EVENT& a : v) {
      if (a.eCmd == CMD_ID_SET_ALARM && a.ePriority == e) return true;
    }
    return false;
  }
  // A go-to from pt to a waypoint at dest.
  static U16 u16GoTo(POINT ptFrom, POINT ptDest) {
    vFix(ptFrom);
    const U16 d = u16Waypoint("D", ptDest);
    EXPECT_TRUE(T_NAV_bWaypointToCurrentRoute(d));
    return d;
  }
};

// ---- the oracle: bearing and distance on every tick of two voyages ----

struct SAMPLE {
  POSITION boat;
  POSITION dest;
  float fBearing;
  float fDistance;
};

POSITION posOf(POINT pt) {
  POSITION p{};
  EXPECT_EQ(nv_MeterToDegr(&pt, &p), NV_OK);
  return p;
}

// The Mercator plane's courses follow the ellipsoid's rhumb lines within a
// few hundredths of a degree; distances count a minute of latitude as a
// nautical mile, within 0.6 % of the ellipsoid's. Positions are whole
// Mercator metres, which adds up to a metre at either end.
TEST_F(NavUpdate, BearingAndDistanceAgreeWithRhumbSolve) {
  ORACLE_REQUIRE("RhumbSolve");
  std::vector<SAMPLE> samples;
  // A go-to in the Channel, then a four-waypoint route off Florida that the
  // boat sails leg by leg, arriving at each waypoint.
  const POINT ptStart = ptDeg(50.68, -1.05);
  const POINT ptGoTo = ptDeg(50.45, -0.62);
  (void)u16GoTo(ptStart, ptGoTo);
  for (int i = 0; i < 40; ++i) {
    const double f = i / 50.0;
    const POINT pt{static_cast<S32>(ptStart.x + f * (ptGoTo.x - ptStart.x) + 700 * std::sin(i * 0.7)),
                   static_cast<S32>(ptStart.y + f * (ptGoTo.y - ptStart.y) + 500 * std::cos(i * 0.3))};
    vTick(pt, 5.0f, 120.0f);
    samples.push_back({posOf(pt), posOf(ptGoTo), test_settings::GetF(KEY_IBRG), test_settings::GetF(KEY_IDTG)});
  }
  T_NAV_vEndNavigationNow();

  const POINT aWay[4] = {ptDeg(25.80, -80.10), ptDeg(25.95, -79.90), ptDeg(25.70, -79.70), ptDeg(25.50, -80.05)};
  const POINT ptFrom = ptDeg(25.71, -80.22);
  vFix(ptFrom);
  for (int w = 0; w < 4; ++w) {
    char ac[4] = {'R', static_cast<char>('1' + w), 0, 0};
    ASSERT_TRUE(T_NAV_bWaypointToCurrentRoute(u16Waypoint(ac, aWay[w])));
  }
  POINT ptLegStart = ptFrom;
  for (int w = 0; w < 4; ++w) {
    ASSERT_EQ(test_settings::Get(KEY_INIP), static_cast<U32>(w + 1));
    for (int i = 0; i < 12; ++i) {
      const double f = i / 14.0;
      const POINT pt{static_cast<S32>(ptLegStart.x + f * (aWay[w].x - ptLegStart.x) - 300 * std::sin(i)),
                     static_cast<S32>(ptLegStart.y + f * (aWay[w].y - ptLegStart.y))};
      vTick(pt, 6.0f, 45.0f);
      samples.push_back({posOf(pt), posOf(aWay[w]), test_settings::GetF(KEY_IBRG), test_settings::GetF(KEY_IDTG)});
    }
    if (w < 3) T_NAV_vOnArrival(nullptr);
    ptLegStart = aWay[w];
  }
  ASSERT_GE(samples.size(), 80u);

  std::vector<std::string> in;
  for (const SAMPLE& s : samples) {
    char ac[128];
    std::snprintf(ac, sizeof ac, "%.9f %.9f %.9f %.9f", s.boat.lat, s.boat.lon, s.dest.lat, s.dest.lon);
    in.emplace_back(ac);
  }
  const auto out = oracle::Run("RhumbSolve -i -e 6378388 1/297", in);
  ASSERT_EQ(out.size(), samples.size());
  double dWorstCourse = 0.0, dWorstRatio = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const auto v = oracle::Numbers(out[i]);
    ASSERT_GE(v.size(), 2u) << out[i];
    const double dOracleCourse = v[0] < 0 ? v[0] + 360.0 : v[0];
    const double dOracleM = v[1];
    double dDiff = std::fabs(samples[i].fBearing - dOracleCourse);
    dDiff = std::min(dDiff, 360.0 - dDiff);
    const double dCourseTol = 0.05 + std::atan2(2.0, dOracleM) * 180.0 / M_PI;
    EXPECT_LT(dDiff, dCourseTol) << "tick " << i << ": " << samples[i].fBearing << " vs " << dOracleCourse;
    EXPECT_NEAR(samples[i].fDistance, dOracleM, dOracleM * 0.006 + 2.0) << "tick " << i;
    dWorstCourse = std::max(dWorstCourse, dDiff);
    dWorstRatio = std::max(dWorstRatio, std::fabs(samples[i].fDistance - dOracleM) / dOracleM);
  }
  RecordProperty("worst_course_difference_deg", std::to_string(dWorstCourse));
  RecordProperty("worst_distance_ratio", std::to_string(dWorstRatio));
}

// ---- the update's cases ----

TEST_F(NavUpdate, CrossTrackAndPassed) {
  struct CASE {
    const char* pcName;
    POINT ptBoatOffset;  // from the leg start, Mercator metres; the leg runs north
    float fLegCourse;
    float fHeading;
    float fXte;  // expected, Mercator metres (20000: the whole distance)
    BOOLEAN bPassed;
  };
  const CASE aCases[] = {
      {"on the leg, heading at it", {0, 0}, 0.0f, 0.0f, 0.0f, FALSE},
      {"30 m right of the leg", {42, 0}, 0.0f, 0.0f, 42.0f, FALSE},
      {"30 m left of the leg", {-42, 0}, 0.0f, 0.0f, -42.0f, FALSE},
      // The destination due east (bearing exactly 90).
      {"abeam to port counts as passed", {0, 0}, 180.0f, 90.0f, 20000.0f, TRUE},
      {"abeam to starboard counts as passed", {0, 0}, 0.0f, 90.0f, -20000.0f, TRUE},
      {"just short of abeam", {0, 0}, 179.9f, 90.0f, 20000.0f, FALSE},
      {"destination behind", {0, 0}, 180.0f, 0.0f, 0.0f, TRUE},
  };
  const POINT ptLeg = ptDeg(45.0, 10.0);
  const POINT ptDest{ptLeg.x, ptLeg.y + 20000};
  for (const CASE& c : aCases) {
    T_NAV_vEndNavigationNow();
    const bool bEast = c.fHeading == 90.0f;
    const POINT ptTo = bEast ? POINT{ptLeg.x + 20000, ptLeg.y} : ptDest;
    (void)u16GoTo(ptLeg, ptTo);
    const POINT ptBoat{ptLeg.x + c.ptBoatOffset.x, ptLeg.y + c.ptBoatOffset.y};
    const float fBearing = static_cast<float>(T_NAV_dCourseBetweenPoints(&ptBoat, &ptTo));
    test_settings::SetF(KEY_ITRK, c.fLegCourse);
    vTick(ptBoat, 4.0f, c.fHeading == 0.0f ? fBearing : c.fHeading);
    const float fXteMetres = test_settings::GetF(KEY_IXTE);
    if (std::fabs(c.fXte) == 20000.0f) {
      EXPECT_NEAR(std::fabs(fXteMetres), test_settings::GetF(KEY_IDTG), 1.0) << c.pcName;
      EXPECT_EQ(fXteMetres > 0, c.fXte > 0) << c.pcName;
    } else {
      // Ground metres: a Mercator offset shrinks by cos(latitude) on the ground.
      EXPECT_NEAR(fXteMetres, c.fXte * std::cos(45.0 * M_PI / 180.0), 1.0) << c.pcName;
    }
    EXPECT_EQ(test_settings::Get(KEY_IPPD), static_cast<U32>(c.bPassed)) << c.pcName;
    if (c.ptBoatOffset.x == 0 && c.fLegCourse == 0.0f) {
      EXPECT_NEAR(test_settings::GetF(KEY_IDCV), 4.0f, 1e-4) << c.pcName;
    }
  }
}

TEST_F(NavUpdate, TimesToGoAndArrivals) {
  const POINT ptFrom = ptDeg(45.0, 10.0);
  const POINT ptDest{ptFrom.x, ptFrom.y + 30000};
  (void)u16GoTo(ptFrom, ptDest);
  const float d = T_NAV_fDistanceBetweenPoints(&ptFrom, &ptDest);
  const float fBearing = static_cast<float>(T_NAV_dCourseBetweenPoints(&ptFrom, &ptDest));
  struct CASE {
    const char* pcName;
    float fSog;
    float fCog;
    S32 s32Ttg;  // -2: any positive
  };
  const CASE aCases[] = {
      {"stopped", 0.0f, fBearing, -1},
      {"moving away", 3.0f, fBearing + 180.0f, -1},
      {"exactly 359,939 s", static_cast<float>(d / 359939.0), fBearing, 359939},
      {"just over 359,939 s", static_cast<float>(d / 359940.4), fBearing, -1},
      {"ten seconds", d / 10.0f, fBearing, 10},
  };
  for (const CASE& c : aCases) {
    vTick(ptFrom, c.fSog, c.fCog);
    EXPECT_EQ(test_settings::GetS(KEY_ITTG), c.s32Ttg) << c.pcName;
    EXPECT_EQ(test_settings::GetS(KEY_ITTF), c.s32Ttg) << c.pcName << ": a go-to's final waypoint is its destination";
    const U32 u32Now = test_settings::Get(KEY_IDTM);
    EXPECT_EQ(test_settings::Get(KEY_IETA), c.s32Ttg == -1 ? 0xFFFFFFFFu : u32Now + static_cast<U32>(c.s32Ttg)) << c.pcName;
    EXPECT_EQ(test_settings::Get(KEY_IETF), test_settings::Get(KEY_IETA)) << c.pcName;
  }
}

TEST_F(NavUpdate, ArrivalIsStrictAndZeroLimitsNeverFire) {
  const POINT ptFrom = ptDeg(45.0, 10.0);
  const POINT ptDest{ptFrom.x + 40, ptFrom.y + 40};
  (void)u16GoTo(ptFrom, ptDest);
  const float d = T_NAV_fDistanceBetweenPoints(&ptFrom, &ptDest);
  struct CASE {
    float fArrival;
    float fOffCourse;
    float fItrk;  // far off the bearing: the cross-track error is large
    BOOLEAN bArrival;
    bool bOffCourse;
  };
  const CASE aCases[] = {
      {d, 100.0f, 45.0f, FALSE, false},        // exactly at the limit
      {d + 0.01f, 100.0f, 45.0f, TRUE, false},  // inside it
      {0.0f, 100.0f, 45.0f, FALSE, false},      // limit 0
      {0.0f, 1.0f, 135.0f, FALSE, true},        // off course by the cross-track error
      {0.0f, 0.0f, 135.0f, FALSE, false},       // limit 0
  };
  for (const CASE& c : aCases) {
    T_NAV_ALARM_vReset();
    (void)aAlarms();
    test_settings::SetF(KEY_SNAA, c.fArrival);
    test_settings::SetF(KEY_SNAO, c.fOffCourse);
    test_settings::SetF(KEY_ITRK, c.fItrk);
    vTick(ptFrom, 2.0f, 45.0f);
    EXPECT_EQ(test_settings::Get(KEY_IACE), static_cast<U32>(c.bArrival)) << c.fArrival;
    const auto a = aAlarms();
    EXPECT_EQ(bRaised(a, NAV_ARRIVAL_ALARM), c.bArrival == TRUE) << c.fArrival;
    EXPECT_EQ(bRaised(a, NAV_OFF_COURSE_ALARM), c.bOffCourse) << c.fOffCourse << " " << c.fItrk;
  }
}

TEST_F(NavUpdate, BackingAwayBehindTheStartIsOffCourse) {
  const POINT ptFrom = ptDeg(45.0, 10.0);
  const POINT ptDest{ptFrom.x, ptFrom.y + 20000};
  (void)u16GoTo(ptFrom, ptDest);
  (void)aAlarms();
  // 150 m (ground) straight behind the origin, on the leg's line.
  vTick(POINT{ptFrom.x, ptFrom.y - 212}, 1.0f, 180.0f);
  EXPECT_NEAR(test_settings::GetF(KEY_IXTE), 0.0f, 1.0f);
  EXPECT_TRUE(bRaised(aAlarms(), NAV_OFF_COURSE_ALARM));
}

TEST_F(NavUpdate, ContinuousModeLatchesOnTheFinalLeg) {
  test_settings::Set(KEY_SNCM, TRUE);
  const POINT ptFrom = ptDeg(45.0, 10.0);
  const POINT ptDest{ptFrom.x, ptFrom.y + 3000};
  (void)u16GoTo(ptFrom, ptDest);
  (void)aAlarms();
  vTick(ptFrom, 2.0f, 0.0f);
  EXPECT_EQ(test_settings::Get(KEY_CCNC), 0u);
  vTick(POINT{ptDest.x, ptDest.y - 20}, 2.0f, 0.0f);  // inside the arrival circle
  EXPECT_EQ(test_settings::Get(KEY_CCNC), 1u);
  EXPECT_FALSE(test_settings::Has(KEY_IACE)) << "the final leg of a continuous navigation writes no arrival";
  vTick(POINT{ptDest.x, ptDest.y - 2000}, 2.0f, 180.0f);
  EXPECT_EQ(test_settings::Get(KEY_CCNC), 1u) << "latched";
  auto a = aAlarms();
  EXPECT_FALSE(bRaised(a, NAV_ARRIVAL_ALARM));
  // Circling beyond the limit with the final waypoint behind: off course.
  vTick(POINT{ptDest.x, ptDest.y + 400}, 2.0f, 0.0f);
  EXPECT_TRUE(bRaised(aAlarms(), NAV_OFF_COURSE_ALARM));
  T_NAV_vEndNavigationNow();
  EXPECT_EQ(test_settings::Get(KEY_CCNC), 0u);
}

TEST_F(NavUpdate, NoFixSkipsTheSecond) {
  const POINT ptFrom = ptDeg(45.0, 10.0);
  (void)u16GoTo(ptFrom, POINT{ptFrom.x + 9000, ptFrom.y});
  vTick(ptFrom, 1.0f, 90.0f);
  const U32 u32Tick = T_NAV_ALARM_sState().u32Tick;
  const float fBearing = test_settings::GetF(KEY_IBRG);
  vTick(POINT{0, 0}, 1.0f, 90.0f);
  vTick(POINT{ptFrom.x, 0}, 1.0f, 90.0f);
  EXPECT_EQ(T_NAV_ALARM_sState().u32Tick, u32Tick) << "no alarm update and no note countdown";
  H_DATABASE_vTestAdvanceClock(10);  // a fix that timed out
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ILAT"), ptFrom.y + 5000, P_NORMAL, D_POSITION_LAT_MM, nullptr, 4);
  H_DATABASE_vTestAdvanceClock(5);
  T_NAV_vHandleUpdateTimer();
  EXPECT_EQ(T_NAV_ALARM_sState().u32Tick, u32Tick);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_IBRG), fBearing);
}

TEST_F(NavUpdate, SpeedMadeGoodDistanceTravelledAndManOverboard) {
  const POINT ptFrom = ptDeg(45.0, 10.0);
  const POINT ptDest{ptFrom.x + 20000, ptFrom.y};
  (void)u16GoTo(ptFrom, ptDest);
  test_settings::Set(KEY_IDTM, CLOCK + 1);
  vTick(ptFrom, 3.0f, 90.0f);
  EXPECT_FALSE(test_settings::Has(KEY_ISMG)) << "no progress yet";
  EXPECT_FLOAT_EQ(T_NAV_fDistTraveled(), 0.0f);
  test_settings::Set(KEY_IDTM, CLOCK + 4);
  vTick(POINT{ptFrom.x + 30, ptFrom.y}, 3.0f, 90.0f);
  EXPECT_FALSE(test_settings::Has(KEY_ISMG)) << "under 6 s";
  test_settings::Set(KEY_IDTM, CLOCK + 10);
  const POINT ptOn{ptFrom.x + 140, ptFrom.y};
  vTick(ptOn, 3.0f, 90.0f);
  const float fProgress = T_NAV_fDistanceBetweenPoints(&ptFrom, &ptOn);
  EXPECT_NEAR(test_settings::GetF(KEY_ISMG), fProgress / 10.0f, 0.01f);
  EXPECT_NEAR(test_settings::GetF(KEY_IDST), fProgress, 0.5f);
  EXPECT_EQ(test_settings::GetS(KEY_IETM), 10);
  EXPECT_NEAR(test_settings::GetF(KEY_IVMG), 3.0f, 1e-3);
  // Man overboard: no made-good velocity, the time counts from the MOB, no
  // alarms but drift.
  test_settings::Set(KEY_IDTM, CLOCK + 20);
  T_NAV_vStartMOB();
  ASSERT_TRUE(T_NAV_bIsMOBInProgress());
  (void)aAlarms();
  test_settings::Set(KEY_IDTM, CLOCK + 45);
  vTick(ptDest, 3.0f, 0.0f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_IVMG), 0.0f);
  EXPECT_EQ(test_settings::Get(KEY_MOBT), 25u);
  EXPECT_TRUE(aAlarms().empty());
  T_NAV_vResetMOB();
}

TEST_F(NavUpdate, DriftZoomHoldAndCursor) {
  const POINT ptHere = ptDeg(45.0, 10.0);
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID("CNDA"), 20.0f, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_TIMES_OUT);
  test_settings::SetS(KEY_IDLT, ptHere.y);
  test_settings::SetS(KEY_IDLN, ptHere.x);
  (void)aAlarms();
  vTick(POINT{ptHere.x + 10, ptHere.y}, 0.0f, 0.0f);
  EXPECT_FALSE(bRaised(aAlarms(), NAV_DRIFT_ALARM));
  vTick(POINT{ptHere.x + 60, ptHere.y}, 0.0f, 0.0f);
  EXPECT_TRUE(bRaised(aAlarms(), NAV_DRIFT_ALARM));
  // The zoom key held 1.8 s.
  T_NAV_vSetZoomKeyDownTime(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - 2000);
  vTick(ptHere, 0.0f, 0.0f);
  EXPECT_EQ(test_settings::Get(KEY_KZHD), 1u);
  // The cursor's bearing and distance follow the boat.
  test_settings::Set(KEY_ICAC, TRUE);
  test_settings::SetS(KEY_ICLT, ptHere.y + 1000);
  test_settings::SetS(KEY_ICLN, ptHere.x);
  vTick(ptHere, 0.0f, 0.0f);
  EXPECT_NEAR(test_settings::GetF(KEY_ICBH), 0.0f, 0.01f);
  EXPECT_NEAR(test_settings::GetF(KEY_ICBD), 1000.0 * std::cos(45.0 * M_PI / 180.0), 6.0);
}

}  // namespace
