// Following a contour with the lake-chart stand-in's traced tracks: the ways
// rounded to quarters, the offset toward deeper water, the shallow-path
// alarm and its "No", reverse, extend, offset and end, the autopilot's
// notifications, a card change, and failed traces that leave the pick and
// the followed track (and the engine's requests) as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "chart/u_chart_generic.h"
#include "chartlib/nv_conv.h"
#include "nav/t_nav.h"
#include "pivora_fixture.h"
#include "sonar/s_depthalarm.h"

namespace {

using namespace nav_test;

class NavContour : public PivoraFixture {
 protected:
  static std::string sTrace() { return sArgs("FnwPivoraRequestTrack"); }
  // The option and the offset of the latest trace.
  static std::pair<int, double> traced() {
    int nOption = 0;
    double dLon = 0, dLat = 0, dOffset = 0;
    EXPECT_EQ(std::sscanf(sTrace().c_str(), "%d %lf %lf %lf", &nOption, &dLon, &dLat, &dOffset), 4) << sTrace();
    return {nOption, dOffset};
  }
  using XY = std::pair<S32, S32>;
  static std::vector<XY> aFollowed() {
    const FTCDATA_STRUCT* f = T_NAV_psFTCData();
    std::vector<XY> v;
    for (S32 i = 0; i < f->nCtrPoints; ++i) v.emplace_back(f->astCtrPoints[i].x, f->astCtrPoints[i].y);
    return v;
  }
};

bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

using XY = std::pair<S32, S32>;

TEST_F(NavContour, WaysRoundToQuartersAndTheMenuOffersThem) {
  struct CASE {
    S32 a1, a2, e1, e2;
  };
  const CASE aCases[] = {{44, 136, 0, 180}, {45, 225, 90, 270}, {134, 314, 90, 270}, {0, 359, 0, 360}};
  for (const CASE& c : aCases) {
    T_NAV_CONTOUR_vTestReset();
    vPick(1, -1, c.a1, c.a2);
    m_capture.vForget();
    vClearClicks();
    T_NAV_vHandleGoTo_ShowFollowContour();
    EXPECT_EQ(cClick(), 'g');
    S32 az[2], deeper[2];
    T_NAV_vContourPickWays(az, deeper);
    EXPECT_EQ(az[0], c.e1) << c.a1;
    EXPECT_EQ(az[1], c.e2) << c.a2;
    EXPECT_EQ(sArgs("FnwPivoraEnableSelectionImage"), "527CFF00 FFFF0000");
    char acOpen[U_CHART_GENERIC_PATH_SIZE] = {};
    U_CHART_GENERIC_vGetCurrentPathName(acOpen);
    EXPECT_STREQ(acOpen, "0") << "the pick's folder is open";
    std::vector<std::string> aItems;
    for (const REQUEST& r : m_capture.aDrain()) {
      if (r.eCmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM && r.sTab == "Follow the Contour") aItems.push_back(r.sName);
    }
    EXPECT_EQ(aItems, (std::vector<std::string>{"Navigate to Start", "Navigate to End", "Contour Offset"}));
    EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVFO), 0.0f);
    T_NAV_vClearContour();
    EXPECT_EQ(T_NAV_pContourPick(), nullptr);
    EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 0u) << "the pick is cleared once";
  }
  // Without a pick: the bad click.
  vClearClicks();
  T_NAV_vHandleGoTo_ShowFollowContour();
  EXPECT_EQ(cClick(), 'b');
}

