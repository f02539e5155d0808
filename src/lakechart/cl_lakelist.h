// The lake list of a lake-chart card: lakelist.txt, a header line and one
// line per lake with eight tab-separated fields (name, county, latitude,
// longitude, width and height in metres, acres, type). It is loaded when an
// instance is created and answers queries by record number for the chart
// view's lake list screen. The engine runs under the caller's chart-instance
// lock; loading and queries never overlap.
#pragma once

#include "lakechart/cl_types.h"

constexpr S32 CL_LAKELIST_FIELDS = 8;
constexpr S32 CL_LAKELIST_MAX_BYTES = 8 * 1024 * 1024;

struct LakeListRecord {
  const char* name;    // into the file image, title-cased at load
  const char* county;  // into the file image, as in the file
  double latitude;     // degrees, north positive
  double longitude;    // degrees, east positive
  S32 widthMetres;
  S32 heightMetres;
  S32 acres;  // 0 or less: unknown
  CL_BOOL hiDef;
};

// The list as the instance holds it (engine heap).
struct CL_LAKE_LIST {
  CL_BOOL listLoaded;
  S32 recordCount;
  char* fileImage;  // the whole file and a zero
  LakeListRecord* records;
};

// (Re)loads <card folder>lakelist.txt. Lines with fewer than eight fields,
// an empty field, or blank are skipped (they never take the next line's
// fields); fields past the eighth are ignored. FALSE, the list empty, when
// the file cannot be read or memory runs out.
[[nodiscard]] CL_BOOL ClLakeListLoad(ClInstanceHandle hInstance);
// Frees the file image and the records; the list is then unloaded.
void ClLakeListFree(ClInstanceHandle hInstance);

// Queries; an unloaded list, a null instance or a record number outside
// 0 ... count - 1 give 0, FALSE or null.
[[nodiscard]] S32 ClLakeListGetNumberOfRecords(ClInstanceHandle hInstance);
[[nodiscard]] CL_BOOL ClLakeListIsRecordValid(ClInstanceHandle hInstance, S32 n);
[[nodiscard]] const char* ClLakeListGetLakeName(ClInstanceHandle hInstance, S32 n);
[[nodiscard]] const char* ClLakeListGetCountyName(ClInstanceHandle hInstance, S32 n);
[[nodiscard]] double ClLakeListGetLatitude(ClInstanceHandle hInstance, S32 n);
[[nodiscard]] double ClLakeListGetLongitude(ClInstanceHandle hInstance, S32 n);
[[nodiscard]] double ClLakeListGetWidthInMeters(ClInstanceHandle hInstance, S32 n);
[[nodiscard]] double ClLakeListGetHeightInMeters(ClInstanceHandle hInstance, S32 n);
[[nodiscard]] double ClLakeListGetAcres(ClInstanceHandle hInstance, S32 n);
[[nodiscard]] CL_BOOL ClLakeListIsHiDef(ClInstanceHandle hInstance, S32 n);
// "Hi-Def Calvera" for a high-definition lake, the empty text for any other
// valid record, null otherwise; constant texts, valid for good.
[[nodiscard]] const char* ClLakeListGetType(ClInstanceHandle hInstance, S32 n);
// The two-letter code of high-definition lakes.
[[nodiscard]] const char* ClLakeListGetHiDefCode();

// Title case in place: a letter at the start or after white space is upper
// case, every other letter lower case; other characters are kept.
void ClLakeListTitleCase(char* pcText);
