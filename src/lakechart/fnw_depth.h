// Depth at a point and the tile pixel helpers: the depth text of one tile
// pixel, the chart's depth at a world position, and the pixel operations
// contour following uses while it traces a contour across tile borders
// (thick points, neighbour marking in adjoining tiles, edge bridging).
// Tile pixels are addressed (x from the west edge, y from the south edge:
// the memory row). Runs under the caller's chart-instance lock.
#pragma once

#include "lakechart/cl_types.h"
#include "lakechart/fnw_tile.h"
#include "lakechart/fnw_view.h"

struct FtcRequest;

constexpr S32 FNW_DEPTH_TEXT_SIZE = 48;
constexpr S32 FNW_NO_DEPTH_VALUE = -999;  // the text of a pixel that is no depth symbol

// Results of GetTileElevAtPoint.
enum : S32 {
  FNW_ELEV_NONE = 0,     // outside the tile, or a resolution marker: no depth
  FNW_ELEV_AREA = 1,     // an area (its depths) or another colour (-999)
  FNW_ELEV_CONTOUR = 2,  // a contour line: one exact depth
};

// The palette entry and the depth text of a tile pixel (pcText takes
// FNW_DEPTH_TEXT_SIZE bytes); the depths include the render's depth offset
// and are at least 0.
S32 GetTileElevAtPoint(S32 s32X, S32 s32Y, const FNW_TILE* pTile, U8 au8Entry[4], char* pcText);
// Whether a pixel is on a contour line, as GetTileElevAtPoint answers 2.
[[nodiscard]] CL_BOOL FnwIsContourPixel(S32 s32X, S32 s32Y, const FNW_TILE* pTile);
// The chart's depth in card units at a world position, from the usable grid
// nearest 1 m per pixel: a contour's depth, an area's middle depth, -999 on a
// plain colour; 0 where nothing is found.
[[nodiscard]] double GetDepthAtPoint(S32 s32Easting, S32 s32Northing);
// Index of the first palette entry in use whose blue, green and red equal the
// colour's first three bytes, else -1.
[[nodiscard]] S32 GetPaletteIndexForColor(const U8* pu8Colour, const FNW_TILE* pTile);
[[nodiscard]] CL_BOOL IsPixelValue(S32 s32X, S32 s32Y, U8 u8Value, const FNW_TILE* pTile);
// Writes the value at (x, y) and its eight neighbours; level 2, 3 and 4 add
// the square rings at distance 2, 3 and 4. Positions outside are skipped.
void SetWidePoint(U8* pu8Pixels, S32 s32X, S32 s32Y, U8 u8Value, FNW_POINT sSize, S32 s32Level);
// Among the eight neighbours of a pixel (and with bRing2 the 16 positions at
// distance 2), those carrying the contour index take the tile's spare entry
// of the slot; in an adjoining tile of the grid the contour is the entry of
// the request's pick code and the replacement that tile's own spare entry.
void SetSurroundingPixels(S32 s32X, S32 s32Y, FNW_TILE* pTile, FtcRequest* pRequest, CL_BOOL bRing2, S32 s32Slot,
                          S32 s32ContourIndex);
// Coordinates outside the tile move into the adjoining cell of the grid
// (one cell across each edge), whose tile comes through the tile cache.
// FALSE, nothing changed, when the cell would not change or has no tile.
[[nodiscard]] CL_BOOL GetAdjoiningTile(S32* ps32X, S32* ps32Y, FNW_TILE** ppTile, FtcRequest* pRequest);
// Bridges a traced line (value v, written as w) across the tile's north and
// east edges where the adjoining tile carries the pick's contour; only for
// requests picking or tracing.
void FixTopAndRightEdge(FNW_TILE* pTile, FtcRequest* pRequest, U8 u8Value, U8 u8NewValue);
