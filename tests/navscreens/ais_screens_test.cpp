// The AIS target list and the CPA limits screen: opening, the list's keys
// and scrolling with its more tab, long names, the highlight that follows
// its ship when targets are dropped or the pool shrinks, the cursor moved
// onto a target (against PROJ's Mercator), the limits' texts, steps and
// saves, and golden frames of both screens.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='AisScreens*'
// then look at tests/navscreens/golden/ais_*.png before committing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "../chartlib/oracle_tool.h"
#include "ais_fixture.h"
#include "chartlib/nv_conv.h"

namespace {

using AisScreens = AisScreensTest;

// Twelve targets, MMSI 211000001 to 211000012 (the pool's order), each with
// a name and an IMO number.
void vTwelve() {
  for (U32 i = 1; i <= 12; ++i) {
    AisScreens::vPosition(211000000u + i, 45.0 + 0.01 * i, -93.0, 0.5 * i);
    AisScreens::vStatic(211000000u + i, 9000000u + i, "SHIP " + std::to_string(i));
  }
}

TEST_F(AisScreens, ListOpensOnlyWithAisOnAndTargetsInThePool) {
  EXPECT_FALSE(T_NAV_vAisTargetListSetup()) << "an empty pool";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  vPosition(366000002u, 45.0, -93.0, 3.0);
  vPosition(366000001u, 45.1, -93.0, 3.0);
  test_settings::Set(KEY_SAIS.id, FALSE);
  EXPECT_FALSE(T_NAV_vAisTargetListSetup()) << "AIS off";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  test_settings::Set(KEY_SAIS.id, TRUE);
  ASSERT_TRUE(T_NAV_vAisTargetListSetup());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_AIS_LIST);
  EXPECT_EQ(T_NAV_EDIT_pTitle(), nullptr) << "the list has no title box";
  const NAV_AIS_TARGET_LIST s = List();
  EXPECT_EQ(s.nSelIndex, 0);
  EXPECT_EQ(s.nStartIndex, 0);
  EXPECT_EQ(s.nMMSI, 366000001u) << "the first target of the pool";
  // Keys other than EXIT and the cursor are used up with a bad click.
  EXPECT_EQ(Press("M"), "T");
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(Clicks("l"), "-");
  EXPECT_EQ(Clicks("x"), "+");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(AisScreens, TwelveTargetsScrollByOneRowAndTheMoreTabFollows) {
  vTwelve();
  ASSERT_TRUE(T_NAV_vAisTargetListSetup());
  EXPECT_EQ(Clicks("u"), "-") << "nothing above the first";
  EXPECT_EQ(List().nSelIndex, 0);
  EXPECT_EQ(Clicks("ddddddd"), "+++++++");
  EXPECT_EQ(List().nStartIndex, 0) << "the eighth row is the last shown";
  vFrame("ais_list_row8");
  EXPECT_EQ(Clicks("d"), "+");
  EXPECT_EQ(List().nSelIndex, 8);
  EXPECT_EQ(List().nStartIndex, 1) << "the eighth down scrolls by one row";
  EXPECT_EQ(List().nMMSI, 211000009u);
  vFrame("ais_list_scrolled");
  EXPECT_EQ(Clicks("ddd"), "+++");
  EXPECT_EQ(Clicks("d"), "-") << "the last target";
  EXPECT_EQ(List().nSelIndex, 11);
  EXPECT_EQ(List().nStartIndex, 4);
  vFrame("ais_list_last");
  // Held down, the moves are silent.
  EXPECT_EQ(Clicks("uu", 3), "..");
  EXPECT_EQ(List().nSelIndex, 9);
  EXPECT_EQ(Clicks("uuuuuu"), "++++++");
  EXPECT_EQ(List().nStartIndex, 3) << "the window follows the highlight up";
}

TEST_F(AisScreens, RowTextsAndNamesOfTenCharactersOrMoreOnTwoLines) {
  struct CASE {
    const char* pcName;
    const char* pcLine1;
    const char* pcLine2;
  };
  const CASE aCases[] = {
      {"NINE CHAR", "NINE CHAR", ""},
      {"TEN CHARSX", "TEN CHAR-", "SX"},
      {"TWENTY CHARACTERS AB", "TWENTY C-", "HARACTER"},
  };
  U32 u32Mmsi = 244000000u;
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    vPosition(++u32Mmsi, 52.0, 4.0, 12.3);
    vStatic(u32Mmsi, 9123456u, c.pcName);
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    ais_DeviceInfo* p = nullptr;
    ASSERT_TRUE(T_NMEA_bScanAisPoints(T_NMEA_s32GetAisIndex(u32Mmsi), &p));
    p->aisInfo.TCPA = 75.9;
    NAV_AIS_ROW_TEXTS t;
    T_NAV_vAisRowTexts(p, &t);
    EXPECT_STREQ(t.acName1, c.pcLine1);
    EXPECT_STREQ(t.acName2, c.pcLine2);
    EXPECT_STREQ(t.acMMSI, std::to_string(u32Mmsi).c_str());
    EXPECT_STREQ(t.acIMO, "9123456");
    EXPECT_STREQ(t.acSpeed, "12.30");
    EXPECT_STREQ(t.acLast, "05:46:40") << "the time of the last message";
    EXPECT_STREQ(t.acTCPA, "1:15") << "hours and whole minutes";
    EXPECT_STREQ(t.pcRegistration, "Netherlands");
  }
  // A name that fills its field without an end is read as 20 characters;
  // fields without their flags are empty; a TCPA behind or unknown is empty.
  const L_MUTEX_GUARD ais(RES_AIS_DATA);
  ais_DeviceInfo* p = nullptr;
  ASSERT_TRUE(T_NMEA_bScanAisPoints(0, &p));
  std::memset(p->aisInfo.Name, 'Q', sizeof p->aisInfo.Name);
  NAV_AIS_ROW_TEXTS t;
  T_NAV_vAisRowTexts(p, &t);
  EXPECT_STREQ(t.acName1, "QQQQQQQQ-");
  EXPECT_STREQ(t.acName2, "QQQQQQQQ");
  for (double d : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
    p->aisInfo.TCPA = d;
    p->aisInfo.validityFlag[NAME_FLAG_INDEX] = p->aisInfo.validityFlag[IMO_FLAG_INDEX] = FALSE;
    p->aisInfo.validityFlag[SOG_FLAG_INDEX] = FALSE;
    T_NAV_vAisRowTexts(p, &t);
    EXPECT_STREQ(t.acName1, "");
    EXPECT_STREQ(t.acIMO, "");
    EXPECT_STREQ(t.acSpeed, "");
    EXPECT_STREQ(t.acTCPA, d > 1e9 ? "99:59" : "") << d;
  }
}

