// Wakelines on the chart: rejection by the stored box, thick and thin, the
// dashed source of a move or copy with its solid copy and arrow, the arrow
// by direction, the route to a Wakeline either way, the contour followed,
// the Wakeline being recorded with and without a fix, the cursor's Wakeline
// whether or not an autopilot was ever connected, the store demonstration,
// and a record whose count claims more points than it holds.
#include <cstring>
#include <string>

#include "generated/g_mailboxes.h"
#include "nav/t_nav_alarm.h"
#include "overlay_fixture.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace {

using namespace ovl;

constexpr U32 OWN_COLOUR_INDEX = 10;  // its autopilot-table colour

class OverlayWakeline : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    test_settings::Publish(KEY_SIUF, TRUE);
    m_nvi.ptBoatMM = mm(3000, -2000);  // the boat out of the way, at pixel (700, 40)
  }
  static POINT mm(S32 dx, S32 dy) { return POINT{CX + dx, CY + dy}; }
  // Wakeline slot n along the offsets, visible, thin.
  static WAKELINE* pWakeline(U16 n, const std::vector<POINT>& offs, const char* pcName = "WAKE") {
    WAKELINE* p = T_NAV_pGetWakeline(n);
    vFillWakeline(p, offs, pcName);
    return p;
  }
  static void vFillWakeline(WAKELINE* p, const std::vector<POINT>& offs, const char* pcName) {
    std::memset(static_cast<void*>(p), 0, sizeof(WAKELINE));
    p->tHeader.nCount = static_cast<U32>(offs.size());
    p->tHeader.u32DateTime = 1;
    p->tHeader.u32Visible = 1;
    p->tHeader.u32Color = OWN_COLOUR_INDEX;
    T_NAV_TWR_vCopyName(p->tHeader.sName, sizeof p->tHeader.sName, pcName);
    for (size_t i = 0; i < offs.size(); ++i) p->aTrackPoints[i] = mm(offs[i].x, offs[i].y);
    T_NAV_PIVORA_vCalculateLLURPoints(p);
  }
  // Of the sample points along a segment of offsets, how many show the colour.
  int nAlong(POINT a, POINT b, COLOR c) const {
    int n = 0;
    for (int i = 2; i <= 8; ++i) {
      const POINT p = ptExpected(a.x + (b.x - a.x) * i / 10.0, a.y + (b.y - a.y) * i / 10.0);
      n += bNear(p.x, p.y, c);
    }
    return n;
  }
  // Pixels of the colour along a horizontal run, and the breaks in it.
  std::pair<int, int> runOf(S32 y, S32 x0, S32 x1, COLOR c) const {
    int nLit = 0, nBreaks = 0;
    bool bPrev = false;
    for (S32 x = x0; x <= x1; ++x) {
      const bool b = at(x, y) == c;
      nLit += b;
      nBreaks += bPrev && !b;
      bPrev = b;
    }
    return {nLit, nBreaks};
  }
  void vStart(POINT off) const { vExpectMarker(off, "start marker"); }
  void vExpectMarker(POINT off, const char* pcWhat) const {
    const POINT P = ptExpected(off.x, off.y);
    vExpectIconAt(P.x - 7, P.y - 8, 16, 16, 0, pcWhat);
  }
  static COLOR own() { return COLOR_vGetPivoraColorDef(OWN_COLOUR_INDEX); }
  // The navigation task holds a pool copy of the record, as the link hands it.
  static void vNav(const WAKELINE* p, BOOLEAN bToStart, U16 u16wpt, U32 u32Closest, WAKELINE_TYPE eType,
                   BOOLEAN bValidBoatPos, POINT ptSegStart) {
    auto* pCopy = static_cast<WAKELINE*>(H_MEMORY_pvMalloc(sizeof(WAKELINE)));
    std::memcpy(static_cast<void*>(pCopy), p, sizeof(WAKELINE));
    ST_NAV_WAKELINE_DATA* d = T_NAV_PIVORA_psNavWklnData();
    H_MEMORY_vFree(d->pWakeline);
    *d = ST_NAV_WAKELINE_DATA{pCopy, bToStart, u16wpt, u32Closest, eType, bValidBoatPos, ptSegStart};
  }
  static COLOR highlight() { return COLOR_vGetPivoraColorDef(19); }
};

