// The highway (perspective) view: the chart seen from a point behind and
// above the view centre, looking along the heading, with filled land, shore
// lines, navigation aids, a latitude/longitude grid and a curved horizon
// under the navigation core's compass and highway overlay. The view task
// draws it (the bird's-eye view's draw function calls it while no 3-D data
// is loaded), rendering its chart itself at each change of scale, centre or
// heading with a map context and an area fill of its own, inside the vector
// chart library under the library's one-occupant rule; one saved frame
// serves while nothing changed. The 3-D chart task draws the same overlay
// over its own frames. Also the scale formulas the highway overlay uses.
#pragma once

#include "chartlib/ch2_types.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"
#include "ui/u_view.h"

// The screen row the projection's centre stands on (rows from the bottom).
constexpr S32 T_CHART_HIGHWAY_CENTER_Y = 455;

// ---- the pane ----
void T_CHART_vDrawHighwayView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Grid, sky, compass, highway overlay and, with SCSN, the navigation aids
// over a frame of the 3-D chart task (pNVI->pBitmap).
void T_CHART_vDrawRoduvadeHighwayViewOverlay(NAV_VIEW_INFO* pNVI, LAYER_ID eView);
// The centre pixel, eye offset and scale of the pane; published as IBCX,
// IBCY, IBEO, IBPM and IBCR.
void T_CHART_vCalculateHighwayParameters(NAV_VIEW_INFO* pNVI, S32 s32ClipLeft, S32 s32ClipRight, LAYER_ID eView);

// 2^(s - 6) Mercator metres, 0 when s - 6 is outside 0 to 30.
[[nodiscard]] S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale);
// 11 x 2^(32 - s), 0 when 32 - s is outside 0 to 31 (or the product
// would not fit).
[[nodiscard]] S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale);

// ---- what the chart carries in perspective ----
// Land areas and land points of the map context's view. A chart read error
// ends the pass with what was drawn (success); library errors are returned.
[[nodiscard]] ERRORCODE T_CHART_eRenderPerspectiveLand(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI);
// Land and shore lines and/or the navigation aids with their symbols.
[[nodiscard]] ERRORCODE T_CHART_eRenderPerspectiveLandLineAndNavaids(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI,
                                                                     BOOLEAN bLandLine, BOOLEAN bNavaids);
// The latitude/longitude grid on the visible ground (nothing for 3-D frames).
void T_CHART_vRenderPerspectiveLatLonLines(NAV_VIEW_INFO* pNVI);
// The sky over the curved horizon, from the pane's clip left to its clip
// right (the 3-D frames' curve when pNVI->bRoduvadeRender).
void T_CHART_vRenderPerspectiveSky(NAV_VIEW_INFO* pNVI);
// Entry 179 of the colour table to the palette colour u32ColorIndex (0 to 7)
// of the palette setting SPAL.
void T_CHART_vSetRoduvadeHighwayViewCustomColor(U32 u32ColorIndex);

// ---- for tests and the benchmark ----
// Frames drawn from the chart, from the saved frame, and with the grid
// alone because the chart library stayed busy.
typedef struct {
  U32 u32Rendered;
  U32 u32Reused;
  U32 u32LibraryBusy;
} HIGHWAY_COUNTERS;
[[nodiscard]] HIGHWAY_COUNTERS T_CHART_sHighwayCounters();
// Forgets the saved frame and the counters.
void T_CHART_vResetHighwayView();
