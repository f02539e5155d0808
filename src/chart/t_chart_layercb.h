// The layer-code callbacks of a detailed chart render: the chart library
// calls the installed one before it draws each layer, so work happens at
// fixed points of the drawing order. The links form a chain: aerial photos
// -> fill of unfilled areas (photos on land only) -> latitude/longitude grid
// -> publication of the partial image -> none. Each waits for the layer it
// needs, does its work once, installs the next link in the window info and
// calls it with the same layer code. All run in the chart task inside the
// library's drawing loop, on the render's image and view info
// (s_pChartImage, s_pNVI).
#pragma once

#include "chart/t_chart_image.h"
#include "chartlib/pl_types.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// The overlay style SPCO: where aerial photos show.
enum RODUVADE_OVERLAY_STYLE : U32 {
  RODUVADE_OVERLAY_HIDDEN = 0,
  RODUVADE_OVERLAY_LAND = 1,
  RODUVADE_OVERLAY_LAND_AND_WATER = 2,
};

// The photo assembly buffers: the chart-sized final image and the square
// one that a rotated chart's photos are drawn into before being turned.
constexpr S32 T_CHART_PHOTO_FINAL_W = 1024, T_CHART_PHOTO_FINAL_H = 768;
constexpr S32 T_CHART_PHOTO_ROTATE_SIDE = 1280;

void T_CHART_vLayerCodeCallbackDrawAerialPhotos(PLTK_WINDOWINFO* pWin, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackFillUnfilledAreas(PLTK_WINDOWINFO* pWin, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackLatLonLines(PLTK_WINDOWINFO* pWin, UCHAR ucLayerCode);
void T_CHART_vLayerCodeCallbackHidden(PLTK_WINDOWINFO* pWin, UCHAR ucLayerCode);

// Installs the chain's first link for a detailed render: the aerial photos
// when the style shows them and the photo percentage is below 100, else
// the grid.
void T_CHART_vInstallLayerCallbacks(PLTK_WINDOWINFO* pWin, U32 u32OverlayStyle, U32 u32PhotoPercent);

// Makes an image being rendered findable by the view task's search (its
// scale written under resource 21); harmless when it already is.
void T_CHART_vMakeImageFindable(CHART_IMAGE* pImage, S32 nChartScale);

// One pixel of the photo blend, RGB565: the photo when the weight is 0,
// else (256 - a) x photo + a x chart per channel, shifted right by 8.
[[nodiscard]] U16 T_CHART_u16PhotoBlend(U16 u16Chart, U16 u16Photo, U32 u32Weight);
// The chart's weight of the blend for a photo percentage SPOT.
[[nodiscard]] constexpr U32 T_CHART_u32PhotoWeight(U32 u32Spot) { return (u32Spot * 255 / 100) & 0xFF; }

// Photos decoded by the last aerial-photo pass (a figure for tests and the
// log).
[[nodiscard]] U32 T_CHART_u32AerialPhotosDrawn();

// The aerial-photo pass on its own over an image and view info, as the
// callback runs it (the benchmark measures it).
void T_CHART_vDrawAerialPhotos(CHART_IMAGE* pImage, NAV_VIEW_INFO* pNVI);
