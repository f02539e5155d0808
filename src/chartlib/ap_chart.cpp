// The aerial-photo chart index (see ap_chart.h): the listings walk the
// photo records from the directory's first one, enter or skip the
// bounding-box groups, and stop after ten photos with the resume address
// in the caller's section context.
#include "chartlib/ap_chart.h"

#include <cmath>

#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_search.h"
#include "chartlib/ut_str.h"

namespace {

// Body offsets of a photo record.
constexpr SINT PHOTO_BOX = 4;
constexpr SINT PHOTO_GAP_BEFORE_RESOLUTION = 4;
constexpr SINT PHOTO_GAP_BEFORE_RANGES = 4;
constexpr SINT PHOTO_GAP_BEFORE_EXTRAS = 8;
constexpr SINT PHOTO_EXTRA_BYTES = 16;

// What one listing asks of its photos.
struct LISTING {
  AP_VIEW_RECT view;
  DOUBLE range;
  BOOL bView;       // tested against the view, groups entered only when they touch it
  BOOL bRange;      // made for the range's zoom level
  BOOL bFile;       // the image file is on the card
  SINT max;         // the handle listings' limit (0: none)
};

// The chart zoom level of a range in nautical miles; FALSE for a range
// that has none (not above 0, not a number).
bool bZoomLevel(DOUBLE range, SINT* level) {
  if (!(range > 0.0) || !std::isfinite(range)) return false;
  const double d = std::floor(3.5 + std::log(range) * CH2_LOG2_FACTOR);
  *level = static_cast<SINT>(d);
  return true;
}

bool bOverlaps(const AP_VIEW_RECT& v, SINT left, SINT bottom, SINT right, SINT top) {
  if (ap_CheckBoundingBoxesInMeters(v.left, v.bottom, v.right, v.top, left, bottom, right, top) != 0) return true;
  return ap_CheckBoundingBoxesInMeters(left, bottom, right, top, v.left, v.bottom, v.right, v.top) != 0;
}

// Reads the rest of a photo record after its box into the next free entry
// and lists it when it passes; ctx at the resolutions.
void vListPhoto(const POINT& lb, const POINT& rt, DOUBLE range, BOOL checkRange, BOOL checkFile,
                RECORDCONTEXT2* ctx, AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* photos) {
  if (photos->iNoOfPhotos >= AP_PHOTOS_PER_CALL) return;
  CHARTCONTEXT2* c = &ctx->sChartContext;
  AP_TOPDOWN_INFO* p = &photos->sAp_TopDown_Info[photos->iNoOfPhotos];
  MoveRecordPointer(ctx, PHOTO_GAP_BEFORE_RESOLUTION);
  p->usXResolution = ch2_ReadLong(c);
  p->usYResolution = ch2_ReadLong(c);
  MoveRecordPointer(ctx, PHOTO_GAP_BEFORE_RANGES);
  const SINT upper = static_cast<SINT>(ch2_ReadLong(c));
  const SINT lower = static_cast<SINT>(ch2_ReadLong(c));
  SINT level = 0;
  if (checkRange != FALSE && (!bZoomLevel(range, &level) || level < lower || level > upper)) return;
  MoveRecordPointer(ctx, PHOTO_GAP_BEFORE_EXTRAS);
  const UINT32 extras = CH2_u32ReadByte(c);
  c->Address = CH2_u32Advance(c->Address, static_cast<U64>(extras) * PHOTO_EXTRA_BYTES);
  const UINT32 length = CH2_u32ReadByte(c);
  // A path that runs past its record is not the photo's: the record is broken.
  if (static_cast<U64>(c->Address) + length > ctx->ulNextRecordAddress) return;
  char path[AP_PATH_BYTES];
  (void)ch2_ReadBlock(reinterpret_cast<U8*>(path), static_cast<S32>(length), c);
  path[length] = '\0';
  if (checkFile != FALSE && ap_CheckFile(c->ChartId, path) == 0) return;
  p->sAreaCovered.sLowerLeft = AP_LATLONG{lb.x, lb.y};
  p->sAreaCovered.sUpperRight = AP_LATLONG{rt.x, rt.y};
  (void)ut_strcpy(reinterpret_cast<char*>(p->ucFilePath), path);
  p->usUpperRange = static_cast<UINT32>(upper);
  p->usLowerRange = static_cast<UINT32>(lower);
  ++photos->iNoOfPhotos;
  ++sec->usNextEntryIndex;
}

void vReadBox(RECORDCONTEXT2* ctx, POINT* lb, POINT* rt) {
  CHARTCONTEXT2* c = &ctx->sChartContext;
  lb->x = static_cast<S32>(ch2_ReadLong(c));
  lb->y = static_cast<S32>(ch2_ReadLong(c));
  rt->x = static_cast<S32>(ch2_ReadLong(c));
  rt->y = static_cast<S32>(ch2_ReadLong(c));
}

// One listing call.
ERRORCODE eList(const AP_CHARTCONFIG* cfg, BOOL first, const LISTING& l, AP_SECTIONCONTEXT* sec,
                AP_TOPDOWN_INFO_PHOTOS* photos) {
  photos->iNoOfPhotos = 0;
  const ERRORCODE presence = ap_ChartPresence(cfg->iChartId);
  if (presence != NV_OK) return presence;
  RECORDCONTEXT2 rc{};
  (void)ap_SetRecordContext(&rc, cfg->iChartId, 0);
  if (ap_FindRecord(&rc, CH2_REC_CHART_INFO) == 0 || ap_GetNextRecordTypeAndLength(&rc) != CH2_REC_DIRECTORY)
    return AP_ERR_RECORD;
  UINT32 address = 0;
  if (first != FALSE) {
    address = ch2_ReadLong(&rc.sChartContext);
    sec->usNextEntryIndex = 0;
  } else {
    address = sec->usNextEntryAddress;
  }
  for (;;) {
    (void)ap_SetRecordPointer(&rc, address);
    (void)ap_SetRecordReadingType(&rc, CH2_READ_DIRECTORY);
    const SINT type = ap_GetRecordTypeAndLength(&rc);
    if (type == CH2_REC_LINK) {
      sec->usNextEntryAddress = address;
      return sec->usNextEntryIndex > 0 ? NV_OK : AP_WARN_NO_PHOTO;
    }
    address = rc.ulNextRecordAddress;
    // A deleted record is passed over like free space.
    if (ap_IsRecordDeleted(&rc) != 0) continue;
    if (type == CH2_REC_MAP_HEADER) {
      if (l.bView != FALSE) {
        (void)ap_ProcessMapHeaderRecord(l.view.left, l.view.bottom, l.view.right, l.view.top, l.range, l.bRange,
                                        l.bFile, &rc, sec, photos);
      } else {
        (void)ap_ReadMapHeaderRecord(l.bFile, &rc, sec, photos);
      }
      if (l.max > 0 && sec->usNextEntryIndex >= l.max) {
        sec->usNextEntryAddress = address;
        return NV_OK;
      }
      if (photos->iNoOfPhotos >= AP_PHOTOS_PER_CALL) {
        sec->usNextEntryAddress = address;
        return AP_WARN_MORE_PHOTOS;
      }
      continue;
    }
    if (type == CH2_REC_SPATIAL_GROUP) {
      // The handle listings enter every group.
      if (l.bView == FALSE) continue;
      const ERRORCODE e = ap_ProcessBoundingBoxRecord(l.view.left, l.view.bottom, l.view.right, l.view.top, &rc);
      if (e != NV_OK) return e;
      address = rc.sChartContext.Address;
      continue;
    }
    if (l.bView != FALSE) return AP_ERR_RECORD;
  }
}

}  // namespace

