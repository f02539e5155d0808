// Layer switching, the layer walk, layer counting, layer texts and outcodes.
#include "chartlib/ch2_layer.h"

#include <array>

#include "chartlib/ch2_utils.h"
#include "chartlib/nv_conv.h"

namespace {

struct LAYER_NAME {
  UCHAR ucFirst, ucLast;
  const char* pcText;
};

constexpr LAYER_NAME LAYER_NAMES[] = {
    {0, 0, "ILLEGAL Point"},
    {1, 1, "ILLEGAL Line"},
    {2, 2, "ILLEGAL Area"},
    {3, 3, "ILLEGAL Other"},
    {6, 6, "Address Area"},
    {9, 10, "Admin Area"},
    {12, 14, "Anchorage Area"},
    {16, 16, "Annotation"},
    {20, 20, "Buildings"},
    {22, 22, "Buildings"},
    {25, 26, "Cables"},
    {28, 28, "Control Point"},
    {32, 34, "Cultural Feature"},
    {37, 38, "Depth"},
    {42, 42, "ENCtrf"},
    {45, 46, "Ferry Way"},
    {48, 50, "Fish Area"},
    {55, 55, "Group"},
    {58, 58, "Lake"},
    {60, 62, "Land"},
    {64, 66, "Landmark"},
    {68, 70, "Magnetic Anomalies"},
    {75, 75, "Manoeuvre"},
    {78, 78, "Metadata"},
    {80, 80, "Military areas"},
    {82, 82, "Military areas"},
    {84, 86, "Nature of seabed"},
    {88, 90, "Navaids"},
    {92, 94, "Obstruction"},
    {96, 98, "Offshore struct."},
    {100, 102, "Pipeline"},
    {104, 106, "Port"},
    {109, 109, "Railway"},
    {112, 113, "Relief"},
    {117, 118, "Restricted Area"},
    {121, 121, "Road"},
    {124, 124, "Rocks"},
    {128, 128, "Services"},
    {130, 130, "Services"},
    {132, 132, "Settlement"},
    {136, 138, "Shore line construction"},
    {140, 140, "Spot Sounding"},
    {144, 146, "Tides and Current"},
    {148, 150, "Track Routes"},
    {152, 152, "Transportation"},
    {158, 158, "Unsurveyed Areas"},
    {160, 162, "Various"},
    {164, 166, "Vegetation"},
    {168, 168, "Waste Area"},
    {170, 170, "Waste Area"},
    {172, 174, "Water Lines"},
    {176, 176, "Wrecks"},
    {178, 178, "Wrecks"},
    {182, 182, "Swept Area"},
};

// The texts by layer code (sglS57LayerTable).
constexpr std::array<const char*, 256> LAYER_TEXTS = [] {
  std::array<const char*, 256> a{};
  a.fill("");
  for (const LAYER_NAME& n : LAYER_NAMES)
    for (SINT code = n.ucFirst; code <= n.ucLast; ++code) a[static_cast<size_t>(code)] = n.pcText;
  return a;
}();

constexpr SINT LAYER_CODES = 256;
constexpr UINT32 TRIPLE_SIZE = 9;
constexpr SINT LAYER_FIELDS_SKIPPED_BY_COUNT = 10;  // description, first feature, spatial data

bool bCode(SINT code) { return code >= 0 && code < LAYER_CODES; }

// Layers whose limits are depths or heights, and so carry a unit.
bool bDepthLike(UCHAR code) {
  return (code >= 36 && code <= 39) || (code >= 112 && code <= 115) || (code >= 140 && code <= 143) ||
         (code >= 180 && code <= 183);
}

UCHAR ucHeadUnit(UINT16 head) {
  switch ((head >> 8) & 7) {
    case 0:
      return CH2_UNIT_METRES;
    case 1:
      return CH2_UNIT_FEET;
    case 2:
      return CH2_UNIT_FATHOMS;
    default:
      return CH2_UNIT_NONE;
  }
}

// A depth limit of the file in metres (tenths), as the depth list holds it.
SLONG slLimitInMetres(SLONG v, UINT16 head) {
  switch ((head >> 8) & 7) {
    case 1:
      return CH2_s32Saturate(nv_FeetMeters(v, 1));
    case 2:
      return CH2_s32Saturate(nv_FathomsMeters(v, 1));
    default:
      return v;
  }
}

void vPushDepth(MAPCONTEXT2* ctx, SLONG v) {
  for (SINT i = CH2_DEPTH_VALUES - 1; i > 0; --i) ctx->slDepthValuesList[i] = ctx->slDepthValuesList[i - 1];
  ctx->slDepthValuesList[0] = v;
}

// The layer record at the reading position, whose head has just been read.
void vReadLayer(RECORDCONTEXT2* rc, LAYERCONTEXT2* layer) {
  CHARTCONTEXT2* pc = &rc->sChartContext;
  MAPLAYER2& info = layer->sLayerInformation;
  info.ucLayerCode = static_cast<UCHAR>(ch2_ReadByte(pc));
  info.usLayerDescription = static_cast<UINT16>(ch2_ReadWord(pc));
  info.ulAddressOfFirstFeatureRecord = ch2_ReadLong(pc);
  info.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation = ch2_ReadLong(pc);
  info.slLimitLower = static_cast<SLONG>(ch2_ReadLong(pc));
  info.slLimitUpper = static_cast<SLONG>(ch2_ReadLong(pc));
  info.dLimitLower = info.slLimitLower * 0.1;
  info.dLimitUpper = info.slLimitUpper * 0.1;
  layer->ucUnitOfMeasure = bDepthLike(info.ucLayerCode) ? ucHeadUnit(rc->usRecordType) : CH2_UNIT_NONE;
  layer->iCurrentDepthLayerNumber =
      info.ucLayerCode == CH2_LAYER_DEPTH_AREA ? static_cast<UINT16>(layer->iCurrentDepthLayerNumber + 1) : 0;
  for (ATTRIBUTESPRESENT2& m : info.sAttributesPresentMask) m = ATTRIBUTESPRESENT2{0, 0};
  // Whole triples up to the body's end; a short tail is not read.
  while (pc->Address < rc->ulNextRecordAddress && rc->ulNextRecordAddress - pc->Address >= TRIPLE_SIZE) {
    const UCHAR ucType = static_cast<UCHAR>(ch2_ReadByte(pc));
    const UINT32 m1 = ch2_ReadLong(pc);
    const UINT32 m2 = ch2_ReadLong(pc);
    info.sAttributesPresentMask[ucType] = ATTRIBUTESPRESENT2{m1, m2};
  }
}

}  // namespace

