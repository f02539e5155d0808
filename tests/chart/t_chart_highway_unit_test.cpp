// The highway view on the running unit: tolvex started as README's run
// command starts it (chart_unit.h), the demonstration card in slot 0 and a
// GPS reporting the card's centre, going east at one knot towards the shore 700 m
// away. One VIEW from the view the unit falls back to at its start shows the
// bird's-eye view, which without 3-D data is the highway view: the sky
// above the horizon, water before the shore and land beyond it, the shore
// on the row the test's own perspective puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart_unit.h"
#include "nav/t_nav_sim.h"
#include "runtime/color.h"

namespace {

using chart_unit::At;
using chart_unit::CHART_UNIT;
using chart_unit::FRAME;

constexpr int KEY_VIEW = 28;
// A fresh unit's bird's-eye scale 18: the eye 4096 m behind the centre,
// 11 x 2^14 pixels per 2^20 metres; the centre column of the full view.
constexpr double EYE = 4096.0, PIXELS_PER_METRE = 11.0 * 16384.0 / 1048576.0;
constexpr int CENTRE_X = 513, CENTRE_ROW = 455;
// The demonstration card's shore east of its centre on its row (its
// formula at 0 m north).
const double SHORE = 700.0 + 60.0 * std::sin(1.0);

TEST(ChartUnit, BirdsEyeViewShowsTheHighwayViewOfTheCard) {
  CHART_UNIT unit;
  ASSERT_TRUE(unit.bMakeCard(TOLVEX_GEN_CHARTCARD, {}));
  // The white palette the unit starts with: sky (97) and land (library
  // colour 26, entry 174).
  COLOR_vResetColorTable();
  const U16 sky = gCOLOR_pcolColorTable[97], land = gCOLOR_pcolColorTable[148 + 26];
  unit.Start(chart_unit::GPS_FIX{T_NAV_SIM_START.lat, T_NAV_SIM_START.lon, 90.0, 1.0}, {{KEY_VIEW}});
  // The shore's row: ground SHORE metres ahead, seen from the eye E back
  // and E/2 up with a focal length of E.
  const int nShoreRow =
      static_cast<int>(std::lround(CENTRE_ROW - PIXELS_PER_METRE * (EYE / 2) * EYE / (SHORE + EYE)));
  FRAME f;
  const bool bShown = unit.bWaitFrame(
      40,
      [&](const FRAME& fr) {
        // Land a little beyond the shore at the centre column, water a little
        // before it, sky at the top.
        return At(fr, CENTRE_X, nShoreRow + 12) == land && At(fr, CENTRE_X, nShoreRow - 12) != land &&
               At(fr, CENTRE_X, 470) == sky && At(fr, 700, 470) == sky;
      },
      &f);
  const CHILD_RESULT& r = unit.Stop();
  EXPECT_EQ(r.nStatus, 2) << r.sStderr.substr(0, 4000);
  ASSERT_TRUE(bShown) << "no highway view of the card within 40 s\n"
                      << r.sStdout.substr(r.sStdout.size() > 6000 ? r.sStdout.size() - 6000 : 0);
  // The shore crosses the centre column within two rows of the perspective.
  int row = nShoreRow - 12;
  while (row < nShoreRow + 12 && At(f, CENTRE_X, row) != land) ++row;
  EXPECT_NEAR(row, nShoreRow, 2);
}

}  // namespace
