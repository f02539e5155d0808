// The navigation readouts on the frame (written as PNG and read back): the
// two-value boxes blank while neither navigation nor the autopilot runs and
// their contour-mode readouts, the position box's blink and its silence
// before the first fix, the highway view's big-digit layer in one column or
// two with the destination bar, its blank depth box with the sonar off, and
// the destination's text by what the unit or the autopilot navigates to.
#include <cstring>
#include <string>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_semaphores.h"
#include "nav/t_nav_infobox.h"
#include "overlay_fixture.h"
#include "runtime/l_sema.h"
#include "ui/t_info.h"

namespace {

using namespace ovl;

// The readout entries, each given a colour of its own.
constexpr COLOR PANEL = 0x0C63;      // 128: panel ground
constexpr COLOR SEPARATOR = 0x39C7;  // 129
constexpr COLOR TEXT = 0xFFE0;       // 131: text on the white bars

class NavInfoBox : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    vBlink(true);
    for (const auto& [u32Entry, c] : {std::pair<U32, COLOR>{128, PANEL}, {129, SEPARATOR}, {131, TEXT}}) {
      COLOR_vSetColorTableSection(u32Entry, 1, &c);
    }
    test_settings::Publish(KEY_SUDS, U_NAUT_MILES_FT, D_UNITS);
    test_settings::Publish(KEY_SUSP, U_KNOTS, D_UNITS);
    test_settings::Publish(KEY_SUHD, U_DEG_TRUE, D_UNITS);
    test_settings::Publish(KEY_YUDP, U_METRES, D_UNITS);
    test_settings::Publish(KEY_SIPF, F_DD_MM_MMM, D_UNSIGNED32);
  }
  void TearDown() override {
    vBlink(true);
    T_PIVORA_vStandInSet(T_PIVORA_STANDIN_STATE{});
    // The blink's one-second work asks for frames; nobody here draws them.
    while (L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0) == lsSUCCESS) {
    }
    OverlayTest::TearDown();
  }
  static void vBlink(bool bOn) {
    while ((T_INFO_bBlinkState() != FALSE) != bOn) T_INFO_vHandleTimer();
  }
  // A readout descriptor naming the key of a live value.
  static void vDescriptor(FOURCHARID idBox, FOURCHARID idValue) {
    (void)H_DATABASE_bUpdateEverythingU32(idBox, idValue, P_NORMAL, D_FCID, nullptr, DB_NEVER_TIMES_OUT);
  }
  // The navigation readouts with values, as the navigation task leaves them.
  static void vNavigationValues() {
    test_settings::PublishF(KEY_IXTE, 42.0f, D_DISTANCE);
    test_settings::PublishF(KEY_IDTG, 3704.0f, D_DISTANCE);
    test_settings::PublishF(KEY_IDST, 9260.0f, D_DISTANCE);
    test_settings::PublishS(KEY_ITTG, 754, D_TIME);
    test_settings::PublishS(KEY_IETM, 3906, D_TIME);
    test_settings::PublishF(KEY_ISPD, 5.1f, D_SPEED);
  }
  [[nodiscard]] bool bBlank() const {
    return std::all_of(m_pixels.begin(), m_pixels.end(), [](COLOR c) { return c == BACKGROUND; });
  }
  // Pixels of a colour in a rectangle (lower-left x, y; width, height).
  [[nodiscard]] int nIn(COLOR c, S32 x, S32 y, S32 w, S32 h) const {
    int n = 0;
    for (S32 j = y; j < y + h; ++j) {
      for (S32 i = x; i < x + w; ++i) n += at(i, j) == c;
    }
    return n;
  }
  void vReadBack(const char* pcPng) {
    std::vector<U16> back;
    ASSERT_TRUE(testpng::bReadPng(sWritePng(pcPng), back));
    ASSERT_EQ(back, m_pixels);
  }
  std::vector<COLOR> aFrame(void (*pfDraw)(BITMAP*, POINT*, VIB_DIRECTION, U32)) {
    vClear();
    POINT pt{100, 100};
    pfDraw(m_pFrame, &pt, VIBD_DOWN, 0);
    return m_pixels;
  }
};

