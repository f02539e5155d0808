// Lake-chart engine: decoding a 256 x 256 tile (LZO1X into an engine-heap
// block, then the run-length code into the bitmap image) beside
// lzo1x_decompress_safe of the same bytes alone, in the same binary; the
// tile is the generated card's busiest (most contour lines, the longest
// record). Goal: within 2x; LZO then one memset of the image shows the floor
// that any decoder writing the image pays. And the engine heap against malloc/free for the
// engine's mix of one render: per tile a record, its compressed bytes and the
// unpacking block, then the label and object records, with the read buffer
// held throughout. Goal: within 2x. And the render of a 1,024 x 1,024 work
// image from 16 generated tiles (index look-ups through the read buffer,
// decoding, colour conversion, the copy into the work image) beside decoding
// the same 16 tiles alone. Goal: within 3x. And a labelled 800 x 480
// ClRenderChart (turned 30 degrees, at a scale that shows contour labels,
// symbols and chart texts, over a lake crowded with them) beside the same
// render of the same tiles without labels. Goals: within 1.5x, and below
// the chart task's 1 s tick.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lakecard_writer.h"
#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_chart.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_text.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_render.h"
#include "lakechart/fnw_tile.h"

namespace {

struct TILE_DATA {
  std::vector<U8> image;  // as written
  std::vector<U8> data;   // the tile record's bytes
  std::vector<U8> heap;
  TILE_DATA() {
    const lakecard::CARD card = lakecard::DefaultCard("/nonexistent/");
    const lakecard::GRID& g = card.grids[2];
    for (S32 c = 0; c < g.s32Cols * g.s32Rows; ++c) {
      std::vector<U8> image = lakecard::TileImage(card, 2, c);
      if (image.empty()) continue;
      std::vector<U8> data = lakecard::EncodeTile(image);
      if (data.size() > this->data.size()) {
        this->image = std::move(image);
        this->data = std::move(data);
      }
    }
    heap.resize(8u << 20);
    if (!ClSetHeap(heap.data(), static_cast<S32>(heap.size())) || !InitLZO()) abort();
  }
};

TILE_DATA& Tile() {
  static TILE_DATA s_Tile;
  return s_Tile;
}

// The anchor: LZO1X alone, into a buffer of the image's size.
void BM_LzoAlone(benchmark::State& state) {
  TILE_DATA& t = Tile();
  std::vector<U8> out(t.image.size() + t.image.size() / 64 + 64);
  for (auto _ : state) {
    lzo_uint uOut = out.size();
    if (lzo1x_decompress_safe(t.data.data(), t.data.size(), out.data(), &uOut, nullptr) != LZO_E_OK) {
      state.SkipWithError("LZO failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.image.size()));
}
BENCHMARK(BM_LzoAlone);

// The second stage alone: the run-length code into the image.
void BM_RunLengthAlone(benchmark::State& state) {
  TILE_DATA& t = Tile();
  const std::vector<U8> code = lakecard::RunLength(t.image);
  std::vector<U8> out(t.image.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        DeCompressByteArray(code.data(), static_cast<S32>(code.size()), out.data(), static_cast<S32>(out.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.image.size()));
}
BENCHMARK(BM_RunLengthAlone);

// The floor of any decoder: LZO1X of the record, then the 64 KB image written
// once (a memset), the least a decoded tile costs beyond the anchor.
void BM_LzoThenImageWrite(benchmark::State& state) {
  TILE_DATA& t = Tile();
  std::vector<U8> code(t.image.size() + t.image.size() / 64 + 64);
  std::vector<U8> out(t.image.size());
  U8 u8Fill = 0;
  for (auto _ : state) {
    lzo_uint uOut = code.size();
    if (lzo1x_decompress_safe(t.data.data(), t.data.size(), code.data(), &uOut, nullptr) != LZO_E_OK) {
      state.SkipWithError("LZO failed");
      break;
    }
    benchmark::DoNotOptimize(code.data());
    memset(out.data(), u8Fill++, out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.image.size()));
}
BENCHMARK(BM_LzoThenImageWrite);

void BM_DecompressTile(benchmark::State& state) {
  TILE_DATA& t = Tile();
  std::vector<U8> out(t.image.size());
  for (auto _ : state) {
    if (!DecompressTile(out.data(), static_cast<S32>(out.size()), t.data.data(), static_cast<S32>(t.data.size()))) {
      state.SkipWithError("tile not decoded");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  if (out != t.image) state.SkipWithError("tile decoded wrongly");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.image.size()));
}
BENCHMARK(BM_DecompressTile);

// One render's allocations: per tile its compressed bytes, the tile record
// and the unpacking block; then the object enumeration (each object freed
// after use) and the label list, freed in the order it was built. Each
// block's first byte is written, as its user would, which also keeps the
// compiler from leaving out a malloc and free of a block nobody uses.
template <typename ALLOC, typename FREE>
void vRenderMix(ALLOC fnAlloc, FREE fnFree) {
  auto Take = [&fnAlloc](S32 n) {
    auto* p = static_cast<U8*>(fnAlloc(n));
    *p = static_cast<U8>(n);
    benchmark::DoNotOptimize(p);
    return p;
  };
  for (int i = 0; i < 16; ++i) {
    U8* pData = Take(3000 + 97 * i);
    U8* pTile = Take(67756);
    U8* pUnpack = Take(67000);
    fnFree(pUnpack);
    fnFree(pData);
    fnFree(pTile);
  }
  U8* pEnumerator = Take(76);
  for (int i = 0; i < 40; ++i) {
    U8* pCell = Take(1000 + 76 * (i % 7));
    U8* pObject = Take(100 + 8 * (i % 9));
    fnFree(pObject);
    fnFree(pCell);
  }
  fnFree(pEnumerator);
  U8* apu8[40];
  for (int i = 0; i < 40; ++i) apu8[i] = Take(84 + 8 * (i % 9));
  for (int i = 0; i < 40; ++i) fnFree(apu8[i]);
}

// The anchor at its best: glibc keeps its memory instead of giving the
// freed top back to the system (which costs a system call and page faults
// on every tile).
void BM_MallocMix(benchmark::State& state) {
  (void)mallopt(M_TRIM_THRESHOLD, 64 << 20);
  (void)mallopt(M_MMAP_THRESHOLD, 64 << 20);
  void* pIndex = malloc(20480);
  void* pBuffer = malloc(1048576);
  for (auto _ : state) vRenderMix([](S32 n) { return malloc(static_cast<size_t>(n)); }, [](void* p) { free(p); });
  free(pBuffer);
  free(pIndex);
}
BENCHMARK(BM_MallocMix);

void BM_EngineHeapMix(benchmark::State& state) {
  (void)Tile();
  void* pIndex = cl_malloc(20480);
  void* pBuffer = cl_malloc(1048576);
  for (auto _ : state) vRenderMix([](S32 n) { return cl_malloc(n); }, [](void* p) { cl_free(p); });
  cl_free(pBuffer);
  cl_free(pIndex);
  if (ClHeapUnitsInUse() != 0) state.SkipWithError("blocks left in the heap");
}
BENCHMARK(BM_EngineHeapMix);

// A card whose fine grid is 4 x 4 tiles of 256 pixels at 2 m per pixel,
// water from edge to edge with a contour line every two depth units: the
// busiest picture a user zooms to.
struct RENDER_DATA {
  std::string sFolder;
  lakecard::CARD card;
  std::vector<std::vector<U8>> records;  // the 16 tiles as stored
  S32 s32ImageBytes = 0;
  BM_IMAGE work{};
  bool bReady = false;
  RENDER_DATA() {
    (void)Tile();  // the engine heap
    char acDir[] = "/tmp/tolvex_bench_lake.XXXXXX";
    if (mkdtemp(acDir) == nullptr) return;
    sFolder = std::string(acDir) + "/";
    card = lakecard::DefaultCard(sFolder);
    card.grids = {lakecard::GRID{1, 8.0, 1, 1}, lakecard::GRID{2, 2.0, 4, 4}};
    card.basin = lakecard::BASIN{card.s32OriginE + 1024.0, card.s32OriginN + 1024.0, 1600.0, 1600.0, 80.0, 10.0, 2};
    card.points.clear();
    card.gridObjects.clear();
    card.names.clear();
    card.contourLabels.clear();
    if (!lakecard::bWriteCard(card)) return;
    for (S32 c = 0; c < 16; ++c) {
      const std::vector<U8> image = lakecard::TileImage(card, 1, c);
      if (image.empty()) return;
      s32ImageBytes = static_cast<S32>(image.size());
      records.push_back(lakecard::EncodeTile(image));
    }
    bReady = FnwToCorvaneInit(sFolder.c_str(), nullptr) == card.s32Zone && BmCreate(&work, 1024, 1024, nullptr);
  }
  ~RENDER_DATA() {
    if (!sFolder.empty()) std::filesystem::remove_all(sFolder);
  }
};

RENDER_DATA& Scene() {
  static RENDER_DATA s_Scene;
  return s_Scene;
}

// The anchor: the same 16 tiles decoded from memory.
void BM_DecodeSixteenTiles(benchmark::State& state) {
  RENDER_DATA& d = Scene();
  if (!d.bReady) {
    state.SkipWithError("no scene");
    return;
  }
  std::vector<U8> out(static_cast<size_t>(d.s32ImageBytes));
  for (auto _ : state) {
    for (const std::vector<U8>& r : d.records) {
      if (!DecompressTile(out.data(), d.s32ImageBytes, r.data(), static_cast<S32>(r.size()))) {
        state.SkipWithError("tile not decoded");
        return;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}
BENCHMARK(BM_DecodeSixteenTiles)->Unit(benchmark::kMicrosecond);

void BM_RenderSixteenTiles(benchmark::State& state) {
  RENDER_DATA& d = Scene();
  if (!d.bReady) {
    state.SkipWithError("no scene");
    return;
  }
  FNW_RENDER r{};
  r.s32Width = r.s32Height = 1024;
  r.s32CentreEasting = d.card.s32OriginE + 1024;
  r.s32CentreNorthing = d.card.s32OriginN + 1024;
  r.s32DepthColors = 4;
  r.s32ContourLines = 1;
  S32 s32Index = 0;
  for (auto _ : state) {
    // As the instance does before each render: the background alone.
    PaletteClear(&d.work.palette);
    (void)PaletteColorAdd(&d.work.palette, CL_u32Rgb(64, 64, 64), &s32Index);
    BmClear(&d.work, 0);
    r.dScale = 2.0;
    CL_BOOL bDataError = FALSE;
    if (!FenwaterToCorvaneImage(&d.work, &r, &bDataError) || bDataError) {
      state.SkipWithError("render failed");
      return;
    }
    benchmark::DoNotOptimize(d.work.pu8Pixels);
  }
  if (GetReadStats()->s32StretchCalls != 16) state.SkipWithError("not 16 tiles");
}
BENCHMARK(BM_RenderSixteenTiles)->Unit(benchmark::kMicrosecond);

// The demonstration card crowded with labels: a symbol and a chart text
// every 150 m and a depth label every 100 m over the whole lake; and the
// same card without any label data, fonts or pictures.
struct LABEL_SCENE {
  std::string sRoot[2];  // labelled, plain
  lakecard::CARD card;
  bool bReady = false;
  LABEL_SCENE() {
    (void)Tile();  // the engine heap
    char acDir[] = "/tmp/tolvex_bench_labels.XXXXXX";
    if (mkdtemp(acDir) == nullptr) return;
    sRoot[0] = std::string(acDir) + "/labelled/";
    sRoot[1] = std::string(acDir) + "/plain/";
    card = lakecard::DefaultCard(sRoot[0] + "Fenwater/");
    const lakecard::BASIN& b = card.basin;
    S32 s32Id = 1000;
    for (double e = b.dCentreE - b.dRadiusE; e < b.dCentreE + b.dRadiusE; e += 150.0) {
      for (double n = b.dCentreN - b.dRadiusN; n < b.dCentreN + b.dRadiusN; n += 150.0) {
        card.points.push_back(lakecard::POINT_OBJECT{s32Id++, 12, 0, e, n, ""});
        card.points.push_back(lakecard::POINT_OBJECT{s32Id++, 30, 1, e + 75, n + 75, "Point " + std::to_string(s32Id)});
      }
    }
    for (double e = b.dCentreE - b.dRadiusE; e < b.dCentreE + b.dRadiusE; e += 100.0) {
      for (double n = b.dCentreN - b.dRadiusN; n < b.dCentreN + b.dRadiusN; n += 100.0) {
        const double d = lakecard::dDepthAt(b, e, n);
        if (d > 1.0) {
          card.contourLabels.push_back(
              lakecard::CONTOUR_LABEL{std::to_string(static_cast<int>(d)), e, n, static_cast<S16>(300), 14, false});
        }
      }
    }
    lakecard::CARD plain = card;
    plain.sFolder = sRoot[1] + "Fenwater/";
    plain.points.clear();
    plain.gridObjects.clear();
    plain.names.clear();
    plain.contourLabels.clear();
    plain.fontSizes.clear();
    plain.bPictures = false;
    bReady = lakecard::bWriteCard(card) && lakecard::bWriteCard(plain);
  }
  ~LABEL_SCENE() {
    if (!sRoot[0].empty()) std::filesystem::remove_all(std::filesystem::path(sRoot[0]).parent_path().parent_path());
  }
};

LABEL_SCENE& LabelScene() {
  static LABEL_SCENE s_Scene;
  return s_Scene;
}

// One 800 x 480 view turned 30 degrees at 3 m per pixel on the lake's
// centre, from the plain card (labels 0, the anchor) or the labelled one.
void BM_ChartView800x480(benchmark::State& state) {
  LABEL_SCENE& d = LabelScene();
  const bool bLabels = state.range(0) != 0;
  ClInstanceHandle h = d.bReady ? ClCreateInstance(d.sRoot[bLabels ? 0 : 1].c_str(), nullptr) : nullptr;
  if (h == nullptr) {
    state.SkipWithError("no scene");
    return;
  }
  std::vector<U8> dest(800 * 480);
  const ClBitmap bm{800, 480, dest.data()};
  ClRenderChartParams p{};
  if (!UTMtoLL(CL_WGS84, d.card.basin.dCentreN, d.card.basin.dCentreE, d.card.s32Zone, 1, &p.dblLatitude,
               &p.dblLongitude)) {
    state.SkipWithError("centre not converted");
  }
  const S32 s32Labels = nDisplayTextChar;
  for (auto _ : state) {
    p.dblScale = 3.0;
    p.bIsNorthUp = FALSE;
    p.iHeadingRotation = 30;
    p.iWantDepthColors = 4;
    p.iWantContourLines = 1;
    const S32 s32Result = ClRenderChart(h, &p, &bm, nullptr, nullptr);
    // The plain card has no fonts: its labels end at once.
    if (s32Result != clError_Success && (bLabels || s32Result != clError_FontFileIo)) {
      state.SkipWithError("render failed");
      break;
    }
    benchmark::DoNotOptimize(dest.data());
  }
  state.counters["depth_labels"] =
      benchmark::Counter(nDisplayTextChar - s32Labels, benchmark::Counter::kAvgIterations);
  ClDestroyInstance(h);
  // The sixteen-tile scene's card is open again for the benchmarks before.
  if (Scene().bReady) (void)FnwToCorvaneInit(Scene().sFolder.c_str(), nullptr);
}
BENCHMARK(BM_ChartView800x480)->Arg(0)->Arg(1)->ArgName("labels")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
