// Waypoints on the chart: which are drawn (hidden, groups, temporary, other
// units'), which symbol (decluttered, route start, man overboard), names cut
// to the room before a neighbour, the cursor waypoint, and the proximity
// flags: by scale and speed, ten at most with the nearest on top, their
// text, where they fit, and a frame without them when no records can be had.
// The symbols of these kinds have sizes of their own (16 own, 14 another
// unit's, 12 and 10 decluttered, 20 the route's start), so a frame shows
// which one was drawn.
#include <cstdio>

#include "overlay_fixture.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

using namespace ovl;

constexpr COLOR NAME = 0xC618;       // colour-table entry 101
constexpr COLOR TEMP_NAME = 0xA145;  // 102
constexpr COLOR FLAG_TEXT = 0x5AEB;  // 32
constexpr COLOR LABEL_BOX = 0xFFDF;  // 100

class OverlayWaypoint : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    for (const auto& [u32Entry, c] : {std::pair{101u, NAME}, {102u, TEMP_NAME}, {32u, FLAG_TEXT}, {100u, LABEL_BOX}}) {
      COLOR_vSetColorTableSection(u32Entry, 1, &c);
    }
    test_settings::Publish(KEY_SNWD, FALSE);
  }
  static POINT mm(S32 dx, S32 dy) { return POINT{CX + dx, CY + dy}; }
  // The side of the square icon centred (as the overlay centres it) on the offset; 0 when none.
  S32 nIconSideAt(POINT off) const {
    const POINT P = ptExpected(off.x, off.y);
    for (S32 w : {20, 16, 14, 12, 10}) {
      const S32 x = P.x - w / 2 + 1, y = P.y - w / 2;
      if (at(x, y) == ICON_FRAME && at(x + w - 1, y) == ICON_FRAME && !bIconColour(at(x + w, y)) &&
          !bIconColour(at(x - 1, y))) {
        return w;
      }
    }
    return 0;
  }
  // Horizontal extent of a colour in the band of a name beside the offset's icon.
  S32 nNameWidth(POINT off, COLOR c, S32 nRows = 14) const {
    const POINT P = ptExpected(off.x, off.y);
    S32 lo = 10000, hi = -1;
    for (S32 y = P.y - 8; y < P.y - 8 + nRows + 2; ++y) {
      for (S32 x = P.x; x < P.x + 200; ++x) {
        if (at(x, y) == c) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    }
    return hi < 0 ? 0 : hi - lo + 1;
  }
  U16 u16Remote(POINT off, const char* pcName) {
    WAYPOINT w{};
    w.u8Status = WAYPOINT_STATUS_SAVED;
    w.pt = mm(off.x, off.y);
    T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, pcName);
    return T_NAV_TWR_nAddNetworkWaypoint(NAV_NO_ID, &w, 1);
  }
  void vDraw() { T_NAV_vDrawChartOverlay(&m_nvi, TRUE, FALSE); }
};

TEST_F(OverlayWaypoint, HiddenAndGroupRulesDecideWhichAreDrawn) {
  struct SHOW_CASE {
    const char* pcName;
    U8 u8Status;
    bool bHide, bRemote, bInVisibleGroup;
    S32 nSide;
  };
  const SHOW_CASE cases[] = {
      {"saved in a visible group", WAYPOINT_STATUS_SAVED, false, false, true, 16},
      {"hidden", WAYPOINT_STATUS_SAVED, true, false, true, 0},
      {"saved outside every visible group", WAYPOINT_STATUS_SAVED, false, false, false, 0},
      {"temporary outside every group", WAYPOINT_STATUS_TEMPORARY, false, false, false, 16},
      {"man overboard outside every group", WAYPOINT_STATUS_MOB, false, false, false, 0},
      {"another unit's", WAYPOINT_STATUS_SAVED, false, true, false, 14},
  };
  S32 i = 0;
  std::vector<U16> ids;
  for (const auto& k : cases) {
    const POINT off{-3000 + 1200 * i++, 0};
    ids.push_back(k.bRemote ? u16Remote(off, "X") : u16Waypoint(mm(off.x, off.y), "X", k.u8Status, 0, k.bHide));
  }
  // No group holds them: the rebuild clears every flag; then those of the
  // visible group's members are set.
  T_NAV_GROUP_vCheckWaypointInVisibleGroup();
  for (size_t n = 0; n < ids.size(); ++n) {
    if (!cases[n].bRemote && cases[n].bInVisibleGroup) T_NAV_GROUP_vSetWaypointVisible(T_NAV_TWR_u32IdSlot(ids[n]));
  }
  vDraw();
  i = 0;
  for (const auto& k : cases) {
    const POINT off{-3000 + 1200 * i++, 0};
    EXPECT_EQ(nIconSideAt(off), k.nSide) << k.pcName;
  }
}

