// The feature walk of a layer, its filters and the relation entries.
#include "chartlib/ch2_featu.h"

#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_utils.h"
#include "chartlib/nv_conv.h"

namespace {

constexpr U32 POINTER_BYTES = 4;
constexpr U16 HEAD_FULL_BOX = 0x0300;  // a spatial group's box in metres (S32) rather than file units
constexpr SINT PASS = 2;

struct WALK {
  MAPCONTEXT2* ctx;
  LAYERCONTEXT2* layer;
  FEATURECONTEXT2* feat;
  SINT flags;
};

SINT nZoomTest(const WALK& w) {
  return (w.flags & CH2_FILTER_ZOOM) != 0 ? ch2_WithinZoomRange(w.ctx, w.feat) : ch2_NoFilter(w.ctx, w.feat);
}
SINT nMetreBoxTest(const WALK& w) {
  return (w.flags & CH2_FILTER_VIEW) != 0 ? ch2_CheckBoundBoxInMeters(w.ctx, w.feat) : ch2_NoFilter(w.ctx, w.feat);
}
SINT nPixelBoxTest(const WALK& w) {
  return (w.flags & CH2_FILTER_VIEW) != 0 ? ch2_CheckBoundBoxInPixels(w.ctx, w.feat) : ch2_NoFilter(w.ctx, w.feat);
}
SINT nPointTest(const WALK& w) {
  return (w.flags & CH2_FILTER_VIEW) != 0 ? ch2_PointWithinView(w.ctx, w.feat) : ch2_PointWithoutFilter(w.ctx, w.feat);
}

void vReadZoom(CHARTCONTEXT2* c, FEATUREINFO2* info) {
  const UINT32 z = static_cast<UINT32>(ch2_ReadByte(c));
  info->cMinZoomLevel = static_cast<SCHAR>((z >> 4) & 0xF);
  info->cMaxZoomLevel = static_cast<SCHAR>(z & 0xF);
}

UCHAR ucReadType(CHARTCONTEXT2* c) { return static_cast<UCHAR>(ch2_ReadByte(c)); }

// A: the length and start of the attribute data, which is passed over; the
// feature's vector or relation data follows it.
void vReadAttributes(CHARTCONTEXT2* c, UCHAR width, FEATURECONTEXT2* feat) {
  const UINT32 n = ReadLengthWithinRecord(c, width);
  feat->usLengthOfAttributeData = static_cast<UINT16>(n > 0xFFFFu ? 0xFFFFu : n);
  feat->ulAddressOfStartOfAttributes = c->Address;
  c->Address = SkipWithinFile(c, n);
  feat->ulVectorOrRelationDataAddress = c->Address;
}

// C1: a coordinate-pointer list passed over.
void vSkipPointers(CHARTCONTEXT2* c, UCHAR width) {
  const UINT32 n = ReadLengthWithinRecord(c, width);
  c->Address = SkipWithinFile(c, static_cast<U64>(n) * POINTER_BYTES);
}

// File units to view pixels on one axis.
SINT nViewPixel(const MAPCONTEXT2* ctx, UINT32 value, UINT32 origin) {
  return CH2_s32Clamp(CH2_s64Shift(static_cast<S64>(value) - origin, ctx->sChartView.iScaling));
}

// B16, turned into view pixels.
void vReadPixelBox(const MAPCONTEXT2* ctx, CHARTCONTEXT2* c, FEATURECONTEXT2* feat) {
  const UINT32 x1 = CH2_u32ReadWord(c), y1 = CH2_u32ReadWord(c);
  const UINT32 x2 = CH2_u32ReadWord(c), y2 = CH2_u32ReadWord(c);
  const CHARTVIEW2& v = ctx->sChartView;
  feat->iLowerLeftLonInPixels = nViewPixel(ctx, x1, v.ulViewOrigX);
  feat->iLowerLeftLatInPixels = nViewPixel(ctx, y1, v.ulViewOrigY);
  feat->iUpperRightLonInPixels = nViewPixel(ctx, x2, v.ulViewOrigX);
  feat->iUpperRightLatInPixels = nViewPixel(ctx, y2, v.ulViewOrigY);
}

void vSetMetreBox(FEATURECONTEXT2* feat, S64 x1, S64 y1, S64 x2, S64 y2) {
  feat->slLowerLeftLonInMercatorMeters = CH2_s32Clamp(x1);
  feat->slLowerLeftLatInMercatorMeters = CH2_s32Clamp(y1);
  feat->iLowerLeftLonInPixels = CH2_s32Clamp(x1);
  feat->iLowerLeftLatInPixels = CH2_s32Clamp(y1);
  feat->iUpperRightLonInPixels = CH2_s32Clamp(x2);
  feat->iUpperRightLatInPixels = CH2_s32Clamp(y2);
}

S32 s32ReadS32(CHARTCONTEXT2* c) { return static_cast<S32>(ch2_ReadLong(c)); }

// The view's right edge lies west of the member: the rest of a point group,
// stored west to east, lies outside the view too.
bool bEastOfView(const MAPCONTEXT2* ctx, SLONG x) {
  SLONG left = ctx->sMapView.sLeftBottomInMM.x, right = ctx->sMapView.sRightTopInMM.x;
  if (right < left) {
    x = nv_AllAround(x);
    right = nv_AllAround(right);
  }
  return x > right;
}

ERRORCODE eFound(const WALK& w) {
  FEATURECONTEXT2* feat = w.feat;
  feat->sAttributesPresentMask = w.layer->sLayerInformation.sAttributesPresentMask[feat->sFeatureRecordInfo.ucS57Type];
  feat->ucUnitOfMeasure = w.layer->ucUnitOfMeasure;
  return NV_OK;
}

// A member was taken: the walk goes on after it, or after the record when it
// was the last.
ERRORCODE eMember(const WALK& w, const CHARTCONTEXT2* c, UINT32 end) {
  if (c->Address >= end) {
    w.layer->ulAddressOfNextFeature = end;
    w.feat->bIsFeatureRecord = TRUE;
  } else {
    w.layer->ulAddressOfNextFeature = c->Address;
    w.feat->bIsFeatureRecord = FALSE;
  }
  return eFound(w);
}

// The next member of a line or area group that passes; FALSE at the record's end.
bool bVectorMember(const WALK& w, SINT type, CHARTCONTEXT2* c, UCHAR width, UINT32 end) {
  FEATURECONTEXT2* feat = w.feat;
  const bool bOwnZoom = type == CH2_REC_AREA_GROUP_ZOOMS || type == CH2_REC_LINE_GROUP_ZOOMS;
  const bool bArea = type == CH2_REC_AREA_GROUP_ZOOMS || type == CH2_REC_AREA_GROUP;
  while (c->Address < end) {
    if (bOwnZoom) vReadZoom(c, &feat->sFeatureRecordInfo);
    vReadAttributes(c, width, feat);
    vSkipPointers(c, width);
    if (bArea) vSkipPointers(c, width);
    if (!bOwnZoom || nZoomTest(w) != 0) return true;
  }
  return false;
}

// The next member of a point group that passes; FALSE at the record's end or
// once the members lie east of the view.
bool bPointMember(const WALK& w, SINT type, CHARTCONTEXT2* c, UCHAR width, UINT32 end) {
  FEATURECONTEXT2* feat = w.feat;
  FEATUREINFO2& info = feat->sFeatureRecordInfo;
  while (c->Address < end) {
    if (type == CH2_REC_POINT_GROUP_TYPES) info.ucS57Type = ucReadType(c);
    if (type == CH2_REC_SOUNDING_GROUP) {
      info.fValue = ch2_ValueFromWord(static_cast<UINT16>(ch2_ReadWord(c)));
    } else {
      vReadAttributes(c, width, feat);
    }
    const S64 dx = CH2_u32ReadWord(c), dy = CH2_u32ReadWord(c);
    info.lLongitudeCoordinates = CH2_s32Clamp(feat->slLowerLeftLonInMercatorMeters + dx);
    info.lLatitudeCoordinates = CH2_s32Clamp(feat->slLowerLeftLatInMercatorMeters + dy);
    const SINT test = feat->bCheckWithinView != 0 ? nPointTest(w) : ch2_PointWithoutFilter(w.ctx, feat);
    if (test == PASS) return true;
    if (bEastOfView(w.ctx, info.lLongitudeCoordinates)) return false;
  }
  return false;
}

// The view pixels of a point feature.
void vViewPixels(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat) {
  FEATUREINFO2& info = feat->sFeatureRecordInfo;
  const POINT m{info.lLongitudeCoordinates, info.lLatitudeCoordinates};
  POINT abs{0, 0}, rel{0, 0};
  (void)ch2_MeterToPixel(ctx, &m, &abs);
  (void)ch2_RelativePixels(ctx, &abs, &rel);
  info.lxViewCoordinates = rel.x;
  info.lyViewCoordinates = rel.y;
}

}  // namespace