// Targets 100 to 500 (indexes 0 to 4); the list on one of them; one
// target silent for 960 s is dropped by the pool's ageing.
TEST_F(AisScreens, DroppedTargetsKeepTheHighlightOnItsShipOrMoveItToANeighbour) {
  struct CASE {
    const char* pcWhat;
    U32 u32Lit;      // highlighted MMSI
    U32 u32Dropped;  // the silent one
    S32 nIndexAfter;
    U32 u32MmsiAfter;
  };
  const CASE aCases[] = {
      {"an earlier target dropped: the same ship, one row up", 300, 100, 1, 300},
      {"the highlighted one dropped: its successor", 300, 300, 2, 400},
      {"the last dropped: its predecessor", 500, 500, 3, 400},
      {"the first dropped: the row stays, no ship followed", 100, 100, 0, 0},
      {"another ship dropped later in the pool: nothing moves", 200, 400, 1, 200},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_NMEA_vInitAisPool();
    for (U32 m = 100; m <= 500; m += 100) vPosition(m, 45.0, -93.0, 1.0, m == c.u32Dropped ? 1000 : 1900);
    ASSERT_TRUE(T_NAV_vAisTargetListSetup());
    while (List().nMMSI != c.u32Lit) ASSERT_EQ(Press("d"), "T");
    test_settings::Set(KEY_IDTM, 1960);
    T_NAV_vCheckAisTargets();
    ASSERT_EQ(T_NMEA_s32GetAisIndex(c.u32Dropped), -1);
    testframe::SCREEN screen;
    vDraw(screen);  // the frame follows the ship
    EXPECT_EQ(List().nSelIndex, c.nIndexAfter);
    EXPECT_EQ(List().nMMSI, c.u32MmsiAfter);
    T_NAV_EDIT_vResetState();
  }
}

