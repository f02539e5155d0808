// STAND-IN for the port-services tables of a chart that the chart card
// set-up prepares: a table is reset, given its status and directory
// address, reads its table address from the chart file through the block
// cache (a read that cannot be served unwinds like any chart read) and is
// given a language. Languages a table lacks come from a test table.
// Its sites (ports, towns, tide and current stations) come from a test table
// attached to the table; a table of a chart file reads its file at each
// site lookup, so a chart read error unwinds as the real lookups do. The
// site filters act as in the port-services database: the qualifier filter
// passes every site for GENERIC_SITE, else sites of that qualifier.
// Replaced by the chart object texts and port services.
#pragma once

#include <span>

#include "chartlib/nv_types.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

constexpr ERRORCODE BP_ERR_NO_LANGUAGE = 0x8201u;
// No site data in the table (the database's "table not loaded").
constexpr ERRORCODE BP_ERR_NOT_LOADED = 0x10010001u;
// A site that does not pass the qualifier filter (its data is given all the same).
constexpr ERRORCODE BP_WARN_FILTERED = 0x10010012u;
// A port code outside 1 .. the site count.
constexpr ERRORCODE BP_ERR_BAD_CODE = 0x1001000Cu;

enum SITE_QUALIFIER : U32 {
  VOID_QUALIFIER = 0,
  PORT = 1,
  POINT_OF_INTEREST = 2,
  LAKE_POND = 3,
  TOWN = 4,
  TIDE_STATION = 5,
  CURRENT_STATION = 6,
  GENERIC_SITE = 11,  // as a filter: every qualifier
};
enum SITE_TYPE : U32 { VOID_SITES = 0, PRIMARY_SITES = 1, SECONDARY_SITES = 2, ALL_SITES = 3 };

struct BP_STANDIN_SITE;

// A section of the table: its record count.
struct BP_INFOTABLE {
  U32 nrecords;
};
struct BP_HARMONICINFO {
  S32 LocalTimeOffset;  // seconds, applied by the tide library
};

struct BPTABLE {
  S32 s32ChartId;
  U32 u32Status;   // 2 the chart's own table, 3 a linked port-services file's
  U32 u32Address;  // of the table's directory entry in the file
  U32 u32TableAddress;  // read from the file
  U32 u32Language;  // port-services language number, 0 none
  SITE_QUALIFIER SiteQual;
  SITE_TYPE SiteType;
  BP_INFOTABLE SiteDataTab;  // one record per site; port codes run 1 .. nrecords
  BP_HARMONICINFO HarmonicInfoTable;
  const BP_STANDIN_SITE* pStandinSites;  // the test table's sites, nrecords of them
};

void bp_ResetBPTable(BPTABLE* pTable);
void bp_SetBluePagesStatus(BPTABLE* pTable, U32 u32Status, U32 u32Address);
// Reads the table's address from the chart file at its directory address
// (the start of the file for a linked file).
ERRORCODE bp_ReadBPTableAddr(BPTABLE* pTable, S32 s32ChartId);
// Not NV_OK when the table has no texts in the language.
[[nodiscard]] ERRORCODE bp_SetLanguage(BPTABLE* pTable, U32 u32Language);
// Sets the qualifier and type filters of the lookups (the walk is not kept
// by the stand-in); BP_ERR_NOT_LOADED without site data.
[[nodiscard]] ERRORCODE bp_SetSiteFilters(BPTABLE* pTable, SITE_QUALIFIER eQualifier, SITE_TYPE eType, void* pWalk);
// The site's qualifier; BP_WARN_FILTERED when it does not pass the filter.
[[nodiscard]] ERRORCODE bp_GetSiteQualifier(BPTABLE* pTable, S32 nCode, SITE_QUALIFIER* peQualifier);
// The site's position in Mercator metres; BP_WARN_FILTERED when it does not
// pass the filter (the point is filled all the same).
[[nodiscard]] ERRORCODE bp_GetPortCoord(BPTABLE* pTable, S32 nCode, POINT* pptMM);

// The warning of a service without a text.
constexpr ERRORCODE BP_WARN_NO_TEXT = 0x10010004u;
// No such data for the site.
constexpr ERRORCODE BP_ERR_NO_DATA = 0x10010002u;
constexpr S32 BP_MAX_CODES = 10;
constexpr S32 BP_MAX_SERVICES = 100;

