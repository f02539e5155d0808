// The chart view's one doorway to the lake-chart engine: at most one engine
// instance for the whole system, on one card slot and one custom-map folder
// of that card. It tests card folders for lake charts, scans a card's
// custom-map folders, opens, closes and repoints the instance, renders a
// chart view into a frame with the engine's palette, corrects the scale to
// the engine's discrete scales, and answers the lake list, the object texts
// under a position and contour following (the pick, its traces and what the
// chart draws of them), besides the store presentation (retail display)
// mode. Every operation runs in its caller's
// task; those on the instance serialise on RES_CHART_GENERIC (71, nesting),
// the repoint on RES_FNW_CORVANEIMAGE (104).
#pragma once

#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

enum U_CHART_GENERIC_CHART_SOURCE_MODE : U32 {
  CSM_NORMAL = 0,    // no lake-chart instance: the vendor's charts serve
  CSM_FENWATER = 1,  // a lake-chart instance is open
  CSM_ALT_VECTOR = 2,
  CSM_TEST = 3,
};

// Custom-map folder kinds, the rows of the folder table.
enum PLOTSMITH_PATH_TYPE : U32 {
  PLOTSMITH_BASE = 0,
  PLOTSMITH_SAT = 1,
  PLOTSMITH_ZP = 2,
  PLOTSMITH_ZP1,
  PLOTSMITH_ZP2,
  PLOTSMITH_ZP3,
  PLOTSMITH_FK = 6,
  PLOTSMITH_FK1,
  PLOTSMITH_FK2,
  PLOTSMITH_FK3,
  PLOTSMITH_IMG = 10,
  PLOTSMITH_IMG1,
  PLOTSMITH_IMG2,
  PLOTSMITH_IMG3,
  PLOTSMITH_BT = 14,
  PLOTSMITH_BT1,
  PLOTSMITH_BT2,
  PLOTSMITH_BT3,
  PLOTSMITH_AUX = 18,
  PLOTSMITH_AUX1,
  PLOTSMITH_AUX2,
  PLOTSMITH_AUX3,
  PLOTSMITH_CT = 22,
  PLOTSMITH_CT1,
  PLOTSMITH_CT2,
  PLOTSMITH_CT3,
  PLOTSMITH_TOPO = 26,
  PLOTSMITH_NOAA,
  PLOTSMITH_SHADED,
  PLOTSMITH_HIST,
  PLOTSMITH_WTHR,
  PLOTSMITH_TIDE,
  PLOTSMITH_SMSK,
  PLOTSMITH_UPDT,
  PLOTSMITH_NOTMAR,
  PLOTSMITH_FRPT,
  PLOTSMITH_REGS,
  PLOTSMITH_SAT_LAND = 37,  // the directory of PLOTSMITH_SAT again
  PLOTSMITH_SAT_CONTOUR = 38,
  PLOTSMITH_SAT_1991 = 39,
  PLOTSMITH_SAT_1992 = 40,
  PLOTSMITH_SAT_1999 = 41,  // 41 .. 62: the years 1999 .. 2020
  MAX_PLOTSMITH_DIR = 63,
};

// The custom-map folders found on one card slot, in table order.
struct PLOTSMITH_FOLDER_INFO {
  U32 u32TotalFolders;  // 0 when a single folder (or none) was found
  U32 u32FolderArray[MAX_PLOTSMITH_DIR];
};

constexpr U32 U_CHART_GENERIC_SLOTS = 2;
constexpr U32 U_CHART_GENERIC_PATH_SIZE = 8;
constexpr U32 U_CHART_GENERIC_CARD_NAME_SIZE = 12;
constexpr ERRORCODE U_CHART_GENERIC_NOT_RENDERED = 0x8100u;

