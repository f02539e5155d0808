// libFuzzer target: a chart file as the chart view meets it when a card is
// set up. The input is the file (the signature put in place at offset 4):
// its map directory is counted and loaded into a directory of eight headers,
// and every header loaded gets a zoom, a view, a chart view, conversions,
// its layers counted and walked, as a render prepares them; the records
// searched from offset 0 are looked for. Every call ends, normally or by the
// readers' long jump; no directory entry past its room is written; a layer
// walk returns no more layers than the file could hold.
#include <cstdint>
#include <cstdlib>

#include "chart_fuzz.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_utils.h"

namespace {

constexpr SINT ROOM = 8;

void vMap(const MAPHEADER2& header, size_t nSize) {
  MAPCONTEXT2 ctx{};
  (void)ch2_ClearMapHeader(&ctx);
  (void)ch2_ClearMapZoom(&ctx);
  (void)ch2_ClearMapView(&ctx);
  (void)ch2_ClearChartView(&ctx);
  (void)ch2_SetAllLayersOn(&ctx);
  (void)ch2_SetMapHeader(&ctx, &header);
  for (SINT exponent : {-3, 0, header.iMaxScale / 2, header.iMaxScale, 25}) {
    if (NV_bIsError(ch2_CalcMapZoom(&ctx, exponent, 800, 480))) break;
    const POINT centre{header.slResolutionX / 2, header.slResolutionY / 2};
    BOOL centred = FALSE;
    (void)ch2_CalcMapView(&ctx, &centre, 10, &centred);
    (void)ch2_CalcChartView(&ctx);
    const POINT m{header.slLeftInMercatorMeters, header.slTopInMercatorMeters};
    POINT abs{}, rel{}, back{};
    (void)ch2_MeterToPixel(&ctx, &m, &abs);
    (void)ch2_RelativePixels(&ctx, &abs, &rel);
    (void)ch2_AbsolutePixels(&ctx, &rel, &abs);
    (void)ch2_PixelToMeter(&ctx, &abs, &back);
  }
  (void)ch2_CountLayers(&ctx);
  LAYERCONTEXT2 layer{};
  size_t nLayers = 0;
  for (SINT first = 1; ch2_GetLayer(&ctx, &layer, first) == NV_OK; first = 0) {
    // Each layer returned is a record of at least three bytes further on.
    if (++nLayers > (nSize < 8 ? 8 : nSize) / 3) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const S32 s32Chart = FUZZ_s32OpenChart(pu8Data, nSize);
  MAPHEADER2 headers[ROOM + 1] = {};
  headers[ROOM].usMapCode = 0xBEEF;
  MAPDIRECTORY2 dir{0, ROOM, headers};
  FUZZ_vRunArmed(s32Chart, [&] {
    const CHARTCONFIG2 cfg{s32Chart, TRUE, 2};
    RECORDCONTEXT2 rc{};
    for (SINT type : {5, 6, 17, 18, 48}) {
      (void)SetRecordContext(&rc, s32Chart, 0);
      (void)FindRecord(&rc, type);
    }
    SINT count = 0, loaded = 0;
    if (ch2_GetMapDirectoryCount(&cfg, &count) != NV_OK) return;
    (void)ch2_ClearMapDirectory(&dir);
    (void)ch2_LoadMapDirectory(&cfg, &dir, &loaded);
    if (dir.iNumOfMaps > ROOM || headers[ROOM].usMapCode != 0xBEEF) abort();
    for (SINT i = 0; i < dir.iNumOfMaps; ++i) vMap(headers[i], nSize);
  });
  if (dir.iNumOfMaps > ROOM || headers[ROOM].usMapCode != 0xBEEF) abort();
  return 0;
}
