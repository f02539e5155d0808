// Chart task (task 13, mailbox 13, key TCRT): once a second it renders, for
// every chart pane that shows, a 1024 x 768 chart image into the image cache
// unless a cached one already serves; it reacts to the chart settings,
// reloads the charts when a card comes or goes, and answers the other tasks'
// questions about the loaded charts. Renders, card scans and the mail run
// only in this task; the pane states are shared with the view task's draw
// functions and are atomics, cleared by exchange so no request is lost.
#pragma once

#include <atomic>

#include "chart/t_chart_setup.h"
#include "chartlib/ch2_types.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"
#include "ui/u_view.h"

// The pane a render is for; in the chart+chart view the main pane is the
// right-hand one.
enum CHART_TYPE : U8 {
  CHART_TYPE_MAIN = 0,
  CHART_TYPE_LEFT = 1,
  CHART_TYPE_WEATHER = 2,
  CHART_TYPE_POPUP = 3,
};

// What the view task holds of a pane's saved frame (kept by the view task).
enum RENDERING_STATE : U8 {
  SBS_NONE = 0,
  SBS_FAST_IN_PROGRESS = 1,
  SBS_FAST_COMPLETE = 2,
  SBS_PARTIAL_PLUS_FAST_IN_PROGRESS = 3,
  SBS_PARTIAL_PLUS_FAST_COMPLETE = 4,
  SBS_COMPLETE = 5,
};

// One per pane kind. The chart task only sets the two flags; the view task
// takes them with exchange(FALSE).
typedef struct bitmap_state_tag {
  std::atomic<BOOLEAN> bInvalidateSavedBitmap{FALSE};  // the saved frame must be rebuilt
  std::atomic<RENDERING_STATE> eSavedBitmapState{SBS_NONE};
  std::atomic<BOOLEAN> bBitmapUpdateAvailable{FALSE};  // new image content for the pane
} CHART_BITMAP_STATE;

extern CHART_BITMAP_STATE s_stateMain;
extern CHART_BITMAP_STATE s_stateLeft;
extern CHART_BITMAP_STATE s_stateXMWeather;

enum GPS_STATE : U8 {
  GPS_STATE_NONE = 0,
  GPS_STATE_NO_RECEIVER = 1,
  GPS_STATE_NO_FIX = 2,
  GPS_STATE_FIX = 3,
};

// The pop-up window's chart centre (Mercator metres), written by the view
// task's pop-up draw function.
extern std::atomic<POINT> s_ChartInPopupWindowCenterMM;

// The task body (never returns while the unit runs).
void T_CHART_vMain();
// Drains mailbox 13; bDetailedRenderInProgress: called from a checkpoint of
// a running detailed render, which it may ask to stop.
void T_CHART_vHandleMail(BOOLEAN bDetailedRenderInProgress);

[[nodiscard]] BOOLEAN T_CHART_bChartsAreLoaded();
[[nodiscard]] BOOLEAN T_CHART_bGetResourceContext(RESOURCECONTEXT2** ppResourceContext, SINT nChartId);
[[nodiscard]] BOOLEAN T_CHART_bGetMapDirectory(MAPDIRECTORY2** ppMapDirectory, int nChartId);
// The map context of the view the cursor's pane shows, for chart queries.
[[nodiscard]] BOOLEAN T_CHART_bGetCurrentMapContext(CHART_FILETYPE eChartFileType, POINT* pptCenterMM,
                                                    MAPCONTEXT2* pMapContext, RESOURCECONTEXT2** ppResourceContext);
void T_CHART_vInitializeMapContext(MAPCONTEXT2* pMapContext, S32 nSizeX, S32 nSizeY);
// The GPS state of the chart panes: boat position and heading out; FALSE
// when they cannot be read. Shows or clears the navigation error on a change.
[[nodiscard]] BOOLEAN T_CHART_bCheckErrorConditions(S32* pnBoatLat, S32* pnBoatLon, float* pfBoatHeading);
void T_CHART_vEnableChartInPopupWindow(BOOLEAN bEnable);
[[nodiscard]] BOOLEAN T_CHART_bHasChartInPopupWindow();
// Every chart is rendered again: the saved frames of the main, left and
// weather panes invalid and every cached image stale.
void T_CHART_vReRenderAll();

// ---- shared with the renderer and the settings ----
// Every cached image is dropped at the next turn of the loop.
void T_CHART_vRequestInvalidateChartImages();
// Every cached image is dropped at the chart task's next turn.
extern std::atomic<BOOLEAN> s_bInvalidateChartImages;
// Marks the saved frames of the main, left and weather panes invalid.
void T_CHART_vInvalidateSavedFrames();
// Sets the update-available flags of the panes an image serves.
void T_CHART_vSetUpdateAvailable(BOOLEAN bChartView);
// The view seen by the last render.
[[nodiscard]] LAYER_ID T_CHART_eExchangePrevView(LAYER_ID eView);
// The chart task's heading held for Course-Up (SCOR 2); FALSE when none.
[[nodiscard]] BOOLEAN T_CHART_bHeldHeading(float* pfHeading);
[[nodiscard]] GPS_STATE T_CHART_eGpsState();
// The overlay style SPCO as the task last read it.
[[nodiscard]] U32 T_CHART_u32OverlayStyle();
// The palette of SPAL (2 blue, 3 black, else white) into the colour table:
// the navigation colours at 96 to 111, the cartography's at 148 to 195.
void T_CHART_vApplyPalette();
// One pass of the loop's work for a wake-up of the semaphore (tests drive
// the task through it on their own thread).
void T_CHART_vServe(SEMA sWoken);
// The task's set-up before its loop: key, defaults, images, subscriptions,
// palette, timers.
void T_CHART_vStart();
// The render tick (semaphore 193).
void T_CHART_vRenderTick();