TEST_F(NavContour, OffsetGoesTowardDeeperWaterAndTheTrackGoesToTheAutopilot) {
  struct CASE {
    int nWay;
    S32 nDeeper1, nDeeper2;
    float fFeet;
    double dMetres;
    S32 nSign;
  };
  const CASE aCases[] = {
      {2, 1, -1, 20.0f, -6.096, -1},
      {1, 1, -1, 20.0f, 6.096, 1},
      {2, 1, -1, -10.0f, 3.048, -1},
      {1, -1, 1, 0.0f, 0.0, -1},
  };
  for (const CASE& c : aCases) {
    T_NAV_CONTOUR_vTestReset();
    T_FNW_vStandInReset();
    vPick(c.nDeeper1, c.nDeeper2);
    vTrace(aTrack(3), {60, 60, 60});
    test_settings::SetF(KEY_KVFO, c.fFeet * 0.3048f);
    vClearClicks();
    vCommand(NAV_PIVORA_CMD_FTC, c.nWay);
    EXPECT_EQ(cClick(), 'g');
    const auto [nOption, dOffset] = traced();
    EXPECT_EQ(nOption, c.nWay);
    EXPECT_NEAR(dOffset, c.dMetres, 1e-3) << c.nWay << " " << c.fFeet;
    const FTCDATA_STRUCT* f = T_NAV_psFTCData();
    EXPECT_EQ(f->nOffsetSign, c.nSign);
    EXPECT_NEAR(f->fCtrOffsetInMeters, c.fFeet * 0.3048, 1e-4);
    EXPECT_EQ(f->nCtrPoints, 3);
    EXPECT_TRUE(f->bInitiatedByMe);
    EXPECT_EQ(sArgs("U_PIVORA_vFollowContour"), "3 12 ft");
    EXPECT_EQ(T_NAV_pContourPick(), nullptr);
    EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 1u) << "the pick went, the track stays";
    EXPECT_FALSE(nav_db::bTrue(MAKE_FCID("ICAC"))) << "the cursor is put away";
    EXPECT_TRUE(T_NAV_bFollowingContour());
    const WAKELINE* w = T_NAV_pContourWakeline();
    EXPECT_EQ(w->tHeader.u32Visible, 1u);
    EXPECT_EQ(w->tHeader.nCount, 3u);
    EXPECT_EQ(w->tHeader.u32Color, 19u);
    EXPECT_EQ(std::string(w->tHeader.sName, 12), "CONTOUR WKLN");
    // Mercator metres of the engine's micro-degrees.
    const POSITION p{45.0, -93.0};
    POINT m{};
    ASSERT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
    EXPECT_EQ(w->aTrackPoints[0].x, m.x);
    EXPECT_EQ(w->aTrackPoints[0].y, m.y);
  }
}

TEST_F(NavContour, ShallowTrackRaisesTheAlarmAndNoStopsTheAutopilot) {
  struct CASE {
    std::vector<S32> aDepth;
    int nExpected;  // +1 raised, -1 cleared
  };
  const CASE aCases[] = {{{60, 49, 70}, 1}, {{50, 50, 50}, -1}, {{}, -1}, {{0}, 1}};
  for (const CASE& c : aCases) {
    T_NAV_CONTOUR_vTestReset();
    T_FNW_vStandInReset();
    (void)aDepthAlarms();
    vPick();
    vTrace(aTrack(c.aDepth.empty() ? 2 : static_cast<U32>(c.aDepth.size())), c.aDepth);
    vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_START_1);
    const auto v = aDepthAlarms();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].nKind, c.nExpected);
  }
  // The raised alarm: its question, choices and the depth alarm's tones.
  T_NAV_CONTOUR_vTestReset();
  vPick();
  vTrace(aTrack(3), {60, 49, 60});
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_START_2);
  auto v = aDepthAlarms();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].sText, "The selected path is below 5ft. Do you want to continue?");
  EXPECT_EQ(v[0].sLeft, "No");
  EXPECT_EQ(v[0].sRight, "Yes");
  EXPECT_EQ(v[0].pInitial, &g_tDepthAlarmTone);
  EXPECT_EQ(v[0].pReminder, &g_tDepthAlarmReminderTone);
  // "No" while the autopilot follows the contour: it stops, the prop goes off.
  test_settings::Set(KEY_KVMD, PIVORA_CONTOUR_MODE);
  test_settings::Set(KEY_KVRP, TRUE);
  ASSERT_NE(v[0].pfLeft, nullptr);
  v[0].pfLeft();
  EXPECT_EQ(u32Calls("U_PIVORA_vStopGoto"), 1u);
  EXPECT_FALSE(nav_db::bTrue(MAKE_FCID("KVRP")));
  v = aDepthAlarms();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].nKind, -1);
  // In another mode "No" only clears the alarm.
  test_settings::Set(KEY_KVMD, 2);
  T_NAV_PIVORA_vCancelFTCNavReqFromUser();
  EXPECT_EQ(u32Calls("U_PIVORA_vStopGoto"), 1u);
  EXPECT_EQ(aDepthAlarms().size(), 1u);
}

