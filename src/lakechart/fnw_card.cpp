// Engine start: set-up file, grid definitions and tuning file of a card.
//
// setup.bin (24 bytes, little-endian), e.g. a zone-15 card named "LAKE":
//   0F 00 00 00 | 07 00 00 00 | 'm' 'n' | 'D' | 00 | "LAKE" and 8 zeros
//   zone         highest depth  prefix   last    reserved  card name
//                layer                   sub-file
// optionally a tail chosen by the file size: 25 bytes one ignored byte; 28
// bytes the S32 hemisphere at 24; 29 or more an ignored byte and the S32
// hemisphere at 25; other sizes none (hemisphere 1, north).
//
// <prefix>grddef.bin: S32 grid count (1 to 18); per grid 44 bytes: S32 id,
// min easting, min northing, max easting, max northing, cell width, cell
// height, columns, rows, then a double metres per pixel; then two S32 tags,
// either 0x7F73E4C3 marking metric depths. Coarse grids first.
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_testreset.h"

#include <lzo/lzo1x.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "lakechart/cl_byteswap.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_objects.h"
#include "lakechart/fnw_objtext.h"
#include "lakechart/fnw_render.h"
#include "lakechart/fnw_tile.h"
#include "lakechart/fnw_view.h"
#include "runtime/l_testreset.h"

FNW_TUNING g_sFnwTuning = FnwDefaultTuning();
char FnwPath[FNW_PATH_SIZE] = "";
char MapPrefix[3] = "mn";
U8 MaxSubFileID = 'D';
S32 MaxDepthLayer = 7;
S32 UTMZone = 0;
S32 UTMHemisphere = 1;
CL_BOOL isMetricEncoded = FALSE;
FNW_GRID_DEF GridDefs[FNW_MAX_GRIDS];
S32 NumGrids = 0;
CL_BOOL GridDefsValid[FNW_MAX_GRIDS];
S32 GridMinX = 0, GridMinY = 0, GridMaxX = 0, GridMaxY = 0, GridWidth = 0, GridHeight = 0, nGridCol = 0,
    nGridRow = 0;
S32 SameDepthFilter = 0, DiffDepthFilter = 0;
S32 CurrentGridIndex = -1;

