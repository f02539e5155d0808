// Tile order and terrain colours of the 3-D chart task.
#include "chart/t_chart_3d_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double HALF_WORLD_MM = 20038300.0;
constexpr double WORLD_MM = 40076600.0;

double dWrapX(double x) {
  if (x > HALF_WORLD_MM) return x - WORLD_MM;
  if (x < -HALF_WORLD_MM) return x + WORLD_MM;
  return x;
}

S32 nSteps(double dMetres) {
  const double d = std::trunc(dMetres / T_CHART_3D_CLASS_MM);
  return d >= T_CHART_3D_FAR_CLASS ? T_CHART_3D_FAR_CLASS : static_cast<S32>(d);
}

// The elevation table: colour and the height byte it belongs to. The last
// row only ends the table.
struct ELEVATION_MAP {
  std::array<U8, 3> u8tColor;
  U8 u8Index;
};
constexpr std::array<ELEVATION_MAP, 7> s_ElevationMap = {{
    {{17, 82, 97}, 0},
    {{46, 115, 135}, 42},
    {{76, 169, 196}, 84},
    {{78, 203, 236}, 127},
    {{255, 244, 89}, 129},
    {{255, 244, 89}, 255},
    {{255, 255, 255}, 255},
}};

}  // namespace

S32 T_CHART_3D_nDistanceClass(const DamRect* pExtents, S32 dx, S32 dy) {
  const double h = std::min(std::fabs(dWrapX(pExtents->west - dx)), std::fabs(dWrapX(pExtents->east - dx)));
  const double v = std::min(std::fabs(pExtents->south - dy), std::fabs(pExtents->north - dy));
  return std::max(nSteps(h), nSteps(v));
}

S32 T_CHART_3D_nOrderTilesByDistance(const S32* pnTiles, const DamRect* pExtents, S32 nTiles, S32 dx, S32 dy,
                                     U32* pu32Order) {
  std::array<S32, T_CHART_3D_MAX_TILES> anClass{};
  nTiles = std::clamp(nTiles, 0, T_CHART_3D_MAX_TILES);
  for (S32 i = 0; i < nTiles; ++i) anClass[static_cast<size_t>(i)] = T_CHART_3D_nDistanceClass(&pExtents[i], dx, dy);
  S32 n = 0;
  for (S32 c = 0; c < T_CHART_3D_FAR_CLASS; ++c) {
    for (S32 i = 0; i < nTiles; ++i) {
      if (anClass[static_cast<size_t>(i)] == c) pu32Order[n++] = static_cast<U32>(pnTiles[i]);
    }
  }
  return n;
}

void T_CHART_3D_vCreateColorMap(U16* pu16ColorMap) {
  size_t b = 0, n = 1;
  for (S32 h = 0; h < 256; ++h) {
    if (n + 1 < s_ElevationMap.size() && h == s_ElevationMap[n].u8Index) {
      b = n;
      ++n;
    }
    const ELEVATION_MAP& base = s_ElevationMap[b];
    const ELEVATION_MAP& next = s_ElevationMap[n];
    std::array<S32, 3> rgb{};
    for (size_t k = 0; k < 3; ++k) {
      rgb[k] = base.u8tColor[k];
      const S32 nSpan = S32{next.u8Index} - base.u8Index;
      if (nSpan != 0) {
        rgb[k] += ((h - base.u8Index) * (S32{next.u8tColor[k]} - base.u8tColor[k]) + nSpan / 2) / nSpan;
      }
    }
    U16* pRow = pu16ColorMap + static_cast<size_t>(h) * 256;
    pRow[0] = 0;
    for (S32 s = 1; s < 256; ++s) {
      pRow[s] = static_cast<U16>(((rgb[0] * s + 255) & 0xF800) | (((rgb[1] * s + 255) >> 10) << 5) |
                                 ((rgb[2] * s + 255) >> 11));
    }
  }
}