// ---- card and folders ----
// TRUE when the engine accepts "/mnt/mmc<slot>/" + the kind's directory as
// lake-chart data; FALSE for a slot above 1 or a kind outside the table.
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 nDevice, U32 PlotsmithIndex);
// Looks for "Fenwater/setup.bin" in every folder kind of the slot (but 37 and
// 38, which repeat kind 1's directory); stores and returns the slot's total
// (0 when only one folder was found). 0 for a slot above 1.
U32 U_CHART_GENERIC_vScanPlotsmithFolders(U32 nDevice);
// The slot's scan result as stored.
[[nodiscard]] PLOTSMITH_FOLDER_INFO U_CHART_GENERIC_sFolderInfo(U32 nDevice);
// TRUE when kind Index is among the first u32NumFolders kinds found on the
// slot; FALSE for kinds 37 and 38 and for no folders.
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bIsFolderOnCard(U32 u32NumFolders, U32 u32DeviceNumber, U32 Index);
// Copies row idx's path identifier (at most 2 characters and a zero); "" for
// a row outside the table.
void U_CHART_GENERIC_vGetFolderPathID(U32 idx, char* PlotsmithFolderName);
// Row idx's directory on a card ("" the card root, "ZP/" ...); null outside
// the table.
[[nodiscard]] const char* U_CHART_GENERIC_pcFolderDirectory(U32 idx);
// Parses a path string (slot digit and path identifier): "0" and "1" alone
// give that slot and kind 0, "" the current path's slot and kind 0; an
// identifier that no row has leaves *index as it was.
void U_CHART_GENERIC_vGetDeviceAndFolderPath(const char* PathString, U32* Device, U32* index);
// Copies the 8 bytes of the current path string.
void U_CHART_GENERIC_vGetCurrentPathName(char* ChartPathString);

// ---- instance ----
// Closes any open instance, then opens one on the slot's folder kind with an
// image of nMapX x nMapY; IPCS tells the result (1 open, 0 not).
void U_CHART_GENERIC_vChartCardOpen(U32 nDevice, U32 PlotsmithIndex, U32 nMapX, U32 nMapY);
// Points the open instance at another folder of either slot. When the engine
// cannot open that folder the instance is gone: the source is closed.
void U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(U32 nDevice, U32 PathIdx, U32 nMapX, U32 nMapY);
void U_CHART_GENERIC_vChartCardClose();
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bIsChartCardOpen();
// The card's chart name (at most 10 characters) in a per-slot buffer; "" when
// the card's base folder is no lake chart; null for a slot above 1.
[[nodiscard]] const char* U_CHART_GENERIC_pcChartCardName(U32 nDevice);

// ---- rendering and scale ----
// Renders the view into pNVI's bitmap with the engine's palette: 0x80000000,
// or U_CHART_GENERIC_NOT_RENDERED. The engine draws at most the image size
// the instance was opened with.
[[nodiscard]] ERRORCODE U_CHART_GENERIC_vRenderChart(NAV_VIEW_INFO* pNVI);
// The engine's abort poll: TRUE when the chart task wants the render stopped.
[[nodiscard]] S32 U_CHART_GENERIC_bAbortCallBack_Fenwater(struct ClInstance* hInstance, void* pData);
// The view's scale over the engine's closest scale (1.0 with no source open;
// the last value for a null view).
[[nodiscard]] double U_CHART_GENERIC_fScaleAdjustment(const NAV_VIEW_INFO* pNVI);
// The metres per pixel the engine is asked for at a view's centre and scale.
[[nodiscard]] double U_CHART_GENERIC_dEngineScale(S32 s32CentreY, S32 nPixelsPerMMM);

