// Speed of the aerial photos of one chart view: ten photos of 256 x 256
// (JPEG, written with libjpeg) tiling a chart view turned by 30 degrees,
// found through the photo index, decoded into the square assembly buffer,
// turned into the chart image's frame and blended over it, as the render's
// photo callback does it; beside the anchor, the same ten photos decoded
// alone into the same rectangles. Goal: finding, turning and blending add
// at most 2x to the decoding.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_layercb.h"
#include "chart/u_chart_cache.h"
#include "chartcard/cc_writer.h"
#include "generated/keys/g_keys_nav.h"
#include "imagery/iit_toolkit_standin.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_jpeg.h"

namespace {

constexpr S32 W = T_CHART_IMAGE_WIDTH, H = T_CHART_IMAGE_HEIGHT;
constexpr POINT CENTRE{1000000, 6000000};
constexpr S32 METRES_PER_PIXEL = 4;
constexpr S32 PPM = (1 << 20) / METRES_PER_PIXEL;
constexpr S32 SIDE = T_CHART_PHOTO_ROTATE_SIDE;
// The turned view's square, 1280 pixels: five columns of two photos.
constexpr S32 HALF_M = SIDE / 2 * METRES_PER_PIXEL;
constexpr S32 COLUMNS = 5, ROWS = 2, PHOTO_PIXELS = 256;
constexpr S32 PHOTO_W_M = 2 * HALF_M / COLUMNS, PHOTO_H_M = 2 * HALF_M / ROWS;

struct SCENE {
  std::string sRoot;
  std::vector<std::string> names;
  std::vector<ItlRect> dst;
  std::vector<U32> image = std::vector<U32>(static_cast<size_t>(W / 2) * H, 0x7BEF7BEFu);
  std::vector<U16> square = std::vector<U16>(static_cast<size_t>(SIDE) * SIDE);
  BITMAP bitmap{};
  CHART_IMAGE chart{};
  NAV_VIEW_INFO nvi{};
  S32 s32Index = -1;

  SCENE() {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    char acDir[] = "/tmp/tolvex-bench-XXXXXX";
    if (mkdtemp(acDir) == nullptr) abort();
    sRoot = acDir;
    setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1);
    const std::string sCharts = sRoot + "/mnt/mmc0/VUVEDADI/CHARTS/";
    std::filesystem::create_directories(sCharts + "TOPDOWN");
    CC_AERIAL_INDEX index;
    index.chartInfo.assign(126, 0);
    for (S32 r = 0; r < ROWS; ++r) {
      for (S32 c = 0; c < COLUMNS; ++c) {
        CC_PHOTO_ITEM it;
        it.photo.left = CENTRE.x - HALF_M + c * PHOTO_W_M;
        it.photo.bottom = CENTRE.y - HALF_M + r * PHOTO_H_M;
        it.photo.right = it.photo.left + PHOTO_W_M;
        it.photo.top = it.photo.bottom + PHOTO_H_M;
        it.photo.u32ResolutionX = it.photo.u32ResolutionY = PHOTO_PIXELS;
        it.photo.s32LowerRange = 0;
        it.photo.s32UpperRange = 31;
        it.photo.sPath = "P" + std::to_string(r * COLUMNS + c) + ".JPG";
        index.items.push_back(it);
        names.push_back(sCharts + "TOPDOWN/" + it.photo.sPath);
        if (!TEST_bWriteQuadrantJpeg(names.back(), PHOTO_PIXELS, PHOTO_PIXELS)) abort();
        dst.push_back(ItlRect{c * PHOTO_W_M / METRES_PER_PIXEL, SIDE - (r + 1) * PHOTO_H_M / METRES_PER_PIXEL,
                              PHOTO_W_M / METRES_PER_PIXEL, PHOTO_H_M / METRES_PER_PIXEL});
      }
    }
    std::vector<U8> bytes;
    if (!CC_bWriteAerialIndex(index, &bytes)) abort();
    const std::string sIndex = sCharts + "PHOTO.AP";
    FILE* pf = fopen(sIndex.c_str(), "wb");
    if (pf == nullptr || fwrite(bytes.data(), 1, bytes.size(), pf) != bytes.size() || fclose(pf) != 0) abort();
    s32Index = static_cast<S32>(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sIndex.c_str(), CHART_FILETYPE_AP));
    (void)U_CHART_CACHE_bSetupRoduvadeCharts();
    if (U_CHART_CACHE_s32GetAPChartId(s32Index) != s32Index) abort();

    bitmap.pBuffer = image.data();
    bitmap.pixels_wide = W;
    bitmap.pixels_high = H;
    bitmap.__u32PixelWidthOfBuffer = W;
    bitmap.__u32PixelHeightOfBuffer = H;
    chart.pBitmap = &bitmap;
    chart.MapContext.sMapHeader.iChartDeviceId = s32Index;
    MAPVIEW2& v = chart.MapContext.sMapView;
    v.sLeftBottomInMM = POINT{CENTRE.x - W / 2 * METRES_PER_PIXEL, CENTRE.y - H / 2 * METRES_PER_PIXEL};
    v.sRightTopInMM = POINT{CENTRE.x + W / 2 * METRES_PER_PIXEL, CENTRE.y + H / 2 * METRES_PER_PIXEL};
    v.fRange = 2.0f;
    nvi.pBitmap = &bitmap;
    nvi.ptCenterMM = nvi.ptOffsetCenterMM = CENTRE;
    nvi.CenterOffset = POINT{W / 2, H / 2};
    nvi.nPixelsPerMMM = PPM;
    nvi.nChartRotation = 30;
    (void)H_DATABASE_bUpdateValueU32(KEY_SCOR, 1, P_NORMAL);
    (void)H_DATABASE_bUpdateValueU32(KEY_SPOT, 60, P_NORMAL);
  }
  ~SCENE() {
    U_CHART_CACHE_vCloseAllChartFiles();
    std::error_code ec;
    std::filesystem::remove_all(sRoot, ec);
    unsetenv("TOLVEX_HOST_ROOT");
  }
};

void BM_DecodeTenPhotosAnchor(benchmark::State& state) {
  SCENE s;
  ItlImage img{reinterpret_cast<U8*>(s.square.data()), SIDE, SIDE, 2, static_cast<U32>(s.square.size() * 2)};
  const ItlRect src{0, 0, PHOTO_PIXELS, PHOTO_PIXELS};
  for (auto _ : state) {
    for (size_t i = 0; i < s.names.size(); ++i) {
      if (iitReadImage(s.names[i].c_str(), &img, &src, &s.dst[i]) != IIT_OK) abort();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DecodeTenPhotosAnchor)->Unit(benchmark::kMillisecond);

void BM_AerialPhotosTurnedView(benchmark::State& state) {
  SCENE s;
  for (auto _ : state) {
    T_CHART_vDrawAerialPhotos(&s.chart, &s.nvi);
    if (T_CHART_u32AerialPhotosDrawn() != static_cast<U32>(COLUMNS * ROWS)) abort();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AerialPhotosTurnedView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