FLOAT ch2_ValueFromWord(UINT16 word) {
  static constexpr double SCALES[4] = {0.1, 1.0, 10.0, 100.0};
  const SINT number = (word & 0x2000) != 0 ? static_cast<SINT>(word & 0x3FFF) - 0x4000 : (word & 0x3FFF);
  return number * SCALES[word >> 14];
}

ERRORCODE ch2_GetFeature(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, FEATURECONTEXT2* feat, SINT flags) {
  switch (layer->usCurrentState) {
    case LAYERSTATE_NONESPECIFIED2:
      return CH2_ERR_NO_LAYER;
    case LAYERSTATE_ENDOF_LAYER2:
      return CH2_WARN_NO_MORE_FEATURES;  // nothing past the layer's end is read
    case LAYERSTATE_LAYERSPECIFIED2:
      layer->ulAddressOfNextFeature = layer->sLayerInformation.ulAddressOfFirstFeatureRecord;
      feat->bIsFeatureRecord = TRUE;
      break;
    default:
      break;
  }
  layer->usCurrentState = LAYERSTATE_RETRIVED_FEATURE2;
  const WALK w{ctx, layer, feat, flags};
  FEATUREINFO2& info = feat->sFeatureRecordInfo;
  // The map context's record context holds the current record's head
  // between calls, while a group record has members left.
  RECORDCONTEXT2* rc = &ctx->sRecordContext;
  CHARTCONTEXT2* c = &rc->sChartContext;
  c->ChartId = ctx->sMapHeader.iChartDeviceId;
  for (;;) {
    const bool bNew = feat->bIsFeatureRecord != 0;
    (void)SetRecordPointer(rc, layer->ulAddressOfNextFeature);
    (void)SetRecordReadingType(rc, CH2_READ_FEATURE);
    if (bNew) {
      SINT type = GetRecordTypeAndLength(rc);
      while (IsRecordDeleted(rc) != 0) type = GetNextRecordTypeAndLength(rc);
      layer->ulAddressOfNextFeature = rc->ulNextRecordAddress;
      feat->usRecordTypeOfFeature = static_cast<UINT16>(type);
      info.bGroupFlag = (rc->usRecordType & CH2_HEAD_GROUP) != 0 ? TRUE : FALSE;
    }
    const SINT type = feat->usRecordTypeOfFeature;
    const UCHAR width = rc->ucNoOfBytesForLengthsWithinRecord;
    const UINT32 end = rc->ulNextRecordAddress;
    switch (type) {
      case CH2_REC_LINK:
        layer->usCurrentState = LAYERSTATE_ENDOF_LAYER2;
        return CH2_WARN_NO_MORE_FEATURES;

      case CH2_REC_SPATIAL_GROUP: {
        SINT test = 0;
        if ((rc->usRecordType & HEAD_FULL_BOX) == HEAD_FULL_BOX) {
          const S32 x1 = s32ReadS32(c), y1 = s32ReadS32(c), x2 = s32ReadS32(c), y2 = s32ReadS32(c);
          vSetMetreBox(feat, x1, y1, x2, y2);
          test = nMetreBoxTest(w);
        } else {
          vReadPixelBox(ctx, c, feat);
          test = nPixelBoxTest(w);
        }
        if (test != 0) continue;  // into the group
        const UINT32 skip = ch2_ReadLong(c);
        if (skip < end) {
          // Past the group lies after its own record: any other address would walk back.
          layer->usCurrentState = LAYERSTATE_ENDOF_LAYER2;
          return CH2_WARN_NO_MORE_FEATURES;
        }
        layer->ulAddressOfNextFeature = skip;
        continue;
      }

      case CH2_REC_AREA:
      case CH2_REC_LINE:
        vReadPixelBox(ctx, c, feat);
        info.ucS57Type = ucReadType(c);
        vReadZoom(c, &info);
        if (nPixelBoxTest(w) == 0 || nZoomTest(w) != PASS) continue;
        vReadAttributes(c, width, feat);
        return eFound(w);

      case CH2_REC_AREA_GROUP_ZOOMS:
      case CH2_REC_AREA_GROUP:
      case CH2_REC_LINE_GROUP_ZOOMS:
      case CH2_REC_LINE_GROUP: {
        if (bNew) {
          const bool bOneZoom = type == CH2_REC_AREA_GROUP || type == CH2_REC_LINE_GROUP;
          vReadPixelBox(ctx, c, feat);
          info.ucS57Type = ucReadType(c);
          if (bOneZoom) vReadZoom(c, &info);
          if (nPixelBoxTest(w) == 0 || (bOneZoom && nZoomTest(w) != PASS)) continue;
        }
        if (bVectorMember(w, type, c, width, end)) return eMember(w, c, end);
        feat->bIsFeatureRecord = TRUE;
        layer->ulAddressOfNextFeature = end;
        continue;
      }

      case CH2_REC_POINT:
      case CH2_REC_SOUNDING:
        info.ucS57Type = ucReadType(c);
        vReadZoom(c, &info);
        if (nZoomTest(w) != PASS) continue;
        vReadAttributes(c, width, feat);
        if (type == CH2_REC_SOUNDING) info.fValue = ch2_ValueFromWord(static_cast<UINT16>(ch2_ReadWord(c)));
        info.lLongitudeCoordinates = s32ReadS32(c);
        info.lLatitudeCoordinates = s32ReadS32(c);
        if (nPointTest(w) != PASS) continue;
        return eFound(w);

      case CH2_REC_POINT_GROUP_TYPES:
      case CH2_REC_POINT_GROUP:
      case CH2_REC_SOUNDING_GROUP: {
        if (bNew) {
          const S32 x0 = s32ReadS32(c), y0 = s32ReadS32(c);
          const S64 wd = CH2_u32ReadWord(c), ht = CH2_u32ReadWord(c);
          vSetMetreBox(feat, x0, y0, x0 + wd, y0 + ht);
          if (type != CH2_REC_POINT_GROUP_TYPES) info.ucS57Type = ucReadType(c);
          vReadZoom(c, &info);
          if (type == CH2_REC_SOUNDING_GROUP) {
            vReadAttributes(c, width, feat);
          }
          feat->bCheckWithinView = TRUE;
          if (nZoomTest(w) != PASS) continue;
          const SINT box = nMetreBoxTest(w);
          if (box == 0) continue;
          if (box == PASS) feat->bCheckWithinView = FALSE;
        }
        if (bPointMember(w, type, c, width, end)) return eMember(w, c, end);
        feat->bIsFeatureRecord = TRUE;
        layer->ulAddressOfNextFeature = end;
        continue;
      }

      case CH2_REC_RELATION:
        info.ucS57Type = ucReadType(c);
        vReadAttributes(c, width, feat);
        feat->usLengthOfRelationData =
            static_cast<UINT16>(end > c->Address ? (end - c->Address > 0xFFFFu ? 0xFFFFu : end - c->Address) : 0);
        return eFound(w);

      default:
        continue;  // a record the walk does not read
    }
  }
}

