// The radar pane of the full radar view drawn into an 800 x 480 frame, beside
// a memcpy of the 768,000-byte frame, the anchor, in the same binary. The
// scene is the worst a user reaches: a transmitting radar whose image has an
// echo in every pixel (none of value 0, so every pane pixel is looked up and
// written), eight range rings and the bearing scale, both EBL/VRM pairs, both
// readout columns at full height, the blanked-sector limits and the cursor
// line; the boat's position is known, so the AIS pass runs (over an empty
// target pool). Goal: under 10 ms a frame, a tenth of the 100 ms frame pacing.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "bench_runtime.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "radar/t_radar_view_draw.h"
#include "radar/u_radar.h"
#include "runtime/color.h"
#include "runtime/h_key.h"
#include "ui/g_buffers.h"

namespace {

constexpr size_t FRAME_BYTES = 800u * 480u * 2u;
static_assert(FRAME_BYTES == 768000u);

WINDOW_SPECIFICATION sFullView() {
  WINDOW_SPECIFICATION w{};
  w.currentLayer = RADAR_VIEW_PRIORITY;
  w.activeWindow = SPLIT_RIGHT_WINDOW;
  w.drawWindowType = SPLIT_FULL_WINDOW;
  w.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
  return w;
}

void vWorstScene() {
  BENCH_vStartRuntime();
  COLOR_vResetColorTable();
  RADAR_VIEW_STATE& s = g_sRadarView;
  s.eRadarState = RADAR_STATE_ACTIVE;
  s.eCurrentView = RADAR_VIEW_PRIORITY;
  s.eRadarColorPalette = RADAR_COLOR_PALETTE_3;
  s.bRangeRingOverlayOn = TRUE;
  s.bBearingScaleOn = TRUE;
  s.bAisOverlayOn = TRUE;
  constexpr U32 IDX = 6;  // 2 NM: eight rings
  s.u32RangeIdx = IDX;
  s.u8NumberOfRangeRings = static_cast<U8>(U_RADAR_u32NumberOfRangeRings(IDX));
  s.fRadarRangeInNM = U_RADAR_fConvertIdxToRange(IDX);
  s.fRadarRangeInterval = U_RADAR_fRingInterval(IDX);
  s.fPixelsPerMM = U_RADAR_fPixelsPerMetre(45.0, 10.0, U_RADAR_fConvertIdxToRange(IDX));
  s.afEbl[0] = 33.0f;
  s.afVrm[0] = 1.25f;
  s.afEbl[1] = 290.0f;
  s.afVrm[1] = 0.5f;
  s.u32SectorBlankingStart = 300;
  s.u32SectorBlankingEnd = 420;
  {
    const std::lock_guard<std::mutex> lock(s.mtxRadarImage);
    auto& img = s.RadarImageData.u8ImageLayout;
    for (U32 a = 0; a < RADAR_IMAGE_SIZE; ++a)
      for (U32 b = 0; b < RADAR_IMAGE_SIZE; ++b) img[a][b] = static_cast<U8>(1 + (a * 7 + b * 3) % 15);
  }
  H_KEY_vSetAt(KEY_CVEW, RADAR_VIEW_PRIORITY, P_NORMAL);
  H_KEY_vSetAt(KEY_CRGN, 128u, P_NORMAL);
  H_KEY_vSetAt(KEY_ILAT, 5591388, P_NORMAL);
  H_KEY_vSetAt(KEY_ILON, 1113239, P_NORMAL);
  H_KEY_vSetAt(KEY_IHDG, 30.0f, P_NORMAL);
  H_KEY_vSetAt(KEY_ICAC, TRUE, P_NORMAL);
  H_KEY_vSetAt(KEY_ICPX, 600, P_NORMAL);
  H_KEY_vSetAt(KEY_ICPY, 400, P_NORMAL);
}

void BM_MemcpyOfTheFrame(benchmark::State& state) {
  auto src = std::make_unique<U8[]>(FRAME_BYTES);
  auto dst = std::make_unique<U8[]>(FRAME_BYTES);
  std::memset(src.get(), 3, FRAME_BYTES);
  for (auto _ : state) {
    benchmark::DoNotOptimize(src.get());
    std::memcpy(dst.get(), src.get(), FRAME_BYTES);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FRAME_BYTES));
}
BENCHMARK(BM_MemcpyOfTheFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawTheFullRadarPane(benchmark::State& state) {
  vWorstScene();
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  WINDOW_SPECIFICATION w = sFullView();
  T_RADAR_vDrawView(p, &w);  // the background is drawn once, outside the loop
  for (auto _ : state) {
    T_RADAR_vDrawView(p, &w);
    benchmark::ClobberMemory();
  }
  G_BUFFERS_vFreeFullScreenBitmap(p);
}
BENCHMARK(BM_DrawTheFullRadarPane)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
