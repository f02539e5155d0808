// The machinery the 2-D chart panes share (the chart view, the weather pane
// and the pop-up chart): pasting cached images, the outline map with the
// chart task paused, the one saved frame, the corner texts. Each draw
// function keeps its own set of statics and tells the shared steps which
// pane it is where they differ. View task only; internal to the chart view.
#pragma once

#include <atomic>

#include "chart/t_chart_task.h"
#include "chart/t_chart_view.h"
#include "runtime/h_key.h"

enum CHART_PANE_KIND : U8 { CHART_PANE_CHART, CHART_PANE_WEATHER, CHART_PANE_POPUP };

// What one draw function keeps between frames.
struct CHART_PANE_STATICS {
  NAV_VIEW_INFO NVI{};  // the view info of the frame it saved last
  MAPCONTEXT2 FastMapContext{};
  RESOURCECONTEXT2* pFastMapResources = nullptr;
  bool bFastMapStarted = false;
  bool bChartTaskSleeping = false;  // a pause of the chart task is requested
  S32 nWindowWidth = 0;
  bool bNoChart = false;
  bool bOverzoom = false;
  LAYER_ID eView = NO_VIEW_PRIORITY;
  std::atomic<U32> u32SavedFrames{0};
  std::atomic<U32> u32Pastes{0};
  std::atomic<U32> u32FastMapSlices{0};
  std::atomic<U32> u32Backgrounds{0};
};
void T_CHART_PANE_vReset(CHART_PANE_STATICS* pS);
[[nodiscard]] CHART_VIEW_COUNTERS T_CHART_PANE_sCounters(const CHART_PANE_STATICS* pS);

// One frame of one pane.
struct CHART_PANE_FRAME {
  BITMAP bm;  // the frame with the pane as clip rectangle
  NAV_VIEW_INFO nvi;
  WINDOW_SPECIFICATION* ps;
  CHART_BITMAP_STATE* pState;
  CHART_PANE_STATICS* pS;
  CHART_PANE_KIND eKind;
  bool bLeft;       // left pane of the chart+chart view
  bool bCursor;     // the cursor centres the pane
  bool bMapOffset;  // the map offset moves the chart
  bool bHasOffset;  // the centre is not the boat (cursor or vessel offset)
  bool bLoading;    // a lake chart is open and no image serves yet
  bool bStop;       // this frame ends after the chart: no texts, no overlay
  // The vessel offset of the chart view, computed for a rotation and zoom.
  bool bVesselOffset;  // it moved the centre
  bool bCourseUp;      // the chart turns with the boat
  S32 nReadoutWidth;
  S32 nOffsetRotation;
  S32 nOffsetPixelsPerMMM;
};

// The frame's surface: a copy of the frame whose clip is the pane's.
void T_CHART_PANE_vSurface(CHART_PANE_FRAME* pF, const BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The pane's clip rectangle in the background colour.
void T_CHART_PANE_vBackground(BITMAP* pPane);
// ptOffsetCenterMM from ptCenterMM and the map offset (SCON, SCOT); TRUE
// when a map offset is in force.
[[nodiscard]] bool T_CHART_PANE_bApplyMapOffset(NAV_VIEW_INFO* pNVI);
// Fills the boat, scale and centre of the frame's view info: the cursor's
// position and heading when it centres the pane, else the boat's; then the
// map offset.
void T_CHART_PANE_vCentre(CHART_PANE_FRAME* pF, POINT ptBoatMM, float fBoatHeading, S32 nScale, bool bCursor,
                          POINT ptCursorMM, float fCursorHeading);
// The width check, the view change, the invalidate flag and the saved-frame
// position test of a frame whose view info is filled in.
void T_CHART_PANE_vCheckSavedFrame(CHART_PANE_FRAME* pF);
// Builds the chart under the texts; FALSE when the saved frame served as
// it is.
[[nodiscard]] bool T_CHART_PANE_bBuildChart(CHART_PANE_FRAME* pF);
// The pixels per 2^20 metres of a saved frame, for the cursor and the
// overlays (ICPM, IWPM), written when it changed.
void T_CHART_PANE_vPublishScale(DB_KEY<U32> key, S32 nPixelsPerMMM);
// Keeps the finished frame: the pane's columns into the saved frame.
void T_CHART_PANE_vSaveFrame(CHART_PANE_FRAME* pF);
// The one saved frame, which the highway view keeps its frame in too.
[[nodiscard]] BITMAP* T_CHART_PANE_pSavedFrame();
// The chart view's last layer becomes eLayer; TRUE when that changed it.
[[nodiscard]] bool T_CHART_PANE_bTakeView(LAYER_ID eLayer);
// The corner texts: map offset, loading or no chart, overzoom (the last
// one given by the caller).
void T_CHART_PANE_vTexts(CHART_PANE_FRAME* pF, bool bOverzoomText);
