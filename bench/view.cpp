// Speed of frame composition: a full frame of ten full-screen layers that each
// fill their pane, beside ten memset fills of the same bytes. The counter
// overhead_pct is the share of the frame spent outside the layers' own
// drawing (list walk, pane rectangles, the WINDOW_SPECIFICATION, calls); the
// goal is under 5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/g_buffers.h"
#include "ui/t_view.h"
#include "ui/t_view_list.h"

namespace {

constexpr size_t SCREEN_BYTES = 800 * 480 * 2;
constexpr int LAYERS = 10;

U8 s_u8Fill = 0;
std::chrono::nanoseconds s_tInLayers{0};

// A layer that fills its pane (the whole screen) at memset speed.
void vFillPane(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const auto t0 = std::chrono::steady_clock::now();
  std::memset(pBitmap->pBuffer, ++s_u8Fill, SCREEN_BYTES);
  s_tInLayers += std::chrono::steady_clock::now() - t0;
}

// One selectable view and nine overlays of all views, the view current.
void vSetUpLayers() {
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  T_VIEW_vInitialize();
  for (int i = 0; i < LAYERS; ++i) {
    MSG_REGISTER_LAYER m{};
    m.layer = i == 0 ? SONAR_VIEW_PRIORITY : static_cast<LAYER_ID>(SONAR_COMBO_LAYER + i);
    m.where_used = i == 0 ? USED_BY_NONE : USED_BY_ALL;
    m.pDrawFunction = vFillPane;
    m.eLocation = SPLIT_FULL_WINDOW;
    (void)T_VIEW_bAddLayer(&m);
  }
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, SONAR_VIEW_PRIORITY, P_NORMAL);
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW))) {
    T_VIEW_vHandleMessage(p);
    H_MEMORY_vDumpMail(&p->msghdr);
  }
}

void BM_ComposeTenLayers(benchmark::State& state) {
  vSetUpLayers();
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
  s_tInLayers = std::chrono::nanoseconds{0};
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    T_VIEW_vComposeFrame(pBitmap);
    benchmark::ClobberMemory();
  }
  const auto tAll = std::chrono::steady_clock::now() - t0;
  state.counters["overhead_pct"] =
      100.0 * static_cast<double>((tAll - s_tInLayers).count()) / static_cast<double>(tAll.count());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LAYERS * SCREEN_BYTES));
  G_BUFFERS_vFreeFullScreenBitmap(pBitmap);
}
BENCHMARK(BM_ComposeTenLayers)->Unit(benchmark::kMicrosecond);

void BM_TenMemsets(benchmark::State& state) {
  H_MEMORY_vInit();
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
  for (auto _ : state) {
    for (int i = 0; i < LAYERS; ++i) std::memset(pBitmap->pBuffer, ++s_u8Fill, SCREEN_BYTES);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LAYERS * SCREEN_BYTES));
  G_BUFFERS_vFreeFullScreenBitmap(pBitmap);
}
BENCHMARK(BM_TenMemsets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