// Port codes found by a search, nearest first.
struct BP_PORTCODES {
  S32 nCount;
  S32 anCodes[BP_MAX_CODES];
};
// A port's service tree: its services, each with its parent (0 for a
// principal service).
struct BP_SERVICE_TREE {
  S32 nNodes;
  S32 anService[BP_MAX_SERVICES];
  S32 anParent[BP_MAX_SERVICES];
};
// Service numbers.
struct BP_SERVICES {
  S32 nCount;
  S32 anService[BP_MAX_SERVICES];
};

// The up to nMax (at most BP_MAX_CODES) sites of the filter closest to the
// point, nearest first; NV_OK with a count of 0 when there are none.
[[nodiscard]] ERRORCODE bp_GetClosestPortCodes(BPTABLE* pTable, S32 x, S32 y, BP_PORTCODES* pCodes, S32 nMax);
// The site's name, cut to fit the buffer.
[[nodiscard]] ERRORCODE bp_GetPortName(BPTABLE* pTable, S32 nCode, char* pcBuffer, S32 nLength);
// The site's data of that name ("Tel."), cut to fit; BP_ERR_NO_DATA when it has none.
[[nodiscard]] ERRORCODE bp_GetOtherDataByName(BPTABLE* pTable, S32 nCode, const char* pcName, char* pcOut,
                                              S32 nLength);
[[nodiscard]] ERRORCODE bp_GetPortBPServices(BPTABLE* pTable, S32 nCode, BP_SERVICE_TREE* pTree, S32 nMax);
[[nodiscard]] ERRORCODE bp_GetPortPrincipalServices(const BP_SERVICE_TREE* pTree, BP_SERVICES* pOut, S32 nMax);
[[nodiscard]] ERRORCODE bp_GetPortSubServices(const BP_SERVICE_TREE* pTree, S32 nService, BP_SERVICES* pOut,
                                              S32 nMax);
// The text of a service, cut to fit; BP_WARN_NO_TEXT when it has none.
[[nodiscard]] ERRORCODE bp_GetToken(BPTABLE* pTable, S32 nService, char* pcBuffer, S32 nLength);
// External file kinds of a site.
constexpr U32 BP_EXTERN_PILOT_BOOK = 1;
// The site's external file name of that kind, cut to fit; BP_ERR_NO_DATA
// when it has none.
[[nodiscard]] ERRORCODE bp_GetExternFileName(BPTABLE* pTable, S32 nCode, U32 u32Kind, char* pcBuffer, S32 nLength);
// The site's panoramic photo: the photo object's id and the photo chart it
// lies in; BP_ERR_NO_DATA when it has none.
[[nodiscard]] ERRORCODE bp_GetXF2ServiceData(BPTABLE* pTable, S32 nCode, U32* pu32ObjectId, S32* ps32PhotoChartId);

// ---- the test table ----
struct BP_STANDIN_SERVICE {
  S32 nService;
  S32 nParent;         // 0: a principal service
  const char* pcText;  // null: the service has no text
};
struct BP_STANDIN_SITE {
  SITE_QUALIFIER eQualifier;
  POINT ptMM;
  const char* pcName;
  const char* pcTelephone = nullptr;  // the "Tel." data; null none
  std::span<const BP_STANDIN_SERVICE> services = {};
  BOOLEAN bUnreadable = FALSE;  // its qualifier and name cannot be read
  const char* pcPilotFile = nullptr;  // external file of the pilot book; null none
  U32 u32PhotoId = 0;                 // panoramic photo object id, 0 none
  S32 s32PhotoChartId = -1;
};

// Stand-in only: the port-services languages tables lack (bit n: language n).
void BP_STANDIN_vSetMissingLanguages(U32 u32Mask);
// Stand-in only: gives the table these sites (the span must outlive the
// table's use); an empty span leaves it without site data.
void BP_STANDIN_vSetSites(BPTABLE* pTable, std::span<const BP_STANDIN_SITE> sites);
// Stand-in only: every bp_SetSiteFilters fails while set.
void BP_STANDIN_vSetFilterFails(BOOLEAN bFails);