TEST_F(NavContour, ReverseTwiceRestoresOrderAndSide) {
  vFollow(NAV_KV_FTC_START_1, 5.0f);
  const std::vector<XY> aFirst = aFollowed();
  const POINT ptFirstMM = T_NAV_pContourWakeline()->aTrackPoints[0];
  const S32 nSign = T_NAV_psFTCData()->nOffsetSign;
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_REVERSE);
  const std::vector<XY> aReversed(aFirst.rbegin(), aFirst.rend());
  EXPECT_TRUE(aFollowed() == aReversed);
  EXPECT_EQ(T_NAV_psFTCData()->nOffsetSign, -nSign);
  EXPECT_EQ(traced().first, 4);
  EXPECT_NEAR(traced().second, -nSign * 5.0, 1e-3) << "the other side after turning";
  EXPECT_TRUE(T_NAV_pContourWakeline()->aTrackPoints[2] == ptFirstMM);
  // The autopilot turned round too (notification 10): back as it was.
  WAKELINE w{};
  w.tHeader.nCount = 1;
  U_NAV_PIVORA_vFTCCommand(NAV_KV_FTC_NOTIFY_REVERSE, &w);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_TRUE(aFollowed() == aFirst);
  EXPECT_EQ(T_NAV_psFTCData()->nOffsetSign, nSign);
  EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 1u) << "each replaced track cleared once";
  // A reverse the engine cannot trace keeps track and side.
  vTrace(aTrack(3), {60, 60, 60}, FNW_TRACE::NONE);
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_REVERSE);
  EXPECT_TRUE(aFollowed() == aFirst);
  EXPECT_EQ(T_NAV_psFTCData()->nOffsetSign, nSign);
}

TEST_F(NavContour, ExtendTracesOnFromThePointAfterTheTarget) {
  vFollow(NAV_KV_FTC_START_1, 0.0f);
  const POINT ptAfter = T_NAV_pContourWakeline()->aTrackPoints[2];
  T_PIVORA_vStandInSetTargetIndex(1);
  vTrace(aTrack(5, -92000000), {60, 60, 60, 60, 60});
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_EXTEND);
  int nOption = 0;
  double dLon = 0, dLat = 0;
  ASSERT_EQ(std::sscanf(sTrace().c_str(), "%d %lf %lf", &nOption, &dLon, &dLat), 3);
  EXPECT_EQ(nOption, 6);
  POSITION p{};
  ASSERT_EQ(nv_MeterToDegr(&ptAfter, &p), NV_OK);
  EXPECT_NEAR(dLon, p.lon, 1e-6);
  EXPECT_NEAR(dLat, p.lat, 1e-6);
  EXPECT_EQ(sArgs("U_PIVORA_vExtendFTContour"), "5");
  EXPECT_EQ(T_NAV_psFTCData()->nCtrPoints, 5);
  EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 1u);
}

TEST_F(NavContour, FailedTracesKeepThePickAndTheFollowedTrack) {
  for (FNW_TRACE e : {FNW_TRACE::NONE, FNW_TRACE::SAME}) {
    T_NAV_CONTOUR_vTestReset();
    T_FNW_vStandInReset();
    vPick();
    vTrace(aTrack(3), {60, 60, 60}, e);
    vClearClicks();
    vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_START_1);
    EXPECT_EQ(cClick(), 'b');
    EXPECT_NE(T_NAV_pContourPick(), nullptr) << "the pick stays for another try";
    EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, nullptr);
    EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 1u);
    T_NAV_vClearContour();
    EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 0u);
  }
  // While following: extend and offset leave the track, the slider returns.
  vFollow(NAV_KV_FTC_START_1, 2.0f);
  void* pTrack = T_NAV_psFTCData()->pPivoraStructAddr;
  vTrace(aTrack(4), {60, 60, 60, 60}, FNW_TRACE::SAME);
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_EXTEND);
  EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, pTrack);
  EXPECT_EQ(T_NAV_psFTCData()->nCtrPoints, 3);
  EXPECT_EQ(u32Calls("U_PIVORA_vExtendFTContour"), 0u);
  vNewFloat("KVOT", 8.0f, FALSE);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVFO), 2.0f);
  EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, pTrack);
  EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 1u);
}