TEST_F(AisScreens, HighlightStaysWithinTheRowsAndThePoolWhenTargetsLeave) {
  vTwelve();
  ASSERT_TRUE(T_NAV_vAisTargetListSetup());
  (void)Press(std::string(10, 'd'));
  ASSERT_EQ(List().nSelIndex, 10);
  {
    // The pool loses eight targets while the list forgets its ship.
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    T_NAV_EDIT_rAisList().nMMSI = 0;
    for (int i = 0; i < 8; ++i) {
      ais_DeviceInfo* p = nullptr;
      ASSERT_TRUE(T_NMEA_bScanAisPoints(0, &p));
      test_settings::Set(KEY_IDTM, HEARD + 960);
      ASSERT_TRUE(T_NMEA_bAisCheckTimeout(p, 0));
    }
  }
  (void)sClicks();
  EXPECT_EQ(Clicks("d"), "-") << "nothing below the last of the four";
  NAV_AIS_TARGET_LIST s = List();
  EXPECT_EQ(s.nSelIndex, 3);
  EXPECT_GE(s.nSelIndex - s.nStartIndex, 0);
  EXPECT_LE(s.nSelIndex - s.nStartIndex, NAV_AIS_LIST_ROWS - 1);
  // All gone: the frame still draws its eight empty rows, the first lit.
  T_NMEA_vInitAisPool();
  testframe::SCREEN screen;
  vDraw(screen);
  s = List();
  EXPECT_EQ(s.nSelIndex, 0);
  EXPECT_EQ(s.nStartIndex, 0);
  EXPECT_EQ(Clicks("dur"), "--+");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

// PROJ's Mercator on the International ellipsoid.
POINT ptProj(double dLat, double dLon) {
  char ac[64];
  std::snprintf(ac, sizeof ac, "%.9f %.9f", dLon, dLat);
  const auto out = oracle::Run("proj +proj=merc +ellps=intl -f %.3f", {ac});
  EXPECT_EQ(out.size(), 1u);
  if (out.size() != 1) return POINT{};
  const auto v = oracle::Numbers(out[0]);
  return POINT{static_cast<S32>(std::lround(v.at(0))), static_cast<S32>(std::lround(v.at(1)))};
}

TEST_F(AisScreens, CursorToATargetAgreesWithProj) {
  ORACLE_REQUIRE("proj");
  const double dLat = 41.38, dLon = 2.17;
  vPosition(224000001u, dLat, dLon, 8.0);
  vStatic(224000002u, 0, "NO POSITION");
  test_settings::SetS(KEY_ILAT, 5000000);
  test_settings::SetS(KEY_ILON, 250000);
  test_settings::SetF(KEY_IHDG, 10.0f);
  test_settings::SetF(KEY_IHDC, 12.5f);
  test_settings::Set(KEY_SDTM, 0);
  ASSERT_TRUE(T_NAV_vAisTargetListSetup());
  EXPECT_EQ(Clicks("r"), "+") << "good, none bad";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE) << "the list closes";
  const POINT pt = ptProj(dLat, dLon);
  // The system's Mercator keeps the easting to a metre and the northing
  // within 25 m of PROJ's ellipsoidal one up to 80 degrees.
  EXPECT_NEAR(test_settings::GetS(KEY_ICLN), pt.x, 1.0);
  EXPECT_NEAR(test_settings::GetS(KEY_ICLT), pt.y, 25.0);
  EXPECT_NEAR(test_settings::GetF(KEY_ICTD), dLat, 1e-5);
  EXPECT_NEAR(test_settings::GetF(KEY_ICND), dLon, 1e-5);
  EXPECT_EQ(test_settings::GetF(KEY_ICHD), 12.5f) << "the corrected heading";
  EXPECT_EQ(test_settings::Get(KEY_ICAC), static_cast<U32>(TRUE));

  // A target without a position, or no heading: a bad click and nothing written.
  test_settings::SetS(KEY_ICLT, 1);
  ASSERT_TRUE(T_NAV_vAisTargetListSetup());
  EXPECT_EQ(Clicks("dr"), "++-");
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), 1);
  {
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    ais_DeviceInfo* p = nullptr;
    ASSERT_TRUE(T_NMEA_bScanAisPoints(0, &p));
    H_DATABASE_vDeleteEntry(KEY_IHDG);
    (void)sClicks();
    T_NAV_vCursorToAisPoint(p);
    EXPECT_EQ(sClicks(), "-");
  }
  EXPECT_EQ(test_settings::GetS(KEY_ICLT), 1);
}

