// Chart image rendering: the square 8-bit work image of an instance is
// filled with the chart picture of a UTM window. The grid is chosen for the
// scale; its tiles that meet the window are walked sub-file by sub-file,
// their palettes turned into display colours and stretched into the work
// image. The same tile iteration serves the depth search at a position.
// Module-wide state under the caller's chart-instance lock; the abort
// callback is asked after every tile.
#pragma once

#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_types.h"
#include "lakechart/fnw_tile.h"

struct FtcRequest;

// One render: the image, its centre and scale and the display options.
struct FNW_RENDER {
  S32 s32Width;
  S32 s32Height;
  S32 s32CentreEasting;  // UTM metres of the card's zone
  S32 s32CentreNorthing;
  double dScale;  // metres per pixel; snapped and written back with bSnap
  S32 s32DepthOffset;
  S32 s32HighlightLakes;  // for label placement; not read by the render
  S32 s32Seamless;        // carried, not read
  S32 s32Rotation;        // degrees; not read by the render
  S32 s32DepthColors;     // 0 no shading, 1 and more the shading gradient
  S32 s32ContourLines;    // 0 none, 1 every contour, n > 1 multiples of n - 1
  S32 s32HighlightDepth;  // 0 none
  S32 s32HighlightRange;
  CL_BOOL bHazard;
  S32 s32HazardDepth;
  CL_BOOL bSnap;
  ClAbortCallback pfnAbort;    // null: never abandoned
  ClInstanceHandle hInstance;  // handed to the callback
  void* pvAbortData;
};

// Contour texts are drawn for the image just rendered.
extern CL_BOOL DisplayContourText;

// Renders into the work image (null: the tiles are visited and counted, not
// drawn), with the contour-following request the chart shows. FALSE when
// abandoned; *pbDataError when a tile could not be read or decoded.
[[nodiscard]] CL_BOOL FenwaterToCorvaneImage(BM_IMAGE* pWork, FNW_RENDER* pRender, CL_BOOL* pbDataError);
// The render itself, with the request to process or null.
[[nodiscard]] CL_BOOL FenwaterToCorvaneImage_internal(BM_IMAGE* pWork, FNW_RENDER* pRender, FtcRequest* pRequest,
                                                      CL_BOOL* pbDataError);
// One pass over grid s32Grid; adds the image pixels its tiles cover to
// *ps32Covered. FALSE only when abandoned.
[[nodiscard]] CL_BOOL FenwaterToCorvaneImage2(BM_IMAGE* pWork, const FNW_RENDER* pRender, S32 s32Grid,
                                              FtcRequest* pRequest, S32* ps32Covered, CL_BOOL* pbDataError);

// Starts the tile iteration of one sub-file over the window in
// CorvaneImageBounds for an image of the given size, centre and scale. A
// negative grid chooses by scale; on a card of several grids an index below
// 1 is raised to 1, the coarsest grid being for overviews. FALSE when the
// tile file cannot be opened or read.
[[nodiscard]] CL_BOOL GetFnwImageInit(S32 s32Width, S32 s32Height, S32 s32CentreEasting, S32 s32CentreNorthing,
                                      double dScale, S32 s32Grid, U8 u8Letter, FtcRequest* pRequest,
                                      CL_BOOL* pbDataError);
// The next tile of the sub-file (rows from the south, west to east), a new
// engine-heap block the caller frees; null at the end or when a tile cannot
// be read or decoded (the data-error flag is then set).
[[nodiscard]] FNW_TILE* GetFnwImageTile();
// Closes the tile file of the iteration.
void GetFnwImageTerminate();

// The grid a render draws for a scale: on a card of one grid that grid;
// otherwise the first grid from index 1 whose resolution is at most the
// scale, else the finest. -1 without grids.
[[nodiscard]] S32 FnwGridForScale(double dScale);
// The scale itself when at least the coarsest resolution; otherwise the
// nearer of the two grid resolutions round it (the finer on a tie), or the
// finest.
[[nodiscard]] double AdjustToClosestScale(double dScale);
[[nodiscard]] double ClAdjustToClosestScale(double dScale);
// Index of the first grid whose resolution is at most the scale; the finest
// when none is.
[[nodiscard]] S32 GetClosestScaleIndex(double dScale);
// A position in UTM metres of a zone (the card's hemisphere), truncated; the
// outputs are left when it cannot be converted.
[[nodiscard]] CL_BOOL GeoToBitmapCoord(double dLatitude, double dLongitude, S32 s32Zone, S32* ps32Easting,
                                       S32* ps32Northing);
// The engine starts on a card: the last grid and the iteration forgotten.
void FnwRenderReset();