ERRORCODE ch2_SetAllLayersOn(MAPCONTEXT2* ctx) {
  for (UINT32& w : ctx->ulLayerOnOffFlags) w = 0xFFFFFFFFu;
  return NV_OK;
}

ERRORCODE ch2_SetAllLayersOff(MAPCONTEXT2* ctx) {
  for (UINT32& w : ctx->ulLayerOnOffFlags) w = 0;
  return NV_OK;
}

ERRORCODE ch2_SetLayerOn(MAPCONTEXT2* ctx, SINT code) {
  if (bCode(code)) ctx->ulLayerOnOffFlags[code / 32] |= 1u << (code % 32);
  return NV_OK;
}

ERRORCODE ch2_SetLayerOff(MAPCONTEXT2* ctx, SINT code) {
  if (bCode(code)) ctx->ulLayerOnOffFlags[code / 32] &= ~(1u << (code % 32));
  return NV_OK;
}

SINT ch2_IsLayerOn(const MAPCONTEXT2* ctx, SINT code) {
  return bCode(code) && (ctx->ulLayerOnOffFlags[code / 32] >> (code % 32) & 1u) != 0 ? 1 : 0;
}

ERRORCODE ch2_CopyLayerOnOffFlags(MAPCONTEXT2* dst, const MAPCONTEXT2* src) {
  for (size_t i = 0; i < std::size(dst->ulLayerOnOffFlags); ++i) dst->ulLayerOnOffFlags[i] = src->ulLayerOnOffFlags[i];
  return NV_OK;
}

SINT ch2_LayerMatching(const MAPCONTEXT2* ctx, SINT code, SINT wanted, BOOL ignoreOnOff) {
  return (wanted == 0 || wanted == code) && (ignoreOnOff != 0 || ch2_IsLayerOn(ctx, code) != 0) ? 1 : 0;
}