ERRORCODE ch2_GetRelationData(SINT chartId, const FEATURECONTEXT2* feat, RELATIONLIST2* out, SINT first) {
  if (feat->usRecordTypeOfFeature != CH2_REC_RELATION) return CH2_ERR_NOT_RELATION;
  out->iCount = 0;
  if (first == 1) out->ulResumeAddress = feat->ulVectorOrRelationDataAddress;
  const UINT32 end = CH2_u32Advance(feat->ulVectorOrRelationDataAddress, feat->usLengthOfRelationData);
  CHARTCONTEXT2 c{chartId, out->ulResumeAddress, CH2_READ_FEATURE};
  while (c.Address < end) {
    RELATIONITEM2& e = out->sEntry[out->iCount];
    e.ucKind = static_cast<UCHAR>(ch2_ReadByte(&c));
    e.ulAddress = ch2_ReadLong(&c);
    out->ulResumeAddress = c.Address;
    if (++out->iCount == CH2_RELATIONS) return CH2_WARN_BUFFER_FULL;
  }
  return NV_OK;
}

ERRORCODE ch_ResetFeatureContext(FEATURECONTEXT2* feat) {
  FEATUREINFO2& info = feat->sFeatureRecordInfo;
  info.cMinZoomLevel = info.cMaxZoomLevel = 0;
  info.ucS57Type = 0;
  info.lLatitudeCoordinates = info.lLongitudeCoordinates = 0;
  info.lxViewCoordinates = info.lyViewCoordinates = 0;
  info.fValue = 0.0;
  feat->usRecordTypeOfFeature = 0;
  feat->ulVectorOrRelationDataAddress = 0;
  feat->usLengthOfAttributeData = 0;
  feat->ulAddressOfStartOfAttributes = 0;
  return NV_OK;
}

