// Following a contour of a round basin's lake card: the ways rounded to
// quarters, the offset toward deeper water, the shallow-path alarm and its
// "No", reverse, extend, offset and end, the autopilot's notifications, a
// card change, and failed traces that leave the pick and the followed track
// (and the engine's requests) as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "chartlib/nv_conv.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_contour.h"
#include "nav/t_nav.h"
#include "pivora_fixture.h"
#include "sonar/s_depthalarm.h"

namespace {

using namespace nav_test;

class NavContour : public PivoraFixture {
 protected:
  using XY = std::pair<S32, S32>;
  static std::vector<XY> aFollowed() {
    const FTCDATA_STRUCT* f = T_NAV_psFTCData();
    std::vector<XY> v;
    for (S32 i = 0; i < f->nCtrPoints; ++i) v.emplace_back(f->astCtrPoints[i].x, f->astCtrPoints[i].y);
    return v;
  }
  // Distance of a followed point (micro-degrees) from the basin's centre, and
  // how far that lies inside the 20-foot contour, in metres.
  double dInside(POINT ptMicroDeg) const {
    double dN = 0, dE = 0;
    char acZone[CL_ZONE_TEXT_SIZE];
    EXPECT_TRUE(LLtoUTM(CL_WGS84, ptMicroDeg.y / 1e6, ptMicroDeg.x / 1e6, &dN, &dE, 15, acZone, 1));
    return lakecard::dContourRadius(m_card.basin, 20.0) -
           std::hypot(dE - m_card.basin.dCentreE, dN - m_card.basin.dCentreN);
  }
  static double dMercatorDistance(POINT a, POINT b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }
};

bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

using XY = std::pair<S32, S32>;

// Picks round the basin: ways along the contour, rounded to quarters for the
// menu, drawn by the chart in the two colours.
TEST_F(NavContour, WaysRoundToQuartersAndTheMenuOffersThem) {
  struct CASE {
    double dAngle;         // round the basin's centre
    S32 nQuarterA, nQuarterB;  // the ways, in either order
  };
  const CASE aCases[] = {{180, 90, 270}, {0, 90, 270}, {270, 0, 180}, {90, 0, 180}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.dAngle);
    T_NAV_CONTOUR_vTestReset();
    vPick(c.dAngle);
    S32 raw[2], deeper[2];
    T_NAV_vContourPickWays(raw, deeper);
    m_capture.vForget();
    vClearClicks();
    T_NAV_vHandleGoTo_ShowFollowContour();
    EXPECT_EQ(cClick(), 'g');
    S32 az[2];
    T_NAV_vContourPickWays(az, deeper);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(az[i], (raw[i] + 45) / 90 * 90);
      EXPECT_TRUE(az[i] % 360 == c.nQuarterA || az[i] % 360 == c.nQuarterB) << az[i];
    }
    EXPECT_NE(az[0] % 360, az[1] % 360);
    // The chart draws the pick's two ways.
    const FtcRequest* p = pRequest(T_NAV_pContourPick());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PivoraCreateSelectionImage, p);
    EXPECT_EQ(p->state, FTC_STATE_SELECTION);
    const U8 c1[4] = {0x52, 0x7C, 0xFF, 0x00}, c2[4] = {0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(p->color1, c1, 4), 0);
    EXPECT_EQ(std::memcmp(p->color2, c2, 4), 0);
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
    EXPECT_EQ(nLiveRequests(), 0) << "the pick is cleared once";
  }
  // Without a pick: the bad click; off every contour there is no pick.
  vClearClicks();
  T_NAV_vHandleGoTo_ShowFollowContour();
  EXPECT_EQ(cClick(), 'b');
  vCursorAt(TEST_LAKE_ptBasin(m_card, 40.0, 0.0, 3.0));
  EXPECT_FALSE(T_NAV_bPickContourUnderCursor());
}

