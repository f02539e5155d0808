// Picture loads: an 800 x 480 PNG file decoded into a full-screen bitmap by
// the card task's loader (open, fill, inflate row by row, unfilter, RGB565),
// beside libpng decoding the same file to RGB rows, in the same binary. Two
// files: the snapshot writer's (filter 0 rows, fast deflate) and libpng's own
// (adaptive filters, default deflate). Goal: the loader within 1.5x of libpng.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/t_mmc_message.h"
#include "platform/t_mmc_picture.h"
#include "platform/t_mmc_snapshot.h"
#include "runtime/h_memory.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

namespace {

constexpr U32 W = T_MMC_PICTURE_WIDTH, H = T_MMC_PICTURE_HEIGHT;

// A screen as the unit shows it (chart bands, a noisy sonar history and a
// readout column), saved once by the snapshot writer and once by libpng.
struct FILES {
  BITMAP* p = nullptr;
  std::string sDir, sSnapshot, sLibpng;
  FILES() {
    H_MEMORY_vInit();
    p = G_BUFFERS_pCreateFullScreenBitmap();
    U32 u32Seed = 12345;
    std::vector<U8> rgb(static_cast<size_t>(W) * H * 3);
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
          c = row > u32Depth ? static_cast<COLOR>(0xF800 | ((u32Seed >> 16) & 0x07E0))
                             : static_cast<COLOR>((u32Seed >> 20) & 0x001F);
        }
        G_PIXEL_vPutDirect(p, static_cast<PIXEL>(x), static_cast<PIXEL>(row), c);
        U8* px = &rgb[(static_cast<size_t>(row) * W + x) * 3];
        px[0] = static_cast<U8>((c >> 11) << 3);
        px[1] = static_cast<U8>(((c >> 5) & 63) << 2);
        px[2] = static_cast<U8>((c & 31) << 3);
      }
    }
    char acDir[] = "/tmp/tolvex-bench-XXXXXX";
    sDir = mkdtemp(acDir) != nullptr ? acDir : "/tmp";
    sSnapshot = sDir + "/S00001.PNG";
    sLibpng = sDir + "/S00002.PNG";
    THUMBNAIL_FILE_HEADER header{};
    if (!T_MMC_bWriteSnapshotFiles(p, sSnapshot.c_str(), (sDir + "/S00001.DAT").c_str(), &header)) abort();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = W;
    image.height = H;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, sLibpng.c_str(), 0, rgb.data(), 0, nullptr)) abort();
  }
};

FILES& Files() {
  static FILES s_Files;
  return s_Files;
}

const std::string& File(int nWhich) { return nWhich == 0 ? Files().sSnapshot : Files().sLibpng; }

// The anchor: libpng reading the file row by row into RGB bytes.
void BM_LibpngDecode(benchmark::State& state) {
  const std::string& sFile = File(static_cast<int>(state.range(0)));
  std::vector<png_byte> row(static_cast<size_t>(W) * 3);
  for (auto _ : state) {
    FILE* pf = fopen(sFile.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      state.SkipWithError("libpng failed");
      break;
    }
    png_init_io(png, pf);
    png_read_info(png, info);
    for (U32 y = 0; y < H; ++y) png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(pf);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LibpngDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The card task's load of the same file (command 64).
void BM_ReadBMP16(benchmark::State& state) {
  const std::string& sFile = File(static_cast<int>(state.range(0)));
  BITMAP* p = Files().p;
  U32 u32Id = 1;
  for (auto _ : state) {
    char* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(sFile.size() + 1)));
    memcpy(pc, sFile.c_str(), sFile.size() + 1);
    T_MMC_vReadBMP16(pc, p, u32Id, &u32Id);
    if (T_MMC_eGetStatus() != SUCCESS) state.SkipWithError("picture not loaded");
    benchmark::DoNotOptimize(p->pBuffer);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadBMP16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
