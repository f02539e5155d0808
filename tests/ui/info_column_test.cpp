// The readout column as the views' layers draw it: a fresh unit's sonar
// column in the three palettes, a readout switched off (with the box-width
// query that keeps the sonar's scale clear of it), the switch to the
// navigation list with the navigation bar, the chart view's cursor strip,
// the man-overboard panel, and the column's lines between shown boxes.
#include "info_fixture.h"

namespace {

using namespace infotest;

class InfoColumn : public InfoFixture {};

void SonarLayer(BITMAP* p) {
  WINDOW_SPECIFICATION s = InfoFixture::Spec();
  T_INFO_vDrawInfoLayer_Instrumentation_SonarView(p, &s);
}

// Depth, water temperature, position, time and speed from the top; each
// palette its own readout colours.
TEST_F(InfoColumn, FreshUnitSonarColumnInEachPalette) {
  FreshUnit();
  for (U32 u32Palette : {1u, 2u, 3u}) {
    T_INFO_vSetReadoutPalette(u32Palette);
    const std::string sName = "info_sonar_column_palette" + std::to_string(u32Palette);
    Golden(sName.c_str(), SonarLayer);
  }
  EXPECT_EQ(gCOLOR_pcolColorTable[T_INFO_COLOR_BACKGROUND], 0x0000) << "palette 3: black background";
  EXPECT_EQ(gCOLOR_pcolColorTable[T_INFO_COLOR_TEXT], 0xFFFF) << "palette 3: white text";
  T_INFO_vSetReadoutPalette(2);
  EXPECT_EQ(gCOLOR_pcolColorTable[T_INFO_COLOR_BACKGROUND], 0x2815) << "palette 2: dark blue";
  EXPECT_EQ(gCOLOR_pcolColorTable[T_INFO_COLOR_TEXT], 0xFFFF);
}

// The alpha byte of the layer's vector follows the palette.
TEST_F(InfoColumn, AlphaVectorByPalette) {
  struct CASE {
    U32 u32Palette;
    U8 u8Alpha;
  };
  for (const CASE& c : {CASE{1, 0x56}, CASE{2, 0x8C}, CASE{3, 0x7A}, CASE{4, 0x56}, CASE{0, 0x56}}) {
    T_INFO_vSetReadoutPalette(c.u32Palette);
    EXPECT_EQ(T_INFO_u8ConvertAlphaVector(0x7A8C56), c.u8Alpha) << "palette " << c.u32Palette;
  }
}

// "Readout 3" off: no third box, its band of rows free. The band 189..290
// also reaches two rows into boxes 2 and 4, so it reads free only while they
// are empty too.
TEST_F(InfoColumn, ReadoutThreeOffLeavesItsBoxOutAndItsBandFree) {
  FreshUnit();
  test_settings::Publish(KEY_SIS3, 0, D_FCID);
  Golden("info_sonar_column_readout3_off", SonarLayer);
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(200, 280), 0);
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(189, 290), 160) << "rows 289 and 290 are box 2's";
  test_settings::Publish(KEY_SIS2, 0, D_FCID);
  test_settings::Publish(KEY_SIS4, 0, D_FCID);
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(189, 290), 0);
  test_settings::Publish(KEY_SIS3, KEY_BPOS, D_FCID);
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(189, 290), 160);
}

// Each band answers for its own box: a table of bands against a column
// whose boxes 1, 3 and 5 exist, as a value key, a draw function and a
// descriptor whose value key is missing.
TEST_F(InfoColumn, BoxWidthsFollowTheBandsAndTheSelections) {
  FreshUnit();
  test_settings::Publish(KEY_SIS2, 0, D_FCID);
  test_settings::Publish(KEY_SIS4, MAKE_FCID("BNOK"), D_FCID);  // no such descriptor
  Descriptor(MAKE_FCID("BDUD"), MAKE_FCID("IXXX"), PHRASE_Speed);  // names a key nobody writes
  test_settings::Publish(KEY_SIS5, MAKE_FCID("BDUD"), D_FCID);
  struct CASE {
    S32 nMinY, nMaxY, nWidth;
  };
  const CASE aCases[] = {
      {400, 470, 160},  // box 1: depth
      {482, 600, 160},  // from its top row up
      {483, 600, 0},    // above every band
      {300, 370, 0},    // box 2: off
      {200, 280, 160},  // box 3: the position's draw function
      {100, 180, 0},    // box 4: no descriptor
      {-2, 90, 0},      // box 5: its value key does not exist
      {-50, -2, 0},     // below the screen
      {0, 479, 160},    // the whole column
  };
  for (const CASE& c : aCases) {
    EXPECT_EQ(T_INFO_nBoxWidth_SonarView(c.nMinY, c.nMaxY), c.nWidth) << c.nMinY << ".." << c.nMaxY;
  }
  // The chart column's second box is the heading (CISH).
  EXPECT_EQ(T_INFO_nBoxWidth_TrackChartView(300, 370), 160);
}

