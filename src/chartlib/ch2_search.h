// Feature search: the nearest point objects, the nearest lines and the
// areas around a position, handed out one per call from a ten-entry table
// that is refilled pass by pass, and the features of a unique id (attribute
// 191, uniqid). Called by the chart view's chart information (what lies at
// the cursor) and by the photo function; pure functions over the caller's
// map and search contexts.
//
// Paging: a call with first = 1 runs a pass over the map and returns the
// nearest match; later calls hand out the rest of the table, then run a
// further pass for the next ten, skipping the matches an earlier pass
// handed out: those nearer than the last of them, and at its distance as
// many as were handed out there. Equal distances keep the order the walk
// met them in, across pages too.
#pragma once

#include "chartlib/ch2_types.h"

constexpr SINT CH2_NEAREST = 10;  // matches per pass
constexpr UINT16 CH2_ATTR_UNIQID = 191;

typedef struct tag_searchcriteria2 {
  UCHAR ucS57Type;   // 0: any object type
  UINT32 ulUNIQID;   // 0: any; else the feature's uniqid
  UINT16 usVALFLAG;  // 0: no soundings; 1: no plain points; else all
  SLONG lLatitudeCoordinates;  // the search position, Mercator y and x
  SLONG lLongitudeCoordinates;
  FLOAT fMaxDistance;  // 0: unlimited
} SEARCHCRITERIA2;

typedef struct tag_searchcontext2 {
  UCHAR ucValidString[6];  // "VALID" once a search was started with it
  SEARCHCRITERIA2 sCriteria;
  FEATURECONTEXT2 sNearestTable[CH2_NEAREST];  // nearest first
  FLOAT fDistanceTable[CH2_NEAREST];
  FLOAT fMaxDist;    // the tenth distance of the previous pass
  SINT iNearestCount;  // matches held
  SINT iNearestIdx;    // matches handed out
  SINT iSameDistNum;   // matches at fMaxDist handed out in earlier passes
  SINT iSameDistIdx;   // of those, met again in this pass
} SEARCHCONTEXT2;

// Match i is the pair (sMapContext[i], sFeatureContext[i]).
typedef struct tag_idsearchresult2 {
  UINT32 ulNoOfResults;
  MAPCONTEXT2 sMapContext[CH2_NEAREST];
  FEATURECONTEXT2 sFeatureContext[CH2_NEAREST];
} IDSEARCHRESULT2;

// The searches (ctx with zoom and view set; layerCode 0: every layer of the
// geometry; viewFiltered 1: only features in the view and zoom range;
// ignoreOnOff TRUE: switched-off layers too). NV_OK with out the next match,
// CH2_WARN_NO_MORE_FEATURES when there is none, CH2_ERR_SEARCH_NOT_VALID for
// a continuation with a context that was never started.
// Points: rhumb-line distance in nautical miles.
ERRORCODE ch2_FindPoint(MAPCONTEXT2* ctx, SINT layerCode, FEATURECONTEXT2* out, SEARCHCONTEXT2* sc, SINT first,
                        SINT viewFiltered, BOOL ignoreOnOff);
// Lines: distance in view pixels, to the segments (mode 0) or the vertices.
ERRORCODE ch2_FindLine(MAPCONTEXT2* ctx, SINT layerCode, FEATURECONTEXT2* out, SEARCHCONTEXT2* sc, SINT first,
                       SINT viewFiltered, BOOL ignoreOnOff, SINT mode);
// Areas: boxMode 1 the first area, by its distance in nautical miles to the
// area's bounding box; else the areas that contain the position.
ERRORCODE ch2_FindArea(MAPCONTEXT2* ctx, SINT layerCode, FEATURECONTEXT2* out, SEARCHCONTEXT2* sc, SINT first,
                       SINT viewFiltered, BOOL ignoreOnOff, SINT boxMode);

ERRORCODE ch2_InitNearest(SEARCHCONTEXT2* sc, BOOL first);
ERRORCODE ch2_AddNewNearest(SEARCHCONTEXT2* sc, BOOL first, DOUBLE distance, const FEATURECONTEXT2* feat);
// 1 when the feature meets the criteria, else 0.
[[nodiscard]] SINT ch2_FeatureMatching(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat, const SEARCHCRITERIA2* c);
// Even-odd test of a point in view pixels against the area's outer ring and
// holes: *result 0.0 inside, -1.0 outside. Returns the last vector status.
ERRORCODE ch2_PointInsidePolygon(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, FEATURECONTEXT2* feat, const POINT* p,
                                 DOUBLE* result);
// 2 when both corners (x1, y1), (x2, y2) lie inside the rectangle, 0 when
// both lie beyond one of its sides (unless the first box crosses 180
// degrees, x2 < x1), else 1: the boxes may overlap.
[[nodiscard]] SINT ch2_CheckBoundingBoxesInMeters(SINT x1, SINT y1, SINT x2, SINT y2, SINT left, SINT bottom,
                                                  SINT right, SINT top);

// The first feature of the id in the chart's maps, every layer and feature
// (the spatial groups tested against the whole map): ctx and feat describe
// it; CH2_WARN_NO_POINT_ID when none carries it.
ERRORCODE ch2_FindPointByID(SINT chartId, const MAPDIRECTORY2* dir, UINT32 id, MAPCONTEXT2* ctx,
                            FEATURECONTEXT2* feat);
// The same over the maps that overlap the rectangle (Mercator metres), the
// features in it only.
ERRORCODE ch2_FindPointByIDInArea(SINT chartId, SINT left, SINT bottom, SINT right, SINT top,
                                  const MAPDIRECTORY2* dir, UINT32 id, MAPCONTEXT2* ctx, FEATURECONTEXT2* feat);
// Appends the features of the ids found in the rectangle to res, after its
// ulNoOfResults entries, never beyond ten; ulNoOfResults counts every entry
// written. NV_OK when res holds any, else CH2_WARN_NO_POINT_ID.
ERRORCODE ch2_FindPointByMultipeIDsInArea(SINT chartId, SINT left, SINT bottom, SINT right, SINT top,
                                          const MAPDIRECTORY2* dir, const UINT32* ids, SINT nIds,
                                          IDSEARCHRESULT2* res);