namespace {

constexpr char TUNING_FILE[] = "CorvaneParm.txt";
constexpr S32 MAX_TUNING_FILE = 65536;

// A key whose value is one decimal number.
struct NUMBER_KEY {
  const char* pcKey;
  S32 FNW_TUNING::*pValue;
};
constexpr NUMBER_KEY s_aNumbers[] = {
    {"DBUG=", &FNW_TUNING::s32Dbug},
    {"READBUF=", &FNW_TUNING::s32ReadBuf},
    {"IMAGEBUF=", &FNW_TUNING::s32ImageBuf},
    {"SDF=", &FNW_TUNING::s32SameDepthFilterBase},
    {"DDF=", &FNW_TUNING::s32DiffDepthFilterBase},
    {"CHARTTS=", &FNW_TUNING::s32ChartTextSize},
    {"CITYTS=", &FNW_TUNING::s32CityTextSize},
    {"LAKETS=", &FNW_TUNING::s32LakeTextSize},
    {"MXCOS=", &FNW_TUNING::s32MaxChartObjectScale},
    {"MXCTS=", &FNW_TUNING::s32MaxChartTextScale},
    {"MNLTS=", &FNW_TUNING::s32MinLakeTextScale},
    {"MNCTYTS=", &FNW_TUNING::s32MinCityTextScale},
    {"MXCTLS=", &FNW_TUNING::s32MaxContourLineScale},
    {"MXCTTS=", &FNW_TUNING::s32MaxContourTextScale},
};

// A text colour, kept as red | green << 8 | blue << 16.
struct TEXT_COLOUR_KEY {
  const char* pcKey;
  U32 FNW_TUNING::*pValue;
};
constexpr TEXT_COLOUR_KEY s_aTextColours[] = {
    {"CHARTTC=", &FNW_TUNING::u32ChartTextColor},
    {"CITYTC=", &FNW_TUNING::u32CityTextColor},
    {"LAKETC=", &FNW_TUNING::u32LakeTextColor},
};

// An area colour, kept as a palette entry {blue, green, red, 0}.
struct AREA_COLOUR_KEY {
  const char* pcKey;
  U8 (FNW_TUNING::*pValue)[4];
};
constexpr AREA_COLOUR_KEY s_aAreaColours[] = {
    {"HDC=", &FNW_TUNING::au8HazardDepthColor},
    {"DOC=", &FNW_TUNING::au8DepthOffsetColor},
    {"SRC=", &FNW_TUNING::au8StandardResColor},
    {"QMC=", &FNW_TUNING::au8CalveraColor},
};

bool bParseColour(const char* pcText, const char* pcKey, int anRgb[3]) {
  const char* pc = strstr(pcText, pcKey);
  return pc != nullptr && sscanf(pc + strlen(pcKey), "%i %i %i", &anRgb[0], &anRgb[1], &anRgb[2]) == 3;
}

void vParseTuning(const char* pcText, FNW_TUNING* pTuning) {
  for (const NUMBER_KEY& k : s_aNumbers) {
    const char* pc = strstr(pcText, k.pcKey);
    int n = 0;
    if (pc != nullptr && sscanf(pc + strlen(k.pcKey), "%d", &n) == 1) pTuning->*k.pValue = n;
  }
  int anRgb[3];
  for (const TEXT_COLOUR_KEY& k : s_aTextColours) {
    if (bParseColour(pcText, k.pcKey, anRgb)) {
      pTuning->*k.pValue = CL_u32Rgb(static_cast<U32>(anRgb[0]), static_cast<U32>(anRgb[1]), static_cast<U32>(anRgb[2]));
    }
  }
  for (const AREA_COLOUR_KEY& k : s_aAreaColours) {
    if (bParseColour(pcText, k.pcKey, anRgb)) {
      U8* pu8 = pTuning->*k.pValue;
      pu8[0] = static_cast<U8>(anRgb[2]);
      pu8[1] = static_cast<U8>(anRgb[1]);
      pu8[2] = static_cast<U8>(anRgb[0]);
      pu8[3] = 0;
    }
  }
}

bool bReadSetup(const char* pcFolder, char* pcCardName) {
  char acPath[FNW_PATH_SIZE];
  if (snprintf(acPath, sizeof acPath, "%ssetup.bin", pcFolder) >= static_cast<int>(sizeof acPath)) return false;
  FILE* pFile = db_fopen(acPath, "rb");
  if (pFile == nullptr) return false;
  const S32 s32Size = ClFileSize(pFile);
  U8 au8[FNW_SETUP_SIZE + 5] = {};
  const S32 s32Want = s32Size >= 29 ? 29 : s32Size == 28 ? 28 : FNW_SETUP_SIZE;
  const bool bRead = s32Size >= FNW_SETUP_SIZE && db_fread(au8, 6, s32Want, pFile) == s32Want;
  db_fclose(pFile);
  if (!bRead) return false;
  const S32 s32Zone = CL_s32Le(au8);
  if (s32Zone < 1 || s32Zone > 60) return false;
  UTMZone = s32Zone;
  MaxDepthLayer = CL_s32Le(au8 + 4);
  MapPrefix[0] = static_cast<char>(au8[8]);
  MapPrefix[1] = static_cast<char>(au8[9]);
  MapPrefix[2] = '\0';
  // The sub-file index has room for 32 letters.
  MaxSubFileID = au8[10] > FNW_FIRST_SUBFILE + FNW_MAX_SUBFILES - 1 ? FNW_FIRST_SUBFILE + FNW_MAX_SUBFILES - 1
                                                                    : au8[10];
  UTMHemisphere = 1;
  if (s32Size == 28) UTMHemisphere = CL_s32Le(au8 + 24);
  if (s32Size >= 29) UTMHemisphere = CL_s32Le(au8 + 25);
  if (pcCardName != nullptr) {
    memcpy(pcCardName, au8 + 12, 12);
    pcCardName[12] = '\0';
  }
  return true;
}

bool bGridSound(const FNW_GRID_DEF& g) {
  if (g.s32Cols < 0 || g.s32Rows < 0) return false;
  if (g.s32Cols > 0 && g.s32Rows > 0) {
    if (g.s32CellWidth <= 0 || g.s32CellHeight <= 0) return false;
    if (static_cast<S64>(g.s32Cols) * g.s32Rows > 0x7FFFFFFF) return false;
    const S64 s64East = static_cast<S64>(g.s32MinX) + static_cast<S64>(g.s32Cols) * g.s32CellWidth;
    const S64 s64North = static_cast<S64>(g.s32MinY) + static_cast<S64>(g.s32Rows) * g.s32CellHeight;
    if (s64East > FNW_MAX_COORDINATE || s64North > FNW_MAX_COORDINATE) return false;
  }
  for (S32 s32 : {g.s32MinX, g.s32MinY, g.s32MaxX, g.s32MaxY}) {
    if (s32 < -FNW_MAX_COORDINATE || s32 > FNW_MAX_COORDINATE) return false;
  }
  return g.dResolution > 0.0 && g.dResolution < 1e9;
}

bool bFileExists(const char* pcPath) {
  FILE* pFile = db_fopen(pcPath, "rb");
  if (pFile == nullptr) return false;
  db_fclose(pFile);
  return true;
}

bool bReadGrids(const char* pcFolder) {
  char acPath[FNW_PATH_SIZE];
  if (snprintf(acPath, sizeof acPath, "%s%sgrddef.bin", pcFolder, MapPrefix) >= static_cast<int>(sizeof acPath)) {
    return false;
  }
  FILE* pFile = db_fopen(acPath, "rb");
  if (pFile == nullptr) return false;
  U8 au8[FNW_GRID_RECORD_SIZE];
  bool bSound = db_fread(au8, 6, 4, pFile) == 4;
  const S32 s32Count = bSound ? CL_s32Le(au8) : 0;
  bSound = bSound && s32Count >= 1 && s32Count <= FNW_MAX_GRIDS;
  FNW_GRID_DEF aGrids[FNW_MAX_GRIDS];
  for (S32 i = 0; bSound && i < s32Count; ++i) {
    bSound = db_fread(au8, 6, FNW_GRID_RECORD_SIZE, pFile) == FNW_GRID_RECORD_SIZE;
    if (!bSound) break;
    FNW_GRID_DEF& g = aGrids[i];
    S32* aps32[] = {&g.s32Id,        &g.s32MinX,        &g.s32MinY, &g.s32MaxX, &g.s32MaxY,
                    &g.s32CellWidth, &g.s32CellHeight, &g.s32Cols, &g.s32Rows};
    for (size_t k = 0; k < std::size(aps32); ++k) *aps32[k] = CL_s32Le(au8 + 4 * k);
    g.dResolution = CL_f64Le(au8 + 36);
    bSound = bGridSound(g);
  }
  // The tags may be missing: the depths are then not metric.
  CL_BOOL bMetric = FALSE;
  if (bSound && db_fread(au8, 6, 8, pFile) == 8) {
    bMetric = CL_s32Le(au8) == FNW_METRIC_TAG || CL_s32Le(au8 + 4) == FNW_METRIC_TAG ? TRUE : FALSE;
  }
  db_fclose(pFile);
  if (!bSound) return false;
  NumGrids = s32Count;
  isMetricEncoded = bMetric;
  for (S32 i = 0; i < s32Count; ++i) {
    GridDefs[i] = aGrids[i];
    GridDefsValid[i] = snprintf(acPath, sizeof acPath, "%s%s%ldA.bin", pcFolder, MapPrefix,
                                static_cast<long>(aGrids[i].s32Id)) < static_cast<int>(sizeof acPath) &&
                               bFileExists(acPath)
                           ? TRUE
                           : FALSE;
  }
  return true;
}

// Everything the open card holds in files and in the engine heap.
void vCloseCard() {
  FnwRenderReset();
  FnwObjTextClose();
  FnwObjectsClose();
  InitReadBuffer(TRUE);
  FnwTileReset();
}

}  // namespace

