// Public interface of the lake-chart engine: the instance on a card folder,
// the render of a chart view for a centre, scale and rotation into the
// caller's image of palette indices, and the calls around it. Calling order:
// ClSetHeap, ClCreateInstance, ClGetChartPalette, any number of
// ClRenderChart (and lake list, object text and contour-following calls),
// ClDestroyInstance, ClReleaseHeap. The engine has no lock and keeps
// module-wide state: every call is made under the caller's chart-instance
// lock, one card open at a time.
#pragma once

#include "lakechart/cl_types.h"

// A render request, filled by the caller; dblScale comes back corrected.
struct ClRenderChartParams {
  double dblLatitude;   // degrees, north positive
  double dblLongitude;  // degrees, east positive
  double dblScale;      // in: wanted metres per pixel; out: metres per pixel drawn
  CL_BOOL bIsNorthUp;
  S32 iHeadingRotation;  // whole degrees, used when not north up
  S32 iLakeLevelOffset;
  S32 iHighLightFenwaterLakes;
  S32 iSeamless;
  S32 iWantDepthColors;
  S32 iWantContourLines;
  S32 iHighlightDepth;
  S32 iHighlightDepthRange;
  CL_BOOL bShowSafetyDepths;
  S32 iSafetyDepth;
};

// The caller's image: width x height palette indices, bottom row first.
struct ClBitmap {
  S32 iWidth;
  S32 iHeight;
  U8* pData;
};

// The card identity the chart view passes; the engine does not read it.
struct ClCID {
  S32 CIDLength;
  U8 CID[16];
};

constexpr S32 CL_FONT_SIZE_RENDER = 18;
// Heap the engine keeps free beside the work image.
constexpr S32 CL_WORK_IMAGE_RESERVE = 259072;

// Render progress, for diagnostics: bits set while a step runs.
enum : U32 {
  CL_PROGRESS_CALLED = 1,
  CL_PROGRESS_RENDERING = 2,
  CL_PROGRESS_ROTATING = 4,
  CL_PROGRESS_LABELS = 8,
  CL_PROGRESS_TEXT_INIT = 16,
};
extern U32 g_u32ClRenderProgress;

// An instance on <card root>Fenwater/ (null root: "Fenwater/"): the engine
// started on it and its lake list loaded; null when the heap has no room,
// the folder path does not fit 127 characters or the card cannot be opened.
[[nodiscard]] ClInstanceHandle ClCreateInstance(const char* pcCardRoot, const ClCID* pCid);
// Restarts an instance on another card root; null (the record given back,
// the caller's handle no longer valid) when that card cannot be opened.
[[nodiscard]] ClInstanceHandle ClCreatePath(ClInstanceHandle hInstance, const char* pcCardRoot, const ClCID* pCid,
                                            S32 s32Ignored);
void ClDestroyInstance(ClInstanceHandle hInstance);
// The palette of the work image, rewritten by every render. 0.
S32 ClGetChartPalette(ClInstanceHandle hInstance, ClPalette** ppPalette);

// Renders the chart view into the caller's image: grid-north and UTM scale
// corrections, the square work image (the destination's diagonal as side),
// its rotated copy into the destination, then labels. Results: 0;
// clError_InvalidLatLon (a centre or scale that cannot be converted),
// clError_ChartMemAlloc (no room for the work image, or a destination
// without pixels or too large), clError_ChartDbAccess (a tile could not be
// read or decoded), clError_ChartRenderAbort (abandoned, or nothing drawn),
// or the font and picture errors of the labels. On the first four the
// destination is not written. The work image is drawn anew on every call.
[[nodiscard]] S32 ClRenderChart(ClInstanceHandle hInstance, ClRenderChartParams* pParams, const ClBitmap* pDest,
                                ClAbortCallback pfnAbort, void* pvAbortData);

// The pixel of a position in an image of the given size for the view of the
// request, as of the last completed render; FALSE (0, 0) without one. y
// counts upwards (memory rows).
[[nodiscard]] CL_BOOL ClCalcPixelCoord(ClInstanceHandle hInstance, const ClRenderChartParams* pParams, S32 s32Width,
                                       S32 s32Height, double dLatitude, double dLongitude, S32* ps32X, S32* ps32Y);
// The card name from <card root>Fenwater/setup.bin, at most s32Length - 1
// characters.
[[nodiscard]] CL_BOOL ClChartCardName(const char* pcCardRoot, char* pcText, S32 s32Length);
// Whether the open card's depths are in quarter metres.
[[nodiscard]] CL_BOOL IsPlotsmithMetric();

// The grid-north rotation of a view: the heading (0 north up) less the
// convergence angle at the position, rounded half away from zero, in
// 0 ... 359; FALSE when the position cannot be converted.
[[nodiscard]] CL_BOOL ClGridRotation(S32 s32Zone, S32 s32Hemisphere, double dLatitude, double dLongitude,
                                     S32 s32Heading, S32* ps32Rotation);
// The scale corrected for the UTM scale factor at the position; FALSE when
// it cannot be converted.
[[nodiscard]] CL_BOOL ClUtmScale(S32 s32Zone, S32 s32Hemisphere, double dLatitude, double dLongitude, double* pdScale);
