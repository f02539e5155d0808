// Speed of the Plumbscope zoom window's rebuild: half a full pane (309 x 229
// pixels) at factor 6 built again from the column stores of both imaging
// channels, as a moving cursor asks for at every frame, beside memcpy of the
// window's pixel bytes in the same binary. A rebuild must stay under 5 ms,
// so a moving cursor keeps the frame pacing, and within 20x of that memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_pkzoom.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/u_convert.h"

namespace {

WINDOW_SPECIFICATION s_Spec{PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, {0, 479, 799, 0}, FALSE, 0};

void vSetUp() {
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  if (L_MBOX_GetSema(M_HISTORY) == 0) (void)L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
  T_N_HISTORY_vResetState();
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&g_sHistory.PlumbscopeGrayScaleTable, POST_PROCESS_SIDESCAN, 20, 230,
                                              140);
  s_u8CurrentSelectedTransducer[1].store(2);
  std::mt19937 rng(7);
  {
    L_MUTEX_GUARD guard(RES_TSU);
    for (BEAM b : {BEAM_IMAGING_LEFT, BEAM_IMAGING_RIGHT}) {
      FULL_SCREEN_TSU& s = TSUStore[b];
      for (U32 k = 0; k < TSU_COLUMNS; ++k) {
        TSU_STORE_COLUMN& c = s.aTsuStore[k];
        c.u8SampleFactor = 1;
        c.u32SamplesInStore = 2000;
        for (U32 i = 0; i < c.u32SamplesInStore; ++i) c.au8Data[i] = static_cast<U8>(rng() % 256);
      }
      s.u32NextFreeColumn = 400;
      s.u32ColumnsInUse = TSU_COLUMNS;
    }
  }
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    vVerifyAndUpdateWindowSettings(PLUMBSCOPE_VIEW_PRIORITY);
    SonarViewInfo.Window[0].u32UpperSample = 0;
    SonarViewInfo.Window[0].u32LowerSample = 1900;
  }
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ICAC, TRUE, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_IPKZ, 3, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_ICPX, 480, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_ICPY, 240, P_NORMAL);
}

void BM_PkZoomRebuild(benchmark::State& state) {
  vSetUp();
  for (auto _ : state) {
    PkZoomWin.bForceUpdate = TRUE;
    benchmark::DoNotOptimize(T_N_HISTORY_bUpdatePkZoomWindow(&s_Spec));
    benchmark::ClobberMemory();
  }
  state.counters["columns"] = PkZoomWin.s32ZoomWidth;
  state.counters["rows"] = PkZoomWin.s32ZoomHeight;
}
BENCHMARK(BM_PkZoomRebuild)->Unit(benchmark::kMicrosecond);

// The anchor: the window's pixels copied once.
void BM_MemcpyZoomWindow(benchmark::State& state) {
  vSetUp();
  std::vector<U8> a(309u * 229u * sizeof(COLOR), 1), b(a.size());
  for (auto _ : state) {
    memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyZoomWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