// Either way at an offset toward deeper water: the engine traces the pick,
// the autopilot gets the 60 points in micro-degrees, inside the contour by
// the offset, and the contour Wakeline holds them in Mercator metres.
TEST_F(NavContour, OffsetGoesTowardDeeperWaterAndTheTrackGoesToTheAutopilot) {
  struct CASE {
    int nWay;
    float fFeet;
  };
  const CASE aCases[] = {{2, 20.0f}, {1, 20.0f}, {2, -10.0f}, {1, 0.0f}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.nWay);
    T_NAV_CONTOUR_vTestReset();
    vPick();
    S32 az[2], deeper[2];
    T_NAV_vContourPickWays(az, deeper);
    const S32 nSign = deeper[c.nWay - 1] < 0 ? -1 : 1;
    test_settings::SetF(KEY_KVFO, c.fFeet * 0.3048f);
    vClearClicks();
    vCommand(NAV_PIVORA_CMD_FTC, c.nWay);
    EXPECT_EQ(cClick(), 'g');
    const FTCDATA_STRUCT* f = T_NAV_psFTCData();
    ASSERT_NE(f->pPivoraStructAddr, nullptr);
    EXPECT_NEAR(pRequest(f->pPivoraStructAddr)->offset, nSign * c.fFeet * 0.3048, 1e-3);
    EXPECT_EQ(f->nOffsetSign, nSign);
    EXPECT_NEAR(f->fCtrOffsetInMeters, c.fFeet * 0.3048, 1e-4);
    EXPECT_EQ(f->nCtrPoints, 60);
    EXPECT_TRUE(f->bInitiatedByMe);
    EXPECT_EQ(sArgs("U_PIVORA_vFollowContour"), "60 20 feet");
    for (S32 i = 0; i < f->nCtrPoints; ++i) EXPECT_NEAR(dInside(f->astCtrPoints[i]), c.fFeet * 0.3048, 1.2) << i;
    EXPECT_EQ(T_NAV_pContourPick(), nullptr);
    EXPECT_EQ(nLiveRequests(), 1) << "the pick went, the track stays";
    EXPECT_FALSE(nav_db::bTrue(MAKE_FCID("ICAC"))) << "the cursor is put away";
    EXPECT_TRUE(T_NAV_bFollowingContour());
    const WAKELINE* w = T_NAV_pContourWakeline();
    EXPECT_EQ(w->tHeader.u32Visible, 1u);
    EXPECT_EQ(w->tHeader.nCount, 60u);
    EXPECT_EQ(w->tHeader.u32Color, 19u);
    EXPECT_EQ(std::string(w->tHeader.sName, 12), "CONTOUR WKLN");
    // Mercator metres of the engine's micro-degrees.
    const POSITION p{f->astCtrPoints[0].y / 1e6, f->astCtrPoints[0].x / 1e6};
    POINT m{};
    ASSERT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
    EXPECT_EQ(w->aTrackPoints[0].x, m.x);
    EXPECT_EQ(w->aTrackPoints[0].y, m.y);
    // The followed contour is highlighted in black.
    EXPECT_EQ(PivoraCreateSelectionImage, f->pPivoraStructAddr);
    EXPECT_EQ(pRequest(f->pPivoraStructAddr)->state, FTC_STATE_HIGHLIGHT);
    vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_END);
  }
}

// The depths of the track with the lake level: below 5 feet somewhere raises
// the alarm, otherwise it is cleared.
TEST_F(NavContour, ShallowTrackRaisesTheAlarmAndNoStopsTheAutopilot) {
  struct CASE {
    S32 nLakeLevel;  // feet
    int nExpected;   // +1 raised, -1 cleared
  };
  // Three metres inside the 20-foot contour the water is 22.5 feet deep.
  const CASE aCases[] = {{0, -1}, {-17, -1}, {-18, 1}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.nLakeLevel);
    T_NAV_CONTOUR_vTestReset();
    vSetLakeLevel(c.nLakeLevel);
    (void)aDepthAlarms();
    vPick();
    test_settings::SetF(KEY_KVFO, 3.0f);
    vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_START_1);
    S32 anDepth[60];
    {
      L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
      ASSERT_EQ(U_CHART_GENERIC_nFtcTrackDepths(T_NAV_psFTCData()->pPivoraStructAddr, anDepth, 60), 60);
    }
    for (S32 d : anDepth) EXPECT_EQ(d, 225 + 10 * c.nLakeLevel);
    const auto v = aDepthAlarms();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].nKind, c.nExpected);
  }
  // The raised alarm: its question, choices and the depth alarm's tones.
  T_NAV_CONTOUR_vTestReset();
  vSetLakeLevel(-18);
  vPick();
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