// Navigating: the column shows the navigation list (depth, heading, bearing,
// cross-track/distance, time-to-go/speed) and the bar names the destination.
TEST_F(InfoColumn, NavigatingSwitchesToTheNavigationListWithTheBar) {
  FreshUnit();
  Descriptor(KEY_BBRG, KEY_IBRG, PHRASE_Bearing);
  test_settings::PublishF(KEY_IBRG, 87.0f, D_HEADING);
  Renderer(KEY_BCTD, vRenderPosition, PHRASE_XTE_DTG);
  Renderer(KEY_BTSP, vRenderTime, PHRASE_TTG_SPD);
  INFO_vSetWaypoint(3, "DOCK", 6);
  test_settings::Publish(KEY_IDWP, 3, D_WAYPOINT);
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(300, 370), 160) << "not navigating: box 2 is the temperature";
  H_DATABASE_vDeleteEntry(MAKE_FCID("ITMP"));
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(300, 370), 0);
  test_settings::Set(KEY_INIP, 1);
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(300, 370), 160) << "navigating: box 2 is the heading";
  Golden("info_sonar_column_navigating", SonarLayer);
  // The chart column switches too, at the next frame.
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  Background(p);
  SonarLayer(p);
  const std::vector<U16> sonar = golden::frameRows(p);
  Background(p);
  test_settings::Set(KEY_CVEW, CHART_VIEW_PRIORITY);
  WINDOW_SPECIFICATION s = Spec();
  T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(p, &s);
  EXPECT_EQ(golden::frameRows(p), sonar) << "both columns show the navigation list";
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

// The autopilot's navigation switches the sonar column as navigating does,
// but not the box-width queries.
TEST_F(InfoColumn, AutopilotNavigationSwitchesTheColumnButNotTheWidths) {
  FreshUnit();
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  Background(p);
  test_settings::Set(KEY_INIP, 1);
  SonarLayer(p);
  const std::vector<U16> navigating = golden::frameRows(p);
  test_settings::Set(KEY_INIP, 0);
  test_settings::Publish(KEY_KVNO, TRUE, D_UNKNOWN);
  Background(p);
  SonarLayer(p);
  const std::vector<U16> autopilot = golden::frameRows(p);
  G_BUFFERS_vFreeFullScreenBitmap(p);
  // The bar differs (the autopilot's icon), the boxes do not.
  const auto rows = [](const std::vector<U16>& v, int nFrom, int nTo) {
    return std::vector<U16>(v.begin() + nFrom * 800, v.begin() + nTo * 800);
  };
  EXPECT_EQ(rows(navigating, 0, 380), rows(autopilot, 0, 380));
  H_DATABASE_vDeleteEntry(MAKE_FCID("ITMP"));
  EXPECT_EQ(T_INFO_nBoxWidth_SonarView(300, 370), 0) << "the widths keep the sonar list";
}

// The chart cursor strip: bearing, distance and the position on two lines,
// the cursor icon at (ICPX, ICPY).
TEST_F(InfoColumn, ChartCursorStripWithThePositionOnTwoLines) {
  FreshUnit();
  test_settings::Set(KEY_CVEW, CHART_VIEW_PRIORITY);
  test_settings::Publish(KEY_ICAC, TRUE, D_UNKNOWN);
  test_settings::PublishS(KEY_ICPX, 520);
  test_settings::PublishS(KEY_ICPY, 240);
  test_settings::PublishF(KEY_ICBH, 45.0f, D_HEADING);
  test_settings::PublishF(KEY_ICBD, 777.84f, D_DISTANCE);  // 0.42 nm
  test_settings::PublishF(KEY_ICTD, 45.1234f, D_POSITION_LAT);
  test_settings::PublishF(KEY_ICND, -93.1234f, D_POSITION_LON);
  Golden("info_chart_cursor_strip", [](BITMAP* p) {
    WINDOW_SPECIFICATION s = Spec();
    T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(p, &s);
  });
}

// The sonar cursor strip: bearing, zoom and distance while the cursor shows
// its level column, depth always; the cursor icon at (ICPX, ICPY).
TEST_F(InfoColumn, SonarCursorStrip) {
  FreshUnit();
  test_settings::Publish(KEY_ICAC, TRUE, D_UNKNOWN);
  test_settings::Publish(KEY_ICLV, TRUE, D_UNKNOWN);
  test_settings::PublishS(KEY_ICPX, 600);
  test_settings::PublishS(KEY_ICPY, 200);
  test_settings::PublishF(KEY_ICBH, 45.0f, D_HEADING);
  test_settings::PublishF(KEY_ICBD, 777.84f, D_DISTANCE);
  test_settings::PublishF(KEY_ICDP, 10.2f, D_DEPTH);
  Golden("info_sonar_cursor_strip", SonarLayer);
}

