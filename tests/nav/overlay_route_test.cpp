// Routes on the chart: the clipped polyline's cases, the current route's
// passed, active and remaining legs, continuous navigation and man
// overboard, skipped legs of a travelled route, the cursor line, the saved
// routes with the travelled and the highlighted one, their names, and the
// route of the pop-up chart.
#include "overlay_fixture.h"

namespace {

using namespace ovl;

class OverlayRoute : public OverlayTest {
 protected:
  static POINT mm(S32 dx, S32 dy) { return POINT{CX + dx, CY + dy}; }
  // Pixels of the colour along the segment between two offsets, ends excluded.
  int nAlong(POINT a, POINT b, COLOR c) const {
    const POINT pa = ptExpected(a.x, a.y), pb = ptExpected(b.x, b.y);
    int n = 0;
    for (int i = 2; i <= 8; ++i) {
      const S32 x = pa.x + (pb.x - pa.x) * i / 10, y = pa.y + (pb.y - pa.y) * i / 10;
      n += bNear(x, y, c);
    }
    return n;
  }
  // The current route over waypoints at the offsets (hidden, so that only
  // the lines show), heading for point nTarget.
  void vRoute(std::initializer_list<POINT> offs, S32 nTarget) {
    std::vector<U16> ids;
    for (const POINT& o : offs) ids.push_back(u16Waypoint(mm(o.x, o.y), "R", WAYPOINT_STATUS_SAVED, 0, true));
    vCurrentRoute(ids, nTarget);
  }
};

struct POLY_CASE {
  const char* pcName;
  std::vector<POINT> pts;  // offsets, metres
  std::vector<POINT> lit;  // pixels that must show the colour
  std::vector<POINT> dark; // pixels that must not
};

TEST_F(OverlayRoute, PolylineCutsAtTheSquareAndMovesThePenAfterACut) {
  // 0.1 pixel per metre: the square is 7,999 m each side of the centre.
  const POLY_CASE cases[] = {
      {"both ends beyond the right edge", {{9000, -3000}, {12000, 2000}}, {}, {}},
      {"missing the square's corner", {{-17000, 0}, {0, 17000}}, {}, {}},
      {"crossing the whole square", {{-20000, 0}, {20000, 0}}, {{1, 240}, {400, 240}, {798, 240}}, {}},
      {"a cut end, then a pen move", {{0, 0}, {20000, 0}, {0, 1000}}, {{600, 240}, {700, 325}}, {{700, 302}}},
      {"inside throughout", {{-1000, -1000}, {1000, 1000}, {2000, -500}}, {{350, 190}, {450, 290}, {550, 265}}, {}},
  };
  for (const auto& k : cases) {
    vClear();
    (void)gr_SetColor(&m_nvi.GrContext, 21);
    std::vector<POINT> pts = k.pts;
    T_NAV_vRenderPolyLineMM(pts.data(), static_cast<S32>(pts.size()), &m_nvi, FALSE);
    if (k.lit.empty()) {
      EXPECT_EQ(count(REMAINING), 0) << k.pcName;
    }
    for (const POINT& p : k.lit) EXPECT_TRUE(bNear(p.x, p.y, REMAINING)) << k.pcName << " at " << p.x << "," << p.y;
    for (const POINT& p : k.dark) EXPECT_FALSE(bNear(p.x, p.y, REMAINING)) << k.pcName << " at " << p.x << "," << p.y;
  }
}

TEST_F(OverlayRoute, LegsArePassedActiveAndRemaining) {
  const POINT offs[5] = {{-2000, 0}, {-1000, 500}, {0, 0}, {1000, 500}, {2000, 0}};
  vRoute({offs[0], offs[1], offs[2], offs[3], offs[4]}, 3);
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), &m_nvi, FALSE);
  // The leg from the origin is gone once passed.
  EXPECT_EQ(nAlong(offs[0], offs[1], PASSED) + nAlong(offs[0], offs[1], ACTIVE), 0);
  EXPECT_EQ(nAlong(offs[1], offs[2], PASSED), 7);
  EXPECT_EQ(nAlong(offs[2], offs[3], ACTIVE), 7);
  EXPECT_EQ(nAlong(offs[3], offs[4], REMAINING), 7);
  EXPECT_EQ(m_nvi.GrContext.DrTool, STD_PEN);  // the pen restored
  EXPECT_EQ(m_nvi.GrContext.PixelSize, 1);

  // Under the autopilot the active leg takes its colour.
  vClear();
  test_settings::Publish(KEY_KVNE, TRUE);
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), &m_nvi, FALSE);
  EXPECT_EQ(nAlong(offs[2], offs[3], COLOR_vGetPivoraColorDef(19)), 7);

  // Started in the middle: the active leg runs from the origin to INIP.
  vClear();
  test_settings::Publish(KEY_KVNE, FALSE);
  T_NAV_psRouteState()->bStartedRouteInMiddle = TRUE;
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), &m_nvi, FALSE);
  EXPECT_EQ(nAlong(offs[0], offs[3], ACTIVE), 7);
}

