// The 2-D chart pane as the view task draws it: T_CHART_vDrawChartView pastes
// the best cached chart image (or, while none serves, draws the outline map
// with the chart task paused), keeps the finished frame and reuses it while
// the centre moves less than half a pixel and the chart turns less than 5
// degrees; texts and the navigation overlay go on top of every frame. Also
// what the chart task shares with the panes: the choice of map and zoom for
// a centre and scale, the chart orientation, the map-pixel conversions, and
// the map borders, latitude/longitude grid, scale bar and corner texts.
// Everything but the view choice, the orientation, the conversions and the
// borders runs in the view task only.
#pragma once

#include "chart/t_chart_setup.h"
#include "chart/u_chart_cache.h"
#include "chartlib/ch2_types.h"
#include "chartlib/nv_types.h"
#include "generated/g_language.h"
#include "nav/t_nav_overlay.h"
#include "nav/u_datum.h"
#include "ui/g_font_types.h"
#include "ui/u_view.h"

// The view choice's warning when no map qualifies.
constexpr ERRORCODE T_CHART_NO_VIEW = 0x10008108u;
// The scale levels the grid and scale-bar tables serve.
constexpr S32 T_CHART_SCALE_FIRST = 8;
constexpr S32 T_CHART_SCALE_LAST = 25;

// ---- the pane ----
void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// A chart pane whose right edge is u32Width - 1, then the divider at its left
// edge (the top of the divider at u32Height).
void T_CHART_vDrawChartOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, U32 u32Width, U32 u32Height);
// The pop-up chart of the navigation manager; switching it off rebuilds
// every chart pane and drops every cached image.
void T_CHART_vEnableChartInPopupWindow(BOOLEAN bEnable);

// ---- the view of a map ----
// The map and zoom that show a centre (Mercator metres) at a scale level;
// sets up the map context and the centre's pixel in the map's own frame.
// NV_OK, T_CHART_NO_VIEW when no map qualifies, or the library's error.
// Suitability: higher is better; bCovered: the map covers the whole pane.
[[nodiscard]] ERRORCODE T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM,
                                            MAPCONTEXT2* pMapContext, POINT* pptCenterRel,
                                            S32 nAllowedOverzoomLevels, S32* pnSuitability, BOOLEAN* pbCovered,
                                            BOOLEAN bChartView);
// The map the view choice takes, found in the chart tables: entry and map
// index, suitability and coverage. FALSE when no map qualifies.
typedef struct {
  S32 nEntry;
  S32 nMap;
  S32 nSuitability;
  BOOLEAN bCovered;
} CHART_VIEW_PICK;
[[nodiscard]] BOOLEAN T_CHART_bPickMap(const T_CHART_SETUP_TABLES& tables, CHART_FILETYPE eChartFileType,
                                       S32 nChartScale, const POINT* pptCenterMM, S32 nAllowedOverzoomLevels,
                                       CHART_VIEW_PICK* pPick);
// Whether a chart of the tables is among those a view choice weighs (SCSL).
[[nodiscard]] BOOLEAN T_CHART_bChartSelected(const T_CHART_SETUP_TABLES& tables, S32 nEntry,
                                             CHART_FILETYPE eChartFileType);

// Pixels per 2^20 Mercator metres at a scale level's nominal zoom.
[[nodiscard]] S32 T_CHART_s32NominalPixelsPerMMM(S32 nScale);
// The chart rotation in whole degrees, 0 for North-Up.
[[nodiscard]] S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive);
// Forgets what the orientation keeps between calls (the held heading, the
// last course, whether navigation has happened).
void T_CHART_vResetOrientation();
// A pixel of the map view back to Mercator metres, in place.
void T_CHART_vConvertRelPixelToMM(const MAPCONTEXT2* pMapContext, POINT* pPoint);
// The pane's columns from source to destination (at once when the pane is
// the whole width).
void T_CHART_vCopyBitmap(BITMAP* pBitmapDestination, BITMAP* pBitmapSource, WINDOW_SPECIFICATION* psWindowSpec);

// ---- what the chart carries ----
// Dashed outlines of the vector charts' maps (SCMB: 1 maps on cards, 2 all).
void T_CHART_vRenderMapBorders(MAPDIRECTORY2** ppMapDirectory, NAV_VIEW_INFO* pNVI);
// Grid spacing in degrees for a scale level, with or without a chart under
// it; 0 outside levels 8 to 25 (no grid).
[[nodiscard]] double T_CHART_dLatLonLineSpacing(S32 nChartScale, BOOLEAN bHasCartography);
// The library colour of a grid line at a latitude or longitude: 16 on a
// whole degree, 17 on a whole minute, else 18.
[[nodiscard]] SINT T_CHART_nLatLonLineColour(double dValue);
// The view centre in degrees of the display datum (SDTM; WGS 84 when unset)
// and that datum; FALSE when the centre has no position.
[[nodiscard]] BOOLEAN T_CHART_bCenterInDisplayDatum(const NAV_VIEW_INFO* pNVI, POSITION* pPos, DATUM_PLANE* peDatum);
void T_CHART_vRenderLatLonLines(NAV_VIEW_INFO* pNVI, BOOLEAN bHasCartography);
// One latitude and one longitude line through posStep (degrees, in the
// datum); TRUE when either lay within nLimitsMM of the centre.
[[nodiscard]] BOOLEAN T_CHART_bRenderLatLonPair(NAV_VIEW_INFO* pNVI, POSITION posStep, S32 nLimitsMM,
                                                DATUM_PLANE eDatum);
// Length in pixels of the scale bar of the view info; 0 outside scale levels
// 8 to 25 (no bar).
[[nodiscard]] S32 T_CHART_nScaleBarPixels(const NAV_VIEW_INFO* pNVI);
void T_CHART_vRenderChartScale(NAV_VIEW_INFO* pNVI, S32 nXPosition, S32 nYPosition, const FONT_DEF* pFont);
// Up to three texts stacked in the pane's upper right corner, each may be null.
void T_CHART_vDrawUpperRightStrings(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, S32 nWindowWidth,
                                    const PHRASE* pFirst, const PHRASE* pSecond, const PHRASE* pThird);

// How the frames were made, for tests and the benchmark: from the saved
// frame, from a pasted image, with an outline-map slice, or background only.
typedef struct {
  U32 u32SavedFrames;
  U32 u32Pastes;
  U32 u32FastMapSlices;
  U32 u32Backgrounds;
} CHART_VIEW_COUNTERS;
[[nodiscard]] CHART_VIEW_COUNTERS T_CHART_sViewCounters();
// The view info of the frame last saved.
[[nodiscard]] NAV_VIEW_INFO T_CHART_sSavedViewInfo();
// Forgets the saved frame and everything kept between frames.
void T_CHART_vResetChartView();