FNW_TUNING FnwDefaultTuning() {
  FNW_TUNING t{};
  t.s32ReadBuf = CL_READBUF_DEFAULT;
  t.s32SameDepthFilterBase = 300;
  t.s32DiffDepthFilterBase = 48;
  t.s32ChartTextSize = 14;
  t.s32CityTextSize = 16;
  t.s32LakeTextSize = 14;
  t.u32ChartTextColor = CL_u32Rgb(0, 0, 0);
  t.u32CityTextColor = CL_u32Rgb(112, 112, 112);
  t.u32LakeTextColor = CL_u32Rgb(0, 0, 255);
  const U8 au8Hazard[4] = {5, 0, 236, 0}, au8Offset[4] = {99, 165, 178, 0}, au8Standard[4] = {229, 196, 106, 0},
           au8Calvera[4] = {255, 128, 0, 0};
  memcpy(t.au8HazardDepthColor, au8Hazard, 4);
  memcpy(t.au8DepthOffsetColor, au8Offset, 4);
  memcpy(t.au8StandardResColor, au8Standard, 4);
  memcpy(t.au8CalveraColor, au8Calvera, 4);
  t.s32MaxChartObjectScale = 10;
  t.s32MaxChartTextScale = 20;
  t.s32MinLakeTextScale = 10;
  t.s32MinCityTextScale = 20;
  t.s32MaxContourLineScale = 10;
  t.s32MaxContourTextScale = 5;
  return t;
}