TEST_F(OverlayRoute, FirstLegActiveShowsNoPassedLegs) {
  vRoute({{-2000, 0}, {0, 600}, {2000, 0}}, 1);
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), &m_nvi, FALSE);
  EXPECT_EQ(count(PASSED), 0);
  EXPECT_EQ(nAlong({-2000, 0}, {0, 600}, ACTIVE), 7);
  EXPECT_EQ(nAlong({0, 600}, {2000, 0}, REMAINING), 7);
}

TEST_F(OverlayRoute, ContinuousNavigationIsOneLineFromTheBoatExceptDuringManOverboard) {
  vRoute({{-2000, 0}, {0, 600}, {2000, 0}}, 1);
  m_nvi.ptBoatMM = mm(-1000, -1500);
  test_settings::Publish(KEY_CCNC, TRUE);
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), &m_nvi, FALSE);
  EXPECT_EQ(nAlong({-1000, -1500}, {2000, 0}, LIMITS), 7);
  EXPECT_EQ(count(ACTIVE) + count(REMAINING), 0);

  vClear();
  T_NAV_MOB_vTestSet(0);
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), &m_nvi, FALSE);
  EXPECT_EQ(count(LIMITS), 0);
  EXPECT_EQ(nAlong({-2000, 0}, {0, 600}, ACTIVE), 7);

  // Without its last waypoint nothing at all is drawn.
  vClear();
  T_NAV_vResetMOB();
  const ROUTE* pRoute = T_NAV_pGetCurrentRoute();
  T_NAV_pGetWaypoint(pRoute->anWaypoint[2])->u8Status = WAYPOINT_STATUS_FREE;
  m_nvi.bCursorActive = TRUE;
  T_NAV_vRenderRoute(pRoute, &m_nvi, FALSE);
  EXPECT_EQ(std::count(m_pixels.begin(), m_pixels.end(), BACKGROUND), static_cast<long>(m_pixels.size()));
}

TEST_F(OverlayRoute, SkippedLegsOfATravelledRouteAreGrey) {
  // The stored route A B C D; the current route skipped B.
  const POINT A{-2000, -500}, B{-1000, 800}, C{500, -300}, D{2000, 600};
  vRoute({A, C, D}, 1);
  const ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  ROUTE* pStored = T_NAV_pGetRoute(4);
  pStored->nCount = 4;
  pStored->bHide = 1;
  pStored->anWaypoint[0] = pCurrent->anWaypoint[0];
  pStored->anWaypoint[1] = u16Waypoint(mm(B.x, B.y), "B", WAYPOINT_STATUS_SAVED, 0, true);
  pStored->anWaypoint[2] = pCurrent->anWaypoint[1];
  pStored->anWaypoint[3] = pCurrent->anWaypoint[2];
  T_NAV_psRouteState()->pCurrentRoute = pStored;
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), &m_nvi, FALSE);
  EXPECT_EQ(nAlong(A, B, PASSED), 7);
  EXPECT_EQ(nAlong(B, C, PASSED), 7);
  EXPECT_EQ(nAlong(C, D, PASSED), 0);
}

TEST_F(OverlayRoute, CursorLineIsDashedFromTheRouteEndToTheCursor) {
  vRoute({{-2000, 0}, {-1000, 2000}}, 1);
  m_nvi.bCursorActive = TRUE;
  m_nvi.CenterOffset = POINT{600, 100};
  m_nvi.ptCenterMM = mm(2000, -1400);  // the cursor
  T_NAV_vRenderRoute(T_NAV_pGetCurrentRoute(), &m_nvi, FALSE);
  const POINT end = ptExpected(-3000, 3400);  // the route's end relative to the cursor
  int nLit = 0, nDark = 0;
  for (int i = 5; i <= 95; ++i) {
    const S32 x = end.x + (600 - end.x) * i / 100, y = end.y + (100 - end.y) * i / 100;
    (at(x, y) == REMAINING ? nLit : nDark)++;
  }
  EXPECT_GT(nLit, 20);
  EXPECT_GT(nDark, 20);  // dashes and gaps
  EXPECT_FALSE(m_nvi.GrContext.ptrnattrib.status);
}

