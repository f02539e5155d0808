// What the 3-D chart task decides about its terrain tiles without the
// terrain engine: the draw order of a tile set by distance class from the
// view centre (near tiles first, far ones left out) and the colour of the
// terrain by height and shade. Pure functions over the caller's arrays; the
// 3-D chart task calls them when its tile set or its start-up asks.
#pragma once

#include "imagery/dam_engine_standin.h"
#include "runtime/l_types.h"

// The most tiles one set holds.
constexpr S32 T_CHART_3D_MAX_TILES = 64;
// The classes drawn (0 to 7); a tile of this class or beyond is left out.
constexpr S32 T_CHART_3D_FAR_CLASS = 8;
// The width of one distance class, metres.
constexpr S32 T_CHART_3D_CLASS_MM = 2048;

// The distance class of a tile from the view centre (dx, dy), dataset-
// relative: the larger of the distances to its nearer west/east edge and
// its nearer south/north edge, in whole 2048 m steps (x across the date line).
[[nodiscard]] S32 T_CHART_3D_nDistanceClass(const DamRect* pExtents, S32 dx, S32 dy);
// The draw order of nTiles tiles (their numbers and extents, in the engine's
// order): the tiles of class 0 first, then 1 and so on to 7, the engine's
// order kept within a class. Returns how many tile numbers went into
// pu32Order (room for nTiles).
[[nodiscard]] S32 T_CHART_3D_nOrderTilesByDistance(const S32* pnTiles, const DamRect* pExtents, S32 nTiles, S32 dx,
                                                   S32 dy, U32* pu32Order);

// The terrain colours: 256 x 256 RGB565 entries, row the height byte (below
// 129 water, the lower the deeper; 129 and above land), column the shade byte.
constexpr U32 T_CHART_3D_COLOR_MAP_ENTRIES = 256 * 256;
void T_CHART_3D_vCreateColorMap(U16* pu16ColorMap);
