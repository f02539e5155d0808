// libFuzzer target: a map's header and layer chain as the render and the
// searches walk them. The input is 24 bytes of parameters, then the chart
// file (the signature put in place at offset 4): the header's address, the
// first layer's address (taking the header's place), and the view's corners
// in Mercator metres (little-endian). The header is read there, the layers
// counted and walked over the view; every walk ends, normally or by the
// readers' long jump, within as many layers as the file could hold.
#include <cstdint>
#include <cstdlib>

#include "chart_fuzz.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"

namespace {

constexpr size_t PARAMETERS = 24;

U32 u32At(const uint8_t* pu8) { return pu8[0] | pu8[1] << 8 | pu8[2] << 16 | static_cast<U32>(pu8[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize < PARAMETERS) return 0;
  const U32 u32Header = u32At(pu8Data), u32FirstLayer = u32At(pu8Data + 4);
  const POINT lb{static_cast<S32>(u32At(pu8Data + 8)), static_cast<S32>(u32At(pu8Data + 12))};
  const POINT rt{static_cast<S32>(u32At(pu8Data + 16)), static_cast<S32>(u32At(pu8Data + 20))};
  const size_t nFile = nSize - PARAMETERS < 8 ? 8 : nSize - PARAMETERS;
  const S32 s32Chart = FUZZ_s32OpenChart(pu8Data + PARAMETERS, nSize - PARAMETERS);
  FUZZ_vRunArmed(s32Chart, [&] {
    MAPCONTEXT2 ctx{};
    (void)ch2_ClearMapHeader(&ctx);
    CHARTCONTEXT2 at{s32Chart, u32Header, 0};
    (void)ch2_ReadMapHeader(&at, 0, &ctx.sMapHeader);
    ctx.sMapHeader.iChartDeviceId = s32Chart;
    ctx.sMapHeader.ulAddrOfTheFirstMapLayerRec = u32FirstLayer;
    ctx.sMapView.sLeftBottomInMM = lb;
    ctx.sMapView.sRightTopInMM = rt;
    (void)ch2_CountLayers(&ctx);
    (void)ch2_SetAllLayersOff(&ctx);
    (void)ch2_SetLayerOn(&ctx, 38);
    LAYERCONTEXT2 layer{};
    size_t nLayers = 0;
    for (SINT first = 1; ch2_GetLayer(&ctx, &layer, first) == NV_OK; first = 0) {
      if (++nLayers > nFile / 3) abort();
      (void)ch2_LayerMatching(&ctx, layer.sLayerInformation.ucLayerCode, 0, FALSE);
      (void)ch2_GetLayerTextDescription(layer.sLayerInformation.ucLayerCode);
    }
  });
  return 0;
}