// Reverse traces back from the track's end with the offset kept on the
// deeper side; the autopilot's reverse turns it round again.
TEST_F(NavContour, ReverseKeepsTheSideAndTurnsBack) {
  vFollow(NAV_KV_FTC_START_1, 5.0f);
  const S32 nSign = T_NAV_psFTCData()->nOffsetSign;
  const void* pFirst = T_NAV_psFTCData()->pPivoraStructAddr;
  const double dFirstOffset = pRequest(pFirst)->offset;
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_REVERSE);
  const FTCDATA_STRUCT* f = T_NAV_psFTCData();
  ASSERT_NE(f->pPivoraStructAddr, pFirst);
  EXPECT_EQ(f->nOffsetSign, -nSign);
  EXPECT_TRUE(f->bReverseFTCData);
  EXPECT_NEAR(pRequest(f->pPivoraStructAddr)->offset, -dFirstOffset, 1e-9) << "the other side of the way back";
  EXPECT_EQ(f->nCtrPoints, 60);
  for (S32 i = 0; i < f->nCtrPoints; ++i) EXPECT_NEAR(dInside(f->astCtrPoints[i]), 5.0, 1.2) << i;
  EXPECT_EQ(nLiveRequests(), 1) << "each replaced track cleared once";
  // The autopilot turned round too (notification 10): the side as it was.
  WAKELINE w{};
  w.tHeader.nCount = 1;
  U_NAV_PIVORA_vFTCCommand(NAV_KV_FTC_NOTIFY_REVERSE, &w);
  EXPECT_EQ(vDeliver(), 1);
  EXPECT_EQ(T_NAV_psFTCData()->nOffsetSign, nSign);
  EXPECT_FALSE(T_NAV_psFTCData()->bReverseFTCData);
  EXPECT_EQ(nLiveRequests(), 1);
  // A reverse the engine cannot trace (the card's tiles gone) keeps track and side.
  const std::vector<XY> aKept = aFollowed();
  vTakeTiles();
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_REVERSE);
  EXPECT_TRUE(aFollowed() == aKept);
  EXPECT_EQ(T_NAV_psFTCData()->nOffsetSign, nSign);
  EXPECT_EQ(nLiveRequests(), 1);
}

// Extend traces on from the line point nearest the point after the
// autopilot's target.
TEST_F(NavContour, ExtendTracesOnFromThePointAfterTheTarget) {
  vFollow(NAV_KV_FTC_START_1, 0.0f);
  const POINT ptAfter = T_NAV_pContourWakeline()->aTrackPoints[2];
  const void* pFirst = T_NAV_psFTCData()->pPivoraStructAddr;
  T_PIVORA_vStandInSetTargetIndex(1);
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_EXTEND);
  EXPECT_NE(T_NAV_psFTCData()->pPivoraStructAddr, pFirst);
  EXPECT_EQ(sArgs("U_PIVORA_vExtendFTContour"), "60");
  EXPECT_EQ(T_NAV_psFTCData()->nCtrPoints, 60);
  // Line points lie 8 m apart: the new track starts within one of them
  // (Mercator metres run about 1.4 times as long here).
  EXPECT_LT(dMercatorDistance(T_NAV_pContourWakeline()->aTrackPoints[0], ptAfter), 1.5 * 8.0);
  EXPECT_EQ(nLiveRequests(), 1);
}