TEST_F(NavInfoBox, TwoValueBoxesShowOnlyWhileNavigatingAndSwapReadoutsInContourMode) {
  vNavigationValues();
  using DRAW = void (*)(BITMAP*, POINT*, VIB_DIRECTION, U32);
  const DRAW apf[] = {IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox, IBRF_vRenderTimeToGoOverSpeedInfoBox};
  for (const DRAW pf : apf) {
    (void)aFrame(pf);
    EXPECT_TRUE(bBlank()) << "neither navigation nor the autopilot runs";
  }
  test_settings::Publish(KEY_INIP, 1, D_UNSIGNED32);
  for (const DRAW pf : apf) {
    (void)aFrame(pf);
    vReadBack("infobox_dual.png");
    EXPECT_EQ(nIn(SEPARATOR, 104, 146, 148, 2), 148 * 2) << "the divider";
    EXPECT_GT(nIn(TEXT, 100, 148, 156, 46), 20) << "the upper readout";
    EXPECT_GT(nIn(TEXT, 100, 100, 156, 46), 20) << "the lower readout";
    EXPECT_EQ(nIn(TEXT, 0, 0, 800, 100) + nIn(TEXT, 0, 194, 800, 286), 0) << "nothing outside the box";
  }
  // The autopilot following a contour: distance travelled and elapsed time
  // stand in for distance and time to go.
  test_settings::Publish(KEY_INIP, 0, D_UNSIGNED32);
  test_settings::Publish(KEY_KVNO, TRUE);
  test_settings::Publish(KEY_KVMD, 9, D_UNSIGNED32);
  const auto aDual = [this](const char (&u)[5], const char (&l)[5]) {
    vClear();
    POINT pt{100, 100};
    vRenderDualInfoBox2(m_pFrame, &pt, 0, MAKE_FCID(u), MAKE_FCID(l));
    return m_pixels;
  };
  EXPECT_EQ(aFrame(IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox), aDual("IXTE", "IDST"));
  EXPECT_NE(aFrame(IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox), aDual("IXTE", "IDTG"));
  EXPECT_EQ(aFrame(IBRF_vRenderTimeToGoOverSpeedInfoBox), aDual("IETM", "ISPD"));
  EXPECT_NE(aFrame(IBRF_vRenderTimeToGoOverSpeedInfoBox), aDual("ITTG", "ISPD"));
  test_settings::Publish(KEY_KVMD, 1, D_UNSIGNED32);
  EXPECT_EQ(aFrame(IBRF_vRenderTimeToGoOverSpeedInfoBox), aDual("ITTG", "ISPD"));
}

// The two-value boxes while navigating, as a user sees them: each value with
// its units beside it and its title in the top right corner of its half.
TEST_F(NavInfoBox, TwoValueBoxesGolden) {
  vNavigationValues();
  test_settings::Publish(KEY_INIP, 1, D_UNSIGNED32);
  POINT pt{100, 100};
  IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(m_pFrame, &pt, VIBD_DOWN, 0);
  pt = POINT{300, 100};
  IBRF_vRenderTimeToGoOverSpeedInfoBox(m_pFrame, &pt, VIBD_DOWN, 0);
  testpng::vCheckGolden("nav", "infobox_dual_navigating", m_pixels);
}

TEST_F(NavInfoBox, PositionBlinksWhenInvalidAndIsSilentBeforeTheFirstFix) {
  (void)aFrame(IBRF_vRenderPositionInfoBox);
  EXPECT_TRUE(bBlank()) << "no fix ever: not even the bar";
  test_settings::PublishF(KEY_ILTD, 47.5f, D_POSITION_LAT);
  test_settings::PublishF(KEY_ILND, -122.25f, D_POSITION_LON);
  (void)aFrame(IBRF_vRenderPositionInfoBox);
  vReadBack("infobox_position.png");
  const int nLat = nIn(TEXT, 100, 148, 156, 46), nLon = nIn(TEXT, 100, 100, 156, 48);
  EXPECT_GT(nLat, 30);
  EXPECT_GT(nLon, 30);
  const std::vector<COLOR> valid = m_pixels;
  // The fix times out: the texts show in the blink's on phase only, on their bar.
  test_settings::PublishF(KEY_ILTD, 47.5f, D_POSITION_LAT, 4);
  test_settings::PublishF(KEY_ILND, -122.25f, D_POSITION_LON, 4);
  H_DATABASE_vTestAdvanceClock(10);
  EXPECT_EQ(aFrame(IBRF_vRenderPositionInfoBox), valid) << "on phase";
  vBlink(false);
  (void)aFrame(IBRF_vRenderPositionInfoBox);
  vReadBack("infobox_position_off.png");
  EXPECT_EQ(nIn(TEXT, 0, 0, 800, 480), 0) << "off phase: no text";
  EXPECT_FALSE(bBlank()) << "off phase: the bar stays";
  // A valid latitude over an invalid longitude: the longitude blinks alone.
  test_settings::PublishF(KEY_ILTD, 47.5f, D_POSITION_LAT);
  (void)aFrame(IBRF_vRenderPositionInfoBox);
  EXPECT_EQ(nIn(TEXT, 100, 148, 156, 46), nLat);
  EXPECT_EQ(nIn(TEXT, 100, 100, 156, 48), 0);
  H_DATABASE_vTestAdvanceClock(-10);
}

