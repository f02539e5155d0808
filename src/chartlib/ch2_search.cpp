// Feature search (see ch2_search.h): one pass walks every matching layer of
// the map and keeps the ten nearest matches; the paging hands them out and
// starts the next pass where the table ran out.
#include "chartlib/ch2_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/ch2_range.h"
#include "chartlib/ch2_vector.h"
#include "chartlib/ut_str.h"

namespace {

constexpr char VALID[] = "VALID";
constexpr DOUBLE INSIDE = 0.0;
constexpr DOUBLE OUTSIDE = -1.0;

enum : SINT { GEOMETRY_POINT = 0, GEOMETRY_LINE = 1, GEOMETRY_AREA = 2 };

// A lower bound of the point search's distance in nautical miles, from the
// Mercator metres alone: the rhumb-line distance is the metres times the
// cosine of a latitude between the two points', over 1,855 m a minute. The
// factor holds 10 % below the smallest cosine within the map's and the
// position's latitudes; points beyond them are always measured.
struct BOUND {
  double dNmPerMetre;
  S64 s64YLimit;  // |y| up to which the factor holds
};
constexpr double EARTH_RADIUS_M = 6378137.0;
constexpr double MERCATOR_M_PER_MINUTE = 1855.3;
constexpr double BOUND_MARGIN = 0.9;
constexpr S64 PLANE_WIDTH_BELOW = 40000000;  // a little under the plane's width: wrapped gaps stay short

BOUND sBound(const MAPCONTEXT2* ctx, const SEARCHCRITERIA2& c) {
  const MAPHEADER2& h = ctx->sMapHeader;
  const S64 y = std::max({std::llabs(h.slBottomInMercatorMeters), std::llabs(h.slTopInMercatorMeters),
                          std::llabs(c.lLatitudeCoordinates)});
  return BOUND{BOUND_MARGIN / std::cosh(static_cast<double>(y) / EARTH_RADIUS_M) / MERCATOR_M_PER_MINUTE, y};
}

// TRUE when the point lies provably farther than every distance the table
// or the criteria still take, so measuring it exactly changes nothing.
bool bBeyondReach(const SEARCHCONTEXT2* sc, const BOUND& b, const POINT& at) {
  const SEARCHCRITERIA2& c = sc->sCriteria;
  if (std::llabs(at.y) > b.s64YLimit) return false;
  S64 dx = std::llabs(static_cast<S64>(at.x) - c.lLongitudeCoordinates);
  if (dx > PLANE_WIDTH_BELOW / 2) dx = std::max<S64>(PLANE_WIDTH_BELOW - dx, 0);
  const double dy = static_cast<double>(at.y) - c.lLatitudeCoordinates;
  const double nm = std::sqrt(static_cast<double>(dx) * static_cast<double>(dx) + dy * dy) * b.dNmPerMetre;
  if (c.fMaxDistance != 0.0 && nm > c.fMaxDistance) return true;
  // A full table takes nothing at or beyond its tenth; a further pass counts what lies at its last distance.
  return sc->iNearestCount == CH2_NEAREST && nm > sc->fDistanceTable[CH2_NEAREST - 1] && nm > sc->fMaxDist;
}

// What one pass measures.
struct PASS {
  SINT geometry;
  SINT layerCode;
  SINT flags;
  BOOL ignoreOnOff;
  SINT mode;  // lines: 0 segments, else vertices; areas: 1 bounding box, else containment
};

SINT nFlags(SINT viewFiltered) { return viewFiltered == 1 ? CH2_FILTER_VIEW | CH2_FILTER_ZOOM : 0; }

// The search position in view pixels.
POINT sViewPosition(const MAPCONTEXT2* ctx, const SEARCHCRITERIA2& c) {
  const POINT m{c.lLongitudeCoordinates, c.lLatitudeCoordinates};
  POINT abs{0, 0}, rel{0, 0};
  (void)ch2_MeterToPixel(ctx, &m, &abs);
  (void)ch2_RelativePixels(ctx, &abs, &rel);
  return rel;
}

DOUBLE dPixels(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Half away from zero.
double dRound(double v) { return v < 0.0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// The nearest distance from p to the line's vertices (and segments): -1 for
// a line without two points. The line's vectors are read to their end.
ERRORCODE eLineDistance(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat, POINT p, SINT mode,
                        DOUBLE* best) {
  *best = -1.0;
  VECTORCONTEXT2 vec{};
  MAPDATA2 buf{};
  for (;;) {
    const ERRORCODE e = ch2_GetVector(ctx, layer, feat, &vec, &buf);
    if (NV_bIsError(e)) return e;
    const SINT n = buf.iCount / 2;
    if (n >= 2) {
      const SINT* v = buf.iBuf;
      if (*best < 0.0) *best = dPixels(v[0] - p.x, v[1] - p.y);
      for (SINT i = 0; i < n; ++i) {
        const double d = dPixels(v[2 * i] - p.x, v[2 * i + 1] - p.y);
        if (d < *best) *best = d;
        if (mode != 0 || i + 1 >= n) continue;
        const double x0 = v[2 * i], y0 = v[2 * i + 1], x1 = v[2 * i + 2], y1 = v[2 * i + 3];
        const double len = (x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1);
        if (len == 0.0) continue;  // a repeated point has no foot of its own
        const double t = ((x0 - x1) * (x1 - p.x) + (y0 - y1) * (y1 - p.y)) / len;
        const double fx = dRound(x1 - t * (x0 - x1)), fy = dRound(y1 - t * (y0 - y1));
        if (fx < std::min(x0, x1) || fx > std::max(x0, x1) || fy < std::min(y0, y1) || fy > std::max(y0, y1))
          continue;
        const double df = dPixels(fx - p.x, fy - p.y);
        if (df < *best) *best = df;
      }
    }
    if (e != CH2_WARN_BUFFER_FULL && e != CH2_WARN_MORE_BLOCKS) return e;
  }
}

// The parity of one ring's crossings left of p; the ring is read to its end
// and closed. Returns the last vector status.
ERRORCODE eRingParity(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat, VECTORCONTEXT2* vec,
                      const POINT& p, bool* pbInside) {
  *pbInside = false;
  MAPDATA2 buf{};
  bool bAny = false;
  POINT first{0, 0}, prev{0, 0};
  auto edge = [&](POINT a, POINT b) {
    if ((a.y < p.y && p.y <= b.y) || (b.y < p.y && p.y <= a.y)) {
      const S64 x = static_cast<S64>(p.y - a.y) * (static_cast<S64>(b.x) - a.x) / (static_cast<S64>(b.y) - a.y) + a.x;
      if (x < p.x) *pbInside = !*pbInside;
    }
  };
  for (;;) {
    const ERRORCODE e = ch2_GetVector(ctx, layer, feat, vec, &buf);
    if (NV_bIsError(e)) return e;
    for (SINT i = 0; i + 1 < buf.iCount; i += 2) {
      const POINT q{buf.iBuf[i], buf.iBuf[i + 1]};
      if (bAny) {
        edge(prev, q);
      } else {
        first = q;
        bAny = true;
      }
      prev = q;
    }
    if (e != CH2_WARN_BUFFER_FULL && e != CH2_WARN_MORE_BLOCKS) {
      if (bAny) edge(prev, first);  // a closed ring adds an edge of no length
      return e;
    }
  }
}

void vStore(SEARCHCONTEXT2* sc, SINT at, DOUBLE distance, const FEATURECONTEXT2* feat) {
  for (SINT i = sc->iNearestCount < CH2_NEAREST ? sc->iNearestCount : CH2_NEAREST - 1; i > at; --i) {
    sc->sNearestTable[i] = sc->sNearestTable[i - 1];
    sc->fDistanceTable[i] = sc->fDistanceTable[i - 1];
  }
  sc->sNearestTable[at] = *feat;
  sc->fDistanceTable[at] = distance;
  if (sc->iNearestCount < CH2_NEAREST) ++sc->iNearestCount;
}

// Measures one feature for the pass; *pbEnd ends the pass (the bounding-box
// area search keeps its first match only).
ERRORCODE eMeasure(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, FEATURECONTEXT2* feat, SEARCHCONTEXT2* sc, BOOL first,
                   const PASS& pass, POINT view, const BOUND& bound, bool* pbEnd) {
  const SEARCHCRITERIA2& c = sc->sCriteria;
  const POINT where{c.lLongitudeCoordinates, c.lLatitudeCoordinates};
  if (pass.geometry == GEOMETRY_POINT) {
    const POINT at{feat->sFeatureRecordInfo.lLongitudeCoordinates, feat->sFeatureRecordInfo.lLatitudeCoordinates};
    if (bBeyondReach(sc, bound, at)) return NV_OK;
    DOUBLE d = 0.0;
    const ERRORCODE e = ch2_LinearDistance(ctx, &at, &where, TRUE, &d);
    if (NV_bIsError(e)) return NV_OK;  // a point off the Mercator plane is nowhere near
    if (c.fMaxDistance == 0.0 || !(c.fMaxDistance < d)) (void)ch2_AddNewNearest(sc, first, d, feat);
    return NV_OK;
  }
  if (pass.geometry == GEOMETRY_LINE) {
    if (pass.mode == 0 && (view.x < feat->iLowerLeftLonInPixels || view.x > feat->iUpperRightLonInPixels ||
                           view.y < feat->iLowerLeftLatInPixels || view.y > feat->iUpperRightLatInPixels))
      return NV_OK;
    DOUBLE best = -1.0;
    const ERRORCODE e = eLineDistance(ctx, layer, feat, view, pass.mode, &best);
    if (NV_bIsError(e)) return e;
    if (best >= 0.0 && (c.fMaxDistance == 0.0 || !(c.fMaxDistance < best))) (void)ch2_AddNewNearest(sc, first, best, feat);
    return NV_OK;
  }
  if (pass.mode == 1) {
    const POINT nearest{std::clamp(view.x, feat->iLowerLeftLonInPixels, std::max(feat->iLowerLeftLonInPixels,
                                                                                 feat->iUpperRightLonInPixels)),
                        std::clamp(view.y, feat->iLowerLeftLatInPixels, std::max(feat->iLowerLeftLatInPixels,
                                                                                 feat->iUpperRightLatInPixels))};
    POINT abs{0, 0}, m{0, 0};
    (void)ch2_AbsolutePixels(ctx, &nearest, &abs);
    (void)ch2_PixelToMeter(ctx, &abs, &m);
    DOUBLE d = 0.0;
    (void)ch2_LinearDistance(ctx, &where, &m, TRUE, &d);
    (void)ch2_AddNewNearest(sc, first, d, feat);
    *pbEnd = true;
    return NV_OK;
  }
  DOUBLE inside = OUTSIDE;
  const ERRORCODE e = ch2_PointInsidePolygon(ctx, layer, feat, &view, &inside);
  if (NV_bIsError(e)) return e;
  if (inside == INSIDE) (void)ch2_AddNewNearest(sc, first, 0.0, feat);
  return NV_OK;
}

// One pass over the map.
ERRORCODE eSearchPass(MAPCONTEXT2* ctx, SEARCHCONTEXT2* sc, BOOL first, const PASS& pass) {
  (void)ch2_InitNearest(sc, first);
  const POINT view = sViewPosition(ctx, sc->sCriteria);
  const BOUND bound = sBound(ctx, sc->sCriteria);
  static_assert(sizeof(LAYERCONTEXT2) < 4096, "a layer context lives on the caller's stack");
  LAYERCONTEXT2 layer{};
  for (SINT firstLayer = 1; ch2_GetLayer(ctx, &layer, firstLayer) == NV_OK; firstLayer = 0) {
    const UCHAR code = layer.sLayerInformation.ucLayerCode;
    if (ch2_GetLayerTypeFromLayerCode(code) != pass.geometry ||
        ch2_LayerMatching(ctx, code, pass.layerCode, pass.ignoreOnOff) == 0)
      continue;
    FEATURECONTEXT2 feat{};
    for (;;) {
      const ERRORCODE e = ch2_GetFeature(ctx, &layer, &feat, pass.flags);
      if (NV_bIsError(e)) return e;
      if (e != NV_OK) break;
      if (ch2_FeatureMatching(ctx, &feat, &sc->sCriteria) == 0) continue;
      bool bEnd = false;
      const ERRORCODE m = eMeasure(ctx, &layer, &feat, sc, first, pass, view, bound, &bEnd);
      if (NV_bIsError(m)) return m;
      if (bEnd) return NV_OK;
    }
  }
  return NV_OK;
}

// The paging protocol around the passes.
ERRORCODE eFind(MAPCONTEXT2* ctx, FEATURECONTEXT2* out, SEARCHCONTEXT2* sc, SINT first, const PASS& pass) {
  BOOL bFirstPass = TRUE;
  if (first == 1) {
    (void)ut_strcpy(reinterpret_cast<char*>(sc->ucValidString), VALID);
    if (pass.geometry != GEOMETRY_POINT) sc->sCriteria.usVALFLAG = 0;
  } else {
    // Compared over the field's six bytes only: a context never started may hold anything.
    if (std::memcmp(sc->ucValidString, VALID, sizeof VALID) != 0) return CH2_ERR_SEARCH_NOT_VALID;
    if (sc->iNearestIdx < sc->iNearestCount) {
      *out = sc->sNearestTable[sc->iNearestIdx++];
      return NV_OK;
    }
    if (sc->iNearestCount < CH2_NEAREST) return CH2_WARN_NO_MORE_FEATURES;
    bFirstPass = FALSE;
  }
  const ERRORCODE e = eSearchPass(ctx, sc, bFirstPass, pass);
  if (NV_bIsError(e)) return e;
  if (sc->iNearestCount == 0) return CH2_WARN_NO_MORE_FEATURES;
  *out = sc->sNearestTable[0];
  sc->iNearestIdx = 1;
  return e;
}

// ---- searches by id ----

bool bHasId(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat, UINT32* id) {
  ATTRIBUTEINFO2 a;
  if (ch2_GetSpecificAttribute(ctx, feat, &a, CH2_ATTR_UNIQID) != NV_OK || a.ucAttributeType != CH2_ATTR_UNSIGNED)
    return false;
  *id = a.uAttributeValue.ulUnsignedInteger;
  return true;
}

bool bMapTouches(const MAPHEADER2& h, SINT left, SINT bottom, SINT right, SINT top) {
  const SINT l = h.slLeftInMercatorMeters, b = h.slBottomInMercatorMeters;
  const SINT r = h.slRightInMercatorMeters, t = h.slTopInMercatorMeters;
  return ch2_CheckBoundingBoxesInMeters(left, bottom, right, top, l, b, r, t) != 0 ||
         ch2_CheckBoundingBoxesInMeters(l, b, r, t, left, bottom, right, top) != 0;
}

// A map context of the header whose metre view is the rectangle.
void vMapContext(SINT chartId, const MAPHEADER2& h, POINT lb, POINT rt, MAPCONTEXT2* ctx) {
  (void)ch2_ClearMapHeader(ctx);
  (void)ch2_ClearMapZoom(ctx);
  (void)ch2_ClearMapView(ctx);
  (void)ch2_ClearChartView(ctx);
  (void)ch2_SetMapHeader(ctx, &h);
  ctx->sRecordContext.sChartContext.ChartId = chartId;
  ctx->sMapView.sLeftBottomInMM = lb;
  ctx->sMapView.sRightTopInMM = rt;
}

// Calls visit(ctx, feat) for every feature of the map's layers until it
// returns true; true then.
template <class F>
bool bEachFeature(MAPCONTEXT2* ctx, SINT flags, F&& visit) {
  LAYERCONTEXT2 layer{};
  for (SINT firstLayer = 1; ch2_GetLayer(ctx, &layer, firstLayer) == NV_OK; firstLayer = 0) {
    FEATURECONTEXT2 feat{};
    while (ch2_GetFeature(ctx, &layer, &feat, flags) == NV_OK)
      if (visit(&feat)) return true;
  }
  return false;
}

ERRORCODE eFindById(SINT chartId, const MAPDIRECTORY2* dir, UINT32 id, bool bArea, POINT lb, POINT rt,
                    MAPCONTEXT2* ctx, FEATURECONTEXT2* feat) {
  for (SINT i = 0; i < dir->iNumOfMaps; ++i) {
    const MAPHEADER2& h = dir->sMapHeader[i];
    if (h.iChartDeviceId != chartId) continue;
    if (bArea && !bMapTouches(h, lb.x, lb.y, rt.x, rt.y)) continue;
    // Without an area the whole map is the view, so every spatial group is entered.
    const POINT vlb = bArea ? lb : POINT{h.slLeftInMercatorMeters, h.slBottomInMercatorMeters};
    const POINT vrt = bArea ? rt : POINT{h.slRightInMercatorMeters, h.slTopInMercatorMeters};
    vMapContext(chartId, h, vlb, vrt, ctx);
    const bool bFound = bEachFeature(ctx, bArea ? CH2_FILTER_VIEW : 0, [&](FEATURECONTEXT2* f) {
      UINT32 fid = 0;
      if (!bHasId(ctx, f, &fid) || fid != id) return false;
      *feat = *f;
      return true;
    });
    if (bFound) return NV_OK;
  }
  return CH2_WARN_NO_POINT_ID;
}

}  // namespace

ERRORCODE ch2_InitNearest(SEARCHCONTEXT2* sc, BOOL first) {
  sc->iNearestIdx = sc->iSameDistIdx = 0;
  if (first != FALSE) {
    sc->iNearestCount = 0;
    sc->iSameDistNum = 0;
    sc->fMaxDist = 0.0;
    return NV_OK;
  }
  // The matches handed out at the last distance of the full table: a tie at
  // that distance may go on into the next page. A feature's distance is the
  // same in every pass, so equality is exact.
  const FLOAT last = sc->fDistanceTable[CH2_NEAREST - 1];
  SINT atLast = 0;
  for (SINT i = 0; i < sc->iNearestCount; ++i) atLast += sc->fDistanceTable[i] == last ? 1 : 0;
  sc->iSameDistNum = last == sc->fMaxDist ? sc->iSameDistNum + atLast : atLast;
  sc->fMaxDist = last;
  sc->iNearestCount = 0;
  return NV_OK;
}

ERRORCODE ch2_AddNewNearest(SEARCHCONTEXT2* sc, BOOL first, DOUBLE distance, const FEATURECONTEXT2* feat) {
  if (first == FALSE) {
    // Handed out in an earlier pass: everything nearer than the last
    // distance, and at it as many as were handed out there, in walk order.
    if (distance < sc->fMaxDist) return NV_OK;
    if (distance == sc->fMaxDist && sc->iSameDistIdx < sc->iSameDistNum) {
      ++sc->iSameDistIdx;
      return NV_OK;
    }
  }
  if (sc->iNearestCount == CH2_NEAREST && !(distance < sc->fDistanceTable[CH2_NEAREST - 1])) return NV_OK;
  SINT at = 0;
  while (at < sc->iNearestCount && !(sc->fDistanceTable[at] > distance)) ++at;
  vStore(sc, at, distance, feat);
  return NV_OK;
}

SINT ch2_FeatureMatching(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat, const SEARCHCRITERIA2* c) {
  if (c->ucS57Type != 0 && c->ucS57Type != feat->sFeatureRecordInfo.ucS57Type) return 0;
  if (c->ulUNIQID != 0) {
    UINT32 id = 0;
    if (!bHasId(ctx, feat, &id) || id != c->ulUNIQID) return 0;
  }
  const SINT type = feat->usRecordTypeOfFeature;
  if (c->usVALFLAG == 0) return type == CH2_REC_SOUNDING || type == CH2_REC_SOUNDING_GROUP ? 0 : 1;
  if (c->usVALFLAG == 1) return type >= CH2_REC_POINT && type <= CH2_REC_POINT_GROUP ? 0 : 1;
  return 1;
}

ERRORCODE ch2_PointInsidePolygon(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, FEATURECONTEXT2* feat, const POINT* p,
                                 DOUBLE* result) {
  *result = OUTSIDE;
  VECTORCONTEXT2 vec{};
  bool bInside = false;
  ERRORCODE e = eRingParity(ctx, layer, feat, &vec, *p, &bInside);
  if (NV_bIsError(e) || !bInside) return e;
  // Further rings are holes.
  while (layer->usCurrentState != LAYERSTATE_ENDOF_RECORD2) {
    e = eRingParity(ctx, layer, feat, &vec, *p, &bInside);
    if (NV_bIsError(e) || bInside) return e;
  }
  *result = INSIDE;
  return e;
}

SINT ch2_CheckBoundingBoxesInMeters(SINT x1, SINT y1, SINT x2, SINT y2, SINT left, SINT bottom, SINT right,
                                    SINT top) {
  const SINT a = ch2_CheckPointAgainstRectInMeter(x1, y1, left, bottom, right, top);
  const SINT b = ch2_CheckPointAgainstRectInMeter(x2, y2, left, bottom, right, top);
  if (a == 0 && b == 0) return 2;
  if ((a & b) == 0) return 1;
  return x2 < x1 ? 1 : 0;  // a first box across 180 degrees
}

ERRORCODE ch2_FindPoint(MAPCONTEXT2* ctx, SINT layerCode, FEATURECONTEXT2* out, SEARCHCONTEXT2* sc, SINT first,
                        SINT viewFiltered, BOOL ignoreOnOff) {
  return eFind(ctx, out, sc, first, PASS{GEOMETRY_POINT, layerCode, nFlags(viewFiltered), ignoreOnOff, 0});
}

ERRORCODE ch2_FindLine(MAPCONTEXT2* ctx, SINT layerCode, FEATURECONTEXT2* out, SEARCHCONTEXT2* sc, SINT first,
                       SINT viewFiltered, BOOL ignoreOnOff, SINT mode) {
  return eFind(ctx, out, sc, first, PASS{GEOMETRY_LINE, layerCode, nFlags(viewFiltered), ignoreOnOff, mode});
}

ERRORCODE ch2_FindArea(MAPCONTEXT2* ctx, SINT layerCode, FEATURECONTEXT2* out, SEARCHCONTEXT2* sc, SINT first,
                       SINT viewFiltered, BOOL ignoreOnOff, SINT boxMode) {
  return eFind(ctx, out, sc, first, PASS{GEOMETRY_AREA, layerCode, nFlags(viewFiltered), ignoreOnOff, boxMode});
}

ERRORCODE ch2_FindPointByID(SINT chartId, const MAPDIRECTORY2* dir, UINT32 id, MAPCONTEXT2* ctx,
                            FEATURECONTEXT2* feat) {
  return eFindById(chartId, dir, id, false, POINT{0, 0}, POINT{0, 0}, ctx, feat);
}

ERRORCODE ch2_FindPointByIDInArea(SINT chartId, SINT left, SINT bottom, SINT right, SINT top,
                                  const MAPDIRECTORY2* dir, UINT32 id, MAPCONTEXT2* ctx, FEATURECONTEXT2* feat) {
  return eFindById(chartId, dir, id, true, POINT{left, bottom}, POINT{right, top}, ctx, feat);
}

ERRORCODE ch2_FindPointByMultipeIDsInArea(SINT chartId, SINT left, SINT bottom, SINT right, SINT top,
                                          const MAPDIRECTORY2* dir, const UINT32* ids, SINT nIds,
                                          IDSEARCHRESULT2* res) {
  UINT32 count = res->ulNoOfResults;
  for (UINT32 i = count; i < static_cast<UINT32>(CH2_NEAREST); ++i) {
    res->sMapContext[i] = MAPCONTEXT2{};
    res->sMapContext[i].sMapHeader.iChartDeviceId = chartId;
    res->sFeatureContext[i] = FEATURECONTEXT2{};
  }
  // The table holds ten entries, whatever the caller asks.
  const U64 wanted = static_cast<U64>(count) + static_cast<U64>(nIds > 0 ? nIds : 0);
  const UINT32 limit = wanted < static_cast<U64>(CH2_NEAREST) ? static_cast<UINT32>(wanted) : CH2_NEAREST;
  static_assert(sizeof(MAPCONTEXT2) < 8192, "a map context lives on the caller's stack");
  MAPCONTEXT2 ctx{};
  for (SINT m = 0; m < dir->iNumOfMaps && count < limit; ++m) {
    const MAPHEADER2& h = dir->sMapHeader[m];
    if (h.iChartDeviceId != chartId || !bMapTouches(h, left, bottom, right, top)) continue;
    vMapContext(chartId, h, POINT{left, bottom}, POINT{right, top}, &ctx);
    (void)bEachFeature(&ctx, CH2_FILTER_VIEW, [&](FEATURECONTEXT2* f) {
      UINT32 fid = 0;
      if (!bHasId(&ctx, f, &fid)) return false;
      for (SINT j = 0; j < nIds && count < limit; ++j) {
        if (ids[j] != fid) continue;
        res->sMapContext[count] = ctx;
        res->sFeatureContext[count] = *f;
        ++count;
      }
      return count >= limit;
    });
  }
  // Every entry written is counted, found before all ids were or not.
  res->ulNoOfResults = count;
  return count > 0 ? NV_OK : CH2_WARN_NO_POINT_ID;
}
