// The line layer of the chart presentation.
#include "chartlib/pl_line.h"

#include <array>

#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_vector.h"
#include "chartlib/pl_fattr.h"
#include "chartlib/pl_layer.h"
#include "chartlib/pl_rot.h"
#include "chartlib/pl_util.h"

namespace {

constexpr GL_COLOUR BLACK = 0;
constexpr GL_COLOUR WHITE = 15;
constexpr UCHAR NOT_DRAWN = 8;  // the dash of a row whose layer is not drawn
constexpr UCHAR SOLID = 0;
constexpr UCHAR LAND_LAYER = 62;
constexpr SINT ROAD_CASING_ZOOM = 9;  // above it a road is one line
constexpr U32 VECTORS_PER_CHECKPOINT = 64;

struct LINE_ROW {
  GL_COLOUR colour;
  UCHAR dash;
  UCHAR width;
};

constexpr std::array<LINE_ROW, 64> k_asLine = [] {
  std::array<LINE_ROW, 64> t{};
  for (LINE_ROW& r : t) r = {BLACK, NOT_DRAWN, 1};
  auto row = [&](UCHAR code, GL_COLOUR colour, UCHAR dash) { t[code >> 2] = {colour, dash, 1}; };
  row(9, 13, 0);
  row(13, 10, 0);
  row(21, 0, 0);
  row(25, 9, 4);
  row(29, 9, 0);
  row(33, 8, 0);
  row(37, 8, 0);
  row(41, 13, 0);
  row(45, 13, 3);
  row(49, 9, 4);
  row(57, 6, 0);
  row(61, 0, 0);
  row(65, 8, 0);
  row(69, 13, 0);
  row(73, 13, 0);
  row(81, 9, 0);
  row(85, 0, 2);
  row(89, 0, 0);
  row(93, 0, 2);
  row(97, 0, 0);
  row(101, 0, 4);
  row(105, 8, 0);
  row(109, 0, PL_DASH_CROSS);
  row(113, 7, 0);
  row(117, 9, 0);
  row(121, 0, 0);
  row(125, 0, 2);
  row(129, 13, 0);
  row(133, 8, 0);
  row(137, 8, 0);
  row(145, 13, 0);
  row(149, 13, 0);
  row(153, 0, 0);
  row(157, 0, 4);
  row(161, 0, 0);
  row(165, 2, 0);
  row(169, 9, 0);
  row(173, 12, 0);
  row(177, 0, 4);
  return t;
}();

const LINE_ROW& sRow(UCHAR code) { return k_asLine[static_cast<size_t>(plu_GetIndex(code))]; }

// Layers whose row colour turns white at night.
bool bWhiteAtNight(UCHAR code) {
  switch (code) {
    case 37:
    case 61:
    case 85:
    case 93:
    case 97:
    case 101:
    case 137:
    case 157:
    case 161:
      return true;
    default:
      return false;
  }
}

void vAdd(PL_LINE_DESCR* d, GL_COLOUR colour, UCHAR dash, UCHAR width) {
  if (d->passCount < PL_LINE_PASSES) d->pass[d->passCount++] = {colour, dash, width, 0};
}

GL_COLOUR colNightWhite(const PL_LINE_CONTEXT* ctx, GL_COLOUR day) {
  return ctx->dispMode == PL_DISPMODE_NIGHT ? WHITE : day;
}

UCHAR ucType(const char* acronym) { return static_cast<UCHAR>(ch2_GetS57TypeFromAcronym(acronym)); }

ERRORCODE eDepth(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const PL_LINE_CONTEXT* ctx, PL_LINE_DESCR* d) {
  double valdco = 0;
  ERRORCODE status = NV_OK;
  UCHAR unit = CH2_UNIT_NONE;
  const ERRORCODE e = plu_ReadNumber(map, feat, "VALDCO", &valdco, &status, &unit);
  if (PL_bIsError(e)) return e;
  if (status != NV_OK) return NV_OK;
  if (ctx->ucDepthContour != 255) {
    SINT limit = ctx->ucDepthContour;
    const ERRORCODE c = pl_ConvertDepthValue(&limit, unit, ctx->depthUnit);
    if (PL_bIsError(c)) return c;
    if (limit != 255 && static_cast<double>(limit) < static_cast<double>(static_cast<S64>(valdco + 0.5))) return NV_OK;
  }
  vAdd(d, colNightWhite(ctx, 8), SOLID, 1);
  return NV_OK;
}

ERRORCODE eRoad(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, PL_LINE_DESCR* d) {
  U32 cat = PL_NO_VALUE;
  const ERRORCODE e = plu_ReadFirstValue(map, feat, "catroa", &cat);
  if (PL_bIsError(e)) return e;
  switch (cat) {
    case 1:
      vAdd(d, 4, SOLID, 4);
      vAdd(d, 15, SOLID, 2);
      break;
    case 2:
      vAdd(d, 9, SOLID, 3);
      vAdd(d, 11, SOLID, 2);
      break;
    case 3:
    case 4:
      vAdd(d, 0, SOLID, 2);
      vAdd(d, 9, SOLID, 1);
      break;
    case 5:
    case 6:
      vAdd(d, 0, SOLID, 2);
      vAdd(d, 15, SOLID, 1);
      break;
    default:
      vAdd(d, 0, SOLID, 1);
      break;
  }
  if (map->sChartView.iZoomLevel > ROAD_CASING_ZOOM) {
    d->passCount = 1;
    d->pass[0].width = 2;
  }
  return NV_OK;
}

ERRORCODE eRiver(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, PL_LINE_DESCR* d) {
  // STATUS must be a list whose first value is 5 (intermittent).
  ATTRIBUTEINFO2 a{};
  const ERRORCODE e = ch2_GetSpecificAttribute(map, feat, &a, ch2_GetAttributeCodeFromAcronym("STATUS"));
  if (PL_bIsError(e)) return e;
  if (e == NV_OK && a.ucAttributeType == CH2_ATTR_LIST && a.uAttributeValue.sList.iNoInList > 0 &&
      a.uAttributeValue.sList.ucAttributeListValue[0] == 5)
    vAdd(d, 12, 4, 1);
  return NV_OK;
}

ERRORCODE eTrack(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const PL_LINE_CONTEXT* ctx, PL_LINE_DESCR* d) {
  U32 cat = PL_NO_VALUE;
  const ERRORCODE e = plu_ReadFirstValue(map, feat, "CATTRK", &cat);
  if (PL_bIsError(e)) return e;
  vAdd(d, colNightWhite(ctx, 0), cat == 1 ? PL_DASH_TRACK_FIXED_MARKS : PL_DASH_TRACK_OTHER, 1);
  return NV_OK;
}

// The feature filter of a layer: the zoom filter too once over-zoomed.
SINT nFilter(const MAPCONTEXT2* map) {
  return map->sMapZoom.iScaling < map->sMapHeader.sEnvLim.iMaxOvz ? CH2_FILTER_VIEW
                                                                   : CH2_FILTER_VIEW | CH2_FILTER_ZOOM;
}

bool bAsk(const PLTK_WINDOWINFO* wi) { return wi->pCheckpointFunction != nullptr && wi->pCheckpointFunction() != FALSE; }

}  // namespace

