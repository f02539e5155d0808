// Readout boxes and bars: the 20 bar styles as a table, negative positions,
// the three digit formats and a blinking invalid depth as golden frames, the
// box width rules, the dashes the navigation state asks for, the titles, the
// autopilot propeller and the text helpers.
#include "info_fixture.h"

namespace {

using namespace infotest;

constexpr COLOR PAPER = 0x1234;

class InfoBox : public InfoFixture {
 protected:
  void SetUp() override {
    InfoFixture::SetUp();
    p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(p, nullptr);
    Clear();
  }
  void TearDown() override {
    G_BUFFERS_vFreeFullScreenBitmap(p);
    InfoFixture::TearDown();
  }
  void Clear() { G_BOX_vDrawFilled(p, PAPER, &ORIGIN, 800, 480); }
  std::vector<U16> Frame() const { return golden::frameRows(p); }
  static COLOR Entry(U32 u) { return gCOLOR_pcolColorTable[u]; }
  // A speed box as the column draws it.
  S32 SpeedBox(FOURCHARID fcid = MAKE_FCID("ISPD")) {
    return T_INFO_nDrawDigitsInfoBox(p, 156, 94, 0, 1, fcid, &f34x62_font_def, std_16x17_font_def_ptr,
                                     &f18x32_font_def, DONT_FORCE, IBS_WHITE_BAR, INSTRUMENTATION_JUSTIFY_RIGHT, 0);
  }
  BITMAP* p = nullptr;
};

// ---- bars ----------------------------------------------------------------------------

// Every style: what a 60 x 40 bar leaves in its middle, and on its edge.
TEST_F(InfoBox, BarStyles) {
  T_INFO_vSetAlpha(0x404040);
  const COLOR back = Entry(T_INFO_COLOR_BACKGROUND);
  struct CASE {
    INFO_BOX_STYLE e;
    COLOR middle;
    COLOR edge;  // at the middle of the left edge
  };
  const CASE aCases[] = {
      {IBS_NONE, PAPER, PAPER},
      {IBS_GRAY_ROUNDED_BORDER, back, Entry(T_INFO_COLOR_DARK)},
      {IBS_GRAY_ROUNDED_BORDER_SANS_BACKGROUND, PAPER, PAPER},
      {IBS_RED_ROUNDED_BORDER, back, Entry(T_INFO_COLOR_RED)},
      {IBS_BLACK_ROUNDED_BAR, Entry(T_INFO_COLOR_TEXT), Entry(T_INFO_COLOR_TEXT)},
      {IBS_ALWAYS_BLACK_ROUNDED_BAR, Entry(T_INFO_COLOR_BLACK), Entry(T_INFO_COLOR_BLACK)},
      {IBS_DK_GRAY_ROUNDED_BAR, Entry(T_INFO_COLOR_DARK), Entry(T_INFO_COLOR_DARK)},
      {IBS_LT_GRAY_ROUNDED_BAR, Entry(T_INFO_COLOR_LIGHT), Entry(T_INFO_COLOR_LIGHT)},
      {IBS_WHITE_ROUNDED_BAR, back, back},
      {IBS_ALWAYS_WHITE_ROUNDED_BAR, Entry(T_INFO_COLOR_RADAR_TEXT), Entry(T_INFO_COLOR_RADAR_TEXT)},
      {IBS_BLACK_BAR, Entry(T_INFO_COLOR_TEXT), Entry(T_INFO_COLOR_TEXT)},
      {IBS_ALWAYS_BLACK_BAR, Entry(T_INFO_COLOR_BLACK), Entry(T_INFO_COLOR_BLACK)},
      {IBS_RED_BAR, PAPER, PAPER},
      {IBS_DK_GRAY_BAR, Entry(T_INFO_COLOR_DARK), Entry(T_INFO_COLOR_DARK)},
      {IBS_LT_GRAY_BAR, Entry(T_INFO_COLOR_LIGHT), Entry(T_INFO_COLOR_LIGHT)},
      {IBS_WHITE_BAR, back, back},
      {IBS_ALWAYS_WHITE_BAR, Entry(T_INFO_COLOR_RADAR_TEXT), Entry(T_INFO_COLOR_RADAR_TEXT)},
      {IBS_SEMITRANSPARENT_WHITE_BAR, G_PIXEL_colorBlend(back, PAPER, 0x40), G_PIXEL_colorBlend(back, PAPER, 0x40)},
      {IBS_SEMITRANSPARENT_WHITE_ROUNDED_BAR, G_PIXEL_colorBlend(back, PAPER, 0x40),
       G_PIXEL_colorBlend(back, PAPER, 0x40)},
      {IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER, G_PIXEL_colorBlend(back, PAPER, 0x40), Entry(T_INFO_COLOR_DARK)},
  };
  for (const CASE& c : aCases) {
    Clear();
    T_INFO_vDrawInfoBar(p, 60, 40, 100, 100, c.e);
    EXPECT_EQ(Pixel(p, 130, 120), c.middle) << "style " << c.e;
    EXPECT_EQ(Pixel(p, 100, 120), c.edge) << "style " << c.e;
    EXPECT_EQ(Pixel(p, 99, 120), PAPER) << "style " << c.e;
    EXPECT_EQ(Pixel(p, 130, 140), PAPER) << "style " << c.e;
  }
  // Rounded bars leave their corners.
  Clear();
  T_INFO_vDrawInfoBar(p, 60, 40, 100, 100, IBS_WHITE_ROUNDED_BAR);
  EXPECT_EQ(Pixel(p, 100, 100), PAPER);
  T_INFO_vDrawInfoBar(p, 60, 40, 100, 100, IBS_WHITE_BAR);
  EXPECT_EQ(Pixel(p, 100, 100), back);
}

// A negative position counts from the right and top edges.
TEST_F(InfoBox, NegativePositionsCountFromTheFarEdges) {
  T_INFO_vDrawInfoBar(p, 60, 40, -100, -50, IBS_WHITE_BAR);
  EXPECT_EQ(Pixel(p, 700, 430), Entry(T_INFO_COLOR_BACKGROUND));
  EXPECT_EQ(Pixel(p, 759, 469), Entry(T_INFO_COLOR_BACKGROUND));
  EXPECT_EQ(Pixel(p, 699, 430), PAPER);
  EXPECT_EQ(Pixel(p, 700, 429), PAPER);
  EXPECT_EQ(Pixel(p, 760, 450), PAPER);
}

// ---- boxes -----------------------------------------------------------------------------

// The same value in the three digit formats: the tenths small, as large as
// the rest, or left out.
TEST_F(InfoBox, DigitsFormats) {
  FreshUnit();
  test_settings::Publish(KEY_YUDP, U_METRES, D_UNITS);
  test_settings::PublishF(KEY_IDEP, 12.3f, D_DEPTH);
  Golden("info_digits_formats", [](BITMAP* pScene) {
    const S32 ay[3] = {385, 289, 193};
    for (U32 u = SMALL_TENTHS; u <= NO_TENTHS; ++u) {
      test_settings::Set(KEY_SFMT, u);
      EXPECT_EQ(T_INFO_nDrawDigitsInfoBox(pScene, 156, 94, 0, ay[u - 1], MAKE_FCID("IDEP"), &f34x62_font_def,
                                          std_16x17_font_def_ptr, &f18x32_font_def, DONT_FORCE,
                                          IBS_SEMITRANSPARENT_WHITE_BAR, INSTRUMENTATION_JUSTIFY_RIGHT, 0),
                156);
    }
  });
  // The widths behind them.
  const auto W = [](const FONT_DEF* pf, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pf, pc)); };
  const S32 nUnits = W(std_16x17_font_def_ptr, "m");
  test_settings::Set(KEY_SFMT, SMALL_TENTHS);
  EXPECT_EQ(T_INFO_nMeasureDigitsInfoBox(0, MAKE_FCID("IDEP"), &f34x62_font_def, std_16x17_font_def_ptr,
                                         &f18x32_font_def, DONT_FORCE, IBS_NONE, 0),
            std::max(W(&f34x62_font_def, "12.") + W(&f18x32_font_def, "3"), nUnits + 4));
  test_settings::Set(KEY_SFMT, LARGE_TENTHS);
  EXPECT_EQ(T_INFO_nMeasureDigitsInfoBox(0, MAKE_FCID("IDEP"), &f34x62_font_def, std_16x17_font_def_ptr,
                                         &f18x32_font_def, DONT_FORCE, IBS_NONE, 0),
            W(&f34x62_font_def, "12.3"));
  test_settings::Set(KEY_SFMT, NO_TENTHS);
  EXPECT_EQ(T_INFO_nMeasureDigitsInfoBox(0, MAKE_FCID("IDEP"), &f34x62_font_def, std_16x17_font_def_ptr,
                                         &f18x32_font_def, DONT_FORCE, IBS_NONE, 0),
            W(&f34x62_font_def, "12"));
  // A forced format wins over the setting.
  EXPECT_EQ(T_INFO_nMeasureDigitsInfoBox(0, MAKE_FCID("IDEP"), &f34x62_font_def, std_16x17_font_def_ptr,
                                         &f18x32_font_def, LARGE_TENTHS, IBS_NONE, 0),
            W(&f34x62_font_def, "12.3"));
}