TEST_F(OverlayWaypoint, DeclutteredRouteStartAndManOverboardSymbols) {
  test_settings::Publish(KEY_SNWD, TRUE);
  m_nvi.ptBoatMM = mm(0, -2000);
  const U16 idOwn = u16Waypoint(mm(-2000, 0), "OWN");
  const U16 idRemote = u16Remote({-1000, 0}, "RMT");
  const U16 idMOB = u16Waypoint(mm(0, 0), "MOB", WAYPOINT_STATUS_MOB, MOB_ICON);
  const U16 idStart = u16Waypoint(mm(1000, 0), "START");
  const U16 idPlain = u16Waypoint(mm(2000, 0), "PLAIN");
  S32* pTable = T_NAV_TWR_pGetDeclutterWaypointTable(FALSE);
  for (U16 id : {idOwn, idRemote, idMOB}) pTable[id] = NAV_DECLUTTER_OVERLAP;
  pTable[idStart] = pTable[idPlain] = NAV_DECLUTTER_NONE;
  vCurrentRoute({idStart, idPlain}, 1);
  vDraw();
  EXPECT_EQ(nIconSideAt({-2000, 0}), 12);  // decluttered, own
  EXPECT_EQ(nIconSideAt({-1000, 0}), 10);  // decluttered, another unit's
  EXPECT_EQ(nIconSideAt({0, 0}), 16);      // man overboard keeps its symbol...
  EXPECT_GT(nNameWidth({0, 0}, NAME), 0);  // ...and its name
  EXPECT_EQ(nNameWidth({-2000, 0}, NAME), 0);
  EXPECT_EQ(nIconSideAt({1000, 0}), 20);  // the route's origin
  EXPECT_EQ(nIconSideAt({2000, 0}), 16);
}

TEST_F(OverlayWaypoint, NamesAreCutToTheRoomBeforeTheNeighbourOnlyWhileDecluttering) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const S32 nFull = static_cast<S32>(G_STRING_u32GetWidth(pFont, "LONGERNAME1"));
  const S32 nDots = static_cast<S32>(G_STRING_u32GetWidth(pFont, "..."));
  const U16 id = u16Waypoint(mm(0, 0), "LONGERNAME1");
  S32* pTable = T_NAV_TWR_pGetDeclutterWaypointTable(FALSE);
  struct ROOM_CASE {
    bool bDeclutter;
    S32 nRoomPixels;
    S32 nMin, nMax;  // the name's drawn width
  };
  // Drawn widths lack the last character's spacing.
  const ROOM_CASE cases[] = {
      {false, 30, nFull - 6, nFull},                   // never cut without decluttering
      {true, 400, nFull - 6, nFull},                   // room enough
      {true, 16 + nDots + 30, nDots + 1, nDots + 30},  // cut, with "..."
      {true, 16 + nDots - 1, 0, 0},                    // not even "..." fits
  };
  for (const auto& k : cases) {
    vClear();
    test_settings::Publish(KEY_SNWD, k.bDeclutter ? TRUE : FALSE);
    pTable[id] = static_cast<S32>((static_cast<S64>(k.nRoomPixels) << 20) / PPM);
    vDraw();
    const S32 w = nNameWidth({0, 0}, NAME);
    EXPECT_GE(w, k.nMin) << k.bDeclutter << " " << k.nRoomPixels;
    EXPECT_LE(w, k.nMax) << k.bDeclutter << " " << k.nRoomPixels;
  }
}

