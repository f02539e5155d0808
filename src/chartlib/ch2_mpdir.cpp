// Map directory, map headers and the header part of the map context.
#include "chartlib/ch2_mpdir.h"

#include <cmath>

#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_utils.h"
#include "chartlib/nv_consts.h"

namespace {

constexpr SLONG MAX_HEADER_X = NV_MAX_X;
constexpr SLONG MAX_HEADER_Y = 15433199;
constexpr FLOAT PLACEHOLDER_MAX_FIELD = 6.0;
constexpr FLOAT PLACEHOLDER_MIN_FIELD = -14.0;
constexpr double METRES_PER_DEGREE_LAT = 111136.2;

bool bBeyond(SLONG v, SLONG limit) { return v < -limit || v > limit; }

// Looks for the directory record from offset 0: TRUE with the context at its body.
bool bFindDirectory(SINT chartId, RECORDCONTEXT2* rc) {
  (void)SetRecordContext(rc, chartId, 0);
  return FindRecord(rc, CH2_REC_DIRECTORY) == CH2_REC_DIRECTORY;
}

double dLatitude(SLONG y) {
  using namespace nv_consts;
  return std::atan(INV_LAT_FACTOR * std::tan(2.0 * std::atan(std::exp(y * INV_EARTH_RADIUS)) - HALF_PI));
}

// A scaled file resolution as the board's 32-bit multiply makes it.
SLONG slAbsolute(U32 u32File) { return static_cast<SLONG>(u32File * static_cast<U32>(CH2_PIXELS_PER_UNIT)); }

}  // namespace

ERRORCODE ch2_GetMapDirectoryCount(const CHARTCONFIG2* cfg, SINT* count) {
  const ERRORCODE e = ch2_ChartPresence(cfg->iChartId);
  if (CH2_bIsWarning(e)) return e;
  RECORDCONTEXT2 rc;
  if (!bFindDirectory(cfg->iChartId, &rc)) return CH2_ERR_NO_MAP_DIRECTORY;
  // The caller sizes its directory by the count: the last byte of the body
  // must be in the file, or the reader ends the call.
  if (rc.ulRecordLength > 0) {
    CHARTCONTEXT2 last = {cfg->iChartId, rc.ulNextRecordAddress - 1, 0};
    (void)ch2_ReadByte(&last);
  }
  *count = static_cast<SINT>(rc.ulRecordLength / 4);
  return NV_OK;
}

ERRORCODE ch2_ClearMapDirectory(MAPDIRECTORY2* dir) {
  dir->iNumOfMaps = 0;
  for (SINT i = 0; i < dir->iMaxMaps && dir->sMapHeader != nullptr; ++i) {
    MAPHEADER2& h = dir->sMapHeader[i];
    // The 16-bit fields keep what they hold.
    h.iChartDeviceId = 0;
    h.iMapId = 0;
    h.iMaxScale = 0;
    h.slLeftInMercatorMeters = h.slBottomInMercatorMeters = h.slRightInMercatorMeters = h.slTopInMercatorMeters = 0;
    h.slResolutionX = h.slResolutionY = 0;
    h.slRangeUpper = h.slRangeLower = 0;
    h.ulAddressOfSpatialDataRecordForMap = h.ulAddrOfTheFirstMapLayerRec = 0;
    h.fMaxField = h.fMinField = 0.0;
    h.sEnvLim = LIMITS2{0, 0};
  }
  return NV_OK;
}

ERRORCODE ch2_LoadMapDirectory(const CHARTCONFIG2* cfg, MAPDIRECTORY2* dir, SINT* loaded) {
  ERRORCODE e = ch2_ChartPresence(cfg->iChartId);
  if (CH2_bIsWarning(e)) return e;
  RECORDCONTEXT2 rc;
  if (!bFindDirectory(cfg->iChartId, &rc)) return CH2_ERR_NO_MAP_DIRECTORY;
  const UINT32 n = rc.ulRecordLength / 4;
  for (UINT32 i = 0; i < n; ++i) {
    if (dir->iNumOfMaps < 0 || dir->iNumOfMaps >= dir->iMaxMaps || dir->sMapHeader == nullptr) {
      e = CH2_WARN_DIRECTORY_FULL;
      break;
    }
    CHARTCONTEXT2 header = {cfg->iChartId, ch2_ReadLong(&rc.sChartContext), 0};
    const ERRORCODE eHeader = ch2_ReadMapHeader(&header, static_cast<SINT>(i), &dir->sMapHeader[dir->iNumOfMaps]);
    if (NV_bIsError(eHeader)) return eHeader;
    dir->iNumOfMaps += 1;
  }
  if (loaded != nullptr) *loaded = dir->iNumOfMaps;
  const ERRORCODE ePresent = ch2_ChartPresence(cfg->iChartId);
  return CH2_bIsWarning(ePresent) ? ePresent : e;
}