// Without a cursor, or in a view that owns none, no strip.
TEST_F(InfoColumn, NoStripWithoutACursorOrInOtherViews) {
  FreshUnit();
  test_settings::PublishF(KEY_ICBH, 45.0f, D_HEADING);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  struct CASE {
    LAYER_ID eView;
    U32 u32Cursor;
    bool bStrip;
  };
  const CASE aCases[] = {{CHART_VIEW_PRIORITY, TRUE, true},   {CHART_VIEW_PRIORITY, FALSE, false},
                         {SONAR_VIEW_PRIORITY, TRUE, true},   {SONAR_VIEW_PRIORITY, FALSE, false},
                         {NMEA2K_DATA_VIEW, TRUE, false},     {RADAR_VIEW_PRIORITY, TRUE, true}};
  for (const CASE& c : aCases) {
    test_settings::Set(KEY_CVEW, c.eView);
    test_settings::Publish(KEY_ICAC, c.u32Cursor, D_UNKNOWN);
    G_BOX_vDrawFilled(p, 0x1234, &ORIGIN, 800, 480);
    WINDOW_SPECIFICATION s = Spec();
    T_INFO_vDrawInfoLayer_ActiveCursor(p, &s, POINT{0, 431});
    EXPECT_EQ(Pixel(p, 157, 440) != 0x1234, c.bStrip) << "view " << c.eView << " cursor " << c.u32Cursor;
  }
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

// Views without a column: the bare layer paints the top strip only with a cursor.
TEST_F(InfoColumn, BareLayerPaintsTheTopStripOnlyWithACursor) {
  FreshUnit();
  test_settings::Set(KEY_CVEW, CHART_VIEW_PRIORITY);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  G_BOX_vDrawFilled(p, 0x1234, &ORIGIN, 800, 480);
  WINDOW_SPECIFICATION s = Spec();
  T_INFO_vDrawInfoLayer_Instrumentation_Bare(p, &s);
  EXPECT_EQ(Pixel(p, 10, 470), 0x1234);
  test_settings::Publish(KEY_ICAC, TRUE, D_UNKNOWN);
  T_INFO_vDrawInfoLayer_Instrumentation_Bare(p, &s);
  EXPECT_EQ(Pixel(p, 10, 470), gCOLOR_pcolColorTable[T_INFO_COLOR_BACKGROUND]);
  EXPECT_EQ(Pixel(p, 10, 430), 0x1234) << "rows 431 to 479 only";
  EXPECT_EQ(Pixel(p, 10, 200), 0x1234) << "no boxes";
  // The side view without its readouts draws what the bare layer draws.
  test_settings::Set(KEY_CVEW, SONAR_SIDEVIEW);
  G_BOX_vDrawFilled(p, 0x1234, &ORIGIN, 800, 480);
  SonarLayer(p);
  EXPECT_EQ(Pixel(p, 10, 200), 0x1234) << "no column in the side view while SIRO is off";
  test_settings::Publish(KEY_SIRO, TRUE, D_UNKNOWN);
  SonarLayer(p);
  EXPECT_NE(Pixel(p, 10, 200), 0x1234);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

// Man overboard while navigating: the panel beside the column in place of the bar.
TEST_F(InfoColumn, ManOverboardPanelReplacesTheBar) {
  FreshUnit();
  INFO_vSetWaypoint(2, "MOB", 30);
  test_settings::Publish(KEY_IDWP, 2, D_WAYPOINT);
  test_settings::Set(KEY_INIP, 1);
  test_settings::PublishF(KEY_MOBY, 45.1234f, D_POSITION_LAT);
  test_settings::PublishF(KEY_MOBX, -93.1234f, D_POSITION_LON);
  test_settings::PublishS(KEY_MOBT, 754, D_LONG_TIME);
  T_NAV_MOB_vTestSet(2);
  Golden("info_sonar_column_man_overboard", SonarLayer);
}

// The lines between boxes: light between two shown neighbours, the text
// colour where a run of boxes ends, a blended background line on the
// screen's top and bottom rows.
TEST_F(InfoColumn, LinesBetweenShownBoxes) {
  FreshUnit();
  test_settings::Publish(KEY_SIS4, 0, D_FCID);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  G_BOX_vDrawFilled(p, 0x1234, &ORIGIN, 800, 480);
  WINDOW_SPECIFICATION s = Spec(0);
  T_INFO_vDrawInfoLayer_Instrumentation_Common(p, &s, T_INFO_afcidSonarList, 5);
  const U16 light = gCOLOR_pcolColorTable[T_INFO_COLOR_LIGHT], text = gCOLOR_pcolColorTable[T_INFO_COLOR_TEXT];
  const U16 back = gCOLOR_pcolColorTable[T_INFO_COLOR_BACKGROUND];
  EXPECT_EQ(Pixel(p, 50, 384), light) << "between boxes 1 and 2";
  EXPECT_EQ(Pixel(p, 50, 192), text) << "box 3 ends a run";
  EXPECT_EQ(Pixel(p, 50, 96), text) << "box 5 begins one";
  EXPECT_EQ(Pixel(p, 50, 150), 0x1234) << "box 4 is off";
  EXPECT_EQ(Pixel(p, 157, 300), text) << "right edge";
  EXPECT_EQ(Pixel(p, 159, 300), back);
  EXPECT_EQ(Pixel(p, 157, 150), 0x1234) << "no edge beside an empty box";
  EXPECT_EQ(Pixel(p, 50, 479), back) << "top row";
  EXPECT_EQ(Pixel(p, 50, 0), back) << "bottom row";
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

}  // namespace