TEST_F(OverlayWaypoint, CursorWaypointIsBoxedInItsStatusColour) {
  for (const auto& [u8Status, c] : {std::pair<U8, COLOR>{WAYPOINT_STATUS_SAVED, NAME}, {WAYPOINT_STATUS_TEMPORARY, TEMP_NAME}}) {
    vClear();
    T_NAV_TWR_vClearTables();
    const U16 id = u16Waypoint(mm(500, 500), "CUR", u8Status);
    test_settings::Publish(KEY_ICWP, id, D_UNSIGNED32);
    T_NAV_vRenderCursorWaypoint(&m_nvi, FALSE);
    EXPECT_EQ(nIconSideAt({500, 500}), 16);
    EXPECT_GT(nNameWidth({500, 500}, c, 19), 0) << int{u8Status};
    EXPECT_GT(nNameWidth({500, 500}, LABEL_BOX, 19), nNameWidth({500, 500}, c, 19));
  }
  // Not drawn in the inactive pane of a chart-plus-chart split.
  vClear();
  T_NAV_vDrawChartOverlay(&m_nvi, FALSE, FALSE);
  EXPECT_EQ(count(LABEL_BOX), 0);
}

TEST_F(OverlayWaypoint, FlagTextsFollowTheDistanceUnits) {
  struct TEXT_CASE {
    U32 u32Units;
    double dMetres;
    const char* pcText;
  };
  const TEXT_CASE cases[] = {
      {U_KM, 1200.0, "1.20km"},        {U_KM, 800.0, "800m"},         {U_STAT_MILES, 300.0, "984ft"},
      {U_STAT_MILES, 2000.0, "1.24sm"}, {U_NAUT_MILES_M, 999.0, "999m"}, {U_NAUT_MILES_M, 1852.0, "1.00nm"},
      {U_NAUT_MILES_FT, 200.0, "656ft"}, {U_NAUT_MILES_FT, 300.0, "0.16nm"}, {U_MPS, 1852.0, "1.85km"},
      {U_KM, 5.0, "  5m"},
  };
  for (const auto& k : cases) {
    test_settings::Publish(KEY_SUDS, k.u32Units, D_UNSIGNED32);
    char ac[32];
    T_NAV_vFormatProximityDistance(k.dMetres, ac, sizeof ac);
    EXPECT_STREQ(ac, k.pcText) << k.u32Units << " " << k.dMetres;
  }
}

class OverlayFlags : public OverlayWaypoint {
 protected:
  void SetUp() override {
    OverlayWaypoint::SetUp();
    test_settings::Publish(KEY_SNWP, TRUE);
  }
};

TEST_F(OverlayFlags, FlagsStopAtScaleSeventeenAndAboveFifteenMetresPerSecond) {
  (void)u16Waypoint(mm(-1000, -1000), "A");
  struct PROX_CASE {
    S32 nScale;
    float fSpeed;
    bool bFlags;
  };
  const PROX_CASE cases[] = {{16, 0.0f, true}, {17, 0.0f, false}, {16, 15.0f, true}, {16, 15.5f, false}};
  for (const auto& k : cases) {
    vClear();
    m_nvi.nChartScale = k.nScale;
    test_settings::PublishF(KEY_ISPD, k.fSpeed, D_FLOAT);
    vDraw();
    EXPECT_EQ(count(FLAG_TEXT) > 0, k.bFlags) << k.nScale << " " << k.fSpeed;
  }
}

TEST_F(OverlayFlags, TenAtMostAndTheNearestOnTop) {
  // Ten waypoints in a column north-east of the boat, 40 m apart, so that
  // each flag overlaps the next; two more far off to the south-west.
  test_settings::Publish(KEY_SUDS, U_MPS, D_UNSIGNED32);  // distances as "%.2fkm"
  for (S32 i = 0; i < 10; ++i) (void)u16Waypoint(mm(300, 200 + 40 * i), "W");
  for (S32 i = 0; i < 2; ++i) (void)u16Waypoint(mm(-3000, -2000 + 500 * i), "FAR");
  vDraw();
  EXPECT_EQ(T_NAV_u32ProximityCount(), 10u);
  const std::vector<COLOR> frame = m_pixels;
  // The nearest waypoint's flag drawn alone, with the ground distance at
  // the view's latitude: every one of its text pixels shows in the full
  // frame, so no other flag was drawn over it.
  vClear();
  const POINT P = ptExpected(300, 200);
  const float fDistance = static_cast<float>(std::hypot(300.0, 200.0) / (U_NAV_u16ScalingMMPerKm(CY) / 1024.0));
  T_NAV_vDrawProximityFlag(&m_nvi, &P, fDistance);
  int nText = 0, nShown = 0;
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    if (m_pixels[i] != FLAG_TEXT) continue;
    ++nText;
    nShown += frame[i] == FLAG_TEXT;
  }
  EXPECT_GT(nText, 10);
  EXPECT_EQ(nShown, nText);
  // The two far ones, the eleventh and twelfth, have no flags.
  for (S32 i = 0; i < 2; ++i) {
    const POINT F = ptExpected(-3000, -2000 + 500 * i);
    for (S32 y = F.y - 30; y < F.y + 30; ++y) {
      for (S32 x = F.x - 60; x < F.x + 60; ++x) {
        ASSERT_NE(frame[static_cast<size_t>(testpng::H - 1 - y) * testpng::W + x], FLAG_TEXT) << i;
      }
    }
  }
}

