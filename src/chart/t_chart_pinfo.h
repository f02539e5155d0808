// Chart point information: turns a chart point into lines of the cursor info
// page from the vendor charts: the chart objects at and around the point in
// the user's language, the ports, towns, tide and current stations nearby
// with a port's services and a station's events of the day, the entries of
// the services guide, and one tide or current graph of a whole day. It also
// finds the port at the cursor for the chart info task.
//
// Runs in the chart info task (the port at the cursor and a day step's graph
// also in the navigation task). Every page access holds RES_NAV_INFO
// (mutex 12); the graph is drawn under it. Chart reads go through the block
// cache: the fill arms the task's read-error buffer itself and a read error
// ends it, keeping the lines already added; the other entries run under the
// buffer their caller armed. A lock taken inside an armed region is released
// before any read that could unwind past it.
#pragma once

#include <span>

#include "chart/t_chart_infopage.h"
#include "chartinfo/bp_table_standin.h"
#include "chartinfo/xp_text_standin.h"
#include "chartlib/ch2_types.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_convert.h"

// Longest line of a site ("PORT: " and its name) with its end.
constexpr U32 T_NAV_INFO_SITE_LINE = 88;
// Longest event, telephone and service line with its end.
constexpr U32 T_NAV_INFO_SHORT_LINE = 44;
// A services-guide line buffer and the joined text of one entry.
constexpr U32 T_NAV_INFO_PSG_LINE = 256;
constexpr U32 T_NAV_INFO_PSG_JOINED = 2816;
// The warning that a port's service line could not be added.
constexpr ERRORCODE T_NAV_INFO_WARN_PAGE_FULL = 0x1001001Fu;
// Sites looked at per port table.
constexpr S32 T_NAV_INFO_MAX_SITES = 5;

// Fills the page for a chart point (Mercator metres, without the chart
// offset).
void T_NAV_INFO_vAddChartInfo(POINT ptMM);
// Adds the sentences of an object list (land texts replaced in place by
// the land feature that follows them).
void T_NAV_INFO_vConvertObjectList(XP_OBJSLIST_CONTEXT* pList);
// The port at the cursor: TRUE with its position and code.
[[nodiscard]] BOOLEAN T_NAV_INFO_bGetPortAtCursor(POINT* pptCursor, POINT* pptPort, int* pPortCode);
// The same, with the port table the code belongs to (for the port's files
// and photo) and the chart the port lies in.
[[nodiscard]] BOOLEAN T_NAV_INFO_bGetPortTableAtCursor(POINT* pptCursor, POINT* pptPort, int* pPortCode,
                                                       BPTABLE** ppTable, S32* ps32ChartId);
// A port's telephone and services as page lines.
[[nodiscard]] ERRORCODE T_NAV_INFO_eGetPortServices(BPTABLE* pBluePagesTable, BPTABLE* pBluePagesTable2,
                                                    SINT nPortCode);
// Draws the page's graph (caller holds RES_NAV_INFO); FALSE without a graph
// bitmap or predictions.
[[nodiscard]] BOOLEAN T_NAV_INFO_bDrawGraph();
// Redraws the shown graph (a palette change).
void T_NAV_INFO_vRedrawGraph();
// Moves the shown graph by whole days (the page's east and west keys) and
// draws it again with the "Retrieving Data" notice up meanwhile; a day that
// cannot be drawn takes the graph away. Nothing without a shown graph.
void T_NAV_INFO_vStepGraphDay(S32 s32Days);

// ---- the steps of the fill, for its callers and tests ----
// Sites near the point of one slot's tables (duplicate rule applied).
void T_NAV_INFO_vGetClosestSites(BPTABLE* pBluePagesTable, BPTABLE* pBluePagesTable2, const POINT* pptMM,
                                 double fMaxDistanceNM, S32 nMaxCount);
// The services-guide entries near the point.
void T_NAV_INFO_vGetClosestPsgObject(const POINT* pptMM, double fMaxDistanceNM);
[[nodiscard]] ERRORCODE T_NAV_INFO_eGetTideInfo(BPTABLE* pBluePagesTable, SINT nSiteCode);
[[nodiscard]] ERRORCODE T_NAV_INFO_eGetCurrentInfo(BPTABLE* pBluePagesTable, SINT nSiteCode);
// Sets up the page's graph for a station after its events (the first
// station with a drawable graph keeps it).
void T_NAV_INFO_vSetupGraph(BPTABLE* pBluePagesTable, SINT nSiteCode, BOOLEAN bTideStation);
// Whether the text stands on the page: from a line of that indent on, the
// text is that line and the lines after it run together.
[[nodiscard]] BOOLEAN T_NAV_INFO_bLineExists(const char* sLine, U32 nIndent);
// Replaces the first line whose first 44 characters equal sOldLine by a
// page-owned copy of sNewLine (at most 42 characters); FALSE when none.
// With bMalloced the page frees sNewLine.
[[nodiscard]] BOOLEAN T_NAV_INFO_bReplaceLine(const char* sOldLine, const char* sNewLine, BOOLEAN bMalloced);
// Copies pInput with every "&" as "and", within u32Size bytes; an empty
// output when it does not fit (the value is left out, never cut).
void T_NAV_INFO_vTranslateAmpersand(char* pOutput, U32 u32Size, const char* pInput);
// Appends text to a line buffer of u32Size bytes; FALSE, the buffer as it
// was, when it does not fit.
[[nodiscard]] BOOLEAN T_NAV_INFO_bAppend(char* pcLine, U32 u32Size, const char* pcText);

// The object-text library's language of an interface language, and its
// depth unit of a display depth unit.
[[nodiscard]] U32 T_NAV_INFO_u32ObjectTextLanguage(U32 nLanguage);
[[nodiscard]] U32 T_NAV_INFO_u32ObjectTextDepthUnit(UNIT_TYPE eDepthUnit);
// The search radius of a map view range (nautical miles).
[[nodiscard]] double T_NAV_INFO_dSearchRadius(double dRangeNM);

// The port tables the fill walks (the chart set-up's by default); a test
// gives its own, nullptr restores the default.
struct T_NAV_INFO_PORT_TABLES {
  std::span<BPTABLE* const> apFirst;   // each chart's own table
  std::span<BPTABLE* const> apSecond;  // the linked port-services file's
};
void T_NAV_INFO_vSetPortTables(const T_NAV_INFO_PORT_TABLES* pTables);
// The port tables in use (the test's while one is given).
[[nodiscard]] T_NAV_INFO_PORT_TABLES T_NAV_INFO_sPortTables();
// Rhumb-line distance in nautical miles between two Mercator points; FALSE
// when either cannot be converted.
[[nodiscard]] BOOLEAN T_NAV_INFO_bDistanceNM(const POINT& a, const POINT& b, double* pdNM);
