// The cursor info page: the one scrolling text page the chart views open over
// the chart to say what lies at a point (position, lake-chart texts, the
// waypoint under the cursor, the nearest AIS target, chart objects, ports and
// stations with a tide or current graph) or to show a port's panoramic photo;
// the weather view shows its city forecasts on it too. The chart info task and
// the weather view fill it, the view task draws it as layer NAV_INFO_LAYER and
// the navigation task hands it the keys while it is open. Everything here runs
// in the caller's task under mutex 12 (RES_NAV_INFO, nesting); the page owns
// at most 286 lines, each a pool block it frees when the page closes.
#pragma once

#include <span>

#include "chartlib/ch2_types.h"
#include "chartlib/nv_types.h"
#include "generated/g_language.h"
#include "nav/u_nav.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

struct BPTABLE;
struct ais_DeviceInfo;

constexpr U32 NAV_INFO_MAX_LINES = 286;
// A line that fits is kept as its first 42 characters in a 46-byte block.
constexpr U32 NAV_INFO_LINE_CHARS = 42;
constexpr U32 NAV_INFO_LINE_BLOCK = 46;
// Usable width of a line in pixels, its indentation included; 20 pixels an indent.
constexpr U32 NAV_INFO_LINE_WIDTH = 356;
constexpr U32 NAV_INFO_INDENT_PIXELS = 20;
// Visible lines without and with a graph.
constexpr U32 NAV_INFO_ROWS = 9;
constexpr U32 NAV_INFO_ROWS_GRAPH = 5;
// The graph and the photo share one pixel store; a photo fills it exactly.
constexpr U32 NAV_INFO_GRAPH_WIDTH = 460;
constexpr U32 NAV_INFO_GRAPH_HEIGHT = 180;
constexpr U32 NAV_INFO_PHOTO_WIDTH = 640;
constexpr U32 NAV_INFO_PHOTO_HEIGHT = 480;
constexpr U32 NAV_INFO_SHARED_WORDS = 153600;
static_assert(NAV_INFO_SHARED_WORDS * 4 == NAV_INFO_PHOTO_WIDTH * NAV_INFO_PHOTO_HEIGHT * 2);
// The pilot-book file name, path and marina name buffers.
constexpr U32 NAV_INFO_PILOT_BUFFER = 127;

// The weather receiver's forecast text: up to 256 lines of 44 bytes.
constexpr U32 XM_WEATHER_LINE_SIZE = 44;
constexpr U32 XM_WEATHER_MAX_LINES = 256;
struct XM_WEATHER_FORMAT_STRUCT {
  U32 u32LineCount;
  char sWeatherInfo[XM_WEATHER_LINE_SIZE * XM_WEATHER_MAX_LINES];
  const ICON* pForecastIconDay[3];
  const ICON* pForecastIconNight[3];
};
static_assert(sizeof(XM_WEATHER_FORMAT_STRUCT::sWeatherInfo) == 11264);

// The graph a station's events set up (filled by the chart point
// information); pGraphBitmap lies over the shared pixel store.
struct NAV_INFO_GRAPH {
  BPTABLE* pBluePagesTable;
  SINT nSiteCode;
  BOOLEAN bGraphPresent;
  BITMAP* pGraphBitmap;
  BOOLEAN bGraphIsTideStation;
  S32 nGraphDate;  // seconds since 1970
};

// ---- opening, closing, lines ----
// Opens the page for a photo or for a chart point (FALSE: weather); a page
// already open gives back its own lines first.
void T_NAV_INFO_vSetup(BOOLEAN bIsPhoto, BOOLEAN bIsChart);
// Closes the page (u32Priority is not used).
void T_NAV_INFO_vReset(U32 u32Priority);
// Appends text, wrapping it; with bMalloced the page frees sLine (a pool
// block) in every case. TRUE when the page was open and not full.
[[nodiscard]] BOOLEAN T_NAV_INFO_bAddLine(const char* sLine, BOOLEAN bMalloced, S32 nIndent);
// The navigation task's key handler while the page is open: TRUE when taken.
[[nodiscard]] BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);