ERRORCODE pl_ProcessLineData(const MAPCONTEXT2* mapContext, FEATURECONTEXT2* feature,
                             const PL_LINE_CONTEXT* lineContext, PL_LINE_DESCR* descriptor) {
  PL_LINE_DESCR& d = *descriptor;
  d.passCount = 0;
  const UCHAR t = feature->sFeatureRecordInfo.ucS57Type;
  const bool night = lineContext->dispMode == PL_DISPMODE_NIGHT;
  if (t == ucType("CBLOHD") || t == ucType("CONVYR")) {
    vAdd(&d, 9, SOLID, 1);
  } else if (t == ucType("CBLSUB")) {
    vAdd(&d, 9, PL_DASH_UNDULATED, 1);
  } else if (t == ucType("DEPARE") || t == ucType("DEPCNT")) {
    return eDepth(mapContext, feature, lineContext, &d);
  } else if (t == ucType("NAVLNE")) {
    vAdd(&d, 0, 3, 1);
  } else if (t == ucType("PIPOHD")) {
    vAdd(&d, night ? WHITE : BLACK, SOLID, 1);
  } else if (t == ucType("PONTON") || t == ucType("SLCONS")) {
    vAdd(&d, plt_GetAreaLayerColor(LAND_LAYER), SOLID, 1);
  } else if (t == ucType("RECTRC")) {
    return eTrack(mapContext, feature, lineContext, &d);
  } else if (t == ucType("RIVERS")) {
    return eRiver(mapContext, feature, &d);
  } else if (t == ucType("roaedg")) {
    return eRoad(mapContext, feature, &d);
  } else {
    const LINE_ROW& r = sRow(lineContext->layerCode);
    if (r.dash == NOT_DRAWN) return NV_OK;
    vAdd(&d, night && bWhiteAtNight(lineContext->layerCode) ? WHITE : r.colour, r.dash, r.width);
  }
  return NV_OK;
}

ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase, MAPCONTEXT2* mapContext,
                             LAYERCONTEXT2* layerContext) {
  const UCHAR code = layerContext->sLayerInformation.ucLayerCode;
  if (sRow(code).dash == NOT_DRAWN) return NV_OK;
  const PL_LINE_CONTEXT ctx{code, constDbase->ucDepthContour, constDbase->DepthUnit, constDbase->DispMode};
  GR_CONTEXT* gc = plur_GetChartAreaGC(windowInfo);
  const SINT filter = nFilter(mapContext);
  U32 vectors = 0;
  SLONG buffer[1 + CH2_VECTOR_VALUES];
  FEATURECONTEXT2 feat{};
  for (;;) {
    ERRORCODE e = ch2_GetFeature(mapContext, layerContext, &feat, filter);
    if (e == CH2_WARN_NO_MORE_FEATURES) return NV_OK;
    if (e != NV_OK) return e;
    PL_LINE_DESCR d{};
    e = pl_ProcessLineData(mapContext, &feat, &ctx, &d);
    if (PL_bIsError(e)) return e;
    if (constDbase->ChartDetail != PL_DETAILED) {
      SINT show = 1;
      e = pl_ProcessUserChartDetail(mapContext, &feat, code, constDbase->ChartDetail, windowInfo, &show);
      if (PL_bIsError(e)) return e;
      if (show == 0) continue;
    }
    VECTORCONTEXT2 vc{};
    MAPDATA2 v{};
    for (;;) {
      e = ch2_GetVector(mapContext, layerContext, &feat, &vc, &v);
      if (PL_bIsError(e)) return e;
      if (++vectors % VECTORS_PER_CHECKPOINT == 0 && bAsk(windowInfo)) return PL_STOPPED;
      if (v.iCount >= 2 && d.passCount > 0) {
        const ERRORCODE r = plr_RotateVectorialData(windowInfo, constDbase->pRotateInfo,
                                                    reinterpret_cast<SLONG*>(v.iBuf), v.iCount / 2, 1);
        if (PL_bIsError(r)) return r;
        buffer[0] = v.iCount;
        for (SINT i = 0; i < v.iCount; ++i) buffer[1 + i] = v.iBuf[i];
        for (SINT p = 0; p < d.passCount; ++p) {
          ERRORCODE l = plr_PrepareWLForDrawingLines(gc, &d.pass[p]);
          if (!PL_bIsError(l)) l = plur_DrawLineBuffer(gc, buffer);
          if (PL_bIsError(l)) {
            (void)plu_ResetWL(gc);
            return l;
          }
        }
        (void)plu_ResetWL(gc);
      }
      if (e == NV_OK && layerContext->usCurrentState == LAYERSTATE_ENDOF_RECORD2) break;
      if (e != NV_OK && e != CH2_WARN_BUFFER_FULL && e != CH2_WARN_MORE_BLOCKS) break;
    }
  }
}
