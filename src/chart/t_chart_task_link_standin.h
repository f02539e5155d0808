// STAND-IN for what the chart view takes from the chart task and its
// renderer, which are being built beside it: the pane states shared with the
// chart task, its flags, the GPS check, the map-context set-up and the fast
// map. Tests set the fast map's outcome and read how often the view entered
// the chart library while a render was inside it. Replaced by the chart task.
#pragma once

#include <atomic>

#include "chartlib/ch2_types.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// The pane a render is for; the main pane is the right-hand pane of the
// chart+chart view.
enum CHART_TYPE : U32 { CHART_TYPE_MAIN = 0, CHART_TYPE_LEFT = 1, CHART_TYPE_WEATHER = 2, CHART_TYPE_POPUP = 3 };

// Where a pane's saved frame stands.
enum RENDERING_STATE : U32 {
  SBS_NONE = 0,
  SBS_FAST_IN_PROGRESS = 1,
  SBS_FAST_COMPLETE = 2,
  SBS_PARTIAL_PLUS_FAST_IN_PROGRESS = 3,
  SBS_PARTIAL_PLUS_FAST_COMPLETE = 4,
  SBS_COMPLETE = 5,
};

// One per pane kind. The chart task (and the layer-code callbacks) set the
// two flags, the view task takes them with an exchange so that a flag set
// between its read and its clear is not lost; the state is the view task's.
typedef struct bitmap_state_tag {
  std::atomic<BOOLEAN> bInvalidateSavedBitmap{FALSE};
  std::atomic<RENDERING_STATE> eSavedBitmapState{SBS_NONE};
  std::atomic<BOOLEAN> bBitmapUpdateAvailable{FALSE};
} CHART_BITMAP_STATE;

extern CHART_BITMAP_STATE s_stateMain;
extern CHART_BITMAP_STATE s_stateLeft;
extern CHART_BITMAP_STATE s_stateXMWeather;
// Every cached image is dropped at the chart task's next turn.
extern std::atomic<BOOLEAN> s_bInvalidateChartImages;
// A detailed render is inside the chart library.
extern std::atomic<BOOLEAN> s_bDetailedRenderingInProgress;

// The boat's position (Mercator metres) and heading for a chart pane; FALSE
// when the position or heading cannot be read.
[[nodiscard]] BOOLEAN T_CHART_bCheckErrorConditions(S32* pnBoatLat, S32* pnBoatLon, float* pfBoatHeading);
// Clears the context's map header, zoom, map view and chart view, switches
// every layer off and sets the video size.
void T_CHART_vInitializeMapContext(MAPCONTEXT2* pMapContext, S32 nSizeX, S32 nSizeY);
// One slice of the outline map into the view's pane: NV_OK when finished,
// 0x8100 when the slice ran out and a later call continues it.
[[nodiscard]] ERRORCODE T_CHART_eRenderFastMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2* pResourceContext,
                                               NAV_VIEW_INFO* pNVI, BOOLEAN bContinue);
// The resource context of a chart; FALSE (null) when there is none.
[[nodiscard]] BOOLEAN T_CHART_bGetResourceContext(RESOURCECONTEXT2** ppResourceContext, SINT nChartId);

// Stand-in only.
struct T_CHART_TASK_LINK_STANDIN {
  U32 u32FastMapSlices;  // slices a fast map takes (0 or 1: done at once)
};
void T_CHART_vTaskLinkStandInSet(const T_CHART_TASK_LINK_STANDIN& s);
// Fast-map calls, and calls made while a detailed render was inside the
// library and not parked.
[[nodiscard]] U32 T_CHART_u32TaskLinkFastMaps();
[[nodiscard]] U32 T_CHART_u32TaskLinkOverlaps();
void T_CHART_vTaskLinkStandInReset();