// An invalid depth keeps its bar; its digits show every other second.
TEST_F(InfoBox, InvalidDepthBlinks) {
  FreshUnit();
  test_settings::PublishF(KEY_IDEP, 7.62f, D_DEPTH, 4);
  H_DATABASE_vTestAdvanceClock(10);
  const auto Scene = [](BITMAP* pScene) {
    WINDOW_SPECIFICATION s = Spec();
    T_INFO_vDrawInfoLayer_Instrumentation_SonarView(pScene, &s);
  };
  BlinkOn(true);
  Golden("info_depth_invalid_on", Scene);
  T_INFO_vHandleTimer();  // a second later
  EXPECT_FALSE(T_INFO_bBlinkState());
  Golden("info_depth_invalid_off", Scene);
  H_DATABASE_vTestAdvanceClock(-10);
}

// Width: the value's, the units' plus 4, or the minimum, whichever is most.
TEST_F(InfoBox, WidthRules) {
  FreshUnit();
  test_settings::Publish(KEY_SUSP, U_MPH, D_UNITS);
  const auto W = [](const FONT_DEF* pf, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pf, pc)); };
  const FONT_DEF* pSmall = std_11x14_font_def_ptr;
  EXPECT_EQ(T_INFO_nMeasureInfoBox(0, MAKE_FCID("ISPD"), pSmall, pSmall, IBS_NONE, 0),
            std::max(W(pSmall, "5.6"), W(pSmall, "mph") + 4));
  EXPECT_EQ(T_INFO_nMeasureInfoBox(200, MAKE_FCID("ISPD"), pSmall, pSmall, IBS_NONE, 0), 200);
  test_settings::PublishF(MAKE_FCID("IWID"), 123456.78f, D_FLOAT);
  EXPECT_EQ(T_INFO_nMeasureInfoBox(20, MAKE_FCID("IWID"), &f34x62_font_def, pSmall, IBS_NONE, 0),
            W(&f34x62_font_def, "123456.78"))
      << "a wide value widens the box";
  // The box drawn is as wide as measured.
  EXPECT_EQ(T_INFO_nDrawInfoBox(p, 20, 94, 0, 1, MAKE_FCID("IWID"), &f34x62_font_def, pSmall, IBS_WHITE_BAR,
                                INSTRUMENTATION_JUSTIFY_RIGHT, 0),
            W(&f34x62_font_def, "123456.78"));
  // A missing key: 0 and nothing drawn.
  Clear();
  const std::vector<U16> before = Frame();
  EXPECT_EQ(T_INFO_nDrawInfoBox(p, 156, 94, 0, 1, MAKE_FCID("INON"), pSmall, pSmall, IBS_WHITE_BAR,
                                INSTRUMENTATION_JUSTIFY_RIGHT, 0),
            0);
  EXPECT_EQ(T_INFO_nMeasureInfoBox(156, MAKE_FCID("INON"), pSmall, pSmall, IBS_NONE, 0), 156);
  EXPECT_EQ(Frame(), before);
}