TEST_F(NavContour, OffsetSliderRetracesAfterASecondAndTheAutopilotGetsItAfterThree) {
  vFollow(NAV_KV_FTC_START_2, 10.0f);  // way 2 lies toward shallower water
  vNewFloat("KVFO", 12.0f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVOT), 12.0f);
  vNewFloat("KVOT", 12.0f, TRUE);
  EXPECT_EQ(T_NAV_sTaskState().nOffsetWklnTimeout, -1) << "still moving";
  const U32 nTraces = u32Calls("FnwPivoraRequestTrack");
  vNewFloat("KVOT", 12.0f, FALSE);
  EXPECT_EQ(traced().first, 5);
  EXPECT_NEAR(traced().second, -12.0, 1e-3);
  EXPECT_EQ(T_NAV_sTaskState().nOffsetWklnTimeout, 3);
  EXPECT_FLOAT_EQ(T_NAV_psFTCData()->fCtrOffsetInMeters, 12.0f);
  vNewFloat("KVOT", 12.0f, FALSE);
  EXPECT_EQ(u32Calls("FnwPivoraRequestTrack"), nTraces + 1) << "an unchanged offset does nothing";
  // The countdown's end: depth check and the points to the autopilot.
  (void)aDepthAlarms();
  T_NAV_CONTOUR_vSendOffsetTrack();
  EXPECT_EQ(sArgs("U_PIVORA_vOffsetFTContour"), "3");
  EXPECT_EQ(aDepthAlarms().size(), 1u);
  // A pick pending: the slider's changes wait.
  vPick();
  vNewFloat("KVFO", 30.0f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVOT), 12.0f);
  // The water level: "-3.5 ft" (whole feet toward zero) with a picked depth
  // of 12 ft is 9 feet; never negative.
  vNewFloat("SCLO", static_cast<float>(-3.5 * 0.3048));
  EXPECT_EQ(sArgs("U_PIVORA_vUpdateContourStr"), "9 feet");
  vNewFloat("SCLO", static_cast<float>(-20.0 * 0.3048));
  EXPECT_EQ(sArgs("U_PIVORA_vUpdateContourStr"), "0 feet");
  EXPECT_EQ(aDepthAlarms().size(), 2u) << "each water level re-checks the depth";
}

TEST_F(NavContour, NotificationsHoldTheFollowedWakelineAndEndIt) {
  vFollow(NAV_KV_FTC_START_1, 0.0f);
  // Another unit started the following: this unit's own track ends first.
  T_NAV_psFTCData()->bInitiatedByMe = FALSE;
  WAKELINE w{};
  w.tHeader.nCount = 2;
  w.aTrackPoints[0] = POINT{m_ptBoat.x + 100, m_ptBoat.y};
  w.aTrackPoints[1] = POINT{m_ptBoat.x + 300, m_ptBoat.y + 50};
  U_NAV_PIVORA_vFTCCommand(NAV_KV_FTC_NOTIFY_START, &w);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, nullptr);
  EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 0u);
  EXPECT_EQ(T_NAV_pContourWakeline()->tHeader.u32Visible, 0u);
  const ST_NAV_WAKELINE_DATA* d = T_NAV_PIVORA_psNavWklnData();
  ASSERT_NE(d->pWakeline, nullptr);
  EXPECT_EQ(d->eWklnType, WAKELINE_TYPE_FTC);
  EXPECT_EQ(d->pWakeline->tHeader.u32Style, 1u);
  EXPECT_EQ(d->pWakeline->tHeader.u32Color, 19u);
  EXPECT_EQ(d->pWakeline->tHeader.u32DateTime, CLOCK);
  EXPECT_EQ(d->pWakeline->tHeader.ptUpperRight.y, m_ptBoat.y + 50);
  EXPECT_TRUE(d->bValidBoatPos);
  EXPECT_TRUE(d->ptBoatAtFTCSegStart == m_ptBoat);
  EXPECT_EQ(d->u32ClosestTP, 0u);
  // Without a record: ignored.
  U_NAV_PIVORA_vFTCCommand(NAV_KV_FTC_NOTIFY_EXTEND, nullptr);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_NE(T_NAV_PIVORA_psNavWklnData()->pWakeline, nullptr);
  // The end, with or without a record.
  U_NAV_PIVORA_vFTCCommand(NAV_KV_FTC_NOTIFY_END, nullptr);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(T_NAV_PIVORA_psNavWklnData()->pWakeline, nullptr);
}

TEST_F(NavContour, EndAndCardChangeDropTheTrack) {
  vFollow(NAV_KV_FTC_START_1, 0.0f);
  (void)aDepthAlarms();
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_END);
  EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, nullptr);
  EXPECT_FALSE(T_NAV_bFollowingContour());
  EXPECT_EQ(T_NAV_pContourWakeline()->tHeader.nCount, 0u);
  EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 0u);
  const auto v = aDepthAlarms();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].nKind, -1);
  // A card change while the autopilot follows: it stops, the contour goes.
  vFollow(NAV_KV_FTC_START_1, 0.0f);
  test_settings::Set(KEY_KVMD, PIVORA_CONTOUR_MODE);
  T_NAV_PIVORA_vOnFenwaterCardOpen();
  EXPECT_EQ(u32Calls("U_PIVORA_vStopGoto"), 1u);
  EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, nullptr);
  EXPECT_EQ(T_NAV_pContourWakeline()->tHeader.u32Visible, 0u);
  EXPECT_EQ(T_FNW_u32StandInLiveRequests(), 0u);
}

}  // namespace
