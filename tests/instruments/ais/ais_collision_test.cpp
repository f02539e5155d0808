// CPA and TCPA of the pool's targets against a relative-motion computation in
// double precision on a local flat chart; the dangerous-target test with its
// three rules; the alarm raised, cancelled and cleared through a test alarm
// mailbox, the message carrying its own copy of the text with the target's
// MMSI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ais_encoder.h"
#include "chartlib/nv_conv.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/system_state.h"
#include "ui/t_alarm.h"
#include "ui/u_convert.h"

namespace {

constexpr FOURCHARID ISOG = MAKE_FCID("ISOG"), IHDG = MAKE_FCID("IHDG"), ILAT = MAKE_FCID("ILAT");
constexpr FOURCHARID ILON = MAKE_FCID("ILON"), SCPA = MAKE_FCID("SCPA"), STCP = MAKE_FCID("STCP");
constexpr FOURCHARID SAIS = MAKE_FCID("SAIS"), IDTM = MAKE_FCID("IDTM"), TALR = MAKE_FCID("TALR");
constexpr double NM_PER_DEG = 60.0;

// Relative motion on a flat chart around the own boat: NM and NM a minute.
struct RELATIVE {
  double dTcpa;  // minutes, 0 when not closing
  double dCpa;   // NM
};
RELATIVE Relative(double dLat0, double dLon0, double dKn0, double dCourse0, double dLat1, double dLon1,
                  double dKn1, double dCourse1) {
  const double k = std::cos(dLat0 * M_PI / 180.0);
  const double px = (dLon1 - dLon0) * NM_PER_DEG * k, py = (dLat1 - dLat0) * NM_PER_DEG;
  const double vx = (dKn1 * std::sin(dCourse1 * M_PI / 180.0) - dKn0 * std::sin(dCourse0 * M_PI / 180.0)) / 60.0;
  const double vy = (dKn1 * std::cos(dCourse1 * M_PI / 180.0) - dKn0 * std::cos(dCourse0 * M_PI / 180.0)) / 60.0;
  const double v2 = vx * vx + vy * vy;
  const double t = v2 > 0 ? -(px * vx + py * vy) / v2 : 0.0;
  if (t <= 0) return {0.0, std::hypot(px, py)};
  return {t, std::hypot(px + vx * t, py + vy * t)};
}

class AisCollision : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NMEA_vInitAisPool();
    Drain();
    (void)H_DATABASE_bUpdateEverythingU32(TALR, static_cast<U32>(M_ALARM), P_NORMAL, D_MAILBOX, nullptr,
                                          DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingBoolean(SAIS, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingU32(IDTM, 1000, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    Limits(0.5f, 10);
  }
  void TearDown() override {
    T_NMEA_vInitAisPool();
    Drain();
    H_DATABASE_vInit();
  }
  static void Drain() {
    while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(M_ALARM))) H_MEMORY_vDumpMail(p);
  }
  static void Own(double dLat, double dLon, double dKnots, double dCourse) {
    POINT m{};
    const POSITION p{dLat, dLon};
    ASSERT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
    (void)H_DATABASE_bUpdateEverythingS32(ILAT, m.y, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingS32(ILON, m.x, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingFloat(ISOG, static_cast<float>(dConvertToInternal(dKnots, D_SPEED, U_KNOTS)),
                                            P_NORMAL, D_SPEED, nullptr, DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingFloat(IHDG, static_cast<float>(dCourse), P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NEVER_TIMES_OUT);
  }
  // The TCPA limit as the limits screen stores it: in seconds.
  static void Limits(float fCpa, U32 u32Minutes) {
    (void)H_DATABASE_bUpdateEverythingFloat(SCPA, fCpa, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingU32(STCP, 60 * u32Minutes, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  }
  static void Target(U32 u32Mmsi, double dLat, double dLon, double dKnots, double dCog) {
    std::string s = ais_encoder::PositionReport(u32Mmsi, dLat, dLon, dKnots, dCog);
    ASSERT_EQ(T_NMEA_u32DecodeAis(s.data(), 0, 1000), AIS_SUCCESS);
  }
  static ais_DeviceInfo* Slot(ULONG ulMmsi) {
    ais_DeviceInfo* p = nullptr;
    EXPECT_TRUE(T_NMEA_bScanAisPoints(T_NMEA_s32GetAisIndex(ulMmsi), &p)) << ulMmsi;
    return p;
  }
  // What reached the alarm mailbox: "set <text>" or "clear", in order. A set
  // message must carry its own text, not point into the pool.
  static std::vector<std::string> Posted() {
    std::vector<std::string> v;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_ALARM))) {
      if (p->Cmd == CMD_ID_SET_ALARM) {
        const auto* s = reinterpret_cast<const ALARM_SET_MESSAGE*>(p);
        EXPECT_EQ(s->Priority, AIS_CPA_ALARM);
        EXPECT_EQ(s->pFunctionAlarmCancel, T_NAV_vAisAlarmCancelled);
        EXPECT_EQ(reinterpret_cast<const char*>(s + 1), s->pMessageString) << "the text travels in the message";
        v.push_back(std::string("set ") + s->pMessageString);
      } else if (p->Cmd == CMD_ID_CLEAR_ALARM) {
        EXPECT_EQ(reinterpret_cast<const ALARM_CLEAR_MESSAGE*>(p)->Priority, AIS_CPA_ALARM);
        v.push_back("clear");
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return v;
  }
};

// Ten NM a degree of latitude / 60.
constexpr double NM = 1.0 / 60.0;

TEST_F(AisCollision, CasesTable) {
  struct CASE {
    const char* pcName;
    double dOwnKnots, dOwnCourse;
    double dNorth, dEast;  // the target from the own boat, NM
    double dKnots, dCog;
    bool bClosing;
    double dTcpa, dCpa;  // expected when closing
  } const aCases[] = {
      {"own boat at 0.2 knots", 0.2, 0, 2, 0, 10, 180, false, 0, 0},
      {"same course and speed", 10, 45, 1, 1, 10, 45, false, 0, 0},
      {"moving away", 10, 0, 2, 0, 15, 0, false, 0, 0},
      {"head-on", 10, 0, 2, 0, 10, 180, true, 6.0, 0.0},
      {"crossing", 12, 90, 1, 2, 12, 180, true, 7.5, 0.7071},
      {"passing abeam", 10, 0, 3, 0.5, 10, 180, true, 9.0, 0.5},
  };
  for (const CASE& c : aCases) {
    SetUp();
    Own(30.0, 10.0, c.dOwnKnots, c.dOwnCourse);
    const double dLat = 30.0 + c.dNorth * NM, dLon = 10.0 + c.dEast * NM / std::cos(30.0 * M_PI / 180.0);
    Target(111, dLat, dLon, c.dKnots, c.dCog);
    T_NMEA_vAisCalculateCollisionValue();
    const aisTargetINFO& t = Slot(111)->aisInfo;
    const double dNow = std::hypot(c.dNorth, c.dEast);
    if (!c.bClosing) {
      EXPECT_EQ(t.TCPA, 0.0) << c.pcName;
      EXPECT_NEAR(t.CPA, dNow, 0.01 * dNow + 0.01) << c.pcName;
    } else {
      EXPECT_NEAR(t.TCPA, c.dTcpa, 0.03 * c.dTcpa + 0.05) << c.pcName;
      EXPECT_NEAR(t.CPA, c.dCpa, 0.03 * dNow + 0.02) << c.pcName;
    }
  }
}

// Random encounters within 12 NM, speeds of 1 to 30 knots, whole-degree
// courses, latitudes up to 60 degrees.
TEST_F(AisCollision, AgreesWithRelativeMotion) {
  std::mt19937 g(4711);
  std::uniform_real_distribution<double> lat(-60.0, 60.0), off(-12.0, 12.0), kn(1.0, 30.0);
  std::uniform_int_distribution<int> course(0, 359);
  int nClosing = 0;
  double dWorst = 0;
  for (int i = 0; i < 300; ++i) {
    SetUp();
    const double dLat0 = lat(g), dLon0 = 20.0, dKn0 = std::round(kn(g) * 10) / 10, dC0 = course(g);
    const double dN = off(g), dE = off(g);
    const double dLat1 = dLat0 + dN * NM, dLon1 = dLon0 + dE * NM / std::cos(dLat0 * M_PI / 180.0);
    const double dKn1 = std::round(kn(g) * 10) / 10, dC1 = course(g);
    Own(dLat0, dLon0, dKn0, dC0);
    Target(222, dLat1, dLon1, dKn1, dC1);
    T_NMEA_vAisCalculateCollisionValue();
    const aisTargetINFO& t = Slot(222)->aisInfo;
    const RELATIVE r = Relative(dLat0, dLon0, dKn0, dC0, dLat1, dLon1, dKn1, dC1);
    const double dRange = std::hypot(dN, dE);
    if (r.dTcpa < 0.5 && t.TCPA < 0.5) continue;  // on the turn from closing to opening
    if (r.dTcpa > 0) ++nClosing;
    // The relative velocity is kept in whole Mercator metres a minute (each
    // of its four terms truncated) and the speeds pass through the Mercator
    // scale table: a few metres a minute and a few per cent. A wrong angle
    // of the velocity moves the closest point by range x angle / speed.
    const double vx = (dKn1 * std::sin(dC1 * M_PI / 180) - dKn0 * std::sin(dC0 * M_PI / 180)) * 1852.0 / 60.0;
    const double vy = (dKn1 * std::cos(dC1 * M_PI / 180) - dKn0 * std::cos(dC0 * M_PI / 180)) * 1852.0 / 60.0;
    const double dV = std::max(std::hypot(vx, vy), 1.0), dAngle = 4.0 / dV + 0.005;
    const double dTime = 0.03 * r.dTcpa + dRange * 1852.0 * dAngle / dV + 0.1;
    EXPECT_NEAR(t.TCPA, r.dTcpa, dTime) << i << " v " << dV;
    EXPECT_NEAR(t.CPA, r.dCpa, 0.03 * dRange + 4.0 * r.dTcpa / 1852.0 + 0.02) << i << " v " << dV;
    dWorst = std::max(dWorst, std::fabs(t.TCPA - r.dTcpa) / std::max(r.dTcpa, 1.0));
  }
  RecordProperty("worst_relative_tcpa_error", std::to_string(dWorst));
  EXPECT_GT(nClosing, 50);
}

// A decoded sentence updates the collision values of its own target only,
// new or known; a sentence that completes no message (the first part of
// two) and one that cannot be decoded touch none. The others wait for the
// task's tick, which updates every target.
TEST_F(AisCollision, ASentenceUpdatesItsOwnTarget) {
  T_NMEA_vResetState();
  T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
  NMEA_PORT_INFO* pAis = T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS);
  ASSERT_NE(pAis, nullptr);
  Own(30.0, 10.0, 10, 0);
  const U32 au32Mmsi[] = {211000001, 211000002, 211000003};
  for (U32 i = 0; i < 3; ++i) Target(au32Mmsi[i], 30.0 + (2 + i) * NM, 10.0, 10, 180);
  auto fnUntouched = [&] {
    for (U32 u : au32Mmsi) Slot(u)->aisInfo.TCPA = Slot(u)->aisInfo.CPA = -1.0;
  };
  auto fnSentence = [&](const std::string& sBody) {
    std::string s = nmea_frames::Sentence(sBody, false, '!');
    s = s.substr(1, s.size() - 3);  // as framed: no "!", no line end
    T_NMEA_vParseSentence(s.data(), pAis);
  };
  struct CASE {
    const char* pcName;
    std::string sBody;
    U32 u32Updated;  // the target given fresh values, 0 for none
    double dTcpa;    // its time to the closest point (head-on at 20 knots)
  };
  int nFill = 0;
  ais_encoder::Random r(7);
  const std::string sStatic = ais_encoder::Message(r, 5, au32Mmsi[0]).Armour(&nFill);
  const CASE aCases[] = {
      {"a known target", ais_encoder::PositionReport(au32Mmsi[1], 30.0 + 3 * NM, 10.0, 10, 180), au32Mmsi[1], 9.0},
      {"a new target", ais_encoder::PositionReport(211000000, 30.0 + 6 * NM, 10.0, 10, 180), 211000000, 18.0},
      {"first part of two", "AIVDM,2,1,3,A," + sStatic.substr(0, 40) + ",0", 0, 0.0},
      {"bad fill bits", "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,9", 0, 0.0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    fnUntouched();
    fnSentence(c.sBody);
    for (U32 u : au32Mmsi) EXPECT_EQ(Slot(u)->aisInfo.CPA >= 0.0, u == c.u32Updated) << u;
    if (c.u32Updated != 0) {
      EXPECT_NEAR(Slot(c.u32Updated)->aisInfo.TCPA, c.dTcpa, 0.03 * c.dTcpa);
    }
  }
  // The tick's update: every target.
  fnUntouched();
  T_NMEA_vAisCalculateCollisionValue();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Slot(au32Mmsi[i])->aisInfo.TCPA, 3.0 * (2 + i), 0.3) << i;
  T_NMEA_vResetState();
}

// Beyond 80 degrees the chart maths cannot place a target: it is left alone.
TEST_F(AisCollision, TargetsBeyond80DegreesAreSkipped) {
  Own(79.5, 10.0, 10, 0);
  Target(333, 80.5, 10.0, 10, 180);
  Slot(333)->aisInfo.CPA = 7.0;
  Slot(333)->aisInfo.TCPA = 3.0;
  T_NMEA_vAisCalculateCollisionValue();
  EXPECT_EQ(Slot(333)->aisInfo.CPA, 7.0);
  EXPECT_EQ(Slot(333)->aisInfo.TCPA, 3.0);
  EXPECT_FALSE(T_NMEA_bAisHasAlarm(Slot(333)));
}

// SCPA 0.5, STCP 10: rule 1 (near now), rule 2 (CPA soon), rule 3 (CPA later
// but near in STCP minutes).
TEST_F(AisCollision, DangerRules) {
  Own(30.0, 10.0, 10, 0);
  struct CASE {
    const char* pcName;
    double dNorth, dEast, dKnots, dCog;
    double dCpa, dTcpa;
    bool bDanger;
  } const aCases[] = {
      {"0.4 NM away", 0.4, 0, 0, 0, 0.4, 0, true},
      {"at the own position", 0, 0, 0, 0, 0, 0, false},
      {"CPA 0.3 in 8 minutes", 3, 0, 0, 0, 0.3, 8, true},
      {"CPA 0.3 in 25 minutes, near in 10", 1.8, 0, 1, 180, 0.3, 25, true},
      {"CPA 0.3 in 25 minutes, far in 10", 6, 0, 0, 0, 0.3, 25, false},
      {"CPA 0.6 in 5 minutes", 3, 0, 0, 0, 0.6, 5, false},
      {"moving away", 3, 0, 0, 0, 0.3, 0, false},
  };
  U32 m = 1000;
  for (const CASE& c : aCases) {
    Target(++m, 30.0 + c.dNorth * NM, 10.0 + c.dEast * NM, c.dKnots, c.dCog);
    ais_DeviceInfo* p = Slot(m);
    p->aisInfo.CPA = c.dCpa;
    p->aisInfo.TCPA = c.dTcpa;
    EXPECT_EQ(T_NMEA_bAisHasAlarm(p) != FALSE, c.bDanger) << c.pcName;
  }
  // Without a valid own position nothing is dangerous.
  (void)H_DATABASE_bUpdateEverythingS32(ILAT, 0, P_NORMAL, D_UNKNOWN, nullptr, 0);
  H_DATABASE_vDeleteEntry(ILAT);
  EXPECT_FALSE(T_NMEA_bAisHasAlarm(Slot(1001)));
}

// The limits screen stores 01:30 as 90 seconds: a target whose CPA comes
// in 1.4 minutes is within it, one in 1.6 minutes is not (and is far then).
TEST_F(AisCollision, TcpaLimitIsReadInSeconds) {
  Own(30.0, 10.0, 0, 0);
  (void)H_DATABASE_bUpdateEverythingU32(STCP, 90, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  Target(2001, 30.0 + 6 * NM, 10.0, 0, 0);
  ais_DeviceInfo* p = Slot(2001);
  p->aisInfo.CPA = 0.3;
  p->aisInfo.TCPA = 1.4;
  EXPECT_TRUE(T_NMEA_bAisHasAlarm(p));
  p->aisInfo.TCPA = 1.6;
  EXPECT_FALSE(T_NMEA_bAisHasAlarm(p));
}

// A dangerous target raises the alarm naming its own MMSI; cancelling marks
// every alarmed target; a cancelled one that turns safe sends nothing, an
// uncancelled one clears; a dangerous one timing out sends nothing.
TEST_F(AisCollision, AlarmLifecycle) {
  Own(30.0, 10.0, 0.0, 0);
  Target(366000001, 30.0 + 0.3 * NM, 10.0, 0, 0);
  Target(366000002, 30.0 - 0.2 * NM, 10.0, 0, 0);
  Target(366000003, 30.0 + 5 * NM, 10.0, 0, 0);
  T_NMEA_vAisCalculateCollisionValue();
  T_NAV_vCheckAisTargets();
  EXPECT_EQ(Posted(), (std::vector<std::string>{"set AIS Alarm for <366000001>", "set AIS Alarm for <366000002>"}));
  T_NAV_vCheckAisTargets();
  EXPECT_TRUE(Posted().empty()) << "raised once";
  EXPECT_TRUE(Slot(366000001)->bAisAlarmActive);
  EXPECT_FALSE(Slot(366000003)->bAisAlarmActive);

  // A smaller MMSI moves the alarmed slots up; their texts move with them.
  Target(100, 30.0 + 5 * NM, 10.0, 0, 0);
  EXPECT_STREQ(Slot(366000001)->sAlarmString, "AIS Alarm for <366000001>");
  EXPECT_STREQ(Slot(366000002)->sAlarmString, "AIS Alarm for <366000002>");

  T_NAV_vAisAlarmCancelled();
  EXPECT_TRUE(Slot(366000001)->bAisAlarmCleared);
  EXPECT_TRUE(Slot(366000002)->bAisAlarmCleared);
  EXPECT_FALSE(Slot(366000003)->bAisAlarmCleared);
  // Target 1 moves away: cancelled, so no clear message.
  Target(366000001, 30.0 + 3 * NM, 10.0, 0, 0);
  T_NMEA_vAisCalculateCollisionValue();
  T_NAV_vCheckAisTargets();
  EXPECT_TRUE(Posted().empty());
  EXPECT_FALSE(Slot(366000001)->bAisAlarmActive);
  EXPECT_FALSE(Slot(366000001)->bAisAlarmCleared);
  // It comes back: a new alarm; it leaves again: a clear.
  Target(366000001, 30.0 + 0.3 * NM, 10.0, 0, 0);
  T_NAV_vCheckAisTargets();
  EXPECT_EQ(Posted(), (std::vector<std::string>{"set AIS Alarm for <366000001>"}));
  Target(366000001, 30.0 + 3 * NM, 10.0, 0, 0);
  T_NAV_vCheckAisTargets();
  EXPECT_EQ(Posted(), (std::vector<std::string>{"clear"}));

  // Target 2, still dangerous, falls silent: gone with its alarm state.
  (void)H_DATABASE_bUpdateEverythingU32(IDTM, 1000 + 960, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  Slot(366000001)->ReceiveLastTime = 1900;
  Slot(366000003)->ReceiveLastTime = 1900;
  Slot(100)->ReceiveLastTime = 1900;
  T_NAV_vCheckAisTargets();
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(T_NMEA_s32GetAisIndex(366000002), -1);
  EXPECT_EQ(T_NMEA_u32GetAisNumOfTargets(), 3u);

  // With SAIS off nothing is checked.
  (void)H_DATABASE_bUpdateEverythingBoolean(SAIS, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  Target(366000001, 30.0 + 0.3 * NM, 10.0, 0, 0);
  T_NAV_vCheckAisTargets();
  EXPECT_TRUE(Posted().empty());
}

}  // namespace
