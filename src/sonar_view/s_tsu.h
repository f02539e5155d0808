// Column store: the last 820 ping columns of each beam 0 to 3 in raw form, so
// that a window can be redrawn at another range, zoom, palette or sensitivity,
// beams blended again, and a recording seeked by the time stamps of the
// columns on screen. Each column owns a fixed 2048-byte sample slot; copying a
// column moves bytes, never slots. The processing task's hand-off writes the
// newest column and the column pipeline advances the ring (both in the
// processing task); the redraws and the zoom window read it in the view task.
// Every access takes RES_TSU.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

enum HEADING_SOURCE : U32 {
  HEADING_SOURCE_NO_DATA = 0,
  HEADING_SOURCE_GPS = 1,
  HEADING_SOURCE_COMPASS = 2,
};

constexpr U32 TSU_COLUMNS = 820;
constexpr U32 TSU_COLUMN_BYTES = 2048;

struct TSU_STORE_COLUMN {
  U8 u8SampleFactor;      // accumulator samples per stored sample, 1 or more
  U32 u32SamplesInStore;  // valid bytes of au8Data; 0 an empty column
  U8* au8Data;            // the column's own slot, fixed at start
  SONAR_PING_LOCATION Location;
  float fDepthMetres;  // 0.0 when none
  U32 u32SmoothedDepthInSamples;
  BOOLEAN bNoiseTooHighForBlend;
  U32 u32TimeStamp;      // ms, 0 when none
  U32 u32TSUDataLength;  // capacity of au8Data
  HEADING_SOURCE HeadingSource;
  float fHeadingTrueDegrees;
  U32 u32PingIndex;  // index in a recording, 0 when none
};

// One beam's ring. Forward scroll writes upwards (the newest column is the one
// before u32NextFreeColumn), reverse scroll downwards (the one after it).
struct FULL_SCREEN_TSU {
  U32 u32NextFreeColumn;  // 0 to 819
  U32 u32ColumnsInUse;    // 0 to 820
  TSU_STORE_COLUMN aTsuStore[TSU_COLUMNS];
};

extern FULL_SCREEN_TSU TSUStore[SONAR_BEAMS];
// The sample slots: beams 0 and 1, and beams 2 and 3.
extern U8 TSUData[2][TSU_COLUMNS][TSU_COLUMN_BYTES];
extern U8 TSUFKData[2][TSU_COLUMNS][TSU_COLUMN_BYTES];

// Empties a column: no samples, no position, time stamp, heading, index or
// depth, factor 1 and a zeroed slot. The longitude, latitude and smoothed
// depth stay as they were.
void S_TSU_vResetColumn(TSU_STORE_COLUMN* pTsuColumn);
// Copies every field but the slot, then the slot's bytes; the destination
// keeps its own slot and capacity.
void S_TSU_vCopyTsuColumn(TSU_STORE_COLUMN* DestColumn, const TSU_STORE_COLUMN* SrcColumn);

// The newest column of a ring in the given scroll direction.
[[nodiscard]] constexpr U32 S_TSU_u32NewestColumn(U32 u32NextFreeColumn, BOOLEAN bReverseScroll) {
  return bReverseScroll ? (u32NextFreeColumn + 1) % TSU_COLUMNS
                        : (u32NextFreeColumn == 0 ? TSU_COLUMNS - 1 : u32NextFreeColumn - 1);
}
