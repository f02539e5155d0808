// STAND-IN for the chart point information that the cursor info page calls:
// the vendor charts' lines at a point, the tide or current graph, the port at
// the cursor and a port's pilot-book file and panoramic photo. Ports come
// from a small table tests fill; the chart lines and the graph are recorded
// and answered by test hooks. Replaced by the chart point information and
// the port-services tables.
#pragma once

#include "chartlib/nv_types.h"
#include "runtime/l_types.h"

// The vendor charts' lines for the point (Mercator metres, no chart offset).
void T_NAV_INFO_vAddChartInfo(POINT ptMM);
// Draws the page's graph again; the caller holds mutex 12. TRUE when drawn.
[[nodiscard]] BOOLEAN T_NAV_INFO_bDrawGraph();
// Draws the shown graph again in the new colours.
void T_NAV_INFO_vRedrawGraph();
// The port whose position is the cursor point: its point and code.
[[nodiscard]] BOOLEAN T_NAV_INFO_bGetPortAtCursor(POINT* pptCursor, POINT* pptPort, int* pPortCode);

// What the port-services tables hold of a port for the page: the external
// file name of kind 1 (pilot book) and the port's name, each copied within
// the given size (zero-terminated); the chart the port lies in. FALSE when
// the port has no such file.
[[nodiscard]] BOOLEAN T_NAV_INFO_bStandInPortFile(int nPortCode, char* pFile, int nFileSize, char* pName,
                                                  int nNameSize, int* pChartId);

// The panoramic photo of a port: the photo object's id and the photo chart
// it lies in. FALSE when the port has none.
[[nodiscard]] BOOLEAN T_NAV_INFO_bStandInPortPhoto(int nPortCode, U32* pu32PhotoId, int* pPhotoChartId);

// ---- the stand-in's test table and hooks ----
struct T_NAV_INFO_STANDIN_PORT {
  POINT pt;
  int nCode;
  int nChartId;
  const char* pcPilotFile;  // null: no pilot book
  const char* pcName;
  U32 u32PhotoId;  // the panoramic photo object's id in the photo chart, 0 none
  int nPhotoChartId;
};
void T_NAV_INFO_vStandInSetPorts(const T_NAV_INFO_STANDIN_PORT* pPorts, U32 u32Count);
// Called by T_NAV_INFO_vAddChartInfo (null: nothing more is done).
void T_NAV_INFO_vStandInSetChartInfoHook(void (*pfHook)(POINT ptMM));
// The result T_NAV_INFO_bDrawGraph gives.
void T_NAV_INFO_vStandInSetGraphResult(BOOLEAN bDrawn);
struct T_NAV_INFO_STANDIN_CALLS {
  U32 u32ChartInfo;
  POINT ptLastChartInfo;
  U32 u32DrawGraph;
  U32 u32RedrawGraph;
};
[[nodiscard]] T_NAV_INFO_STANDIN_CALLS T_NAV_INFO_sStandInCalls();
// Empties the table, drops the hook and the counts.
void T_NAV_INFO_vStandInReset();
