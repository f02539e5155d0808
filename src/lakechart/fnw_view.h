// Geometry of the image being rendered: its size and centre, the world
// position of the centre, the scale, and the world window that tiles and
// sub-files are tested against; and the transforms between world metres,
// work-image pixels, tile pixels and cells that rendering, labels, depth
// sampling and contour following share. Work-image x grows east and y south;
// world northings grow north. Module-wide state under the caller's
// chart-instance lock.
#pragma once

#include "lakechart/cl_types.h"

struct FNW_POINT {
  S32 x;
  S32 y;
};

// A world rectangle in whole UTM metres, edges included.
struct FNW_BOUNDS {
  S32 s32MinX;
  S32 s32MinY;
  S32 s32MaxX;
  S32 s32MaxY;
};

extern S32 ImageWidth, ImageHeight;
extern FNW_POINT CorvaneImageCenter;           // width / 2, height / 2
extern FNW_POINT CorvaneImageCenterWorld;      // UTM metres
extern FNW_POINT CorvaneImageCenterWorld_100;  // the same in centimetres
extern double MetersPerPixel;
extern S32 MetersPerPixel_100000;
extern FNW_BOUNDS CorvaneImageBounds;  // the image window

// A double truncated towards zero into 32 bits, saturating at the ends;
// 0 for NaN.
[[nodiscard]] S32 FnwClampS32(double d);

// Sets size, centre and scale of the image.
void FnwSetImageGeometry(S32 s32Width, S32 s32Height, S32 s32CentreEasting, S32 s32CentreNorthing,
                         double dMetersPerPixel);
// The world window of an image: the centre +- (trunc(width x 0.5 x scale),
// trunc(height x 0.5 x scale)), widened by 1 m on every side.
[[nodiscard]] FNW_BOUNDS FnwImageWindow(S32 s32Width, S32 s32Height, S32 s32CentreEasting, S32 s32CentreNorthing,
                                        double dMetersPerPixel);

// World (e, n) to work-image pixel: x = centre x - trunc((centre e - e) / m),
// y = centre y + trunc((centre n - n) / m); clamped to 32 bits, the centre for
// a scale that is not positive.
void WorldPointToImagePoint(S32 s32Easting, S32 s32Northing, S32* ps32X, S32* ps32Y);
void WorldPointToScreenPoint(S32 s32Easting, S32 s32Northing, S32* ps32X, S32* ps32Y);
// Pixel to world: e = centre e - (centre x - x) x m, n = centre n + (centre y - y) x m.
void ScreenPointToWorldPoint(S32 s32X, S32 s32Y, double* pdEasting, double* pdNorthing);

// A point in hundredths of a percent (0 ... 10,000) of a rectangle, x from its
// west and y from its north edge, to world metres.
void TilePointToWorldPoint(S32 s32X, S32 s32Y, const FNW_BOUNDS& b, S32* ps32Easting, S32* ps32Northing);
// Tile pixel (x from the west, y from the south edge) of a tile of the given
// size over the rectangle to world doubles.
void TilePointToWorldPoint2(S32 s32X, S32 s32Y, const FNW_BOUNDS& b, S32 s32TileWidth, S32 s32TileHeight,
                            double* pdEasting, double* pdNorthing);
// The same over the rectangle x 64, rounded half away from zero.
void TilePointToWorldPoint64(S32 s32X, S32 s32Y, const FNW_BOUNDS& b64, S32 s32TileWidth, S32 s32TileHeight,
                             S32* ps32Easting64, S32* ps32Northing64);
// Inverse of the previous with integer division; a zero span gives -1, or 1
// for a negative numerator.
void WorldPoint64ToTilePoint(S32 s32Easting64, S32 s32Northing64, const FNW_BOUNDS& b64, S32 s32TileWidth,
                             S32 s32TileHeight, S32* ps32X, S32* ps32Y);
// World doubles to tile pixel, truncated; 0 for a rectangle without extent.
void WorldPointToTilePoint(double dEasting, double dNorthing, const FNW_BOUNDS& b, S32 s32TileWidth, S32 s32TileHeight,
                           S32* ps32X, S32* ps32Y);
// A point in hundredths of a percent of a rectangle (x from the west, y from
// the north edge) to image pixels, computed in centimetres.
void TilePointToImagePoint(S32 s32X, S32 s32Y, const FNW_BOUNDS& b, S32* ps32ImageX, S32* ps32ImageY);
// Tile pixel to image pixel in doubles, rounded half away from zero.
void TilePointToImagePoint2(S32 s32X, S32 s32Y, const FNW_BOUNDS& b, S32 s32TileWidth, S32 s32TileHeight,
                            S32* ps32ImageX, S32* ps32ImageY);

// Whether a point lies in a rectangle (edges included).
[[nodiscard]] CL_BOOL PointInBound(S32 s32X, S32 s32Y, const FNW_BOUNDS& b);
// Mode 0: a lies inside b; mode 1: they overlap; other modes TRUE.
[[nodiscard]] CL_BOOL BoundsInBound(const FNW_BOUNDS& a, const FNW_BOUNDS& b, S32 s32Mode);
// Whether two rectangles overlap (edges included).
[[nodiscard]] CL_BOOL FnwBoundsOverlap(const FNW_BOUNDS& a, const FNW_BOUNDS& b);
// Grows a rectangle by d on all four sides.
void InflateMnMxL(FNW_BOUNDS* pBounds, S32 s32D);

// Cells of the current grid (SetGridVals), numbered column + columns x row
// from the south-west corner.
// The cell of a world point; -1 outside the grid.
[[nodiscard]] S32 GridCellID(S32 s32Easting, S32 s32Northing);
// (n - grid min n - 1) / cell height.
[[nodiscard]] S32 GridCellRow(S32 s32Northing);
// Bounds of cell c; FALSE when the grid has no columns.
[[nodiscard]] CL_BOOL GetGridBounds(S32 s32Cell, FNW_BOUNDS* pBounds);
// The south-west corner of cell c; (0, 0) when the grid has no columns.
[[nodiscard]] FNW_POINT GetGridPoint(S32 s32Cell);