TEST_F(NavInfoBox, TimeBoxesNeedTheClock) {
  H_DATABASE_vDeleteEntry(MAKE_FCID("IDTM"));
  for (auto pf : {IBRF_vRenderTimeDateInfoBox, IBRF_vRenderTimeOnlyInfoBox}) {
    (void)aFrame(pf);
    EXPECT_TRUE(bBlank());
  }
  test_settings::Publish(KEY_IDTM, 1700000000u, D_UNSIGNED32);
  for (auto pf : {IBRF_vRenderTimeDateInfoBox, IBRF_vRenderTimeOnlyInfoBox}) {
    (void)aFrame(pf);
    EXPECT_GT(nIn(TEXT, 100, 148, 156, 46), 30) << "upper half: the time or the title";
    EXPECT_GT(nIn(TEXT, 100, 100, 156, 46), 30) << "lower half: the date or the large time";
    EXPECT_EQ(nIn(TEXT, 0, 0, 800, 100) + nIn(TEXT, 0, 194, 800, 286), 0);
  }
}

class BigDigits : public NavInfoBox {
 protected:
  void SetUp() override {
    NavInfoBox::SetUp();
    vDescriptor(KEY_BDEP, KEY_IDEP);
    vDescriptor(KEY_BHDG, KEY_IHDG);
    vDescriptor(KEY_BSPD, KEY_ISPD);
    vDescriptor(KEY_BTTG, KEY_ITTG);
    vDescriptor(KEY_BXTE, KEY_IXTE);
    vDescriptor(KEY_BBRG, KEY_IBRG);
    vDescriptor(KEY_BDTG, KEY_IDTG);
    (void)H_DATABASE_bUpdateEverythingVoidPointer(MAKE_FCID("BPOS"),
                                                  reinterpret_cast<void*>(IBRF_vRenderPositionInfoBox), P_NORMAL,
                                                  D_POINTER, nullptr, DB_NEVER_TIMES_OUT);
    vNavigationValues();
    test_settings::PublishF(KEY_IDEP, 12.3f, D_DEPTH);
    test_settings::PublishF(KEY_IHDG, 212.0f, D_HEADING);
    test_settings::PublishF(KEY_IBRG, 45.0f, D_HEADING);
    test_settings::PublishF(KEY_ILTD, 47.5f, D_POSITION_LAT);
    test_settings::PublishF(KEY_ILND, -122.25f, D_POSITION_LON);
    test_settings::Publish(KEY_ISEN, TRUE);
  }
  void vDraw() {
    vClear();
    T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(m_pFrame, nullptr);
  }
  // The column whose boxes start at x: the separator bar on its right down
  // the whole screen, the lines at the top and bottom rows.
  void vExpectColumn(S32 x, const char* pcWhat) const {
    SCOPED_TRACE(pcWhat);
    EXPECT_EQ(nIn(TEXT, x + 193, 0, 3, 480), 3 * 480) << "the bar right of the boxes";
    EXPECT_EQ(nIn(PANEL, x + 196, 40, 1, 440), 440) << "(the destination bar may cover its foot)";
    EXPECT_EQ(nIn(PANEL, x, 479, 193, 1), 193) << "top row";
    EXPECT_EQ(nIn(PANEL, x, 0, 193, 1), 193) << "bottom row";
    for (const S32 y : {239, 359}) {
      EXPECT_EQ(nIn(SEPARATOR, x + 4, y, 185, 2), 185 * 2) << "the line above the box at " << y - 118;
    }
    for (S32 i = 0; i < 4; ++i) EXPECT_GT(nIn(TEXT, x, 361 - 120 * i, 193, 118), 50) << "box " << i;
  }
};

