// Speed of the chart library's record reading on a 4 MiB card from the chart
// card writer: the walk over every map's layers (reading each layer record
// whole) and the record head of every feature, beside the anchor, reading
// the same file word by word through the same readers (goal: within 4x of
// the anchor's time); and metres to map pixels (goal: under 50 ns each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chartcard/cc_writer.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_utils.h"

namespace {

constexpr int MAPS = 8;
constexpr int LAYERS_PER_MAP = 400;
constexpr int MASKS_PER_LAYER = 100;  // the attribute masks of as many object types
constexpr int FEATURES_PER_LAYER = 20;

// A card of many richly described layers with point features: about 4 MiB
// of layer and feature records.
CC_CHART sCard() {
  CC_CHART chart;
  for (int m = 0; m < MAPS; ++m) {
    CC_MAP map;
    map.left = 1000000 + m * 200000;
    map.right = map.left + 100000;
    map.bottom = 4000000;
    map.top = 4100000;
    map.s32ResolutionX = map.s32ResolutionY = 50000;
    for (int l = 0; l < LAYERS_PER_MAP; ++l) {
      CC_LAYER layer;
      layer.u8Code = static_cast<U8>(l % 2 == 0 ? 38 : 4 * (l % 60) + 1);
      layer.s32Lower = l * 10;
      layer.s32Upper = l * 10 + 10;
      for (int k = 0; k < MASKS_PER_LAYER; ++k)
        layer.masks.push_back(CC_MASK{static_cast<U8>(k), 0x80000000u >> (k % 32), static_cast<U32>(k)});
      for (int f = 0; f < FEATURES_PER_LAYER; ++f) {
        CC_FEATURE p;
        p.u8Type = 40;
        p.u8S57Type = 71;
        p.x = map.left + f * 1000;
        p.y = map.bottom + l * 200;
        layer.features.push_back(p);
      }
      map.layers.push_back(layer);
    }
    chart.maps.push_back(map);
  }
  return chart;
}

struct CARD {
  S32 s32Id = -1;
  U32 u32Size = 0;
  std::vector<MAPHEADER2> headers;
};

const CARD& Card() {
  static const CARD card = [] {
    CARD c;
    std::vector<U8> bytes;
    if (!CC_bWriteChart(sCard(), &bytes)) abort();
    char acDir[] = "/tmp/tolvex-bench-XXXXXX";
    if (mkdtemp(acDir) == nullptr) abort();
    const std::string sPath = std::string(acDir) + "/BENCH.NV2";
    FILE* pf = fopen(sPath.c_str(), "wb");
    if (pf == nullptr || fwrite(bytes.data(), 1, bytes.size(), pf) != bytes.size() || fclose(pf) != 0) abort();
    c.s32Id = static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sPath.c_str(), CHART_FILETYPE_NV2));
    // The mapping stays; the file's name is not needed any more.
    (void)unlink(sPath.c_str());
    (void)rmdir(acDir);
    c.u32Size = static_cast<U32>(bytes.size());
    c.headers.resize(MAPS);
    MAPDIRECTORY2 dir{0, MAPS, c.headers.data()};
    const CHARTCONFIG2 cfg{c.s32Id, TRUE, 2};
    U_CHART_CACHE_vArm();
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0 || ch2_LoadMapDirectory(&cfg, &dir, nullptr) != NV_OK) abort();
    U_CHART_CACHE_vDisarm();
    return c;
  }();
  return card;
}

// Every layer of every map, and the record head of every feature of each.
void BM_WalkLayersAndRecordHeads(benchmark::State& state) {
  const CARD& card = Card();
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) {
    state.SkipWithError("read error");
    return;
  }
  static MAPCONTEXT2 ctx{};
  static LAYERCONTEXT2 layer{};
  for (auto _ : state) {
    U32 u32Records = 0;
    for (const MAPHEADER2& h : card.headers) {
      (void)ch2_ClearMapHeader(&ctx);
      (void)ch2_SetMapHeader(&ctx, &h);
      ctx.sMapView.sLeftBottomInMM = POINT{h.slLeftInMercatorMeters, h.slBottomInMercatorMeters};
      ctx.sMapView.sRightTopInMM = POINT{h.slRightInMercatorMeters, h.slTopInMercatorMeters};
      (void)ch2_CountLayers(&ctx);
      for (SINT first = 1; ch2_GetLayer(&ctx, &layer, first) == NV_OK; first = 0) {
        RECORDCONTEXT2 rc{};
        (void)SetRecordContext(&rc, card.s32Id, layer.sLayerInformation.ulAddressOfFirstFeatureRecord);
        for (SINT type = GetRecordTypeAndLength(&rc); type != CH2_REC_LINK; type = GetNextRecordTypeAndLength(&rc))
          ++u32Records;
      }
    }
    benchmark::DoNotOptimize(u32Records);
  }
  U_CHART_CACHE_vDisarm();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * card.u32Size);
}
BENCHMARK(BM_WalkLayersAndRecordHeads)->Unit(benchmark::kMillisecond);

// The anchor: the same file word by word through the same readers.
void BM_ReadEveryWord(benchmark::State& state) {
  const CARD& card = Card();
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) {
    state.SkipWithError("read error");
    return;
  }
  for (auto _ : state) {
    CHARTCONTEXT2 c{card.s32Id, 0, 0};
    U32 u32Sum = 0;
    while (c.Address + 2 <= card.u32Size) u32Sum += static_cast<U32>(ch2_ReadWord(&c));
    benchmark::DoNotOptimize(u32Sum);
  }
  U_CHART_CACHE_vDisarm();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * card.u32Size);
}
BENCHMARK(BM_ReadEveryWord)->Unit(benchmark::kMillisecond);

// Metres to absolute pixels of a harbour map, points spread over and around it.
void BM_MeterToPixel(benchmark::State& state) {
  MAPCONTEXT2 ctx{};
  ctx.sMapHeader.slLeftInMercatorMeters = -9348567;
  ctx.sMapHeader.slRightInMercatorMeters = -9345067;
  ctx.sMapHeader.slBottomInMercatorMeters = 4046494;
  ctx.sMapHeader.slTopInMercatorMeters = 4049994;
  ctx.sMapHeader.slResolutionX = ctx.sMapHeader.slResolutionY = 35000 * 16384;
  std::mt19937 rng(51);
  std::vector<POINT> points(1 << 16);
  for (POINT& p : points)
    p = POINT{-9350000 + static_cast<S32>(rng() % 7000), 4045000 + static_cast<S32>(rng() % 7000)};
  size_t i = 0;
  for (auto _ : state) {
    POINT abs;
    benchmark::DoNotOptimize(ch2_MeterToPixel(&ctx, &points[i++ & (points.size() - 1)], &abs));
    benchmark::DoNotOptimize(abs);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeterToPixel);

}  // namespace

BENCHMARK_MAIN();
