// The thumbnail of a screen snapshot beside the chart cursor while it rests
// on the snapshot's waypoint: a framed 200 x 120 picture joined to the
// waypoint by a short line, right of it in the chart/side-looking sonar view
// and under it elsewhere. The chart overlay saves the drawing state of the
// pane it drew last; the view task draws the layer from it.
#pragma once

#include "chartlib/gr_rotcontext.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// The pane state the picture is placed by.
struct NAV_SNAPSHOT_VIEW {
  GP_ROTCONTEXT RotContext;
  POINT CenterOffset;  // pixel of ptCenterMM
  POINT ptCenterMM;
  S32 nPixelsPerMMM;   // pixels per 2^20 Mercator metres
};
// The overlay's copy of its pane (view task).
void T_NAV_vSaveSnapshotView(const NAV_SNAPSHOT_VIEW* pView);
// Draw function of SNAPSHOT_THUMBNAIL_LAYER.
void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// Frame geometry (pixels) for tests: the outer box and the picture.
constexpr S32 NAV_THUMB_FRAME_W = 214;
constexpr S32 NAV_THUMB_FRAME_H = 134;
constexpr S32 NAV_THUMB_PICTURE_INSET = 7;
void T_NAV_PREVIEW_vTestReset();
