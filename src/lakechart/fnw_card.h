// The open lake-chart card: the engine start reads its set-up file, grid
// definitions and tuning file; the grid table and the chosen grid are then
// kept in module variables for the tile, render and object code. One card is
// open at a time; the engine runs under its caller's chart-instance lock.
//
// A card folder (path ending in '/') holds setup.bin, <prefix>grddef.bin, the
// tile files <prefix><grid id><letter>.bin with their sub-file indexes
// <prefix><grid id>X.bin, the object, name, text and contour-text files
// (fnw_objects.h, fnw_objtext.h), the symbol depth list, and optionally
// CorvaneParm.txt.
#pragma once

#include "lakechart/cl_types.h"

constexpr S32 FNW_MAX_GRIDS = 18;
constexpr S32 FNW_PATH_SIZE = 256;
constexpr S32 FNW_CARD_NAME_SIZE = 13;  // 12 characters and a zero
constexpr S32 FNW_SETUP_SIZE = 24;
constexpr S32 FNW_GRID_RECORD_SIZE = 44;
constexpr S32 FNW_METRIC_TAG = 0x7F73E4C3;
constexpr U8 FNW_FIRST_SUBFILE = 'A';
constexpr S32 FNW_MAX_SUBFILES = 32;
// Grids lie within this many metres of the zone's origin, so that bounds x 64
// stay in 32 bits.
constexpr S32 FNW_MAX_COORDINATE = 33000000;

// One grid of the card: its tiles cover cells of cell width x cell height
// metres, column-major numbered from the south-west corner.
struct FNW_GRID_DEF {
  S32 s32Id;  // the number in the grid's file names
  S32 s32MinX;
  S32 s32MinY;
  S32 s32MaxX;
  S32 s32MaxY;
  S32 s32CellWidth;
  S32 s32CellHeight;
  S32 s32Cols;
  S32 s32Rows;
  double dResolution;  // metres per pixel of its tiles
};

// Values of the tuning file, defaults until a card's file gives others.
// Text colours are red | green << 8 | blue << 16, area colours the bytes
// {blue, green, red, 0} of a tile palette entry; scales in metres per pixel.
struct FNW_TUNING {
  S32 s32Dbug;                  // DBUG=
  S32 s32ReadBuf;               // READBUF=
  S32 s32ImageBuf;              // IMAGEBUF=
  S32 s32SameDepthFilterBase;   // SDF=
  S32 s32DiffDepthFilterBase;   // DDF=
  S32 s32ChartTextSize;         // CHARTTS=
  S32 s32CityTextSize;          // CITYTS=
  S32 s32LakeTextSize;          // LAKETS=
  U32 u32ChartTextColor;        // CHARTTC=
  U32 u32CityTextColor;         // CITYTC=
  U32 u32LakeTextColor;         // LAKETC=
  U8 au8HazardDepthColor[4];    // HDC=
  U8 au8DepthOffsetColor[4];    // DOC=
  U8 au8StandardResColor[4];    // SRC=
  U8 au8CalveraColor[4];        // QMC=
  S32 s32MaxChartObjectScale;   // MXCOS=
  S32 s32MaxChartTextScale;     // MXCTS=
  S32 s32MinLakeTextScale;      // MNLTS=
  S32 s32MinCityTextScale;      // MNCTYTS=
  S32 s32MaxContourLineScale;   // MXCTLS=
  S32 s32MaxContourTextScale;   // MXCTTS=
};
[[nodiscard]] FNW_TUNING FnwDefaultTuning();
extern FNW_TUNING g_sFnwTuning;

// The open card.
extern char FnwPath[FNW_PATH_SIZE];
extern char MapPrefix[3];
extern U8 MaxSubFileID;   // highest sub-file letter, at most 'A' + 31
extern S32 MaxDepthLayer;
extern S32 UTMZone;
extern S32 UTMHemisphere;  // below 1 south
extern CL_BOOL isMetricEncoded;
extern FNW_GRID_DEF GridDefs[FNW_MAX_GRIDS];
extern S32 NumGrids;
extern CL_BOOL GridDefsValid[FNW_MAX_GRIDS];  // the grid's first tile file exists

// The current grid, set by SetGridVals.
extern S32 GridMinX, GridMinY, GridMaxX, GridMaxY, GridWidth, GridHeight, nGridCol, nGridRow;
extern S32 SameDepthFilter, DiffDepthFilter;
extern S32 CurrentGridIndex;  // -1 before any

// Starts the engine on a card folder: the UTM zone (1 to 60), 0 when the
// set-up or grid file is missing or outside its format. The tuning file and
// the symbol depth list are read when the card has them. pcCardName takes
// FNW_CARD_NAME_SIZE bytes (may be null).
[[nodiscard]] S32 FnwToCorvaneInit(const char* pcFolder, char* pcCardName);
// Closes the card's files and frees what it holds in the engine heap (read
// buffer, cached tiles, label list).
void FnwToCorvaneClose();
// The card name from the folder's setup.bin, at most s32Length - 1
// characters; FALSE (empty text) when it cannot be read.
[[nodiscard]] CL_BOOL FnwGetCardName(const char* pcFolder, char* pcText, S32 s32Length);
void FnwSelectMap(const char* pcPrefix);
// Reads the folder's tuning file over the defaults; FALSE when it is missing.
[[nodiscard]] CL_BOOL LoadCorvaneParms(const char* pcFolder);
// Makes grid s32Grid the current grid, its filters at the grid's resolution;
// an index outside the table changes nothing.
void SetGridVals(S32 s32Grid);
// The contour-label filter distances for a scale: the tuning bases x metres
// per pixel, truncated.
void FnwSetDepthFilters(double dMetersPerPixel);
[[nodiscard]] S32 FnwCorvane_lGetUtmZoneHemisphere();
// LZO set up once; TRUE when it is.
[[nodiscard]] CL_BOOL InitLZO();
// Debug hooks; nothing.
void FnwTrace(const char* pcText);
void FnwErrorTrace(const char* pcText);

// pcOut := card folder [+ map prefix] + pcName; FALSE when it does not fit.
[[nodiscard]] CL_BOOL FnwCardFilePath(char* pcOut, S32 s32Size, const char* pcName, CL_BOOL bPrefixed);