// Values the navigation state makes meaningless show dashes; INVL always
// does and counts as valid.
TEST_F(InfoBox, DashesByNavigationState) {
  const FONT_DEF* pf = &f18x32_font_def;
  const S32 nDashes = static_cast<S32>(G_STRING_u32GetWidth(pf, "---"));
  struct CASE {
    const char* pcName;
    const char* pcKey;
    U32 u32Ncm, u32Ccnc, u32Link, u32Mode;
    BOOLEAN bPaused;
    bool bDashes;
  };
  const CASE aCases[] = {
      {"XteWithBothNoCourseFlags", "IXTE", 1, 1, 0, 0, FALSE, true},
      {"VmgWithBothNoCourseFlags", "IVMG", 1, 1, 0, 0, FALSE, true},
      {"XteWithOneFlag", "IXTE", 1, 0, 0, 0, FALSE, false},
      {"XteWhileTheAutopilotPauses", "IXTE", 0, 0, 1, 1, TRUE, true},
      {"TtgInContourMode", "ITTG", 0, 0, 1, 9, FALSE, true},
      {"DtgInContourMode", "IDTG", 0, 0, 1, 9, FALSE, false},
      {"DtgWhileHoldingPosition", "IDTG", 0, 0, 1, 3, FALSE, true},
      {"DistanceWhileHoldingPosition", "IDST", 0, 0, 1, 3, FALSE, true},
      {"VmgWhilePaused", "IVMG", 0, 0, 1, 1, TRUE, true},
      {"DepthWhileHoldingPosition", "IDEP", 0, 0, 1, 3, FALSE, false},
      {"ModeWithoutTheLink", "IDTG", 0, 0, 0, 3, FALSE, false},
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vInit();
    test_settings::Publish(KEY_SUDS, U_NAUT_MILES_FT, D_UNITS);
    test_settings::Publish(KEY_SUSP, U_KNOTS, D_UNITS);
    test_settings::Publish(KEY_YUDP, U_FEET, D_UNITS);
    test_settings::PublishF(KEY_IXTE, 12345.0f, D_DISTANCE);
    test_settings::PublishF(KEY_IDTG, 12345.0f, D_DISTANCE);
    test_settings::PublishF(KEY_IDST, 12345.0f, D_DISTANCE);
    test_settings::PublishF(KEY_IVMG, 1234.0f, D_SPEED);
    test_settings::PublishF(KEY_IDEP, 3456.0f, D_DEPTH);
    test_settings::PublishS(KEY_ITTG, 123456, D_TIME);
    test_settings::Publish(KEY_SNCM, c.u32Ncm, D_UNKNOWN);
    test_settings::Publish(KEY_CCNC, c.u32Ccnc, D_UNKNOWN);
    test_settings::Publish(KEY_KVUF, c.u32Link, D_UNKNOWN);
    test_settings::Publish(KEY_KVMD, c.u32Mode, D_UNKNOWN);
    T_PIVORA_STANDIN_STATE s{};
    s.bNavigationPaused = c.bPaused;
    T_PIVORA_vStandInSet(s);
    const S32 n =
        T_INFO_nMeasureInfoBox(0, H_DATABASE_fcidFromText(c.pcKey), pf, std_11x14_font_def_ptr, IBS_NONE, 0);
    EXPECT_EQ(n == nDashes, c.bDashes) << c.pcName << ": width " << n;
  }
  T_PIVORA_vStandInSet(T_PIVORA_STANDIN_STATE{});
  // INVL needs no entry.
  H_DATABASE_vInit();
  EXPECT_EQ(T_INFO_nMeasureInfoBox(0, MAKE_FCID("INVL"), pf, pf, IBS_NONE, 0), nDashes);
  BlinkOn(false);
  Clear();
  EXPECT_EQ(T_INFO_nDrawInfoBox(p, 0, 40, 10, 10, MAKE_FCID("INVL"), pf, pf, IBS_NONE, JUSTIFY_LEFT, 0), nDashes);
  EXPECT_NE(Frame(), std::vector<U16>(800 * 480, PAPER)) << "valid: drawn whatever the blink phase";
}