TEST_F(OverlayRoute, SavedRoutesLeaveOutTheTravelledOneAndHighlightTheCursorsRoute) {
  const COLOR NAME = 0xC618;
  COLOR_vSetColorTableSection(101, 1, &NAME);
  const COLOR HIGHLIGHT = 0x07FF;
  COLOR_vSetColorTableSection(40, 1, &HIGHLIGHT);
  const POINT r0[2] = {{-2000, 1000}, {-500, 2000}}, r1[2] = {{500, -1000}, {2000, -2000}};
  for (U16 n : {U16{0}, U16{1}}) {
    ROUTE* p = T_NAV_pGetRoute(n);
    const POINT* offs = n == 0 ? r0 : r1;
    p->nCount = 2;
    p->u32DateTime = 1000 + n;
    T_NAV_TWR_vCopyName(p->sName, sizeof p->sName, n == 0 ? "ROUTE0" : "ROUTE1");
    for (int i = 0; i < 2; ++i) p->anWaypoint[i] = u16Waypoint(mm(offs[i].x, offs[i].y), "W", WAYPOINT_STATUS_SAVED, 0, true);
  }
  // Whether each route shows, and route 1 highlighted; the cursor
  // waypoint's label may cover the start of route 1.
  struct SAVED_CASE {
    S32 nTravelled;
    bool bCursorOnRoute1;
    bool b0, b1, bHighlight;
  };
  const SAVED_CASE cases[] = {
      {-1, false, true, true, false},
      {0, false, false, true, false},
      {1, true, true, false, false},  // the travelled route is not drawn highlighted either
      {-1, true, true, true, true},
  };
  for (const auto& k : cases) {
    vClear();
    test_settings::PublishS(KEY_CCRT, k.nTravelled);
    test_settings::Publish(KEY_ICWP, k.bCursorOnRoute1 ? T_NAV_pGetRoute(1)->anWaypoint[0] : NAV_NO_ID, D_UNSIGNED32);
    T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
    EXPECT_EQ(nAlong(r0[0], r0[1], 0x0008), k.b0 ? 7 : 0) << k.nTravelled;
    const int n1 = nAlong(r1[0], r1[1], 0x0008), nHigh = nAlong(r1[0], r1[1], HIGHLIGHT);
    EXPECT_EQ(n1 + nHigh >= 4, k.b1) << k.nTravelled;
    EXPECT_EQ(nHigh >= 4 && n1 == 0, k.bHighlight) << k.nTravelled;
    if (!k.b1) {
      EXPECT_EQ(n1 + nHigh, 0) << k.nTravelled;
    }
  }
  // Names beside each route's first waypoint, 16 right and 37 down of it.
  vClear();
  test_settings::PublishS(KEY_CCRT, -1);
  test_settings::Publish(KEY_ICWP, NAV_NO_ID, D_UNSIGNED32);
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  const POINT n0 = ptExpected(r0[0].x, r0[0].y);
  bool bName = false;
  for (S32 y = n0.y - 37; y < n0.y - 37 + 14; ++y) {
    for (S32 x = n0.x + 16; x < n0.x + 60; ++x) bName = bName || at(x, y) == NAME;
  }
  EXPECT_TRUE(bName);
  // A route whose first waypoint lies beyond the pane still shows its line.
  ROUTE* p2 = T_NAV_pGetRoute(2);
  p2->nCount = 2;
  p2->anWaypoint[0] = u16Waypoint(mm(-9000, -1800), "W", WAYPOINT_STATUS_SAVED, 0, true);
  p2->anWaypoint[1] = u16Waypoint(mm(1000, -1800), "W", WAYPOINT_STATUS_SAVED, 0, true);
  vClear();
  T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE);
  for (S32 x = 20; x <= 460; x += 40) EXPECT_TRUE(bNear(x, 60, 0x0008)) << x;
}

TEST_F(OverlayRoute, PopupChartDrawsTheListedRoute) {
  ROUTE* p = T_NAV_pGetRoute(7);
  p->nCount = 2;
  p->anWaypoint[0] = u16Waypoint(mm(-1500, 0), "A", WAYPOINT_STATUS_SAVED, 0, true);
  p->anWaypoint[1] = u16Waypoint(mm(1500, 0), "B", WAYPOINT_STATUS_SAVED, 0, true);
  const U16 aItems[] = {T_NAV_TWR_u16MakeRouteId(7), NAV_NO_ID};
  T_NAV_vDrawChartTwrSelected(&m_nvi, aItems);
  EXPECT_EQ(nAlong({-1500, 0}, {1500, 0}, REMAINING), 7);
}

}  // namespace
