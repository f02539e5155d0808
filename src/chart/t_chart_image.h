// Chart image cache: 24 off-screen chart images of 1024 x 768 pixels, each
// with the view it was rendered for. The chart task takes an image to render
// into, describes it and marks it complete; the view task finds the best
// image for its pane. The same memory area gives the chart task its
// long-lived allocations, taken downward from its top, which shrink the
// number of images. Resource 21 (RES_CHART_IMAGES) guards the lists and the
// descriptors; the pixels of an image being rendered are written without it.
#pragma once

#include "chartlib/ch2_types.h"
#include "chartlib/gr_rotcontext.h"
#include "nav/t_nav_overlay.h"
#include "ui/g_types.h"

constexpr S32 T_CHART_IMAGE_COUNT = 24;
constexpr S32 T_CHART_IMAGE_WIDTH = 1024;
constexpr S32 T_CHART_IMAGE_HEIGHT = 768;
constexpr U32 T_CHART_IMAGE_BYTES = 1572864;  // 1024 x 768 RGB565
// A partial image serves while the pane sticks out of it by less than this.
constexpr S32 T_CHART_IMAGE_MAX_SHORTFALL = 3584;
// The scale of an image taken for rendering: no search asks for it, so the
// image is not found until its render makes it findable.
constexpr S32 T_CHART_IMAGE_UNPUBLISHED_SCALE = 7;
// The path text of an image that no search may find.
constexpr char T_CHART_INVALID_PATH[] = "INVALID";

typedef struct chart_image_tag {
  chart_image_tag* pOlder;
  chart_image_tag* pNewer;
  S32 nChartRotation;  // whole degrees
  S32 nChartScale;     // chart scale level
  BITMAP* pBitmap;
  S32 nPixelsPerMMM;  // pixels per 2^20 metres
  POINT ptCenterRel;  // the render centre in the map's pixel frame
  GP_ROTCONTEXT RotContext;
  MAPCONTEXT2 MapContext;
  S32 nSuitability;
  BOOLEAN bRenderComplete;
  BOOLEAN bChartView;  // chart pane (TRUE) or weather view
  // Custom-map or lake-chart path of the render: the whole key, base and
  // overlay paths and the overlay mark.
  char PathID[2 * 8 + 2];
  U8 PlotsmithTransparency;
  U8 Chart_Type;  // 1: left pane of chart+chart
} CHART_IMAGE;

// The view an image was rendered for, written by the chart task once the
// view is chosen (and before the render fills the pixels).
typedef struct {
  S32 nPixelsPerMMM;
  POINT ptCenterRel;
  GP_ROTCONTEXT RotContext;
  S32 nSuitability;
  BOOLEAN bChartView;
  S32 nChartRotation;
  S32 nChartScale;
  const char* pcPath;  // kept whole (up to 17 characters)
  U8 PlotsmithTransparency;
  U8 Chart_Type;
} CHART_IMAGE_VIEW;

// Every image free with its surface, 24 usable, the allocator at the top.
void T_CHART_vInitChartImages();

// The image to render into: a free one, or the least recently used, never
// the one being pasted (nullptr when no other is left). Marked so that no
// search finds it until it is described.
[[nodiscard]] CHART_IMAGE* T_CHART_pTakeChartImage();
// The image the view copies outside the library (nullptr: none): the render
// takes others meanwhile.
void T_CHART_vSetImageBeingPasted(CHART_IMAGE* pImage);
// Writes the view of a taken image (not complete yet); a search finds it
// from then on.
void T_CHART_vDescribeChartImage(CHART_IMAGE* pImage, const CHART_IMAGE_VIEW* pView);
void T_CHART_vSetChartImageComplete(CHART_IMAGE* pImage, BOOLEAN bComplete);
// Makes an image unfindable (its path becomes "INVALID").
void T_CHART_vInvalidateChartImage(CHART_IMAGE* pImage);
void T_CHART_vReturnUnusedChartImage(CHART_IMAGE* pImage);
void T_CHART_vInvalidateChartImages();

