// The chart on the running unit: tolvex started as README's run command
// starts it (chart_unit.h), the demonstration card of tolvex_gen_chartcard
// in slot 0 and a GPS on /dev/ttyS0 reporting the card's centre. VIEW steps
// from the view the unit falls back to at its start to the full chart view,
// whose pane then shows land and water where the test's own Mercator
// arithmetic puts them, the boat symbol at the pane's centre pixel, and,
// once the render is complete, a frame that matches its golden PNG: depth
// areas, the shore and contours, soundings, the wreck, the harbour's piers,
// buoys and lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "chart/t_chart_render.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_cache.h"
#include "chartlib/nv_conv.h"
#include "chart_unit.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_ui.h"
#include "lake_slots.h"
#include "nav/t_nav_sim.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_png.h"
#include "test_settings.h"

namespace {

using chart_unit::At;
using chart_unit::CHART_UNIT;
using chart_unit::FRAME;
using chart_unit::PANE_CENTRE_X;
using chart_unit::PANE_CENTRE_Y;
using chart_unit::PANE_LEFT;

constexpr int W = testpng::W, H = testpng::H;
// The main pane's scale: a fresh unit's 17 (SNCS), two ZOOM IN presses in,
// where the harbour's lights show.
constexpr S32 SCALE = 15;
// The keys after the start: VIEW from the fallback view to the full chart
// view (the bird's-eye, chart+bird's-eye and chart+chart views come first),
// then ZOOM IN twice.
constexpr int KEY_VIEW = 28, KEY_ZOOM_IN = 106;
const std::vector<chart_unit::KEY_PRESS> KEYS = {{KEY_VIEW}, {KEY_VIEW}, {KEY_VIEW}, {KEY_VIEW}, {KEY_ZOOM_IN}, {KEY_ZOOM_IN}};

// The demonstration card's shore: metres east of the centre at y metres north.
double dShore(double y) { return 700.0 + 150.0 * std::sin(y / 900.0) + 60.0 * std::sin(y / 260.0 + 1.0); }

// Pixels per 2^20 metres of the image the unit renders for the pane: the
// map the view choice takes at the pane's scale, as the test reads it from
// the same card file in this process.
S32 s32PixelsPerMMM(const std::string& sCardFile, POINT ptCentre) {
  std::ifstream in(sCardFile, std::ios::binary);
  const std::vector<U8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return 0;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  TEST_LAKE_SLOTS slots;
  slots.ChartFile(0, "DEMO.NV2", bytes);
  test_settings::Set(KEY_CSD0, TRUE);
  test_settings::Set(KEY_CSD1, FALSE);
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  MAPCONTEXT2 map{};
  T_CHART_vInitializeMapContext(&map, T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT);
  POINT rel{};
  T_CHART_vEnterLibrary();
  const ERRORCODE e = T_CHART_eChooseView(CHART_FILETYPE_NV2, SCALE, &ptCentre, &map, &rel, 6, nullptr, nullptr, TRUE);
  T_CHART_vLeaveLibrary();
  U_CHART_CACHE_vCloseAllChartFiles();
  if (e != NV_OK) return 0;
  const S64 h = S64{map.sMapHeader.slTopInMercatorMeters} - map.sMapHeader.slBottomInMercatorMeters;
  const S64 ppm = ((S64{map.sMapHeader.slResolutionY} << 20) + h / 2) / h;
  const int s = map.sMapZoom.iScaling;
  return static_cast<S32>(s >= 0 ? ppm >> s : ppm << -s);
}

// The pane's pixel of a point dx metres east and dy north of the boat.
struct PX {
  int x, y;
};
PX Pixel(double dx, double dy, S32 s32Ppm) {
  const double k = s32Ppm / 1048576.0;
  return {PANE_CENTRE_X + static_cast<int>(std::lround(dx * k)), PANE_CENTRE_Y + static_cast<int>(std::lround(dy * k))};
}

// The commonest colour of the 7 x 7 pixels round a point: the area's colour
// under a sounding's digits.
U16 Patch(const FRAME& f, PX p) {
  std::map<U16, int> count;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) ++count[At(f, p.x + dx, p.y + dy)];
  }
  U16 best = 0;
  int nBest = -1;
  for (const auto& [c, n] : count) {
    if (n > nBest) best = c, nBest = n;
  }
  return best;
}

TEST(ChartUnit, DemonstrationCardDrawnUnderTheBoatOnTheRunningUnit) {
  CHART_UNIT unit;
  ASSERT_TRUE(unit.bMakeCard(TOLVEX_GEN_CHARTCARD, {}));
  POINT ptCentre{};
  ASSERT_EQ(nv_DegrToMeter(&T_NAV_SIM_START, &ptCentre), NV_OK);
  const S32 s32Ppm = s32PixelsPerMMM(unit.sCard() + "/VUVEDADI/CHARTS/DEMO.NV2", ptCentre);
  ASSERT_GT(s32Ppm, 0) << "no view of the card at the pane's scale";
  unit.Start(chart_unit::GPS_FIX{T_NAV_SIM_START.lat, T_NAV_SIM_START.lon, 0.0, 0.0}, KEYS);
  FRAME f;
  int nBest = 0;
  const bool bShown = unit.bWaitPane(30, "chart", "demo_card_unit", &f, &nBest);
  const CHILD_RESULT& r = unit.Stop();
  EXPECT_EQ(r.nStatus, 2) << r.sStderr.substr(0, 4000);
  ASSERT_TRUE(bShown) << "the chart pane with the boat at its centre did not settle within 30 s; pane pixels off the "
                         "golden at best: "
                      << nBest << "\n"
                      << r.sStdout.substr(r.sStdout.size() > 6000 ? r.sStdout.size() - 6000 : 0);

  // Land beyond the shore, water before it, 400 m either side; and the
  // first land pixel east of the boat on rows north and south of the harbour
  // (clear of its symbols and the maps' dashed borders) where the formula
  // puts the shore.
  const U16 land = Patch(f, Pixel(dShore(0) + 1000, 0, s32Ppm));
  for (const double dy : {-1800.0, -1200.0, 0.0, 600.0, 1200.0}) {
    SCOPED_TRACE(dy);
    EXPECT_EQ(Patch(f, Pixel(dShore(dy) + 400, dy, s32Ppm)), land) << "land";
    EXPECT_NE(Patch(f, Pixel(dShore(dy) - 400, dy, s32Ppm)), land) << "water";
  }
  for (const double dy : {-1700.0, 900.0}) {
    const PX shore = Pixel(dShore(dy), dy, s32Ppm);
    int x = PANE_CENTRE_X;
    while (x < W - 1 && At(f, x, shore.y) != land) ++x;
    EXPECT_NEAR(x, shore.x, 2) << "the shore on the row " << dy << " m north of the boat";
  }
  testpng::vCheckGolden("chart", "demo_card_unit", f.data(), [](int x, int) { return x < PANE_LEFT; });
}

}  // namespace