ERRORCODE ch2_CountLayers(MAPCONTEXT2* ctx) {
  ctx->usNumberOfLayers = 0;
  ctx->usCurrentLayerNumber = 0;
  for (SINT& v : ctx->slDepthValuesList) v = CH2_LIMIT_NONE;
  SLONG last = CH2_LIMIT_NONE;
  RECORDCONTEXT2* rc = &ctx->sRecordContext;
  (void)SetRecordContext(rc, ctx->sMapHeader.iChartDeviceId, ctx->sMapHeader.ulAddrOfTheFirstMapLayerRec);
  (void)SetRecordReadingType(rc, 2);
  SINT type = GetRecordTypeAndLength(rc);
  if (type == CH2_REC_LINK) return CH2_WARN_NO_MORE_LAYERS;
  while (type == CH2_REC_LAYER) {
    CHARTCONTEXT2* pc = &rc->sChartContext;
    const UCHAR code = static_cast<UCHAR>(ch2_ReadByte(pc));
    pc->Address += LAYER_FIELDS_SKIPPED_BY_COUNT;
    const SLONG lower = static_cast<SLONG>(ch2_ReadLong(pc));
    const SLONG upper = static_cast<SLONG>(ch2_ReadLong(pc));
    ctx->usNumberOfLayers += 1;
    if (code == CH2_LAYER_DEPTH_AREA) {
      if (lower == CH2_LIMIT_NONE || lower == CH2_LIMIT_NONE_TOO) {
        if (last != 0) {
          vPushDepth(ctx, 0);
          last = 0;
        }
      } else if (lower != 0 || upper != 0) {
        const SLONG v = slLimitInMetres(lower, rc->usRecordType);
        if (v != last) {
          vPushDepth(ctx, v);
          last = v;
        }
      }
    }
    type = GetNextRecordTypeAndLength(rc);
  }
  return NV_OK;
}

ERRORCODE ch2_GetLayer(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, SINT first) {
  if (first == 1) {
    ctx->ulAddrOfTheNextMapLayerRec = ctx->sMapHeader.ulAddrOfTheFirstMapLayerRec;
    ctx->usCurrentLayerNumber = 1;
    layer->iCurrentDepthLayerNumber = 0;
  } else {
    ctx->usCurrentLayerNumber += 1;
  }
  RECORDCONTEXT2* rc = &ctx->sRecordContext;
  const POINT lb = ctx->sMapView.sLeftBottomInMM, rt = ctx->sMapView.sRightTopInMM;
  for (;;) {
    (void)SetRecordPointer(rc, ctx->ulAddrOfTheNextMapLayerRec);
    (void)SetRecordReadingType(rc, 2);
    const SINT type = GetRecordTypeAndLength(rc);
    if (type == CH2_REC_LINK) return CH2_WARN_NO_MORE_LAYERS;
    if (type == CH2_REC_SPATIAL_GROUP) {
      CHARTCONTEXT2* pc = &rc->sChartContext;
      const SINT x1 = static_cast<SINT>(ch2_ReadLong(pc)), y1 = static_cast<SINT>(ch2_ReadLong(pc));
      const SINT x2 = static_cast<SINT>(ch2_ReadLong(pc)), y2 = static_cast<SINT>(ch2_ReadLong(pc));
      const SINT a = ch2_CheckPointAgainstRectInMeter(x1, y1, lb.x, lb.y, rt.x, rt.y);
      const SINT b = ch2_CheckPointAgainstRectInMeter(x2, y2, lb.x, lb.y, rt.x, rt.y);
      if ((a & b) == 0) {
        ctx->ulAddrOfTheNextMapLayerRec = rc->ulNextRecordAddress;  // into the group
        continue;
      }
      const UINT32 skip = ch2_ReadLong(pc);
      // Past the group lies after its own record: any other address would walk back.
      if (skip < rc->ulNextRecordAddress) return CH2_WARN_NO_MORE_LAYERS;
      ctx->ulAddrOfTheNextMapLayerRec = skip;
      continue;
    }
    vReadLayer(rc, layer);
    ctx->ulAddrOfTheNextMapLayerRec = rc->ulNextRecordAddress;
    layer->usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
    if (type == CH2_REC_LAYER) return NV_OK;
  }
}

const char* ch2_GetLayerTextDescription(SINT code) { return bCode(code) ? LAYER_TEXTS[static_cast<size_t>(code)] : ""; }

SINT ch2_CheckPointAgainstRect(SINT x, SINT y, SINT left, SINT bottom, SINT right, SINT top) {
  return (y > top ? 1 : 0) + (y < bottom ? 2 : 0) + (x > right ? 4 : 0) + (x < left ? 8 : 0);
}

SINT ch2_CheckPointAgainstRectInMeter(SINT x, SINT y, SINT left, SINT bottom, SINT right, SINT top) {
  if (right < left) {
    x = nv_AllAround(x);
    left = nv_AllAround(left);
    right = nv_AllAround(right);
  }
  return ch2_CheckPointAgainstRect(x, y, left, bottom, right, top);
}