TEST_F(OverlayWakeline, TheStoredBoxDecidesAndTheFlagRecordsIt) {
  // Box limit: 800 pixels at 0.1 pixel per metre, 7,999 m.
  struct BOX_CASE {
    const char* pcName;
    std::vector<POINT> offs;
    U32 u32Displayed;
    bool bDrawn;
  };
  const BOX_CASE cases[] = {
      {"on the pane", {{-2000, 0}, {2000, 0}}, 1, true},
      {"wholly east of the square", {{9000, 0}, {12000, 500}}, 0, false},
      {"its box just touching the square", {{7999, 100}, {9000, 100}}, 1, false},
      {"across the 180th meridian", {{0, 0}, {0, 0}}, 1, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& k = cases[i];
    vClear();
    WAKELINE* p = pWakeline(0, k.offs);
    if (i == 3) {
      // The record lies just east of 180 degrees, the view 1 km west of it:
      // 1,500 to 4,500 m east of the centre.
      m_nvi.ptCenterMM = POINT{NAV_MERCATOR_HALF - 1000, CY};
      p->aTrackPoints[0].x = -NAV_MERCATOR_HALF + 500;
      p->aTrackPoints[1].x = -NAV_MERCATOR_HALF + 3500;
      T_NAV_PIVORA_vCalculateLLURPoints(p);
    }
    p->tHeader.u32DisplayedOnChart = 7;
    T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
    EXPECT_EQ(p->tHeader.u32DisplayedOnChart, k.u32Displayed) << k.pcName;
    EXPECT_EQ(count(own()) > 0, k.bDrawn) << k.pcName;
    if (i == 3) {
      EXPECT_EQ(runOf(240, 620, 798, own()).first, 179);
    }
    m_nvi.ptCenterMM = POINT{CX, CY};
  }
}

TEST_F(OverlayWakeline, StyleOneIsThickAndTheMarkersAndNameFollowIt) {
  const COLOR NAME = 0xC618;
  COLOR_vSetColorTableSection(101, 1, &NAME);
  for (U32 u32Style : {0u, 1u}) {
    vClear();
    WAKELINE* p = pWakeline(2, {{-2000, 0}, {2000, 0}});
    p->tHeader.u32Style = u32Style;
    T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
    int nRows = 0;
    for (S32 y = 235; y <= 245; ++y) nRows += at(400, y) == own();
    EXPECT_EQ(nRows, u32Style == 1 ? 3 : 1);
    vStart({-2000, 0});
    vExpectMarker({2000, 0}, "end marker");
    // The name starts right of the start marker, centred on its height.
    const auto name = runOf(240, 209, 260, NAME);
    EXPECT_GT(name.first, 0);
  }
}

TEST_F(OverlayWakeline, MoveOrCopyDashesTheSourceAndShowsTheSolidCopyWithItsArrow) {
  (void)pWakeline(3, {{-2000, -1000}, {2000, -1000}});
  WAKELINE* pCopy = T_NAV_psMoveCopyWakeline();
  vFillWakeline(pCopy, {{-2000, 1000}, {2000, 1000}}, "COPY");
  test_settings::Publish(KEY_ICIT, 3, D_UNSIGNED32);
  T_NAV_vInitMoveCopyWakeline();
  vFillWakeline(pCopy, {{-2000, 1000}, {2000, 1000}}, "COPY");
  test_settings::PublishF(KEY_KVID, 7.5f, D_FLOAT);
  m_nvi.CenterOffset = POINT{400, 240};
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  // Right of the names: eight-pixel dashes on the source, none on the copy.
  const auto source = runOf(140, 280, 398, own());
  const auto copy = runOf(340, 280, 398, own());
  EXPECT_GE(source.second, 6);
  EXPECT_EQ(copy.second, 0);
  EXPECT_EQ(copy.first, 119);
  vStart({-2000, 1000});
  vExpectMarker({2000, 1000}, "copy's end marker");
  // The arrow, centred on the view's centre pixel.
  vExpectIconAt(400 - 11, 240 - 12, 24, 24, 0, "offset arrow");
}

TEST(OverlayWakelineArrow, ArrowsGoInFiveDegreeStepsTowardsZero) {
  struct ARROW_CASE {
    float fDegrees;
    const ICON* pIcon;
  };
  const ARROW_CASE cases[] = {
      {-7.5f, &WakelineOffsetArrow_355}, {7.5f, &WakelineOffsetArrow_5},     {0.0f, &WakelineOffsetArrow_360},
      {4.9f, &WakelineOffsetArrow_360},  {92.0f, &WakelineOffsetArrow_90},   {-92.0f, &WakelineOffsetArrow_270},
      {180.0f, &WakelineOffsetArrow_180}, {-180.0f, &WakelineOffsetArrow_180}, {200.0f, &WakelineOffsetArrow_180},
      {-1e9f, &WakelineOffsetArrow_180},  {179.9f, &WakelineOffsetArrow_175},
  };
  for (const auto& k : cases) EXPECT_EQ(T_NAV_pWakelineOffsetArrow(k.fDegrees), k.pIcon) << k.fDegrees;
}

TEST_F(OverlayWakeline, RouteToAWakelineHighlightsTheStretchStillToTravel) {
  // Five points west to east; the go-to waypoint south of point 2.
  const std::vector<POINT> offs = {{-2000, 0}, {-1000, 0}, {0, 0}, {1000, 0}, {2000, 0}};
  WAKELINE* p = pWakeline(5, offs);
  p->tHeader.u32Visible = 0;  // drawn as the navigated one only
  const U16 u16GoTo = u16Waypoint(mm(0, -1500), "GO", WAYPOINT_STATUS_SAVED, 0, true);
  for (const BOOLEAN bToStart : {TRUE, FALSE}) {
    vClear();
    vNav(p, bToStart, u16GoTo, 2, WAKELINE_TYPE_REGULAR, FALSE, {});
    m_nvi.ptBoatMM = mm(0, 3000);
    T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
    EXPECT_EQ(nAlong({0, -1500}, {0, 0}, highlight()), 7);  // the approach
    const POINT west{-1000, 0}, east{1000, 0};
    EXPECT_EQ(nAlong(west, {0, 0}, highlight()) == 7, bToStart == TRUE);
    EXPECT_EQ(nAlong({0, 0}, east, highlight()) == 7, bToStart == FALSE);
    EXPECT_EQ(nAlong(west, {0, 0}, own()) == 7, bToStart == FALSE);
    vStart(offs.front());
    vExpectMarker(offs.back(), "end marker");
  }
  // A regular Wakeline without a go-to waypoint draws nothing as the navigated one.
  vClear();
  T_NAV_PIVORA_psNavWklnData()->u16wpt = NAV_NO_ID;
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  EXPECT_EQ(count(highlight()) + count(own()), 0);
}

TEST_F(OverlayWakeline, FollowedContourRunsFromWhereTheSegmentBegan) {
  WAKELINE* p = pWakeline(6, {{-2000, 0}, {0, 500}, {2000, 0}});
  p->tHeader.u32Visible = 0;
  vNav(p, FALSE, NAV_NO_ID, 1, WAKELINE_TYPE_FTC, TRUE, mm(0, -1500));
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  EXPECT_EQ(nAlong({0, -1500}, {0, 500}, highlight()), 7);
  EXPECT_EQ(nAlong({-2000, 0}, {0, 500}, own()), 7);
  EXPECT_FALSE(bIconColour(at(ptExpected(-2000, 0).x - 7, ptExpected(-2000, 0).y - 8)));  // no markers
}

TEST_F(OverlayWakeline, RecordingWakelineJoinsTheBoatOrAsksForAFixEveryFrame) {
  constexpr MBOX MB_ALARM = M_CBUG;
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("TALR"), static_cast<U32>(MB_ALARM), P_NORMAL);
  const auto nFixErrors = [] {
    int n = 0;
    while (void* pv = L_MBOX_Receive(MB_ALARM)) {
      const auto* pSet = static_cast<const ALARM_SET_MESSAGE*>(pv);
      if (pSet->header.Cmd == CMD_ID_SET_ALARM && pSet->pMessageString != nullptr &&
          std::string(pSet->pMessageString) == Fix_Required[0]) {
        ++n;
      }
      H_MEMORY_vFree(pv);
    }
    return n;
  };
  WAKELINE* p = pWakeline(7, {{-2000, 0}, {0, 0}});
  p->tHeader.u32Visible = 0;
  vNav(p, FALSE, NAV_NO_ID, 0, WAKELINE_TYPE_RECORDING, FALSE, {});
  for (int nFrame = 0; nFrame < 2; ++nFrame) {
    vClear();
    T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
    EXPECT_EQ(nFixErrors(), 1) << nFrame;
    EXPECT_EQ(nAlong({-1000, 0}, {0, 0}, own()), 7);
  }
  test_settings::PublishS(KEY_ILAT, CY + 1500);
  test_settings::PublishS(KEY_ILON, CX);
  vClear();
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  EXPECT_EQ(nFixErrors(), 0);
  EXPECT_EQ(nAlong({0, 0}, {0, 1500}, own()), 7);  // the stretch not yet recorded
  T_NAV_ALARM_vReset();
}

