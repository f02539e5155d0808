// The bird's-eye view on the running unit: tolvex started as README's run
// command starts it (chart_unit.h), a terrain dataset of the terrain writer
// on the card in slot 0 and a GPS on /dev/ttyS0 reporting a position inside
// it. One VIEW press from the view the unit falls back to shows the bird's-
// eye view, whose picture then holds the GPU's terrain, coloured by its
// height, under the highway overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chart_unit.h"
#include "chartlib/nv_conv.h"
#include "terrain_writer.h"

namespace {

constexpr int KEY_VIEW = 28;

U16 u16Rgb(U8 r, U8 g, U8 b) { return static_cast<U16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

TEST(Chart3DUnit, TheBirdsEyeViewShowsTheGpuTerrainUnderTheHighwayOverlay) {
  chart_unit::CHART_UNIT unit;
  TERRAIN_DATASET ds;
  ASSERT_FALSE(TERRAIN_sWrite(unit.sCard(), ds).empty());
  // The boat in the middle of the dataset, under way northwards.
  const POINT ptBoat{ds.s32OriginX + 8192 + 100, ds.s32OriginY + 8192 + 100};
  POSITION pos{};
  ASSERT_EQ(nv_MeterToDegr(&ptBoat, &pos), NV_OK);
  unit.Start(chart_unit::GPS_FIX{pos.lat, pos.lon, 0.0, 4.0}, {{KEY_VIEW}});
  // Height 128, fully lit.
  const U16 terrain = u16Rgb(167, 224, 163);
  chart_unit::FRAME f;
  size_t nTerrain = 0;
  const bool bShown = unit.bWaitFrame(
      40,
      [&](const chart_unit::FRAME& frame) {
        nTerrain = static_cast<size_t>(std::count(frame.begin(), frame.end(), terrain));
        return nTerrain > 20000;
      },
      &f);
  const CHILD_RESULT& r = unit.Stop();
  EXPECT_EQ(r.nStatus, 2) << r.sStderr.substr(0, 4000);
  ASSERT_TRUE(bShown) << "terrain pixels at best " << nTerrain << "\n"
                      << r.sStdout.substr(r.sStdout.size() > 6000 ? r.sStdout.size() - 6000 : 0);
  // The overlay on top: the sky over the horizon is not terrain.
  EXPECT_NE(chart_unit::At(f, 400, 479), terrain);
  EXPECT_LT(nTerrain, static_cast<size_t>(800 * 480));
}

}  // namespace