// Temperatures get numbered titles with SFEF 1; other keys keep theirs.
TEST_F(InfoBox, NumberedTemperatureTitles) {
  FreshUnit();
  const auto Box = [this](const char (&key)[5]) {
    Clear();
    (void)T_INFO_nDrawDigitsInfoBox(p, 156, 94, 0, 1, MAKE_FCID(key), &f34x62_font_def, std_16x17_font_def_ptr,
                                    &f18x32_font_def, DONT_FORCE, IBS_WHITE_BAR, INSTRUMENTATION_JUSTIFY_RIGHT, 0);
    return Frame();
  };
  const std::vector<U16> temp = Box("ITMP"), speed = Box("ISPD");
  test_settings::Set(KEY_SFEF, 1);
  EXPECT_NE(Box("ITMP"), temp) << "\"Temp.1\"";
  EXPECT_EQ(Box("ISPD"), speed);
  // The title ends 8 pixels before the point (the units) on its baseline,
  // in the text colour; 2 pixels further right and 1 up in the small font.
  static PHRASE TEMP = INFO_TEST_PHRASE("Temp");
  test_settings::Set(KEY_SFEF, 0);
  struct CASE {
    const FONT_DEF* pFont;
    S32 dx, dy;
  };
  for (const CASE& c : {CASE{std_16x17_font_def_ptr, -8, 0}, CASE{std_11x14_font_def_ptr, -6, 1}}) {
    Clear();
    POINT pt{140, 70};
    T_INFO_vDrawInfoBoxTitle(p, &pt, MAKE_FCID("ITMP"), c.pFont, 0);
    const std::vector<U16> title = Frame();
    Clear();
    T_INFO_vDrawText(p, 140 + c.dx - static_cast<S32>(G_STRING_u32GetWidth(c.pFont, "Temp")), 70 + c.dy, TEMP,
                     c.pFont, 0);
    EXPECT_EQ(Frame(), title);
  }
  Clear();
  POINT pt{140, 70};
  pt = POINT{140, 70};
  T_INFO_vDrawInfoBoxTitle(p, &pt, MAKE_FCID("IXYZ"), std_16x17_font_def_ptr, 0);
  EXPECT_EQ(Frame(), std::vector<U16>(800 * 480, PAPER)) << "keys without a title draw none";
}