TEST_F(AisScreens, LimitsOpenAsTextsThatHoldTheirRange) {
  struct CASE {
    float fCPA;
    U32 u32TCPA;
    const char* pcCPA;
    const char* pcTCPA;
  };
  const CASE aCases[] = {
      {1.5f, 600, "01.50NM", "10:00"},
      {0.0f, 90, "00.00NM", "01:30"},
      {99.99f, 5999, "99.99NM", "99:59"},
      // Beyond the texts, or not a number: held to them.
      {250.0f, 100000, "99.99NM", "99:59"},
      {99.996f, 6000, "99.99NM", "99:59"},
      {-4.0f, 0, "00.00NM", "00:00"},
      {std::numeric_limits<float>::quiet_NaN(), 59, "00.00NM", "00:59"},
      {std::numeric_limits<float>::infinity(), 61, "00.00NM", "01:01"},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(testing::Message() << c.fCPA << " NM, " << c.u32TCPA << " s");
    test_settings::SetF(KEY_SCPA, c.fCPA);
    test_settings::Set(KEY_STCP.id, c.u32TCPA);
    T_NAV_EDIT_vAisLimitsSetUp();
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_AIS_CPA_LIMIT);
    const NAV_AIS_EDIT e = Edit();
    EXPECT_STREQ(e.sCPA, c.pcCPA);
    EXPECT_STREQ(e.sTCPA, c.pcTCPA);
    EXPECT_EQ(e.eState, AIS_EDIT_CPA);
    EXPECT_FALSE(e.bCPADirty || e.bTCPADirty);
    T_NAV_EDIT_vResetState();
  }
}

