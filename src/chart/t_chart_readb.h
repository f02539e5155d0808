// The vendor scan of the chart card set-up: which card slots hold charts, the
// chart files of both cards and of internal storage opened into the chart
// file table, each with its map directory loaded from the chart-task memory.
// Runs in the chart task while charts are marked unavailable.
#pragma once

#include "chartlib/ch2_types.h"
#include "runtime/l_types.h"

// The chart selection SCSL, and the kind of a scanned chart file.
enum CHART_SELECT_FILE_TYPE : U8 {
  CHART_SELECT_AUTO = 0,
  CHART_SELECT_INVALID = 0,
  CHART_SELECT_INTERNAL = 1,
  CHART_SELECT_BOTTOMCHART = 2,
  CHART_SELECT_BOTTOMFISHNCHIP = 3,
  CHART_SELECT_TOPCHART = 4,
  CHART_SELECT_TOPFISHNCHIP = 5,
  MAX_CHART_SELECTIONS = 6,
};

struct CHART_DEVICE_TYPE {
  BOOLEAN bChart;      // an NV2 file or lake charts
  BOOLEAN bFishNChip;  // an NV3 file
};

constexpr S32 T_CHART_READB_LIST_SIZE = 472;
constexpr S32 T_CHART_READB_CARD_FILES = 372;
constexpr S32 T_CHART_READB_INTERNAL_CHARTS = 100;
constexpr U32 T_CHART_READB_NAME_SIZE = 9;

// Scans slot 0, slot 1 (each only while CSD0 / CSD1 reads TRUE) and internal
// storage into the list (472 entries) and the directories (472 pointers, a
// directory in the chart-task memory or null); the entries used. An entry
// whose map directory could not be read or did not fit keeps iChartId -1.
[[nodiscard]] S32 T_CHART_READB_nInitCharts(CHARTCONFIG2* pChartList, MAPDIRECTORY2** pMapDirectory);
[[nodiscard]] BOOLEAN T_CHART_READB_bIsChartCard(U32 device);
[[nodiscard]] BOOLEAN T_CHART_READB_bIsFishNChipCard(U32 device);
// The card's first chart name (upper case, at most 8 characters; "" none).
[[nodiscard]] const char* T_CHART_READB_pcFirstChartName(U32 device);