ERRORCODE ap_ChartPresence(SINT chartId) {
  CHARTCONTEXT2 c = {chartId, CH2_SIGNATURE_ADDRESS, CH2_READ_DIRECTORY};
  return ch2_ReadLong(&c) == AP_CHART_SIGNATURE ? NV_OK : AP_WARN_NOT_PRESENT;
}

SINT ap_CheckBoundingBoxesInMeters(SINT x1, SINT y1, SINT x2, SINT y2, SINT left, SINT bottom, SINT right,
                                   SINT top) {
  return ch2_CheckBoundingBoxesInMeters(x1, y1, x2, y2, left, bottom, right, top);
}

ERRORCODE ap_ProcessMapHeaderRecord(SINT left, SINT bottom, SINT right, SINT top, DOUBLE range, BOOL checkRange,
                                    BOOL checkFile, RECORDCONTEXT2* ctx, AP_SECTIONCONTEXT* sec,
                                    AP_TOPDOWN_INFO_PHOTOS* photos) {
  MoveRecordPointer(ctx, PHOTO_BOX);
  POINT lb{}, rt{};
  vReadBox(ctx, &lb, &rt);
  if (bOverlaps(AP_VIEW_RECT{left, bottom, right, top}, lb.x, lb.y, rt.x, rt.y))
    vListPhoto(lb, rt, range, checkRange, checkFile, ctx, sec, photos);
  NextRecord(ctx);
  return NV_OK;
}

ERRORCODE ap_ReadMapHeaderRecord(BOOL checkFile, RECORDCONTEXT2* ctx, AP_SECTIONCONTEXT* sec,
                                 AP_TOPDOWN_INFO_PHOTOS* photos) {
  MoveRecordPointer(ctx, PHOTO_BOX);
  POINT lb{}, rt{};
  vReadBox(ctx, &lb, &rt);
  vListPhoto(lb, rt, 0.0, FALSE, checkFile, ctx, sec, photos);
  NextRecord(ctx);
  return NV_OK;
}

