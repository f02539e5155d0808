// Screen snapshot: a full frame converted row by row, deflated into 16 KB
// IDAT chunks and written as S00001.PNG with its thumbnail file, beside one
// deflate call with the same parameters over the same converted rows, in the
// same binary. Goal: the snapshot within 1.5x of the single deflate call.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/t_mmc_snapshot.h"
#include "runtime/h_memory.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

namespace {

constexpr U32 W = T_MMC_PNG_WIDTH, H = T_MMC_PNG_HEIGHT;

// A screen as the unit shows it: a flat chart with contour-like bands on the
// left, a sonar history of noise and a bottom echo on the right, and a
// readout column.
struct FRAME {
  BITMAP* p = nullptr;
  std::vector<U8> rows;
  std::string sDir;
  FRAME() {
    H_MEMORY_vInit();
    p = G_BUFFERS_pCreateFullScreenBitmap();
    U32 u32Seed = 12345;
    for (U32 row = 0; row < H; ++row) {
      for (U32 x = 0; x < W; ++x) {
        COLOR c;
        if (x < 150) {
          c = static_cast<COLOR>(row % 60 < 40 ? 0x2104 : 0xFFFF);
        } else if (x < 475) {
          c = static_cast<COLOR>(((x + row) / 40) % 3 == 0 ? 0x867D : 0xBDF7);
        } else {
          u32Seed = u32Seed * 1103515245u + 12345u;
          const U32 u32Depth = 300 + (x % 37);
          c = row > u32Depth ? static_cast<COLOR>(0xF800 | ((u32Seed >> 16) & 0x07E0)) : static_cast<COLOR>((u32Seed >> 20) & 0x001F);
        }
        G_PIXEL_vPutDirect(p, static_cast<PIXEL>(x), static_cast<PIXEL>(row), c);
      }
    }
    rows.resize(static_cast<size_t>(H) * T_MMC_PNG_ROW_BYTES);
    for (U32 r = 0; r < H; ++r) T_MMC_vConvertRow(p, r, &rows[static_cast<size_t>(r) * T_MMC_PNG_ROW_BYTES]);
    char acDir[] = "/tmp/tolvex-bench-XXXXXX";
    sDir = mkdtemp(acDir) != nullptr ? acDir : "/tmp";
  }
};

FRAME& Frame() {
  static FRAME s_Frame;
  return s_Frame;
}

// The anchor: one deflate call over the converted rows.
void BM_DeflateOnce(benchmark::State& state) {
  FRAME& f = Frame();
  std::vector<U8> out(deflateBound(nullptr, static_cast<uLong>(f.rows.size())) + 64);
  size_t nOut = 0;
  for (auto _ : state) {
    z_stream z{};
    deflateInit2(&z, T_MMC_PNG_LEVEL, Z_DEFLATED, T_MMC_PNG_WINDOW_BITS, T_MMC_PNG_MEMORY_LEVEL, Z_DEFAULT_STRATEGY);
    z.next_in = f.rows.data();
    z.avail_in = static_cast<uInt>(f.rows.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("deflate did not finish");
    nOut = z.total_out;
    deflateEnd(&z);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["deflated_bytes"] = static_cast<double>(nOut);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.rows.size()));
}
BENCHMARK(BM_DeflateOnce)->Unit(benchmark::kMillisecond);

// The snapshot: conversion, deflate row by row, both files written.
void BM_Snapshot(benchmark::State& state) {
  FRAME& f = Frame();
  const std::string sPng = f.sDir + "/S00001.PNG";
  const std::string sDat = f.sDir + "/S00001.DAT";
  const THUMBNAIL_FILE_HEADER header{};
  for (auto _ : state) {
    if (!T_MMC_bWriteSnapshotFiles(f.p, sPng.c_str(), sDat.c_str(), &header)) state.SkipWithError("write failed");
    // Every snapshot makes new files: rewriting old ones would time the file
    // system's truncation instead.
    state.PauseTiming();
    std::remove(sPng.c_str());
    std::remove(sDat.c_str());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.rows.size()));
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