CL_BOOL FnwCardFilePath(char* pcOut, S32 s32Size, const char* pcName, CL_BOOL bPrefixed) {
  const int n = snprintf(pcOut, static_cast<size_t>(s32Size), "%s%s%s", FnwPath, bPrefixed ? MapPrefix : "", pcName);
  return n >= 0 && n < s32Size ? TRUE : FALSE;
}

CL_BOOL InitLZO() {
  static bool s_bDone = false;
  if (!s_bDone) s_bDone = lzo_init() == LZO_E_OK;
  return s_bDone ? TRUE : FALSE;
}

S32 FnwToCorvaneInit(const char* pcFolder, char* pcCardName) {
  if (pcCardName != nullptr) pcCardName[0] = '\0';
  vCloseCard();
  ClearUtmGridCorrection();
  // The depth list is the card's own: a card without one has no depth symbols.
  FnwClearSymList();
  CurrentGridIndex = -1;
  NumGrids = 0;
  // Each card starts from the defaults: no tuning value of an earlier card
  // carries over to one without a tuning file.
  g_sFnwTuning = FnwDefaultTuning();
  FnwSetReadBufferSize(g_sFnwTuning.s32ReadBuf);
  if (pcFolder == nullptr || strlen(pcFolder) >= FNW_PATH_SIZE - 32) return 0;
  snprintf(FnwPath, sizeof FnwPath, "%s", pcFolder);
  if (!bReadSetup(FnwPath, pcCardName) || !bReadGrids(FnwPath)) {
    NumGrids = 0;
    return 0;
  }
  (void)LoadCorvaneParms(FnwPath);
  (void)LoadCorvaneSymList(FnwPath);
  return UTMZone;
}

void FnwToCorvaneClose() { vCloseCard(); }

CL_BOOL FnwGetCardName(const char* pcFolder, char* pcText, S32 s32Length) {
  if (pcText == nullptr || s32Length <= 0) return FALSE;
  pcText[0] = '\0';
  char acPath[FNW_PATH_SIZE];
  if (pcFolder == nullptr ||
      snprintf(acPath, sizeof acPath, "%ssetup.bin", pcFolder) >= static_cast<int>(sizeof acPath)) {
    return FALSE;
  }
  FILE* pFile = db_fopen(acPath, "rb");
  if (pFile == nullptr) return FALSE;
  U8 au8[FNW_SETUP_SIZE];
  const bool bRead = db_fread(au8, 6, FNW_SETUP_SIZE, pFile) == FNW_SETUP_SIZE;
  db_fclose(pFile);
  if (!bRead) return FALSE;
  const S32 n = s32Length - 1 < 12 ? s32Length - 1 : 12;
  memcpy(pcText, au8 + 12, static_cast<size_t>(n));
  pcText[n] = '\0';
  return TRUE;
}