TEST_F(OverlayFlags, WithTheCursorActiveFlagsMeasureFromTheCursor) {
  test_settings::Publish(KEY_SUDS, U_MPS, D_UNSIGNED32);
  (void)u16Waypoint(mm(300, 200), "W");
  m_nvi.bCursorActive = TRUE;
  m_nvi.ptBoatMM = mm(-40000, 0);  // the boat far away; the cursor at the centre
  vDraw();
  const std::vector<COLOR> frame = m_pixels;
  vClear();
  const POINT P = ptExpected(300, 200);
  const float fDistance = static_cast<float>(std::hypot(300.0, 200.0) / (U_NAV_u16ScalingMMPerKm(CY) / 1024.0));
  T_NAV_vDrawProximityFlag(&m_nvi, &P, fDistance);
  int nText = 0, nShown = 0;
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    if (m_pixels[i] != FLAG_TEXT) continue;
    ++nText;
    nShown += frame[i] == FLAG_TEXT;
  }
  EXPECT_GT(nText, 10);
  EXPECT_EQ(nShown, nText);
}

TEST_F(OverlayFlags, FlagsFlipAwayFromTheRightAndTopEdges) {
  struct FLIP_CASE {
    POINT px;        // the waypoint's pixel
    bool bCursor;
    S32 nSideX;      // where the flag's text lies: +1 right of the waypoint, -1 left
    S32 nSideY;      // +1 above, -1 below
  };
  const FLIP_CASE cases[] = {
      {{300, 200}, false, 1, 1},
      {{760, 200}, false, -1, 1},
      {{300, 465}, false, 1, -1},
      {{760, 465}, false, -1, -1},
      {{300, 420}, true, 1, -1},  // below the cursor's information
      {{300, 420}, false, 1, 1},
  };
  for (const auto& k : cases) {
    vClear();
    m_nvi.bCursorActive = k.bCursor ? TRUE : FALSE;
    T_NAV_vDrawProximityFlag(&m_nvi, &k.px, 800.0f);
    S32 sx = 0, sy = 0, n = 0;
    for (S32 y = 0; y < testpng::H; ++y) {
      for (S32 x = 0; x < testpng::W; ++x) {
        if (at(x, y) != FLAG_TEXT) continue;
        sx += x > k.px.x ? 1 : -1;
        sy += y > k.px.y ? 1 : -1;
        ++n;
      }
    }
    ASSERT_GT(n, 0) << k.px.x << "," << k.px.y;
    EXPECT_EQ(sx > 0 ? 1 : -1, k.nSideX) << k.px.x << "," << k.px.y;
    EXPECT_EQ(sy > 0 ? 1 : -1, k.nSideY) << k.px.x << "," << k.px.y;
  }
  // A pane too small for any flag draws none.
  vClear();
  m_pFrame->s32ClipRight = 20;
  const POINT pt{10, 200};
  T_NAV_vDrawProximityFlag(&m_nvi, &pt, 800.0f);
  EXPECT_EQ(count(FLAG_TEXT), 0);
}

TEST_F(OverlayFlags, WithoutRecordsTheFlagsAreSkippedAndTheRestIsDrawn) {
  (void)u16Waypoint(mm(-1000, -1000), "A");
  T_NAV_vSetProximityAllocator([](U32) -> void* { return nullptr; });
  vDraw();
  EXPECT_EQ(count(FLAG_TEXT), 0);
  EXPECT_EQ(nIconSideAt({-1000, -1000}), 16);
  EXPECT_GT(nNameWidth({-1000, -1000}, NAME), 0);
}

}  // namespace