// Left-justified boxes (two readouts in one navigation box) carry their units
// beside the value: the title stands in the top right corner, inside the box
// and on none of the value's or units' pixels. The same value under a key
// without a title draws exactly the title's ink less.
TEST_F(InfoBox, LeftJustifiedTitlesStayClearOfTheValue) {
  FreshUnit();
  test_settings::Publish(KEY_SUSP, U_KNOTS, D_UNITS);
  test_settings::Publish(KEY_SUDS, U_NAUT_MILES_FT, D_UNITS);
  struct CASE {
    const char* pcWhat;
    FOURCHARID fcid;      // a key with a title
    FOURCHARID fcidBare;  // a key without one
    const char* pcTitle;
    DATA_TYPE eType;
    float f;  // D_TIME takes the whole seconds
  };
  const CASE aCases[] = {
      {"cross-track error in feet", MAKE_FCID("IXTE"), MAKE_FCID("QXTE"), "XTE", D_DISTANCE, 42.0f},
      {"distance to go", MAKE_FCID("IDTG"), MAKE_FCID("QDTG"), "DTG", D_DISTANCE, 18520.0f},
      {"time to go", MAKE_FCID("ITTG"), MAKE_FCID("QTTG"), "TTG", D_TIME, 754.0f},
      {"speed", MAKE_FCID("ISPD"), MAKE_FCID("QSPD"), "Speed", D_SPEED, 5.1f},
  };
  const COLOR text = Entry(T_INFO_COLOR_TEXT);
  const auto Count = [this, text](S32 x0, S32 y0, S32 w, S32 h) {
    int n = 0;
    for (S32 y = 0; y < 480; ++y) {
      for (S32 x = 0; x < 800; ++x) {
        const bool bIn = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
        n += (Pixel(p, x, y) == text) ? (bIn ? 1 : 1000) : 0;
      }
    }
    return n;
  };
  const FONT_DEF* pUnits = std_11x14_font_def_ptr;
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    for (const FOURCHARID fcid : {c.fcid, c.fcidBare}) {
      if (c.eType == D_TIME) {
        (void)H_DATABASE_bUpdateEverythingS32(fcid, static_cast<S32>(c.f), P_NORMAL, D_TIME, nullptr,
                                              DB_NEVER_TIMES_OUT);
      } else {
        (void)H_DATABASE_bUpdateEverythingFloat(fcid, c.f, P_NORMAL, c.eType, nullptr, DB_NEVER_TIMES_OUT);
      }
    }
    const auto Box = [&](FOURCHARID fcid) {
      Clear();
      (void)T_INFO_nDrawInfoBox(p, 156, 46, 100, 100, fcid, &f18x32_font_def, pUnits, IBS_NONE, JUSTIFY_LEFT, 0);
      return Count(100, 100, 156, 46);
    };
    const int nTitled = Box(c.fcid), nBare = Box(c.fcidBare);
    Clear();
    POINT pt{300, 300};
    G_STRING_vPut(p, text, &pt, pUnits, c.pcTitle);
    const int nTitle = Count(0, 0, 800, 480);
    ASSERT_GT(nTitle, 0);
    EXPECT_EQ(nTitled, nBare + nTitle) << "(a thousand for each pixel outside the box)";
  }
}