TEST_F(BigDigits, OneColumnWhenIdleTwoAndTheDestinationBarWhileNavigatingOrHolding) {
  vDraw();
  vReadBack("bigdigits_idle.png");
  vExpectColumn(0, "idle");
  EXPECT_EQ(nIn(TEXT, 196, 0, 604, 480) + nIn(PANEL, 197, 0, 603, 480), 0) << "no second column, no bar";

  const U16 id = u16Waypoint(POINT{CX, CY + 1000}, "DEST");
  vCurrentRoute({u16Waypoint(POINT{CX, CY}, "ORIG"), id}, 1);
  test_settings::Publish(KEY_IDWP, id, D_UNSIGNED32);
  vDraw();
  vReadBack("bigdigits_navigating.png");
  testpng::vCheckGolden("nav", "bigdigits_navigating", m_pixels);
  vExpectColumn(0, "navigating, first column");
  vExpectColumn(196, "navigating, second column");
  int nBar = 0;
  for (S32 y = 0; y < 480; ++y) {
    for (S32 x = 392; x < 800; ++x) nBar += at(x, y) != BACKGROUND;
  }
  EXPECT_GT(nBar, 100) << "the destination bar";

  test_settings::Publish(KEY_INIP, 0, D_UNSIGNED32);
  T_PIVORA_STANDIN_STATE s{};
  s.bHoldfastActive = TRUE;
  s.u16HoldfastIndex = id;
  T_PIVORA_vStandInSet(s);
  vDraw();
  vExpectColumn(196, "holding position");
}

// The big boxes show every value whole: a position in every format (a
// longitude has three digits) and a time to go of hours and minutes. A text
// too wide for its box in the box's font is written in a smaller one instead
// of running past the box's edges. The column is drawn clear of the screen's
// edge, so any spill would show.
TEST_F(BigDigits, ValuesStayInsideTheirBoxes) {
  constexpr FOURCHARID BPOS = MAKE_FCID("BPOS"), BTTG = MAKE_FCID("BTTG");
  struct CASE {
    FOURCHARID fcidBox;
    U32 u32Format;
    float fLat, fLon;
    S32 s32Ttg;
  };
  const CASE aCases[] = {
      {BPOS, F_DD_MM_MMM, 47.5f, -122.25f, 0},      {BPOS, F_DD_MM_MMM, -89.99f, -179.999f, 0},
      {BPOS, F_DD_MM_MMM, 7.5f, 8.25f, 0},          {BPOS, F_DD_DDDDD, -45.12345f, 179.99999f, 0},
      {BPOS, F_DD_MM_SS, 45.1234f, -100.5f, 0},     {BTTG, F_DD_MM_MMM, 0.0f, 0.0f, 754},
      {BTTG, F_DD_MM_MMM, 0.0f, 0.0f, 3599},        {BTTG, F_DD_MM_MMM, 0.0f, 0.0f, 359940},
  };
  constexpr S32 X = 300, Y = 121, W = 193, H = 118;
  for (const CASE& c : aCases) {
    SCOPED_TRACE(testing::Message() << (c.fcidBox == BPOS ? "position" : "time to go") << ", format " << c.u32Format << ", " << c.fLat << ", " << c.fLon
                                    << ", " << c.s32Ttg << " s");
    test_settings::Publish(KEY_SIPF, c.u32Format, D_UNSIGNED32);
    test_settings::PublishF(KEY_ILTD, c.fLat, D_POSITION_LAT);
    test_settings::PublishF(KEY_ILND, c.fLon, D_POSITION_LON);
    test_settings::PublishS(KEY_ITTG, c.s32Ttg, D_TIME);
    const FOURCHARID aColumn[4] = {0, 0, c.fcidBox, 0};
    vClear();
    POINT pt{X, 361};
    T_NAV_INFOBOX_vDrawInfoLayerDown(m_pFrame, &pt, aColumn);
    EXPECT_GT(nIn(TEXT, X + 1, Y, W - 2, H), 100) << "the value";
    EXPECT_EQ(nIn(TEXT, 0, Y, X + 1, H), 0) << "nothing left of the box or on its first column";
    EXPECT_EQ(nIn(TEXT, X + W - 1, Y, 1, H), 0) << "nothing on its last column";
    EXPECT_EQ(nIn(TEXT, X + W + 3, Y, 800 - (X + W + 3), H), 0) << "nothing right of the column's bar";
  }
}