TEST_F(NavContour, FailedTracesKeepThePickAndTheFollowedTrack) {
  vPick();
  vTakeTiles();
  vClearClicks();
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_START_1);
  EXPECT_EQ(cClick(), 'b');
  EXPECT_NE(T_NAV_pContourPick(), nullptr) << "the pick stays for another try";
  EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, nullptr);
  EXPECT_EQ(nLiveRequests(), 1);
  T_NAV_vClearContour();
  EXPECT_EQ(nLiveRequests(), 0);
  // While following: extend and offset leave the track, the slider returns.
  vPutTiles();
  vFollow(NAV_KV_FTC_START_1, 2.0f);
  void* pTrack = T_NAV_psFTCData()->pPivoraStructAddr;
  vTakeTiles();
  vCommand(NAV_PIVORA_CMD_FTC, NAV_KV_FTC_EXTEND);
  EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, pTrack);
  EXPECT_EQ(T_NAV_psFTCData()->nCtrPoints, 60);
  EXPECT_EQ(u32Calls("U_PIVORA_vExtendFTContour"), 0u);
  vNewFloat("KVOT", 8.0f, FALSE);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVFO), 2.0f);
  EXPECT_EQ(nLiveRequests(), 1);
}

TEST_F(NavContour, OffsetSliderRetracesAfterASecondAndTheAutopilotGetsItAfterThree) {
  vFollow(NAV_KV_FTC_START_2, 10.0f);
  const S32 nSign = T_NAV_psFTCData()->nOffsetSign;
  vNewFloat("KVFO", 12.0f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVOT), 12.0f);
  vNewFloat("KVOT", 12.0f, TRUE);
  EXPECT_EQ(T_NAV_sTaskState().nOffsetWklnTimeout, -1) << "still moving";
  vNewFloat("KVOT", 12.0f, FALSE);
  const void* pOffset = T_NAV_psFTCData()->pPivoraStructAddr;
  EXPECT_NEAR(pRequest(pOffset)->offset, nSign * 12.0, 1e-3);
  for (S32 i = 0; i < T_NAV_psFTCData()->nCtrPoints; ++i) {
    EXPECT_NEAR(dInside(T_NAV_psFTCData()->astCtrPoints[i]), 12.0, 1.2) << i;
  }
  EXPECT_EQ(T_NAV_sTaskState().nOffsetWklnTimeout, 3);
  EXPECT_FLOAT_EQ(T_NAV_psFTCData()->fCtrOffsetInMeters, 12.0f);
  vNewFloat("KVOT", 12.0f, FALSE);
  EXPECT_EQ(T_NAV_psFTCData()->pPivoraStructAddr, pOffset) << "an unchanged offset does nothing";
  // The countdown's end: depth check and the points to the autopilot.
  (void)aDepthAlarms();
  T_NAV_CONTOUR_vSendOffsetTrack();
  EXPECT_EQ(sArgs("U_PIVORA_vOffsetFTContour"), "60");
  EXPECT_EQ(aDepthAlarms().size(), 1u);
  // A pick pending: the slider's changes wait.
  vPick(0.0);
  vNewFloat("KVFO", 30.0f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVOT), 12.0f);
  // The water level: "-3.5 ft" (whole feet toward zero) with a picked depth
  // of 20 ft is 17 feet; never negative.
  vNewFloat("SCLO", static_cast<float>(-3.5 * 0.3048));
  EXPECT_EQ(sArgs("U_PIVORA_vUpdateContourStr"), "17 feet");
  vNewFloat("SCLO", static_cast<float>(-30.0 * 0.3048));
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
  EXPECT_EQ(nLiveRequests(), 0);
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
  EXPECT_EQ(nLiveRequests(), 0);
  EXPECT_EQ(PivoraCreateSelectionImage, nullptr) << "the chart draws no highlight";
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
  EXPECT_EQ(nLiveRequests(), 0);
}

}  // namespace