ERRORCODE ap_ProcessBoundingBoxRecord(SINT left, SINT bottom, SINT right, SINT top, RECORDCONTEXT2* ctx) {
  POINT lb{}, rt{};
  vReadBox(ctx, &lb, &rt);
  const UINT32 skip = ch2_ReadLong(&ctx->sChartContext);
  if (ap_CheckBoundingBoxesInMeters(left, bottom, right, top, lb.x, lb.y, rt.x, rt.y) != 0) {
    NextRecord(ctx);  // into the group
    return NV_OK;
  }
  // The group's end lies after its own record: any other address would walk back.
  if (skip < ctx->ulNextRecordAddress) return AP_ERR_RECORD;
  (void)ap_SetRecordPointer(ctx, skip);
  return NV_OK;
}

ERRORCODE ap_GetTopdownPhotosInfoInView(SINT, const AP_CHARTCONFIG* cfg, BOOL first, AP_VIEW_RECT view,
                                        AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* photos) {
  return eList(cfg, first, LISTING{view, 0.0, TRUE, FALSE, FALSE, 0}, sec, photos);
}

ERRORCODE ap_GetTopdownPhotosInfoInViewInDevice(SINT, const AP_CHARTCONFIG* cfg, BOOL first, AP_VIEW_RECT view,
                                                AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* photos) {
  return eList(cfg, first, LISTING{view, 0.0, TRUE, FALSE, TRUE, 0}, sec, photos);
}

ERRORCODE ap_GetBestTopdownPhotosInfoInView(SINT, const AP_CHARTCONFIG* cfg, BOOL first, DOUBLE range,
                                            AP_VIEW_RECT view, AP_SECTIONCONTEXT* sec,
                                            AP_TOPDOWN_INFO_PHOTOS* photos) {
  return eList(cfg, first, LISTING{view, range, TRUE, TRUE, FALSE, 0}, sec, photos);
}

ERRORCODE ap_GetBestTopdownPhotosInfoInViewInDevice(SINT, const AP_CHARTCONFIG* cfg, BOOL first, DOUBLE range,
                                                    AP_VIEW_RECT view, AP_SECTIONCONTEXT* sec,
                                                    AP_TOPDOWN_INFO_PHOTOS* photos) {
  return eList(cfg, first, LISTING{view, range, TRUE, TRUE, TRUE, 0}, sec, photos);
}

ERRORCODE ap_GetAllTopDownHandles(SINT, const AP_CHARTCONFIG* cfg, SINT max, BOOL first, AP_SECTIONCONTEXT* sec,
                                  AP_TOPDOWN_INFO_PHOTOS* photos) {
  return eList(cfg, first, LISTING{{}, 0.0, FALSE, FALSE, FALSE, max}, sec, photos);
}

ERRORCODE ap_GetTopDownHandlesInDevice(SINT, const AP_CHARTCONFIG* cfg, SINT max, BOOL first,
                                       AP_SECTIONCONTEXT* sec, AP_TOPDOWN_INFO_PHOTOS* photos) {
  return eList(cfg, first, LISTING{{}, 0.0, FALSE, FALSE, TRUE, max}, sec, photos);
}

ERRORCODE ap_ChartInfo(SINT chartId, AP_CHARTINFO* out) {
  const ERRORCODE presence = ap_ChartPresence(chartId);
  if (presence != NV_OK) return presence;
  RECORDCONTEXT2 rc{};
  (void)ap_SetRecordContext(&rc, chartId, 0);
  const SINT type = ap_GetRecordTypeAndLength(&rc);
  if (ap_IsRecordDeleted(&rc) != 0) {
    (void)ap_SetRecordPointer(&rc, 0);
    if (ap_FindRecord(&rc, CH2_REC_CHART_INFO) == 0) return AP_WARN_NO_CHART_INFO;
  } else if (type != CH2_REC_CHART_INFO) {
    return AP_WARN_NO_CHART_INFO;
  }
  if (rc.ulRecordLength < AP_CHART_INFO_MIN_LENGTH) return AP_ERR_CHART_INFO_SHORT;
  CHARTCONTEXT2* c = &rc.sChartContext;
  MoveRecordPointer(&rc, 4);
  auto u8 = [c] { return static_cast<UCHAR>(CH2_u32ReadByte(c)); };
  auto u16 = [c] { return static_cast<UINT16>(CH2_u32ReadWord(c)); };
  auto u32 = [c] { return ch2_ReadLong(c); };
  auto text = [c](UCHAR* to) {
    (void)ch2_ReadBlock(to, 8, c);
    to[8] = 0;
  };
  AP_CHARTINFO v{};
  v.ucByte1 = u8();
  v.usWord1 = u16();
  v.ulLong1 = u32();
  for (UINT16& w : v.usWords2) w = u16();
  text(v.acText1);
  text(v.acText2);
  for (UINT32& l : v.ulLongs2) l = u32();
  for (UINT16& w : v.usWords3) w = u16();
  v.ucByte2 = u8();
  v.usWord4 = u16();
  v.usWord5 = u16();
  v.ucByte3 = u8();
  v.ucByte4 = u8();
  v.usWord6 = u16();
  for (UINT32& l : v.ulLongs3) l = u32();
  v.usWord7 = u16();
  v.ulLong4 = u32();
  v.usWord8 = u16();
  *out = v;
  return NV_OK;
}