// ---- drawing ----
// Draw function of layer NAV_INFO_LAYER.
void T_NAV_INFO_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// ---- filling ----
void T_NAV_INFO_vFill(const POINT* pptMM, const POSITION* ppos);
// The lines of an AIS target; the caller holds mutex 68 (RES_AIS_DATA).
void T_NAV_INFO_vFillVessel(const ais_DeviceInfo* pTarget);
void T_NAV_INFO_vFillWeather(const XM_WEATHER_FORMAT_STRUCT* pWeatherFormat, const PHRASE* pTitle);

// ---- photos and pilot books (chart info task) ----
[[nodiscard]] BOOLEAN T_NAV_INFO_bSearchForPhoto(POINT* pptMM, MAPCONTEXT2* pMapContext,
                                                 FEATURECONTEXT2* pFeatureContext,
                                                 RESOURCECONTEXT2** ppResourceContext, BOOLEAN bIsPortPos);
void T_NAV_INFO_vOpenPanoramicPhoto(POINT* pptMM, POSITION* ppos, BOOLEAN bIsPortPos);
[[nodiscard]] BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(POINT* pptMM, char* pFilename, int nFilenameLength,
                                                        char* pMarina, int nMarinaLength, int* pChartId);
void T_NAV_INFO_vOpenPilotBook(POINT* pptMM, POSITION* ppos);

// Runs the body with the calling task's read-error buffer armed; after a
// read error the page, AIS, navigation and photo locks (12, 68, 9, 44) that
// the unwound frames left held are released. FALSE after a read error.
[[nodiscard]] BOOLEAN T_NAV_INFO_bGuardedRead(void (*pfBody)(void*), void* pvBody);

// ---- what other modules read or set (each takes mutex 12) ----
[[nodiscard]] BOOLEAN T_NAV_INFO_bIsActive();
[[nodiscard]] BOOLEAN T_NAV_INFO_bIsRetrievingData();
[[nodiscard]] BOOLEAN T_NAV_INFO_bIsPhotoPage();
[[nodiscard]] BOOLEAN T_NAV_INFO_bPhotoPresent();
[[nodiscard]] U32 T_NAV_INFO_u32LineCount();
[[nodiscard]] U32 T_NAV_INFO_u32Top();
// The line's text and indentation; null and 0 past the last line. The text
// stays valid while the page is not changed.
[[nodiscard]] const char* T_NAV_INFO_pcLine(U32 u32Index);
[[nodiscard]] U32 T_NAV_INFO_u32Indent(U32 u32Index);
[[nodiscard]] const PHRASE* T_NAV_INFO_psTitle();
// The 1-based line numbers of the forecast days and nights (0 none).
[[nodiscard]] U8 T_NAV_INFO_u8IconDayLine(U32 u32Day);
[[nodiscard]] U8 T_NAV_INFO_u8IconNightLine(U32 u32Night);
// The pixel store of the graph and the photo (614,400 bytes).
[[nodiscard]] std::span<U32, NAV_INFO_SHARED_WORDS> T_NAV_INFO_spSharedBitmapBuffer();
// A bitmap header over the shared pixel store (null when the size does not
// fit it); given back with T_NAV_INFO_vFreeBitmapHeader, which leaves the
// static pixels alone. The page frees the headers it holds when it closes.
[[nodiscard]] BITMAP* T_NAV_INFO_pCreateSharedBitmap(U32 u32Width, U32 u32Height);
void T_NAV_INFO_vFreeBitmapHeader(BITMAP* pBitmap);
// The graph: the page's copy, and the setter the chart point information
// uses; a graph is kept only on an open text page without a photo.
[[nodiscard]] NAV_INFO_GRAPH T_NAV_INFO_sGetGraph();
[[nodiscard]] BOOLEAN T_NAV_INFO_bSetGraph(const NAV_INFO_GRAPH& sGraph);
// Marks a graph as being made (the "Retrieving Data" notice) or done.
void T_NAV_INFO_vSetRetrievingData(BOOLEAN bRetrieving);