// Distances from the view centre to the edges of the pane being drawn, kept
// by the view task's draw functions for the search.
void T_CHART_vSetBorderPixels(S32 nLeft, S32 nRight, S32 nBottom, S32 nTop);
void T_CHART_vGetBorderPixels(S32* pnLeft, S32* pnRight, S32* pnBottom, S32* pnTop);

// The best image for a centre (Mercator metres), rotation and scale: one
// covering the pane (*pbCovered TRUE), else the partial one sticking out
// least, else null (*pbCovered TRUE). The image found becomes the newest and
// its centre pixel is written to pptCenterRel. A null path finds nothing.
[[nodiscard]] CHART_IMAGE* T_CHART_pGetChartImage(const POINT* pptCenter, S32 nChartRotation, S32 nChartScale,
                                                  POINT* pptCenterRel, BOOLEAN* pbCovered, BOOLEAN bChartView,
                                                  BOOLEAN bHasOffset, const char* ChartPathString,
                                                  U8 ChartTransparency, U8 Chart_Type);

// Whether an existing image still serves once a new view was chosen for the
// request: none does not; one that leaves part of the pane uncovered does
// not when the new view covers it; nor one turned more than 5 degrees from
// the view; otherwise it serves when its suitability is at least the new one.
[[nodiscard]] BOOLEAN T_CHART_bExistingImageServes(const CHART_IMAGE* pExistingChartImage, S32 nViewRotation,
                                                   S32 nSuitability, BOOLEAN bCoveredByView,
                                                   BOOLEAN bCoveredByImage);

// Whether the image taken for a render need not be rendered: chooses the view
// for the request into the taken image's map context (the view info's
// ptCenterRel receives the centre pixel) and weighs the existing image
// against it. TRUE as well when no view can be chosen (nothing to render).
// nOverZoom, nSuitability and bCoveredByView are overwritten by the choice.
[[nodiscard]] BOOLEAN T_CHART_bIsChartImageSuitable(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage,
                                                    CHART_IMAGE* pExistingChartImage, S32 nOverZoom,
                                                    S32 nSuitability, BOOLEAN bCoveredByView, BOOLEAN bChartView,
                                                    BOOLEAN bCoveredByImage);

// Pastes the best image for the view info (its offset centre, rotation and
// scale) into the pane of pNVI->pBitmap whose lower-left corner is (nClipLeft,
// nClipBottom), filling what the image does not reach with the background;
// the view info takes the image's rotation, scale and centre pixel. FALSE,
// nothing drawn, while charts are not set up or no image serves.
[[nodiscard]] BOOLEAN T_CHART_bRenderingAvailable(NAV_VIEW_INFO* pNVI, S32 nClipLeft, S32 nClipBottom,
                                                  BOOLEAN* pbOverzoom, BOOLEAN* pbCovered, BOOLEAN* pbComplete,
                                                  BOOLEAN bChartView, BOOLEAN bHasOffset, U32 nLeftPane);

// Degrees between two angles, 0..180.
[[nodiscard]] S32 T_CHART_nRotationDifference(S32 a, S32 b);

// Chart-task memory, taken downward from the top of the image area; null
// when it does not fit (the caller leaves out what needed it). When the
// images below the new position are fewer than the usable ones, the count
// shrinks and every cached image is dropped.
[[nodiscard]] void* T_CHART_pvMalloc(U32 nBytes);
// Back to the top of the area with 24 images (before a card set-up).
void T_CHART_vResetChartMemory();
// Counts the resets: memory taken before the last reset is no longer owned.
[[nodiscard]] U32 T_CHART_u32ChartMemoryGeneration();
// The start of the image area (scratch memory of the internal-storage update).
[[nodiscard]] void* T_CHART_vpAlloc();
[[nodiscard]] S32 T_CHART_nChartImageCount();

// A position in Mercator metres to the map's own pixel frame.
void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pMapContext, const POINT* pptMM, POINT* pptRel);
