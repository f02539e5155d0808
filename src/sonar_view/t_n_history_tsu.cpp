// Column store set-up, time-stamp lookup and the zoom window's source columns.
#include "t_n_history_tsu.h"

#include <algorithm>
#include <cstring>

#include "generated/g_mutexes.h"
#include "platform/u_reset.h"
#include "runtime/l_mutex.h"
#include "runtime/runtime_error.h"
#include "sonar/s_fresamp.h"

namespace {

U8* pu8Slot(U32 u32Beam, U32 u32Column) {
  return u32Beam < 2 ? TSUData[u32Beam][u32Column] : TSUFKData[u32Beam - 2][u32Column];
}

// A store exists once its columns have their slots.
bool bStoreReady(const FULL_SCREEN_TSU& store) { return store.aTsuStore[0].au8Data != nullptr; }

// Resamples the window [s32MinDepth, s32MaxDepth) of a stored column into
// s32Height bytes already zeroed. Rows above the column (negative depths) and
// past its samples stay 0.
void vZoomColumn(const TSU_STORE_COLUMN& column, U8* pu8Out, S32 s32Height, S32 s32MinDepth, S32 s32MaxDepth) {
  const S32 f = column.u8SampleFactor;
  if (s32Height <= 0 || f == 0 || column.au8Data == nullptr || s32MaxDepth <= s32MinDepth) return;
  const S64 s64Start = s32MinDepth / f;
  const S64 s64Count = (static_cast<S64>(s32MaxDepth) - s32MinDepth) / f;
  if (s64Count <= 0) return;
  const S64 s64Samples = std::min(column.u32SamplesInStore, column.u32TSUDataLength);
  S64 s64Lead = 0;  // output rows above the column's first sample
  S64 s64From = s64Start;
  S64 s64Span = s64Count;
  if (s64Start < 0) {
    s64Lead = (-s64Start * s32Height + s64Count / 2) / s64Count;
    s64From = 0;
    s64Span = s64Count + s64Start;
    if (s64Lead >= s32Height || s64Span <= 0) return;
  }
  if (s64From >= s64Samples) return;
  S_FRESAMPLE_vFastResample(column.au8Data + s64From, static_cast<U32>(s64Span), static_cast<U32>(s64Samples - s64From),
                            pu8Out + s64Lead, static_cast<U32>(s32Height - s64Lead));
}

}  // namespace

void T_N_HISTORY_vResetColumnStores() {
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    L_MUTEX_GUARD guard(RES_TSU);
    FULL_SCREEN_TSU& store = TSUStore[b];
    for (U32 c = 0; c < TSU_COLUMNS; ++c) {
      store.aTsuStore[c].au8Data = pu8Slot(b, c);
      store.aTsuStore[c].u32TSUDataLength = TSU_COLUMN_BYTES;
      S_TSU_vResetColumn(&store.aTsuStore[c]);
    }
    store.u32NextFreeColumn = 0;
    store.u32ColumnsInUse = 0;
  }
}

void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN bReverseScroll, U32* pu32TimeStamps) {
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    L_MUTEX_GUARD guard(RES_TSU);
    const FULL_SCREEN_TSU& store = TSUStore[b];
    if (!bStoreReady(store)) {
      ERROR_error(__FILE__, __LINE__, "No TSUStore for Beam");
      U_RESET_vReset();
    }
    pu32TimeStamps[b] = store.aTsuStore[S_TSU_u32NewestColumn(store.u32NextFreeColumn, bReverseScroll)].u32TimeStamp;
  }
}

void T_N_HISTORY_vBuildPkZoomColumn(U32 u32Index, U8* u8ZoomColumnL, U8* u8ZoomColumnR, S32 s32WindowHeight,
                                    S32 s32MinDepthL, S32 s32MaxDepthL, S32 s32MinDepthR, S32 s32MaxDepthR) {
  T_N_HISTORY_vBuildPkZoomColumnFrom(&TSUStore[BEAM_IMAGING_LEFT], &TSUStore[BEAM_IMAGING_RIGHT], u32Index,
                                     u8ZoomColumnL, u8ZoomColumnR, s32WindowHeight, s32MinDepthL, s32MaxDepthL,
                                     s32MinDepthR, s32MaxDepthR);
}

void T_N_HISTORY_vBuildPkZoomColumnFrom(const FULL_SCREEN_TSU* pStoreL, const FULL_SCREEN_TSU* pStoreR, U32 u32Index,
                                        U8* u8ZoomColumnL, U8* u8ZoomColumnR, S32 s32WindowHeight, S32 s32MinDepthL,
                                        S32 s32MaxDepthL, S32 s32MinDepthR, S32 s32MaxDepthR) {
  if (s32WindowHeight <= 0) return;
  memset(u8ZoomColumnL, 0, static_cast<U32>(s32WindowHeight));
  memset(u8ZoomColumnR, 0, static_cast<U32>(s32WindowHeight));
  if (u32Index >= TSU_COLUMNS) return;
  // The processing task rewrites the oldest columns while the view task reads.
  L_MUTEX_GUARD guard(RES_TSU);
  vZoomColumn(pStoreL->aTsuStore[u32Index], u8ZoomColumnL, s32WindowHeight, s32MinDepthL, s32MaxDepthL);
  vZoomColumn(pStoreR->aTsuStore[u32Index], u8ZoomColumnR, s32WindowHeight - 1, s32MinDepthR, s32MaxDepthR);
}
