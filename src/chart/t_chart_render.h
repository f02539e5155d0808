// Chart rendering: for one pane, whether a cached image still serves, else a
// new detailed image through the vector chart library or the lake-chart
// engine (with a custom-map overlay blended over its base layer); the
// port-services icons on a finished image; and the fast map, a one-colour
// outline the view task draws itself while no image exists.
//
// The vector chart library keeps global state: one task at a time may be
// inside it. The chart task holds the library for a whole render and lets
// it go only while it is parked at a checkpoint; the view task enters it for
// a fast-map slice or a view choice, so it waits at most until the chart
// task's next checkpoint (or the end of its render). A render is resumed
// only once the view task has left, also after the 5 s pause time-out.
#pragma once

#include <atomic>

#include "chart/t_chart_image.h"
#include "chart/t_chart_task.h"
#include "chartlib/ch2_types.h"
#include "chartlib/gl_polyf.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

constexpr ERRORCODE T_CHART_RENDER_DONE = 0x80000000u;
constexpr ERRORCODE T_CHART_RENDER_STOPPED = 0x8100u;
// The longest a parked render waits for the view task's release.
constexpr TICKS T_CHART_PAUSE_TIMEOUT_MS = 5000;
// The longest slice of a fast map.
constexpr U64 T_CHART_FAST_MAP_SLICE_MS = 100;

// TRUE when a suitable image exists afterwards; called by the render tick.
BOOLEAN T_CHART_bBackgroundRender(U32 nChartScale, CHART_TYPE eChartType, BOOLEAN bChartView);
[[nodiscard]] ERRORCODE T_CHART_eRenderDetailedMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2* pResourceContext,
                                                   NAV_VIEW_INFO* pNVI, BOOLEAN bChartView);
// The checkpoint between layers of a detailed render: serves mail, parks for
// the view task; TRUE when the render is to stop.
BOOL T_CHART_bCheckpointDetailed();
// Whether the running detailed render is to stop (polled by the lake-chart
// render).
[[nodiscard]] BOOLEAN T_CHART_bAbortDetailedRender();
// Asks the running detailed render to stop at its next checkpoint (the mail
// handler asks only from inside a render; the request ends with it).
void T_CHART_vRequestAbortDetailedRender();
[[nodiscard]] BOOLEAN T_CHART_bRendering();
// A detailed render is inside the chart library (set by the chart task).
extern std::atomic<BOOLEAN> s_bDetailedRenderingInProgress;
// One slice of the fast map in the view task (bContinue resumes the last).
[[nodiscard]] ERRORCODE T_CHART_eRenderFastMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2* pResourceContext,
                                               NAV_VIEW_INFO* pNVI, BOOLEAN bContinue);
[[nodiscard]] ERRORCODE T_CHART_eRenderBluePageInfo(NAV_VIEW_INFO* pNVI);

// The image and view info of the detailed render in progress (layer-code
// callbacks read them).
extern CHART_IMAGE* s_pChartImage;
extern NAV_VIEW_INFO* s_pNVI;
// The area fill of the detailed render; its inverse mask records what the
// area fills covered (set only for photos on land).
extern GL_POLYFILL s_PolyFill_Chart;

// ---- the library's one occupant ----
// Enters the vector chart library (waits while the other task is inside;
// the same task may enter again). The view task enters for its view choice.
void T_CHART_vEnterLibrary();
void T_CHART_vLeaveLibrary();
// Enters the library while a render may hold it: at once when free, else at
// the render's next checkpoint, which lets a waiting caller in. FALSE when
// the render reached none within u32Millis. Leave with T_CHART_vLeaveLibrary.
[[nodiscard]] BOOLEAN T_CHART_bEnterLibraryFromRender(U32 u32Millis);
// The image a render is drawing into now, or null.
[[nodiscard]] CHART_IMAGE* T_CHART_pImageBeingDrawn();
// The most tasks ever inside at once since the last reset (1 when sound).
[[nodiscard]] U32 T_CHART_u32LibraryPeakOccupancy();

// ---- offset, blend and path ----
// The centre moved by the map offset: x wrapped into +-20,038,300, y held
// inside +-15,433,198.
[[nodiscard]] POINT T_CHART_ptApplyMapOffset(POINT ptCenter, S32 s32East, S32 s32North);
// One RGB565 pixel of the overlay blend: the base where the overlay is the
// key colour 0xF81F, else (alpha x overlay + (256 - alpha) x base) >> 8 per
// channel.
[[nodiscard]] U16 T_CHART_u16BlendPixel(U16 u16Base, U16 u16Overlay, U32 u32Alpha);
// The image path of a custom-map render: the base path, or base, overlay
// and "O" in overlay mode; the whole text is kept.
void T_CHART_vImagePath(const char* pcBase, const char* pcOverlay, BOOLEAN bOverlay, char* pcOut, U32 u32Size);
