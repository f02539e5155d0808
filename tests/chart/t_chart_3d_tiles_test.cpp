// The 3-D task's tile order by distance class and its terrain colours.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "chart/t_chart_3d_tiles.h"

namespace {

// A 4096 m tile whose south-west corner is (x, y), dataset-relative.
DamRect rTile(double x, double y) { return DamRect{x, y, x + 4096, y + 4096}; }

struct CLASS_CASE {
  const char* pcCase;
  DamRect r;
  S32 dx, dy;
  S32 nClass;
};

TEST(Chart3DTiles, DistanceClassIsTheNearerEdgeInWholeStepsOf2048Metres) {
  const CLASS_CASE aCases[] = {
      {"centre near the tile's west edge", rTile(0, 0), 100, 100, 0},
      {"centre in the middle: both edges 2048 m away", rTile(0, 0), 2048, 2048, 1},
      {"one tile east", rTile(4096, 0), 2047, 100, 1},
      {"three tiles north", rTile(0, 3 * 4096), 0, 0, 6},
      {"the farther axis decides", rTile(4096, 4 * 4096), 4095, 0, 8},
      {"west of the date line, centre east of it", DamRect{20038300.0 - 4096, 0, 20038300.0, 4096}, -20038300 + 100, 10,
       0},
  };
  for (const CLASS_CASE& c : aCases) {
    EXPECT_EQ(T_CHART_3D_nDistanceClass(&c.r, c.dx, c.dy), c.nClass) << c.pcCase;
  }
}

TEST(Chart3DTiles, DrawOrderTakesNearClassesFirstKeepingTheEnginesOrderAndDropsFarTiles) {
  // Tiles in the engine's order: far, near, beyond class 7, near, middle.
  const std::vector<S32> anTiles = {11, 12, 13, 14, 15};
  const std::vector<DamRect> aRects = {rTile(3 * 4096, 0), rTile(0, 0), rTile(0, 5 * 4096), rTile(-4096, 0),
                                       rTile(4096, 4096)};
  std::array<U32, T_CHART_3D_MAX_TILES> au32Order{};
  const S32 n = T_CHART_3D_nOrderTilesByDistance(anTiles.data(), aRects.data(), 5, 100, 100, au32Order.data());
  ASSERT_EQ(n, 4) << "the tile of class 9 is left out";
  EXPECT_EQ(std::vector<U32>(au32Order.begin(), au32Order.begin() + n), (std::vector<U32>{12, 14, 15, 11}));
  EXPECT_EQ(T_CHART_3D_nOrderTilesByDistance(anTiles.data(), aRects.data(), 0, 0, 0, au32Order.data()), 0);
}

// The RGB565 entry of a colour at full shade, by the table's packing.
U16 u16Full(S32 r, S32 g, S32 b) {
  return static_cast<U16>(((r * 255 + 255) & 0xF800) | (((g * 255 + 255) >> 10) << 5) | ((b * 255 + 255) >> 11));
}

TEST(Chart3DTiles, ColourMapInterpolatesTheElevationTableAndDarkensWithShade) {
  std::vector<U16> map(T_CHART_3D_COLOR_MAP_ENTRIES);
  T_CHART_3D_vCreateColorMap(map.data());
  const auto at = [&map](S32 h, S32 s) { return map[static_cast<size_t>(h) * 256 + static_cast<size_t>(s)]; };
  struct ROW {
    S32 h, r, g, b;
  };
  const ROW aRows[] = {
      {0, 17, 82, 97},      {42, 46, 115, 135},  {21, 32, 99, 116},  {127, 78, 203, 236},
      {128, 167, 224, 163}, {129, 255, 244, 89}, {200, 255, 244, 89}, {255, 255, 244, 89},
  };
  for (const ROW& r : aRows) {
    EXPECT_EQ(at(r.h, 255), u16Full(r.r, r.g, r.b)) << "height " << r.h;
    EXPECT_EQ(at(r.h, 0), 0) << "no shade is black";
  }
  // Half shade: each channel scaled by the shade byte before packing.
  EXPECT_EQ(at(128, 128), static_cast<U16>(((167 * 128 + 255) & 0xF800) | (((224 * 128 + 255) >> 10) << 5) |
                                           ((163 * 128 + 255) >> 11)));
}

}  // namespace