void FnwSelectMap(const char* pcPrefix) {
  if (pcPrefix == nullptr) return;
  MapPrefix[0] = pcPrefix[0];
  MapPrefix[1] = pcPrefix[0] != '\0' ? pcPrefix[1] : '\0';
  MapPrefix[2] = '\0';
}

CL_BOOL LoadCorvaneParms(const char* pcFolder) {
  char acPath[FNW_PATH_SIZE];
  if (pcFolder == nullptr ||
      snprintf(acPath, sizeof acPath, "%s%s", pcFolder, TUNING_FILE) >= static_cast<int>(sizeof acPath)) {
    return FALSE;
  }
  FILE* pFile = db_fopen(acPath, "rb");
  if (pFile == nullptr) return FALSE;
  const S32 s32Size = ClFileSize(pFile);
  char* pcText = s32Size >= 0 && s32Size <= MAX_TUNING_FILE ? static_cast<char*>(cl_malloc(s32Size + 2)) : nullptr;
  if (pcText == nullptr) {
    db_fclose(pFile);
    return FALSE;
  }
  const S32 s32Read = s32Size > 0 ? db_fread(pcText, 7, s32Size, pFile) : 0;
  db_fclose(pFile);
  pcText[s32Read > 0 ? s32Read : 0] = '\0';
  vParseTuning(pcText, &g_sFnwTuning);
  cl_free(pcText);
  g_sFnwTuning.s32ReadBuf = g_sFnwTuning.s32ReadBuf > 0 ? g_sFnwTuning.s32ReadBuf : 0;
  g_sFnwTuning.s32ImageBuf = g_sFnwTuning.s32ImageBuf > 0 ? g_sFnwTuning.s32ImageBuf : 0;
  FnwSetReadBufferSize(g_sFnwTuning.s32ReadBuf);
  return TRUE;
}

void SetGridVals(S32 s32Grid) {
  if (s32Grid < 0 || s32Grid >= NumGrids) return;
  const FNW_GRID_DEF& g = GridDefs[s32Grid];
  CurrentGridIndex = s32Grid;
  GridMinX = g.s32MinX;
  GridMinY = g.s32MinY;
  GridMaxX = g.s32MaxX;
  GridMaxY = g.s32MaxY;
  GridWidth = g.s32CellWidth;
  GridHeight = g.s32CellHeight;
  nGridCol = g.s32Cols;
  nGridRow = g.s32Rows;
  FnwSetDepthFilters(g.dResolution);
}

void FnwSetDepthFilters(double dMetersPerPixel) {
  SameDepthFilter = FnwClampS32(g_sFnwTuning.s32SameDepthFilterBase * dMetersPerPixel);
  DiffDepthFilter = FnwClampS32(g_sFnwTuning.s32DiffDepthFilterBase * dMetersPerPixel);
}

S32 FnwCorvane_lGetUtmZoneHemisphere() { return UTMHemisphere; }

void FnwTrace(const char*) {}
void FnwErrorTrace(const char*) {}

void FNW_CARD_vTestReset() {
  g_sFnwTuning = FnwDefaultTuning();
  FnwPath[0] = '\0';
  snprintf(MapPrefix, sizeof MapPrefix, "mn");
  MaxSubFileID = 'D';
  MaxDepthLayer = 7;
  UTMZone = 0;
  UTMHemisphere = 1;
  isMetricEncoded = FALSE;
  NumGrids = 0;
  CurrentGridIndex = -1;
  ClearUtmGridCorrection();
  FnwSetImageGeometry(0, 0, 0, 0, 0.0);
  CorvaneImageBounds = FNW_BOUNDS{0, 0, 0, 0};
}
TEST_RESET(TEST_RESET_LAKECHART, FNW_CARD_vTestReset);
