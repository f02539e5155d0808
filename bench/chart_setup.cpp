// Speed of the chart card set-up with a full card: 372 chart files of four
// maps, three languages and a port-services table each, on the first slot.
// The set-up (engine choice, scan, linking, texts in the interface language,
// port tables, best scales) beside its anchor, opening the same files and
// reading their map directories through the block cache alone, with the
// same memory for the directories. Goal: within 2x of the anchor, and under
// 2 s while "Loading Charts" shows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_runtime.h"

#include "chart/t_chart_image.h"
#include "chart/t_chart_setup.h"
#include "chart/u_chart_cache.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_mpdir.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"

namespace {

constexpr U32 FILES = T_CHART_READB_CARD_FILES;
constexpr U32 MAPS = 4;
constexpr U32 TEXTS = 60;

CC_CHART Chart() {
  CC_CHART chart;
  for (U32 m = 0; m < MAPS; ++m) {
    CC_MAP map;
    const S32 s32Side = 200000 >> (2 * m);
    map.left = 1000000;
    map.bottom = 6000000;
    map.right = 1000000 + s32Side;
    map.top = 6000000 + s32Side;
    chart.maps.push_back(map);
  }
  for (const char* pc : {"EN", "DE", "FR"}) {
    CC_LANGUAGE l;
    l.acCode[0] = pc[0];
    l.acCode[1] = pc[1];
    for (U32 t = 0; t < TEXTS; ++t) l.texts.push_back(CC_TEXT{static_cast<U16>(9 + t), "Text of a chart object"});
    chart.languages.push_back(l);
  }
  chart.portTables = {std::vector<U8>(64, 7)};
  chart.bPortDirectory = true;
  return chart;
}

struct FIXTURE {
  std::string sRoot;
  std::vector<std::string> files;
  FIXTURE() {
    const std::string sFolder = BENCH_sNewChartFolder(&sRoot);
    std::vector<U8> bytes;
    if (!CC_bWriteChart(Chart(), &bytes)) abort();
    for (U32 i = 0; i < FILES; ++i) {
      char acName[16];
      std::snprintf(acName, sizeof acName, "C%04u.NV2", i);
      files.push_back(sFolder + acName);
      BENCH_vWriteFile(files.back(), bytes);
    }
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CHART_CACHE_vInit();
    T_CHART_vInitChartImages();
    (void)H_DATABASE_bUpdateValueBoolean(KEY_CSD0, TRUE, P_NORMAL);
    (void)H_DATABASE_bUpdateValueU32(KEY_SCSL, 1, P_NORMAL);
  }
  ~FIXTURE() {
    U_CHART_CACHE_vCloseAllChartFiles();
    std::error_code ec;
    std::filesystem::remove_all(sRoot, ec);
  }
};

FIXTURE& Fixture() {
  static FIXTURE s_fixture;
  return s_fixture;
}

struct DIRECTORY {
  S32 s32Id;
  S32 s32Maps;
};

void vReadDirectory(void* pv) {
  auto* p = static_cast<DIRECTORY*>(pv);
  const CHARTCONFIG2 cfg{p->s32Id, TRUE, CHART_SELECT_BOTTOMCHART};
  SINT nMaps = 0;
  if (ch2_GetMapDirectoryCount(&cfg, &nMaps) != NV_OK) return;
  auto* pDir = static_cast<MAPDIRECTORY2*>(T_CHART_pvMalloc(sizeof(MAPDIRECTORY2)));
  auto* pHeaders = static_cast<MAPHEADER2*>(T_CHART_pvMalloc(sizeof(MAPHEADER2) * static_cast<U32>(nMaps)));
  if (pDir == nullptr || pHeaders == nullptr) abort();
  *pDir = MAPDIRECTORY2{0, nMaps, pHeaders};
  (void)ch2_ClearMapDirectory(pDir);
  (void)ch2_LoadMapDirectory(&cfg, pDir, &p->s32Maps);
}

// Anchor: the files opened and their map directories read, nothing else.
void BM_AnchorOpenAndReadDirectories(benchmark::State& state) {
  FIXTURE& f = Fixture();
  S32 s32Maps = 0;
  for (auto _ : state) {
    U_CHART_CACHE_vCloseAllChartFiles();
    T_CHART_vResetChartMemory();
    for (const std::string& s : f.files) {
      DIRECTORY d{static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, s.c_str(), CHART_FILETYPE_NV2)), 0};
      if (d.s32Id < 0 || !U_CHART_CACHE_bGuarded(vReadDirectory, &d)) abort();
      s32Maps += d.s32Maps;
    }
  }
  benchmark::DoNotOptimize(s32Maps);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FILES);
}
BENCHMARK(BM_AnchorOpenAndReadDirectories)->Unit(benchmark::kMillisecond);

// The whole reload as the chart task runs it when the card goes in.
void BM_ReloadCharts(benchmark::State& state) {
  (void)Fixture();
  for (auto _ : state) {
    T_CHART_vReloadCharts(LANGUAGE_GERMAN, FALSE);
    if (T_CHART_SETUP_sTables().nNumCharts != static_cast<S32>(FILES)) abort();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FILES);
}
BENCHMARK(BM_ReloadCharts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