// Right-aligned text never starts left of 0.
TEST_F(InfoBox, TextRightNeverLeftOfZero) {
  static PHRASE WIDE = INFO_TEST_PHRASE("A rather wide text for a box");
  T_INFO_vDrawTextRight(p, 40, 100, WIDE, std_16x17_font_def_ptr, 0);
  const std::vector<U16> right = Frame();
  Clear();
  T_INFO_vDrawText(p, 0, 100, WIDE, std_16x17_font_def_ptr, 0);
  EXPECT_EQ(Frame(), right);
  Clear();
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(std_16x17_font_def_ptr, "Time"));
  T_INFO_vDrawTextRight(p, 400, 100, PHRASE_Time, std_16x17_font_def_ptr, 0);
  const std::vector<U16> time = Frame();
  Clear();
  T_INFO_vDrawText(p, 400 - w, 100, PHRASE_Time, std_16x17_font_def_ptr, 0);
  EXPECT_EQ(Frame(), time);
}

// The autopilot's propeller beside the speed: drawn with the prop on,
// turning by the one-second frame while a prop speed is set and held at
// frame 0 without one; blinking while the prop is off but the autopilot
// works; absent for other keys or without the autopilot's navigation. (The
// three frames' placeholder pictures are alike, so the frame shows in the
// index, not in the pixels.)
TEST_F(InfoBox, AutopilotPropeller) {
  FreshUnit();
  test_settings::Publish(KEY_KVUF, TRUE, D_UNKNOWN);
  SpeedBox();
  const std::vector<U16> plain = Frame();
  test_settings::Publish(KEY_KVNE, TRUE, D_UNKNOWN);
  test_settings::Publish(KEY_KVRP, TRUE, D_UNKNOWN);
  test_settings::PublishF(KEY_KVPT, 5.0f, D_FLOAT);
  Clear();
  SpeedBox();
  const std::vector<U16> turning = Frame();
  EXPECT_NE(turning, plain) << "a propeller is drawn";
  const U8 u8First = T_INFO_u8PropellerIndex();
  for (U8 i = 1; i <= 3; ++i) {
    T_INFO_vHandleTimer();
    Clear();
    SpeedBox();
    EXPECT_EQ(T_INFO_u8PropellerIndex(), (u8First + i) % 3) << "it turns once a second";
    EXPECT_EQ(Frame(), turning);
  }
  // Cruise control adds its icon beside the propeller.
  test_settings::Publish(KEY_KVCA, TRUE, D_UNKNOWN);
  Clear();
  SpeedBox();
  EXPECT_NE(Frame(), turning);
  test_settings::Publish(KEY_KVCA, FALSE, D_UNKNOWN);
  // No prop speed: frame 0.
  T_INFO_vHandleTimer();
  test_settings::PublishF(KEY_KVPT, 0.0f, D_FLOAT);
  Clear();
  SpeedBox();
  EXPECT_EQ(T_INFO_u8PropellerIndex(), 0);
  EXPECT_EQ(Frame(), turning);
  // Prop off while the autopilot steers: frame 0 in the blink's on phase only.
  test_settings::Publish(KEY_KVRP, FALSE, D_UNKNOWN);
  test_settings::Publish(KEY_KVMD, 1, D_UNKNOWN);
  BlinkOn(true);
  Clear();
  SpeedBox();
  EXPECT_NE(Frame(), plain);
  EXPECT_EQ(T_INFO_u8PropellerIndex(), 0);
  BlinkOn(false);
  Clear();
  SpeedBox();
  EXPECT_EQ(Frame(), plain);
  // Prop off and the autopilot idle: none.
  BlinkOn(true);
  test_settings::Publish(KEY_KVMD, 0, D_UNKNOWN);
  Clear();
  SpeedBox();
  EXPECT_EQ(Frame(), plain);
  // Not for other keys, and not without the autopilot's navigation.
  test_settings::Publish(KEY_KVRP, TRUE, D_UNKNOWN);
  Clear();
  SpeedBox(MAKE_FCID("ITMP"));
  const std::vector<U16> temp = Frame();
  test_settings::Publish(KEY_KVUF, FALSE, D_UNKNOWN);
  Clear();
  SpeedBox(MAKE_FCID("ITMP"));
  EXPECT_EQ(Frame(), temp);
  test_settings::Publish(KEY_KVUF, TRUE, D_UNKNOWN);
  test_settings::Publish(KEY_KVNE, FALSE, D_UNKNOWN);
  Clear();
  SpeedBox();
  EXPECT_EQ(Frame(), plain) << "navigation not enabled";
}

// Six debug boxes from the top-left corner down, 24 pixels apart.
TEST_F(InfoBox, DebugBoxesStackDownFromTheTop) {
  test_settings::PublishS(KEY_DBB1, 11);
  test_settings::PublishS(KEY_DBB3, 33);
  T_INFO_vDrawInfoLayer_Debug(p, JUSTIFY_LEFT, 0);
  const COLOR back = Entry(T_INFO_COLOR_BACKGROUND);
  EXPECT_EQ(Pixel(p, 1, 479 - 1), back) << "DBB1 at y 456";
  EXPECT_EQ(Pixel(p, 1, 456), back);
  EXPECT_EQ(Pixel(p, 1, 440), PAPER) << "DBB2 is not set";
  EXPECT_EQ(Pixel(p, 1, 408), back) << "DBB3 at y 408";
  EXPECT_EQ(Pixel(p, 19, 408), back) << "at least 20 wide";
}

}  // namespace
