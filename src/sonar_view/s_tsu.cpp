// Column store data and the column operations. 6,717,440 bytes of slots, all
// static.
#include "s_tsu.h"

#include <algorithm>
#include <cstring>

FULL_SCREEN_TSU TSUStore[SONAR_BEAMS];
U8 TSUData[2][TSU_COLUMNS][TSU_COLUMN_BYTES];
U8 TSUFKData[2][TSU_COLUMNS][TSU_COLUMN_BYTES];

void S_TSU_vResetColumn(TSU_STORE_COLUMN* pTsuColumn) {
  pTsuColumn->u32SamplesInStore = 0;
  pTsuColumn->bNoiseTooHighForBlend = FALSE;
  pTsuColumn->Location.bPositionValid = FALSE;
  pTsuColumn->u32TimeStamp = 0;
  pTsuColumn->HeadingSource = HEADING_SOURCE_NO_DATA;
  pTsuColumn->fHeadingTrueDegrees = 0.0f;
  pTsuColumn->u32PingIndex = 0;
  pTsuColumn->fDepthMetres = 0.0f;
  pTsuColumn->u8SampleFactor = 1;
  if (pTsuColumn->au8Data != nullptr) memset(pTsuColumn->au8Data, 0, pTsuColumn->u32TSUDataLength);
}

void S_TSU_vCopyTsuColumn(TSU_STORE_COLUMN* DestColumn, const TSU_STORE_COLUMN* SrcColumn) {
  if (DestColumn == SrcColumn) return;
  U8* const au8Slot = DestColumn->au8Data;
  const U32 u32Capacity = DestColumn->u32TSUDataLength;
  *DestColumn = *SrcColumn;
  DestColumn->au8Data = au8Slot;
  DestColumn->u32TSUDataLength = u32Capacity;
  if (au8Slot != nullptr && SrcColumn->au8Data != nullptr) {
    memcpy(au8Slot, SrcColumn->au8Data, std::min(SrcColumn->u32TSUDataLength, u32Capacity));
  }
}
