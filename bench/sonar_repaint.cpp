// Speed of the total repaint: an 800-column, 480-row window of the 200 kHz
// beam painted again from its column store (2,000 stored samples a column,
// 0 to 40 m), beside memcpy of the window's 768,000 pixel bytes in the same
// binary. A repaint must stay under a tenth of the 100 ms frame pacing
// (10 ms) and within 20x of that memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_repaint.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 WIDTH = 800, ROWS = 480;

SONAR_WINDOW s_Window{};

void vSetUp() {
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  if (L_MBOX_GetSema(M_HISTORY) == 0) (void)L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
  T_N_HISTORY_vResetState();
  S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&g_sHistory.StandardBeamGrayScaleTable, POST_PROCESS_BOTTOM_BLACK, 20,
                                              230, 140);
  std::mt19937 rng(7);
  {
    L_MUTEX_GUARD guard(RES_TSU);
    FULL_SCREEN_TSU& s = TSUStore[BEAM_200];
    for (U32 k = 0; k < TSU_COLUMNS; ++k) {
      TSU_STORE_COLUMN& c = s.aTsuStore[k];
      c.u8SampleFactor = 1;
      c.u32SamplesInStore = 2000;
      for (U32 i = 0; i < c.u32SamplesInStore; ++i) c.au8Data[i] = static_cast<U8>(rng() % 256);
      c.fDepthMetres = 25.0f;
    }
    s.u32NextFreeColumn = 0;
    s.u32ColumnsInUse = TSU_COLUMNS;
  }
  L_MUTEX_GUARD guard(RES_S_INFO);
  s_Window = SonarViewInfo.Window[0];
  s_Window.Beam = BEAM_200;
  s_Window.fUpperDisplayedMetres = 0.0f;
  s_Window.fLowerDisplayedMetres = 40.0f;
  s_Window.u32UpperSample = 0;
  s_Window.u32LowerSample = S_SONAR_u32DepthToSample(40.0, g_u32SpeedOfSoundInWater);
}

void BM_TotalScreenUpdate(benchmark::State& state) {
  vSetUp();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vTotalScreenUpdate(&s_Window, ROWS, WIDTH, POST_PROCESS_BOTTOM_BLACK, FALSE));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TotalScreenUpdate)->Unit(benchmark::kMillisecond);

// The anchor: the window's pixels copied once.
void BM_MemcpyWindow(benchmark::State& state) {
  std::vector<U8> a(WIDTH * ROWS * 2, 1), b(WIDTH * ROWS * 2);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
