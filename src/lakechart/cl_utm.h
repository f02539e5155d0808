// UTM conversions of the lake-chart engine. Everything on a card lies in UTM
// metres of the card's zone and hemisphere (from its set-up file); points are
// projected into that zone even when they lie in a neighbouring one, with the
// USGS Transverse Mercator series, and the inverse is refined by Newton steps
// against the forward projection. A hemisphere below 1 is south (10,000,000 m
// false northing), any other value north. LLTRAN.txt, when a card has one,
// holds a piecewise-affine correction of UTM points.
#pragma once

#include "lakechart/cl_types.h"

struct CL_ELLIPSOID {
  S32 s32Id;
  const char* pcName;
  double dEquatorialRadius;
  double dEccentricitySquared;
};
constexpr S32 CL_ELLIPSOIDS = 24;
extern const CL_ELLIPSOID ellipsoid[CL_ELLIPSOIDS];
constexpr S32 CL_WGS84 = 23;  // the row every conversion of the engine uses

// A point of two doubles: {longitude, latitude} or {easting, northing}.
struct CL_DPOINT {
  double x;
  double y;
};

constexpr S32 CL_ZONE_TEXT_SIZE = 16;  // "%d%c" and a zero

// Forward projection into zone s32Zone; the zone text names the zone and
// latitude band the point really lies in. FALSE (outputs not a number) for a
// latitude beyond +-90 or a value that is not a number.
[[nodiscard]] CL_BOOL LLtoUTM(S32 s32Ellipsoid, double dLat, double dLon, double* pdNorthing, double* pdEasting,
                              S32 s32Zone, char* pcZoneText, S32 s32Hemisphere);
// Inverse projection with refinement; FALSE (0, 0) for values that are not
// numbers or an unknown ellipsoid row.
[[nodiscard]] CL_BOOL UTMtoLL(S32 s32Ellipsoid, double dNorthing, double dEasting, S32 s32Zone, S32 s32Hemisphere,
                              double* pdLat, double* pdLon);
[[nodiscard]] char UTMLetterDesignator(double dLat);
// LLtoUTM with WGS-84; the zone number is read from the zone text. 0, or 1
// when the position cannot be projected.
[[nodiscard]] S32 Convert_Geodetic_To_UTM(double dLat, double dLon, S32 s32Zone, S32* ps32ZoneOut, char* pcIgnored,
                                          double* pdEasting, double* pdNorthing, S32 s32Hemisphere);
// {longitude, latitude} replaced by {easting, northing}, and back.
[[nodiscard]] CL_BOOL ConvertLatLontoUTM(CL_DPOINT* pPoint, S32 s32Zone, char* pcZoneText, S32 s32Hemisphere);
[[nodiscard]] CL_BOOL ConvertUTMtoLatLon(CL_DPOINT* pPoint, S32 s32Zone, S32 s32Hemisphere);

// Applies the correction of the card folder's LLTRAN.txt to a UTM point: the
// record loaded last when the point lies in it, else the record of the
// point's cell read from the file (bReload always reads it). A point outside
// the file's cells, a missing file or an unreadable record leaves the point.
void ConvertUTMtoLatLon_grid(CL_DPOINT* pPoint, CL_BOOL bReload);
// Forgets the loaded correction record (a new card starts).
void ClearUtmGridCorrection();