TEST_F(BigDigits, DepthBoxIsBlankWithTheSonarOffAndAZeroKeyLeavesItsBoxEmpty) {
  test_settings::Publish(KEY_ISEN, FALSE);
  vDraw();
  vReadBack("bigdigits_sonar_off.png");
  EXPECT_EQ(nIn(PANEL, 0, 361, 193, 118), 193 * 118) << "the depth box filled with the panel ground";
  test_settings::Publish(KEY_ISEN, TRUE);
  vDraw();
  EXPECT_GT(nIn(TEXT, 0, 361, 193, 118), 50);
  // A column of one key and three zeros: the separators only below the top box.
  const FOURCHARID aColumn[4] = {MAKE_FCID("BSPD"), 0, 0, 0};
  vClear();
  POINT pt{0, 361};
  T_NAV_INFOBOX_vDrawInfoLayerDown(m_pFrame, &pt, aColumn);
  EXPECT_EQ(pt.y, 361 - 4 * 120) << "moved down past the four boxes";
  EXPECT_GT(nIn(TEXT, 0, 361, 193, 118), 50);
  EXPECT_EQ(nIn(TEXT, 0, 0, 193, 359), 0) << "the empty boxes";
  EXPECT_EQ(nIn(TEXT, 193, 0, 3, 480), 3 * 480);
}

TEST_F(NavInfoBox, DestinationTextFollowsWhatIsNavigated) {
  const U16 idA = u16Waypoint(POINT{CX, CY}, "ALPHA", WAYPOINT_STATUS_SAVED, 3);
  const U16 idB = u16Waypoint(POINT{CX, CY + 1000}, "BRAVO", WAYPOINT_STATUS_SAVED, 5);
  const U16 idC = u16Waypoint(POINT{CX, CY + 2000}, "CHARLIEDELTA99", WAYPOINT_STATUS_SAVED, 7);
  struct CASE {
    const char* pcWhat;
    U32 u32Inip;
    U32 u32Mode;
    bool bFinal;
    const char* pcText;
    U8 u8Icon;  // 0xFF: untouched
  };
  const CASE aCases[] = {
      {"navigating", 1, 0, false, "BRAVO", 5},
      {"navigating, final", 1, 0, true, "CHARLIEDELT", 7},
      {"autopilot on a Wakeline", 0, 1, false, "WKLN 7", 0xFF},
      {"autopilot on a contour", 0, 9, false, "WKLN 7", 0xFF},
      {"position hold", 0, 3, false, "ALPHA", 3},
      {"nothing", 0, 5, false, "", 0xFF},
  };
  vCurrentRoute({idA, idB, idC}, 1);
  test_settings::Publish(KEY_IDWP, idB, D_UNSIGNED32);
  T_PIVORA_STANDIN_STATE s{};
  std::memcpy(s.acActive, "WKLN 7", 7);
  s.u16HoldfastIndex = idA;
  T_PIVORA_vStandInSet(s);
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    test_settings::Publish(KEY_INIP, c.u32Inip, D_UNSIGNED32);
    test_settings::Publish(KEY_KVMD, c.u32Mode, D_UNSIGNED32);
    char ac[12];
    std::memset(ac, 'x', sizeof ac);
    U8 u8Icon = 0xFF;
    T_NAV_INFOBOX_vGetPivoraActiveStr(ac, &u8Icon, c.bFinal ? TRUE : FALSE);
    ASSERT_NE(std::memchr(ac, '\0', sizeof ac), nullptr) << "terminated within 12 bytes";
    EXPECT_STREQ(ac, c.pcText);
    EXPECT_EQ(u8Icon, c.u8Icon);
  }
  // The autopilot's name fills its 12 characters without a terminator: the
  // text keeps 11 of them and ends inside the 12 bytes.
  std::memcpy(s.acActive, "CONTOURLINE1", 12);
  T_PIVORA_vStandInSet(s);
  test_settings::Publish(KEY_INIP, 0, D_UNSIGNED32);
  test_settings::Publish(KEY_KVMD, 9, D_UNSIGNED32);
  char acLong[13];
  std::memset(acLong, 'x', sizeof acLong);
  T_NAV_INFOBOX_vGetPivoraActiveStr(acLong, nullptr, FALSE);
  EXPECT_STREQ(acLong, "CONTOURLINE");
  EXPECT_EQ(acLong[12], 'x') << "nothing written past the 12 bytes";
  // The readout framework asks without an icon.
  test_settings::Publish(KEY_INIP, 1, D_UNSIGNED32);
  char ac[12] = {};
  T_NAV_INFOBOX_vGetPivoraActiveStr(ac, nullptr, FALSE);
  EXPECT_STREQ(ac, "BRAVO");
}

}  // namespace