ERRORCODE ch2_ReadMapHeader(CHARTCONTEXT2* ctx, SINT mapIndex, MAPHEADER2* out) {
  RECORDCONTEXT2 rc;
  (void)SetRecordContext(&rc, ctx->ChartId, ctx->Address);
  if (GetRecordTypeAndLength(&rc) != CH2_REC_MAP_HEADER) return CH2_ERR_NOT_MAP_HEADER;
  CHARTCONTEXT2* pc = &rc.sChartContext;
  out->iChartDeviceId = ctx->ChartId;
  out->iMapId = mapIndex;
  out->iMaxScale = 0;
  out->usMapCode = static_cast<UINT16>(ch2_ReadWord(pc));
  out->usMapType = static_cast<SINT16>(ch2_ReadWord(pc));
  out->slLeftInMercatorMeters = static_cast<SLONG>(ch2_ReadLong(pc));
  out->slBottomInMercatorMeters = static_cast<SLONG>(ch2_ReadLong(pc));
  out->slRightInMercatorMeters = static_cast<SLONG>(ch2_ReadLong(pc));
  out->slTopInMercatorMeters = static_cast<SLONG>(ch2_ReadLong(pc));
  out->usMapTitle = static_cast<UINT16>(ch2_ReadWord(pc));
  out->usMapNotes = static_cast<UINT16>(ch2_ReadWord(pc));
  out->slResolutionX = slAbsolute(ch2_ReadLong(pc));
  out->slResolutionY = slAbsolute(ch2_ReadLong(pc));
  out->usIntendedUsage = static_cast<UINT16>(ch2_ReadWord(pc));
  out->usUsageLimitations = static_cast<UINT16>(ch2_ReadWord(pc));
  out->slRangeUpper = static_cast<SINT>(ch2_ReadLong(pc));
  out->slRangeLower = static_cast<SINT>(ch2_ReadLong(pc));
  out->ulAddressOfSpatialDataRecordForMap = ch2_ReadLong(pc);
  out->ulAddrOfTheFirstMapLayerRec = ch2_ReadLong(pc);
  out->fMaxField = PLACEHOLDER_MAX_FIELD;
  out->fMinField = PLACEHOLDER_MIN_FIELD;
  out->sEnvLim = LIMITS2{CH2_ENV_MAX_SCALE, CH2_ENV_MAX_OVZ};
  *ctx = rc.sChartContext;

  const SLONG left = out->slLeftInMercatorMeters, right = out->slRightInMercatorMeters;
  const SLONG bottom = out->slBottomInMercatorMeters, top = out->slTopInMercatorMeters;
  if (bBeyond(left, MAX_HEADER_X) || bBeyond(right, MAX_HEADER_X) || bBeyond(bottom, MAX_HEADER_Y) ||
      bBeyond(top, MAX_HEADER_Y)) {
    return NV_OK;
  }
  // Every scale value below divides by the resolutions: a map without them
  // loads like one beyond the plane.
  if (out->slResolutionX <= 0 || out->slResolutionY <= 0) return NV_OK;
  out->iMaxScale =
      static_cast<SINT>(std::floor(std::log(out->slResolutionY * 0x1p-9) * CH2_LOG2_FACTOR + nv_consts::EPSILON));
  // The map's width as a span of Mercator y.
  const double dWidth = static_cast<double>(top - bottom) /
                        (static_cast<double>(out->slResolutionY) / static_cast<double>(out->slResolutionX));
  const double dEnd = static_cast<double>(bottom) + std::trunc(dWidth);
  // An end beyond the plane is refused by the field: brought within the type first.
  const SLONG slEnd = std::fabs(dEnd) <= NV_MAX_Y ? static_cast<SLONG>(dEnd) : NV_MAX_Y + 1;
  if (!NV_bIsError(ch2_CalcField(bottom, slEnd, out->iMaxScale, out->iMaxScale, &out->fMaxField)))
    (void)ch2_CalcField(bottom, slEnd, out->iMaxScale, 0, &out->fMinField);
  return NV_OK;
}

ERRORCODE ch2_CalcField(SLONG y1, SLONG y2, SINT a, SINT b, DOUBLE* out) {
  if (bBeyond(y1, NV_MAX_Y) || bBeyond(y2, NV_MAX_Y)) {
    *out = 0.0;
    return CH2_ERR_MERCATOR_Y;
  }
  using nv_consts::DEG_PER_RAD;
  const double d = std::fabs(dLatitude(y2) * DEG_PER_RAD - dLatitude(y1) * DEG_PER_RAD) * METRES_PER_DEGREE_LAT;
  *out = CH2_fSingle(std::ldexp(d, b - a));
  return NV_OK;
}

ERRORCODE ch2_GetMapHeader(const MAPCONTEXT2* ctx, MAPHEADER2* out) {
  *out = ctx->sMapHeader;
  return NV_OK;
}

ERRORCODE ch2_SetMapHeader(MAPCONTEXT2* ctx, const MAPHEADER2* header) {
  ctx->sMapHeader = *header;
  return NV_OK;
}

ERRORCODE ch2_ClearMapHeader(MAPCONTEXT2* ctx) {
  ctx->usNumberOfLayers = 0;
  ctx->usCurrentLayerNumber = 0;
  ctx->sMapHeader = MAPHEADER2{};
  ctx->sMapHeader.iChartDeviceId = -1;
  ctx->sMapHeader.iMapId = -1;
  return NV_OK;
}
