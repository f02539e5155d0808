// Speed of the column pipeline: one 480-row column of each of the three
// beams of the three-pane side view (200 kHz, left and right) through the
// hand-off, resampling, colouring and the writes into its window, as the
// processing task adds them, beside memcpy of the same 3 x 480 pixels in the
// same binary. The accumulated columns hold 2,100 samples (40 m); each
// column is a forced redraw of the last one collected, which does the same
// work as a new ping. At 33 pings a second (the shortest automatic range) the
// pipeline of one column must stay under 1 % of a core: 300 us.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/system_state.h"
#include "sonar/s_fresamp.h"
#include "sonar/t_n_process_int.h"
#include "sonar_view/t_n_history_int.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 SAMPLES = 2100;
constexpr U32 ROWS = 480;
constexpr BEAM s_aBeams[3] = {BEAM_200, BEAM_IMAGING_LEFT, BEAM_IMAGING_RIGHT};

// The unit started in the three-pane side view, 0 to 40 m, one column of
// noise with a bottom and a few fish collected per beam.
void vSetUp() {
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  if (L_MBOX_GetSema(M_HISTORY) == 0) (void)L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
  T_N_HISTORY_vResetState();
  T_N_PROCESS_vInitAccumulators();
  g_sHistory.tRegistrationPause = 0;
  auto vSet = [](FOURCHARID id, U32 u32) { (void)H_DATABASE_bUpdateValueU32(id, u32, P_NORMAL); };
  vSet(KEY_CCST, STATE_NORMAL_RUN);
  vSet(KEY_ITXD, 1);
  vSet(KEY_SSTS, 2);
  vSet(KEY_ELPM, 7);
  vSet(KEY_SSQL, QUAD_LAYOUT_3_PANE_FLAT);
  vSet(KEY_YUDP, U_METRES);
  vSet(KEY_CVEW, SONAR_SIDEVIEW_AND_DOWN);
  (void)H_DATABASE_bUpdateValueFloat(KEY_YSLD, 40.0f, P_NORMAL);
  T_N_HISTORY_vInit();
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_HISTORY))) T_N_HISTORY_vHandleMessage(p);
  std::mt19937 rng(7);
  std::vector<U8> au8(SAMPLES);
  for (U8& u8 : au8) u8 = static_cast<U8>(40 + rng() % 30);
  for (U32 f = 300; f < 1700; f += 301) std::fill(&au8[f], &au8[f] + 6, 230);
  std::fill(&au8[1900], &au8[1900] + 120, 250);
  for (BEAM b : s_aBeams) {
    PING_DESCRIPTOR d{};
    d.Beam = b;
    d.u32NumberOfSamples = SAMPLES;
    d.fDepthMetres = 36.0f;
    const FISH_TARGET_LIST noFish{};
    T_N_PROCESS_vAccumulate(&d, &noFish, au8.data(), FALSE);
    T_N_HISTORY_vAddColumns(1, b, 2);
  }
}

void BM_MemcpyOfThePixels(benchmark::State& state) {
  std::vector<COLOR> a(3 * ROWS, 0x1234), b(3 * ROWS);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), a.size() * sizeof(COLOR));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 3));
}
BENCHMARK(BM_MemcpyOfThePixels);

void BM_ColumnIntoThreeWindows(benchmark::State& state) {
  vSetUp();
  for (const U32 i : {0u, 1u, 2u}) {
    if (SonarViewInfo.Window[i].u32HistoryHeight != ROWS) state.SkipWithError("the windows are not 480 rows high");
  }
  for (auto _ : state) {
    for (BEAM b : s_aBeams) {
      g_sHistory.bForceResample.store(TRUE);
      T_N_HISTORY_vAddColumns(1, b, 2);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 3));
}
BENCHMARK(BM_ColumnIntoThreeWindows);

// The two resamplings of the hand-off alone (the accumulated column into the
// store, the store into the window's rows), three times, for comparison.
void BM_HandOffResamplingAlone(benchmark::State& state) {
  std::vector<U8> in(SAMPLES, 60), store(TSU_COLUMN_BYTES), rows(ROWS);
  const U32 u32Stored = SAMPLES / 2;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      S_FRESAMPLE_vFastResample(in.data(), SAMPLES, SAMPLES, store.data(), u32Stored);
      S_FRESAMPLE_vFastResample(store.data(), u32Stored, u32Stored, rows.data(), ROWS);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 3));
}
BENCHMARK(BM_HandOffResamplingAlone);

}  // namespace

BENCHMARK_MAIN();
