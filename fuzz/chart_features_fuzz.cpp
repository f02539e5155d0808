// libFuzzer target: a layer's features as the render and the searches read
// them. The input is 24 bytes of parameters, then the chart file (the
// signature put in place at offset 4): the first feature record's address,
// the walk's flags, the chart view's scaling and zoom level, the layer's
// unit, and the view's corners in Mercator metres (little-endian). Every
// feature is walked with its coordinate vectors (both lists), its attributes
// one by one and by code, and its relation entries. Every call ends,
// normally or by the readers' long jump; no walk hands out more features than
// the file has bytes, and no buffer is written past its size.
#include <cstdint>
#include <cstdlib>

#include "chart_fuzz.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_vector.h"

namespace {

constexpr size_t PARAMETERS = 24;
constexpr int MAX_VECTOR_CALLS = 20000;
const UINT16 CODES[] = {191, 109, 72, 143, 82, 164, 182, 1};

U32 u32At(const uint8_t* pu8) { return pu8[0] | pu8[1] << 8 | pu8[2] << 16 | static_cast<U32>(pu8[3]) << 24; }

void vVectors(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat, bool bBridge) {
  VECTORCONTEXT2 vec{};
  MAPDATA2 out{};
  layer->usCurrentState = LAYERSTATE_RETRIVED_FEATURE2;
  for (int i = 0; i < MAX_VECTOR_CALLS && layer->usCurrentState != LAYERSTATE_ENDOF_RECORD2; ++i) {
    const ERRORCODE e = bBridge ? ch2_GetVectorForBridge(ctx, layer, feat, &vec, &out)
                                : ch2_GetVector(ctx, layer, feat, &vec, &out);
    if (out.iCount < 0 || out.iCount > CH2_VECTOR_VALUES || (out.iCount & 1) != 0) abort();
    if (e != NV_OK && e != CH2_WARN_BUFFER_FULL && e != CH2_WARN_MORE_BLOCKS) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize < PARAMETERS) return 0;
  const U32 u32First = u32At(pu8Data);
  const SINT flags = pu8Data[4] & 3;
  const SINT scaling = static_cast<int8_t>(pu8Data[5]) % 20;
  const SINT level = pu8Data[6] & 0xF;
  const UCHAR unit = pu8Data[7] % 5;
  const POINT lb{static_cast<S32>(u32At(pu8Data + 8)), static_cast<S32>(u32At(pu8Data + 12))};
  const POINT rt{static_cast<S32>(u32At(pu8Data + 16)), static_cast<S32>(u32At(pu8Data + 20))};
  const size_t nFile = nSize - PARAMETERS < 8 ? 8 : nSize - PARAMETERS;
  const S32 s32Chart = FUZZ_s32OpenChart(pu8Data + PARAMETERS, nSize - PARAMETERS);
  FUZZ_vRunArmed(s32Chart, [&] {
    MAPCONTEXT2 ctx{};
    ctx.sMapHeader.iChartDeviceId = s32Chart;
    ctx.sMapView.sLeftBottomInMM = lb;
    ctx.sMapView.sRightTopInMM = rt;
    ctx.sChartView.iScaling = scaling;
    ctx.sChartView.iZoomLevel = level;
    ctx.sVideoSize = VIDEOMEMORYSIZE2{800, 480};
    static LAYERCONTEXT2 layer;
    layer = LAYERCONTEXT2{};
    layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
    layer.ucUnitOfMeasure = unit;
    layer.sLayerInformation.ulAddressOfFirstFeatureRecord = u32First;
    for (int t = 0; t < CH2_OBJECT_TYPES; ++t)
      layer.sLayerInformation.sAttributesPresentMask[t] = ATTRIBUTESPRESENT2{u32At(pu8Data + 8) ^ 0xF0F0F0F0u, u32At(pu8Data + 20)};
    FEATURECONTEXT2 feat{};
    size_t nFeatures = 0;
    while (ch2_GetFeature(&ctx, &layer, &feat, flags) == NV_OK) {
      if (++nFeatures > nFile) abort();
      const SINT type = feat.usRecordTypeOfFeature;
      if (type >= CH2_REC_AREA && type <= CH2_REC_LINE_GROUP) {
        const LAYERCONTEXT2 saved = layer;
        vVectors(&ctx, &layer, &feat, false);
        if (type <= CH2_REC_AREA_GROUP) vVectors(&ctx, &layer, &feat, true);
        layer.usCurrentState = saved.usCurrentState;
      }
      ATTRIBUTEINFO2 out{};
      for (SINT first = 1, i = 0; i < 70; ++i, first = 0) {
        const ERRORCODE e = ch2_GetAttribute(&ctx, &feat, &out, first);
        if (e == CH2_WARN_NO_MORE_ATTRIBUTES) break;
        if (out.ucAttributeType == CH2_ATTR_STRING && out.uAttributeValue.sString.iNoOfCharsInString > 255) abort();
        if (out.ucAttributeType == CH2_ATTR_DISPLAY &&
            (out.uAttributeValue.sDisplayControl.iNoInDisplayControl < 1 ||
             out.uAttributeValue.sDisplayControl.iNoInDisplayControl > CH2_ZOOM_LEVELS))
          abort();
      }
      for (UINT16 code : CODES) (void)ch2_GetSpecificAttribute(&ctx, &feat, &out, code);
      if (type == CH2_REC_RELATION) {
        RELATIONLIST2 list{};
        for (SINT first = 1, i = 0; i < 1000; ++i, first = 0) {
          const ERRORCODE e = ch2_GetRelationData(s32Chart, &feat, &list, first);
          if (list.iCount < 0 || list.iCount > CH2_RELATIONS) abort();
          if (e != CH2_WARN_BUFFER_FULL) break;
        }
      }
    }
  });
  return 0;
}