// The link's messages, handled as the navigation task's loop does: a
// recording of 353 points keeps and draws 352, wide in colour 17; a
// contour Wakeline the autopilot follows is drawn wide in colour 19.
TEST_F(OverlayWakeline, LinkMessagesHoldTheRecordingAndTheFollowedWakeline) {
  const auto vDeliver = [] {
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NAV))) {
      if (pMsg->Cmd == CMD_ID_NAV_PIVORA) T_NAV_vHandlePivoraMessage(pMsg);
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
  };
  test_settings::PublishS(KEY_ILAT, CY);
  test_settings::PublishS(KEY_ILON, CX + 2000);
  U_NAV_PIVORA_vWklnRecordingStarted(mm(-2000, 0));
  vDeliver();
  for (S32 i = 1; i < static_cast<S32>(NAV_WAKELINE_POINTS); ++i) {
    U_NAV_PIVORA_vWklnRecordPoint(mm(-2000 + i * 4000 / 351, 0));
    vDeliver();
  }
  U_NAV_PIVORA_vWklnRecordPoint(mm(0, 3000));  // the 353rd
  vDeliver();
  const COLOR recording = COLOR_vGetPivoraColorDef(17);
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  EXPECT_EQ(nAlong({-2000, 0}, {2000, 0}, recording), 7);
  EXPECT_EQ(nAlong({2000, 0}, {0, 3000}, recording), 0) << "the 353rd point is not kept";
  int nRows = 0;
  for (S32 y = 235; y <= 245; ++y) nRows += at(400, y) == recording;
  EXPECT_EQ(nRows, 3) << "drawn wide";
  // The autopilot follows a contour Wakeline instead.
  WAKELINE w{};
  w.tHeader.nCount = 2;
  w.aTrackPoints[0] = mm(-2000, -1000);
  w.aTrackPoints[1] = mm(2000, -1000);
  U_NAV_PIVORA_vWklnNavStarted(&w, FALSE, 0, WAKELINE_TYPE_FTC);
  vDeliver();
  vClear();
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  EXPECT_EQ(nAlong({-2000, 0}, {2000, 0}, recording), 0) << "the recording was dropped";
  EXPECT_EQ(nAlong({-2000, -1000}, {2000, -1000}, highlight()), 7);
  nRows = 0;
  for (S32 y = 130; y <= 150; ++y) nRows += at(400, y) == highlight();
  EXPECT_EQ(nRows, 3) << "drawn wide";
}

