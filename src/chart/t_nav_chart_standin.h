// STAND-IN for the chart view's (and the pilot-book viewer's) services that the navigation core calls
// (chart drawing functions, re-rendering, chart cards and their custom-map
// folders, the lake list, chart information at the cursor, the chart select
// and declutter items); the chart view is not built yet. The drawing
// functions draw nothing (a chart pane publishes its scale ICPM, which the
// cursor keys move by), the questions answer from a state tests set, the
// requests are noted (nav/t_nav_standin_log.h). Replaced by the chart view.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// Draw functions of a chart pane and of the 3D chart view.
void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_CHART_3D_vDrawRoduvade(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Every chart pane and cached image is drawn again.
void T_CHART_vReRenderAll();
void T_CHART_vCallRegisterChartSelectMenuItem();
void T_CHART_vChartDeclutter();
// Custom-map folders of card slot 0 or 1, as a mask.
[[nodiscard]] U32 T_CHART_vGetPlotsmithMask(U32 u32Slot);
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 u32Slot, U32 u32FolderKind);
[[nodiscard]] S32 U_CHART_GENERIC_nLakeListGetNumberOfRecords();
// 1 when custom-map folder row u32Row is on the card (rows 37 and 38 never).
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bIsFolderOnCard(U32 u32Folders, U32 u32Card, U32 u32Row);
// Card slot 0 or 1 holds a chart card.
[[nodiscard]] BOOLEAN T_CHART_READB_bIsChartCard(U32 u32Slot);
void T_CHART_INFO_vHandlePortInfoMenu(POINT ptCursorMM, double dLat, double dLon);
// A zoom key ends the temporary declutter early.
void T_CHART_vChartDeclutterHandleZoom();
// A lake-chart card is open.
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bIsChartCardOpen();
// The chart information screens' keys while one is open: none is, so FALSE.
[[nodiscard]] BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);

// The pilot-book viewer's pane (its viewer is not built either).
void T_HTML_vDrawHtmlView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// Stand-in only: what the questions answer, and its reset.
struct T_CHART_NAV_STANDIN {
  U32 au32PlotsmithMask[2];
  BOOLEAN abCardValid[2];
  S32 nLakeRecords;
  U64 au64FoldersOnCard[2];  // bit n: folder row n on that card
  BOOLEAN abChartCard[2];
  BOOLEAN bCardOpen;
};
void T_CHART_vStandInSet(const T_CHART_NAV_STANDIN& s);
void T_CHART_vStandInReset();
