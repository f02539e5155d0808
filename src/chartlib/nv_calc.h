// Angles, rhumb-line courses, range and bearing, mid-points, polar offsets and
// the chart grid's longitude factor. Courses between two Mercator points are
// rhumb lines; east-west differences take the shorter way round the world.
// Pure functions, callable from any task.
#pragma once

#include "chartlib/nv_types.h"

// [0, 360).
[[nodiscard]] double nv_RoundTo360(double a);
// (-180, 180] for any angle within one turn of it.
[[nodiscard]] double nv_Coangle(double a);
[[nodiscard]] double nv_MagHead(double trueHead, double variation);
[[nodiscard]] double nv_TrueHead(double magHead, double variation);

// Rhumb course from one Mercator point to another, 0 to 360; NV_ERR_MERCATOR
// (angle 0) for a point off the plane, NV_WARN_SAME_POINT (angle 0) for
// coinciding points.
ERRORCODE nv_RouteAngle(const POINT* from, const POINT* to, double* angle);
ERRORCODE nv_GeoRouteAngle(const POSITION* from, const POSITION* to, double* angle);
// The exponent of the nearest power of two (0 below 1).
ERRORCODE nv_ExpOfTwo(S32 x, S32* out);

// Range in NM and bearing (the course minus the variation) between two points.
ERRORCODE nv_CalcRngBrg(const POINT* a, const POINT* b, double variation, RANGE_BEARING* out);
ERRORCODE nv_MiddlePosition(const POSITION* a, const POSITION* b, POSITION* mid);
ERRORCODE nv_MiddleMMPosition(const POINT* a, const POINT* b, POINT* mid);
// The end of a rhumb line of the polar's range (0 to 21,600 NM) and bearing
// (within +-360) from the origin.
ERRORCODE nv_PolarToGeographic(POINT origin, POLAR polar, POINT* out);
// Corners of a square of half side halfSideNM around a point (the same
// degree offset east-west as north-south).
ERRORCODE nv_CenteredSquare(POINT centre, double halfSideNM, POINT* lowerLeft, POINT* upperRight);
// Length of a minute of longitude relative to one of latitude, by whole degree.
ERRORCODE nv_DistCorrection(double lat, double* k);
