// Speed of the chart library's feature reading on a 4 MiB card from the
// chart card writer: every feature of every layer with its coordinate
// vectors decoded at full resolution and its attributes decoded one by one,
// beside the anchor, reading the same file word by word through the same
// readers (goal: within 4x of the anchor's time); and a text looked up by
// id in the chosen language (goal: under 1 us each).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_text.h"
#include "chartlib/ch2_vector.h"

namespace {

constexpr int MAPS = 4;
constexpr int LAYERS_PER_MAP = 144;
constexpr int RECORDS_PER_LAYER = 24;
constexpr int POINTS_PER_BLOCK = 60;
constexpr int TEXTS = 20000;

U16 Code(const char* a) { return ch2_GetAttributeCodeFromAcronym(a); }

// The attribute bytes of a class's values, in position order, and the mask.
CC_MASK Mask(const char* pcClass, std::initializer_list<const char*> names) {
  const SINT type = ch2_GetS57TypeFromAcronym(pcClass);
  CC_MASK m{static_cast<U8>(type), 0, 0};
  for (const char* n : names) m.u32Mask1 |= 0x80000000u >> ch2_PositionOfAttributeInList(type, Code(n));
  return m;
}

CC_COORDS Block(std::mt19937* g, const CC_MAP& map) {
  CC_COORDS c;
  CC_XY p{static_cast<U16>((*g)() % 40000 + 5000), static_cast<U16>((*g)() % 40000 + 5000)};
  for (int i = 0; i < POINTS_PER_BLOCK; ++i) {
    c.points.push_back(p);
    p.x = static_cast<U16>(p.x + static_cast<int>((*g)() % 15) - 7);
    p.y = static_cast<U16>(p.y + static_cast<int>((*g)() % 15) - 7 + (i % 10 == 0 ? 100 : 0));
  }
  (void)map;
  return c;
}

// Depth areas with holes, contours, buoys, lights and sounding groups, each
// with their attributes: a worst case of what a render reads of a map.
CC_CHART sCard() {
  std::mt19937 g(52);
  CC_CHART chart;
  const CC_MASK depare = Mask("DEPARE", {"uniqid", "DRVAL1", "DRVAL2"});
  const CC_MASK depcnt = Mask("DEPCNT", {"uniqid", "VALDCO"});
  const CC_MASK boylat = Mask("BOYLAT", {"uniqid", "BOYSHP", "CATLAM", "COLOUR", "OBJNAM"});
  const CC_MASK soundg = Mask("SOUNDG", {"uniqid", "EXPSOU", "TECSOU"});
  const std::vector<U8> depareBytes = {1, 0, 0, 0, 50, 0, 0, 0, 100, 0, 0, 0};
  const std::vector<U8> depcntBytes = {2, 0, 0, 0, 100, 0, 0, 0};
  const std::vector<U8> boylatBytes = {3, 0, 0, 0, 2, 1, 2, 3, 1, 100, 0};
  const std::vector<U8> soundgBytes = {4, 0, 0, 0, 1, 1, 3};
  for (int m = 0; m < MAPS; ++m) {
    CC_MAP map;
    map.left = 1000000 + m * 200000;
    map.right = map.left + 50000;
    map.bottom = 4000000;
    map.top = 4050000;
    map.s32ResolutionX = map.s32ResolutionY = 50000;
    for (int l = 0; l < LAYERS_PER_MAP; ++l) {
      CC_LAYER layer;
      layer.u8Code = static_cast<U8>(l % 4 == 0 ? 38 : (l % 4 == 1 ? 37 : (l % 4 == 2 ? 88 : 140)));
      layer.masks = {depare, depcnt, boylat, soundg};
      for (int f = 0; f < RECORDS_PER_LAYER; ++f) {
        CC_FEATURE r;
        switch (l % 4) {
          case 0:
            r.u8Type = 24;
            r.u8S57Type = depare.u8S57Type;
            r.attributes = depareBytes;
            r.boundary = {Block(&g, map), Block(&g, map)};
            r.boundary[1].bNewRing = true;
            break;
          case 1:
            r.u8Type = 32;
            r.u8S57Type = depcnt.u8S57Type;
            r.attributes = depcntBytes;
            r.boundary = {Block(&g, map), Block(&g, map)};
            break;
          case 2:
            r.u8Type = 42;
            r.u8S57Type = boylat.u8S57Type;
            for (int k = 0; k < 20; ++k) {
              CC_MEMBER b;
              b.attributes = boylatBytes;
              b.x = map.left + 1000 + k * 500 + f;
              b.y = map.bottom + 1000 + k * 300;
              r.members.push_back(b);
            }
            break;
          default:
            r.u8Type = 45;
            r.u8S57Type = soundg.u8S57Type;
            r.attributes = soundgBytes;
            for (int k = 0; k < 60; ++k) {
              CC_MEMBER s;
              s.x = map.left + 1000 + k * 300 + f;
              s.y = map.bottom + 2000 + k * 100;
              s.u16Value = CC_u16ValueWord(2.5 + k);
              r.members.push_back(s);
            }
            break;
        }
        layer.features.push_back(r);
      }
      map.layers.push_back(layer);
    }
    chart.maps.push_back(map);
  }
  CC_LANGUAGE en;
  for (int i = 0; i < TEXTS; ++i) en.texts.push_back({static_cast<U16>(9 + i), "name " + std::to_string(i)});
  chart.languages = {en};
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

// Every feature, vector and attribute of every layer of every map.
void BM_WalkFeaturesVectorsAttributes(benchmark::State& state) {
  const CARD& card = Card();
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0) {
    state.SkipWithError("read error");
    return;
  }
  static MAPCONTEXT2 ctx{};
  static LAYERCONTEXT2 layer{};
  U64 u64Features = 0, u64Points = 0, u64Attributes = 0;
  for (auto _ : state) {
    for (const MAPHEADER2& h : card.headers) {
      (void)ch2_ClearMapHeader(&ctx);
      (void)ch2_SetMapHeader(&ctx, &h);
      ctx.sMapView.sLeftBottomInMM = POINT{h.slLeftInMercatorMeters, h.slBottomInMercatorMeters};
      ctx.sMapView.sRightTopInMM = POINT{h.slRightInMercatorMeters, h.slTopInMercatorMeters};
      ctx.sChartView = CHARTVIEW2{};
      for (SINT first = 1; ch2_GetLayer(&ctx, &layer, first) == NV_OK; first = 0) {
        FEATURECONTEXT2 feat{};
        while (ch2_GetFeature(&ctx, &layer, &feat, 0) == NV_OK) {
          ++u64Features;
          if (feat.usRecordTypeOfFeature <= CH2_REC_LINE_GROUP) {
            VECTORCONTEXT2 vec{};
            MAPDATA2 out{};
            while (layer.usCurrentState != LAYERSTATE_ENDOF_RECORD2) {
              (void)ch2_GetVector(&ctx, &layer, &feat, &vec, &out);
              u64Points += static_cast<U64>(out.iCount / 2);
            }
          }
          ATTRIBUTEINFO2 a;
          for (SINT f = 1; ch2_GetAttribute(&ctx, &feat, &a, f) == NV_OK; f = 0) ++u64Attributes;
        }
      }
    }
  }
  U_CHART_CACHE_vDisarm();
  benchmark::DoNotOptimize(u64Points);
  state.counters["features"] = static_cast<double>(u64Features) / static_cast<double>(state.iterations());
  state.counters["points"] = static_cast<double>(u64Points) / static_cast<double>(state.iterations());
  state.counters["attributes"] = static_cast<double>(u64Attributes) / static_cast<double>(state.iterations());
  state.counters["MiB"] = card.u32Size / 1048576.0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * card.u32Size);
}
BENCHMARK(BM_WalkFeaturesVectorsAttributes)->Unit(benchmark::kMillisecond);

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

// A name looked up by id among 20,000 texts of the chosen language.
void BM_ResourceText(benchmark::State& state) {
  const CARD& card = Card();
  static RESOURCECONTEXT2 rc{};
  rc.iChartDeviceId = card.s32Id;
  std::mt19937 rng(52);
  std::vector<UINT32> ids(1 << 12);
  for (UINT32& id : ids) id = 9 + rng() % TEXTS;
  U_CHART_CACHE_vArm();
  SINT count = 0;
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) != 0 || ch2_LoadLanguageDirectory(card.s32Id, &rc, &count) != NV_OK ||
      ch2_LoadTextResourceTable(&rc) != NV_OK) {
    U_CHART_CACHE_vDisarm();
    state.SkipWithError("read error");
    return;
  }
  size_t i = 0;
  UCHAR text[64];
  for (auto _ : state) {
    UINT16 n = sizeof text;
    benchmark::DoNotOptimize(ch2_GetResourceText(ids[i++ & (ids.size() - 1)], &rc, text, &n));
    benchmark::DoNotOptimize(text);
  }
  U_CHART_CACHE_vDisarm();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResourceText);

}  // namespace

BENCHMARK_MAIN();
