// A lake chart on the running unit: tolvex started as README's run command
// starts it (chart_unit.h), the lake card of tolvex_gen_lakecard in slot 0,
// the chart card writer's chart of the same place as the unit's own base
// chart in internal storage (the view choice takes its maps; the lake-chart
// engine draws) and a GPS on /dev/ttyS0 reporting the lake's centre. The
// pane of the full chart view (depth colours, contours, labels) matches its
// golden north-up, and head-up on a course of 30 degrees chosen in the main
// menu; the unit's log tells that the chart source (IPCS) is the lake card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chart_unit.h"
#include "test_png.h"

namespace {

using chart_unit::CHART_UNIT;
using chart_unit::FRAME;
using chart_unit::KEY_PRESS;

// The generated lake's centre: UTM zone 15 north, 457048 E 4981536 N.
constexpr double LAKE_LAT = 44.985968, LAKE_LON = -93.544837;
constexpr int KEY_VIEW = 28, KEY_MENU = 50, KEY_EAST = 49, KEY_WEST = 23, KEY_SOUTH = 108;
// VIEW from the view the unit falls back to at its start: the bird's-eye
// view, the chart+bird's-eye view (registered or not, depending on whether
// the lake card was open when the GPS was detected), the chart+chart view,
// then the full chart view. The fourth press waits long enough for the
// pane to be rendered and compared when the third already reached it.
const std::vector<KEY_PRESS> TO_CHART_VIEW = {{KEY_VIEW}, {KEY_VIEW}, {KEY_VIEW}, {KEY_VIEW, 12000}};
// The same with the chart turned head-up in the main menu before the fourth
// press, in the full chart view or the chart+chart view: MENU twice opens the
// main menu on its first tab (Alarms); west from there the strip wraps to its
// last tab, and five steps west reach the Nav tab, whatever sonar tabs stand
// left of it (they come with the transducer, sooner or later); the fifth row
// down is "Chart Orientation", one step east from "North-Up" is "Head-Up";
// MENU closes the menu.
const std::vector<KEY_PRESS> TO_CHART_VIEW_HEAD_UP = {
    {KEY_VIEW},  {KEY_VIEW},  {KEY_VIEW},  {KEY_MENU, 4000}, {KEY_MENU},  {KEY_WEST},  {KEY_WEST},
    {KEY_WEST},  {KEY_WEST},  {KEY_WEST},  {KEY_SOUTH},      {KEY_SOUTH}, {KEY_SOUTH}, {KEY_SOUTH},
    {KEY_SOUTH}, {KEY_EAST},  {KEY_MENU},  {KEY_VIEW, 12000}};

// The value of the last "chart source IPCS <n>" line of the unit's log; -1
// without one.
int LastChartSource(const std::string& sLog) {
  const std::string sTag = "chart source IPCS ";
  const size_t n = sLog.rfind(sTag);
  return n == std::string::npos ? -1 : std::atoi(sLog.c_str() + n + sTag.size());
}

// Runs the unit on the lake card with the GPS fix, presses the keys and
// compares the full chart view's pane with tests/lakechart/golden/<pcGolden>.png.
void RunAndCompare(const chart_unit::GPS_FIX& fix, const std::vector<KEY_PRESS>& keys, int nWaitSeconds,
                   const char* pcGolden) {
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
  unit.Start(fix, keys);
  FRAME f;
  int nBest = 0;
  const bool bShown = unit.bWaitPane(nWaitSeconds, "lakechart", pcGolden, &f, &nBest);
  const CHILD_RESULT& r = unit.Stop();
  EXPECT_EQ(r.nStatus, 2) << r.sStderr.substr(0, 4000);
  // The chart card set-up of the running unit marked the open card a
  // lake-chart card, and it stayed open.
  EXPECT_EQ(LastChartSource(r.sStdout), 1);
  ASSERT_TRUE(bShown) << "the lake chart pane did not settle within " << nWaitSeconds
                      << " s; pane pixels off the golden at best: " << nBest << "\n"
                      << r.sStdout.substr(r.sStdout.size() > 6000 ? r.sStdout.size() - 6000 : 0);
  testpng::vCheckGolden("lakechart", pcGolden, f.data(), [](int x, int) { return x < chart_unit::PANE_LEFT; });
}

TEST(LakeUnit, LakeChartInTheChartPaneNorthUp) {
  RunAndCompare(chart_unit::GPS_FIX{LAKE_LAT, LAKE_LON, 0.0, 0.0}, TO_CHART_VIEW, 30, "lake_unit_north_up");
}

// At rest, the GPS's course over ground is the boat's heading; the chart
// turns by it and the labels stay upright.
TEST(LakeUnit, LakeChartInTheChartPaneHeadUpOnCourse30) {
  RunAndCompare(chart_unit::GPS_FIX{LAKE_LAT, LAKE_LON, 30.0, 0.0}, TO_CHART_VIEW_HEAD_UP, 50,
                "lake_unit_head_up_30");
}

}  // namespace
