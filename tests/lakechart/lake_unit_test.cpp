// A lake chart on the running unit: tolvex started as README's run command
// starts it (chart_unit.h), the lake card of tolvex_gen_lakecard in slot 0,
// the chart card writer's chart of the same place as the unit's own base
// chart in internal storage (the view choice takes its maps; the lake-chart
// engine draws) and a GPS on /dev/ttyS0 reporting the lake's centre. The
// pane of the full chart view (depth colours, contours, labels) matches its
// golden north-up. The unit tells no settings outside, so the chart card
// kind (IPCS) is read where the same card set-up runs in this process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/t_chart_setup.h"
#include "chart_unit.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "lake_slots.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_png.h"
#include "test_settings.h"

namespace {

using chart_unit::CHART_UNIT;
using chart_unit::FRAME;

// The generated lake's centre: UTM zone 15 north, 457048 E 4981536 N.
constexpr double LAKE_LAT = 44.985968, LAKE_LON = -93.544837;
constexpr int KEY_VIEW = 28;
// VIEW from the view the unit falls back to at its start: the bird's-eye
// view, the chart+bird's-eye view (registered or not, depending on whether
// the lake card was open when the GPS was detected), the chart+chart view,
// then the full chart view. The fourth press waits long enough for the
// pane to be rendered and compared when the third already reached it.
const std::vector<chart_unit::KEY_PRESS> KEYS = {{KEY_VIEW}, {KEY_VIEW}, {KEY_VIEW}, {KEY_VIEW, 12000}};

TEST(LakeUnit, LakeChartInTheChartPane) {
  CHART_UNIT unit;
  ASSERT_TRUE(unit.bMakeCard(TOLVEX_GEN_LAKECARD, {}, "Fenwater"));
  // The base chart: the demonstration chart round the lake, where internal
  // storage keeps the unit's own charts.
  const std::string sBase = unit.sCard() + "/../base";
  ASSERT_EQ(std::system((std::string(TOLVEX_GEN_CHARTCARD) + " " + sBase + " --center " + std::to_string(LAKE_LAT) +
                         "," + std::to_string(LAKE_LON) + " >/dev/null")
                            .c_str()),
            0);
  const std::string sInternal = unit.sHostRoot() + "/usr/tolvex/VUVEDADI/CHARTS";
  std::filesystem::create_directories(sInternal);
  std::filesystem::copy_file(sBase + "/VUVEDADI/CHARTS/DEMO.NV2", sInternal + "/world.nv2");
  unit.Start(chart_unit::GPS_FIX{LAKE_LAT, LAKE_LON, 0.0, 0.0}, KEYS);
  FRAME f;
  int nBest = 0;
  const bool bShown = unit.bWaitPane(30, "lakechart", "lake_unit_north_up", &f, &nBest);
  const CHILD_RESULT& r = unit.Stop();
  EXPECT_EQ(r.nStatus, 2) << r.sStderr.substr(0, 4000);
  ASSERT_TRUE(bShown) << "the lake chart pane did not settle within 30 s; pane pixels off the golden at best: " << nBest
                      << "\n"
                      << r.sStdout.substr(r.sStdout.size() > 6000 ? r.sStdout.size() - 6000 : 0);
  testpng::vCheckGolden("lakechart", "lake_unit_north_up", f.data(), [](int x, int) { return x < chart_unit::PANE_LEFT; });

  // The card set-up of the chart task on the same card in slot 0 marks the
  // open chart card a lake-chart card.
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  const TEST_LAKE_SLOTS slots;
  std::filesystem::copy(unit.sCard(), slots.Slot(0), std::filesystem::copy_options::recursive);
  test_settings::Set(KEY_CSD0, TRUE);
  test_settings::Set(KEY_CSD1, FALSE);
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  EXPECT_EQ(test_settings::Get(KEY_IPCS), 1u);
}

}  // namespace