// ---- lake list (empty answers without an instance; texts are the calling
// task's own copies, valid until its next call) ----
[[nodiscard]] S32 U_CHART_GENERIC_nLakeListGetNumberOfRecords();
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bLakeListIsRecordValid(U32 nIndex);
// The name copied out of the engine's list (at most 127 characters), valid
// until the calling task's next call.
[[nodiscard]] const char* U_CHART_GENERIC_pcLakeListGetName(U32 nIndex);
[[nodiscard]] double U_CHART_GENERIC_fLakeListGetLatitude(U32 nIndex);
[[nodiscard]] double U_CHART_GENERIC_fLakeListGetLongitude(U32 nIndex);
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bLakeListIsHiDef(U32 nIndex);
// The high-definition code cut to two characters.
[[nodiscard]] const char* U_CHART_GENERIC_pcLakeListGetHiDefCode();
// "<county> County" (the county alone without acreage; "" without county).
[[nodiscard]] const char* U_CHART_GENERIC_pcLakeListGetInfo1(U32 nIndex);
// "<type>, <acres> Acres" for a high-definition lake with a type text, else
// "<acres> Acres"; "" without acreage.
[[nodiscard]] const char* U_CHART_GENERIC_pcLakeListGetInfo2(U32 nIndex);
// The chart scale level that shows the whole lake, 8 .. 31.
[[nodiscard]] S32 U_CHART_GENERIC_fLakeListGetChartScale(U32 nIndex);
// The level for a lake of that size in metres.
[[nodiscard]] S32 U_CHART_GENERIC_s32LakeChartScale(double dWidthMetres, double dHeightMetres);

// ---- object texts under a position ----
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bEnumChartInfoBegin(double fLatitude, double fLongitude);
// The next field (texts split at tabs and line feeds, cut at a carriage
// return); null at the end. The position is the enumeration's own.
[[nodiscard]] const char* U_CHART_GENERIC_pcEnumChartInfoNext();
void U_CHART_GENERIC_pcEnumChartInfoEnd();

// ---- contour following ----
// Starts following the contour at the position: the engine's request, or
// null without a lake-chart instance or a contour there. The pick radius is
// 25 pixels of the cursor's scale (20 m without one).
[[nodiscard]] void* U_CHART_GENERIC_vFnwPilotInit(double fLatitude, double fLongitude, S32 maxTrackPoints,
                                                  float trackPointSpacing, char* pickText, S32* pnPickDepth,
                                                  S32* pnazimuthFromStart, S32* pndeeperFlag, S32* pnuserPicked);
// The engine's contour-following calls, each under RES_CHART_GENERIC (the
// caller holds RES_FNW_CORVANEIMAGE). A request the engine does not hold is
// ignored. Traces the request (command 1 to 7; the start position in
// degrees for 6 and 7, the offset in metres): the new request, or null.
[[nodiscard]] void* U_CHART_GENERIC_pvFtcRequestTrack(void* pRequest, S32 nCommand, double dLongitude,
                                                      double dLatitude, double dOffsetMetres, S32 nKnotWindow,
                                                      S32 nSmoothing, BOOLEAN bDepths);
// Copies at most nMax track points (x longitude, y latitude, millionths of a
// degree) into apt: the number copied, 0 without a track.
[[nodiscard]] S32 U_CHART_GENERIC_nFtcTrack(void* pRequest, POINT* apt, S32 nMax);
// Copies at most nMax depths of the track points (tenths of a foot, the lake
// level applied, never below 0): the number copied, 0 without depths.
[[nodiscard]] S32 U_CHART_GENERIC_nFtcTrackDepths(void* pRequest, S32* anDepths, S32 nMax);
void U_CHART_GENERIC_vFtcClear(void* pRequest);
// The chart draws the picked contour's two ways in the colours (bytes from
// the most significant: blue, green, red, 0); non-zero wide and dashed.
void U_CHART_GENERIC_vFtcShowWays(void* pRequest, U32 u32Colour1, U32 u32Colour2, S32 nWide, S32 nDashed);
// The chart draws the followed contour in the colour; null draws none.
void U_CHART_GENERIC_vFtcHighlight(void* pRequest, U32 u32Colour, S32 nWide);

// ---- retail display ----
// Writes IPCG: bPOSMode while the system state CCST reads 6, else FALSE.
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode);
// TRUE while CCST reads 6 and IPCG is TRUE.
[[nodiscard]] BOOLEAN U_CHART_GENERIC_bIsPOSMode();