TEST_F(AisScreens, CpaStepSavesElevenAndAHalfAndTcpaSecondsBeyondFiftyNineAreKept) {
  test_settings::SetF(KEY_SCPA, 1.5f);
  test_settings::Set(KEY_STCP.id, 600);
  T_NAV_EDIT_vAisLimitsSetUp();
  vFrame("ais_limits_cpa_row");
  // Into the CPA value, first digit up: 11.50NM.
  EXPECT_EQ(Clicks("ru"), "++");
  EXPECT_STREQ(Edit().sCPA, "11.50NM");
  EXPECT_TRUE(Edit().bCPADirty);
  // Right through the digits 1, 3, 4 and on to the TCPA row.
  EXPECT_EQ(Press("rrr"), "TTT");
  EXPECT_EQ(Edit().nPosition, 4);
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(Edit().eState, AIS_EDIT_TCPA);
  EXPECT_EQ(Edit().nPosition, 0);
  // TCPA: 10:00 to 00:75 (first digit down, then the seconds' digits up).
  EXPECT_EQ(Press("rd"), "TT");
  EXPECT_STREQ(Edit().sTCPA, "00:00");
  EXPECT_EQ(Press("rr"), "TT");
  EXPECT_EQ(Edit().nPosition, 3) << "the colon is passed over";
  (void)Press("uuuuuuurddddd");
  EXPECT_STREQ(Edit().sTCPA, "00:75");
  vFrame("ais_limits_tcpa_value");
  // Left back to the digit before the colon, then out to the row.
  EXPECT_EQ(Press("l"), "T");
  EXPECT_EQ(Edit().nPosition, 3);
  EXPECT_EQ(Press("ll"), "TT");
  EXPECT_EQ(Edit().nPosition, 0);
  EXPECT_EQ(Press("l"), "T");
  EXPECT_EQ(Edit().eState, AIS_EDIT_TCPA);
  // Down to Save; down again is refused; right asks.
  EXPECT_EQ(Clicks("dd"), "+-");
  vFrame("ais_limits_save_row");
  EXPECT_EQ(Clicks("r"), "+");
  ASSERT_EQ(Questions(), 1u);
  ASSERT_TRUE(Answer(true));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_SCPA), 11.5f);
  EXPECT_EQ(test_settings::Get(KEY_STCP.id), 75u);
  // Opened again, 75 s reads as 01:15.
  T_NAV_EDIT_vAisLimitsSetUp();
  EXPECT_STREQ(Edit().sTCPA, "01:15");
  EXPECT_STREQ(Edit().sCPA, "11.50NM");
  T_NAV_EDIT_vResetState();
}

TEST_F(AisScreens, ExitClosesAtOnceWithoutChangesAndAsksWithThem) {
  test_settings::SetF(KEY_SCPA, 2.0f);
  test_settings::Set(KEY_STCP.id, 300);
  // Exit from a value goes back to its row; exit on a row without changes
  // closes without asking.
  T_NAV_EDIT_vAisLimitsSetUp();
  EXPECT_EQ(Clicks("dr"), "++");
  EXPECT_EQ(Edit().eState, AIS_EDIT_TCPA_VALUE);
  EXPECT_EQ(Clicks("x"), "+");
  EXPECT_EQ(Edit().eState, AIS_EDIT_TCPA);
  EXPECT_EQ(Clicks("ddx"), "+-+");
  EXPECT_EQ(Questions(), 0u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  // With a change exit asks; "no" writes nothing.
  T_NAV_EDIT_vAisLimitsSetUp();
  (void)Press("rdx");
  EXPECT_STREQ(Edit().sCPA, "92.00NM");
  EXPECT_EQ(Press("x"), "T");
  ASSERT_EQ(Questions(), 1u);
  ASSERT_TRUE(Answer(false));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_SCPA), 2.0f);
  EXPECT_EQ(test_settings::Get(KEY_STCP.id), 300u);
  // Other keys are not the screen's; the swallowed ones give a bad click.
  T_NAV_EDIT_vAisLimitsSetUp();
  (void)sClicks();
  EXPECT_EQ(Press("M"), "F");
  EXPECT_EQ(Clicks("m"), "-");
  T_NAV_EDIT_vResetState();
}

TEST_F(AisScreens, ListFrameWithNamesOnTwoLines) {
  vPosition(244000001u, 52.0, 4.0, 12.3);
  vStatic(244000001u, 9123456u, "NIEUW AMSTERDAM");
  vPosition(366000001u, 45.0, -93.0, 0.0, HEARD + 3600);
  vStatic(366000001u, 0, "TUG");
  ASSERT_TRUE(T_NAV_vAisTargetListSetup());
  vFrame("ais_list_names");
}

}  // namespace