SINT ch2_NoFilter(const MAPCONTEXT2*, FEATURECONTEXT2*) { return PASS; }

SINT ch2_WithinZoomRange(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat) {
  const SINT level = ctx->sChartView.iZoomLevel;
  const FEATUREINFO2& info = feat->sFeatureRecordInfo;
  return info.cMinZoomLevel <= level && level <= info.cMaxZoomLevel ? PASS : 0;
}

SINT ch2_CheckBoundBoxInMeters(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat) {
  const POINT lb = ctx->sMapView.sLeftBottomInMM, rt = ctx->sMapView.sRightTopInMM;
  const SINT a =
      ch2_CheckPointAgainstRectInMeter(feat->iLowerLeftLonInPixels, feat->iLowerLeftLatInPixels, lb.x, lb.y, rt.x, rt.y);
  const SINT b = ch2_CheckPointAgainstRectInMeter(feat->iUpperRightLonInPixels, feat->iUpperRightLatInPixels, lb.x,
                                                  lb.y, rt.x, rt.y);
  if (a == 0 && b == 0) return PASS;
  if ((a & b) == 0) return 1;
  return feat->iUpperRightLonInPixels < feat->iLowerLeftLonInPixels ? 1 : 0;  // a box across 180 degrees
}

SINT ch2_CheckBoundBoxInPixels(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat) {
  const SINT right = ctx->sVideoSize.iWidth - 1, top = ctx->sVideoSize.iHeight - 1;
  const SINT a = ch2_CheckPointAgainstRect(feat->iLowerLeftLonInPixels, feat->iLowerLeftLatInPixels, 0, 0, right, top);
  const SINT b =
      ch2_CheckPointAgainstRect(feat->iUpperRightLonInPixels, feat->iUpperRightLatInPixels, 0, 0, right, top);
  if (a == 0 && b == 0) return PASS;
  return (a & b) != 0 ? 0 : 1;
}

SINT ch2_PointWithinView(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat) {
  const POINT lb = ctx->sMapView.sLeftBottomInMM, rt = ctx->sMapView.sRightTopInMM;
  const FEATUREINFO2& info = feat->sFeatureRecordInfo;
  if (ch2_CheckPointAgainstRectInMeter(info.lLongitudeCoordinates, info.lLatitudeCoordinates, lb.x, lb.y, rt.x,
                                       rt.y) != 0)
    return 0;
  vViewPixels(ctx, feat);
  return PASS;
}

SINT ch2_PointWithoutFilter(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat) {
  vViewPixels(ctx, feat);
  return PASS;
}