TEST_F(OverlayWakeline, CursorWakelineShowsWhetherOrNotAnAutopilotWasConnected) {
  const COLOR LABEL_BOX = 0xFFDF;
  COLOR_vSetColorTableSection(100, 1, &LABEL_BOX);
  (void)pWakeline(9, {{-2000, 0}, {2000, 0}});
  test_settings::Publish(KEY_ICIT, 9, D_UNSIGNED32);
  struct CURSOR_CASE {
    BOOLEAN bConnected, bThisPane;
    bool bLine, bLabel;
  };
  const CURSOR_CASE cases[] = {{TRUE, TRUE, true, true}, {FALSE, TRUE, false, true}, {TRUE, FALSE, true, false}};
  for (const auto& k : cases) {
    vClear();
    test_settings::Publish(KEY_SIUF, k.bConnected);
    T_NAV_vDrawChartOverlay(&m_nvi, k.bThisPane, FALSE);
    EXPECT_EQ(count(own()) > 0, k.bLine) << int{k.bConnected} << int{k.bThisPane};
    EXPECT_EQ(count(LABEL_BOX) > 0, k.bLabel) << int{k.bConnected} << int{k.bThisPane};
    if (k.bLabel) vStart({-2000, 0});
  }
}

TEST_F(OverlayWakeline, AStartOffThePaneDrawsNeitherMarkerNorName) {
  const COLOR NAME = 0xC618;
  COLOR_vSetColorTableSection(101, 1, &NAME);
  (void)pWakeline(1, {{-9000, 0}, {0, 0}});
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  EXPECT_EQ(count(NAME), 0);
  EXPECT_GT(count(own()), 0);
  vExpectMarker({0, 0}, "end marker");
}

TEST_F(OverlayWakeline, StoreDemonstrationDrawsNoneButKeepsTheFlag) {
  WAKELINE* p = pWakeline(4, {{-2000, 0}, {2000, 0}});
  test_settings::Publish(KEY_CCST, 6, D_UNSIGNED32);
  test_settings::Publish(KEY_IPCG, TRUE);
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  EXPECT_EQ(count(own()), 0);
  EXPECT_FALSE(bAnyIconPixel());
  EXPECT_EQ(p->tHeader.u32DisplayedOnChart, 1u);
}

TEST_F(OverlayWakeline, ACountBeyondTheRecordDrawsItsPointsAndNoMore) {
  // 352 points on a zigzag east; the count claims far more.
  std::vector<POINT> offs;
  for (S32 i = 0; i < static_cast<S32>(NAV_WAKELINE_POINTS); ++i) offs.push_back({-3500 + i * 20, (i % 2) * 300});
  WAKELINE* p = pWakeline(11, offs);
  p->tHeader.nCount = 100000;
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  EXPECT_EQ(nAlong(offs[330], offs[331], own()), 7);
  vExpectMarker(offs.back(), "end marker on the last point held");
}

}  // namespace
