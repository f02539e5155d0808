// Types and status codes of the navigation maths: positions in Mercator
// metres (POINT, the interface's x/y pair) and in degrees (POSITION), the
// degree/minute/second form, range and bearing pairs, and the ERRORCODE
// results. Every module of the system that converts positions includes it.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"

// Status of a chart-library operation: NV_OK, a warning (top nibble 1: the
// work was done, callers go on) or an error (below 0x10000000).
typedef U32 ERRORCODE;

constexpr ERRORCODE NV_OK = 0x80000000u;
constexpr ERRORCODE NV_ERR_LATITUDE = 0x2001u;     // latitude out of range
constexpr ERRORCODE NV_ERR_LONGITUDE = 0x2002u;    // longitude out of range
constexpr ERRORCODE NV_ERR_MERCATOR = 0x2003u;     // Mercator point out of range
constexpr ERRORCODE NV_ERR_DISTANCE = 0x2004u;     // distance negative or above 21,600 NM
constexpr ERRORCODE NV_ERR_ANGLE = 0x2005u;        // angle or sexagesimal value out of range
constexpr ERRORCODE NV_ERR_RATE = 0x2006u;         // consumption rate zero
constexpr ERRORCODE NV_WARN_SPEED = 0x10002001u;   // speed too low
constexpr ERRORCODE NV_WARN_FAR = 0x10002002u;     // distance above 21,600 NM, result still given
constexpr ERRORCODE NV_WARN_SAME_POINT = 0x10002007u;  // the two points coincide

[[nodiscard]] constexpr BOOLEAN NV_bIsWarning(ERRORCODE e) { return (e >> 28) == 1u ? TRUE : FALSE; }
[[nodiscard]] constexpr BOOLEAN NV_bIsError(ERRORCODE e) { return e < 0x10000000u ? TRUE : FALSE; }

// Limits of the Mercator plane: half the equator's 40,076,600 m east-west, about
// 79.9 degrees north and south.
constexpr S32 NV_MAX_X = 20038300;
constexpr S32 NV_WORLD_X = 40076600;
constexpr S32 NV_MAX_Y = 15433198;
constexpr double NV_MAX_NM = 21600.0;

// A position in degrees, north and east positive.
struct POSITION {
  double lat;
  double lon;
};

// Degrees, minutes and seconds; each part carries the sign of the whole value.
struct GEOGRAPHIC {
  double latDeg;
  double latMin;
  double latSec;
  double lonDeg;
  double lonMin;
  double lonSec;
};

// A range in nautical miles and a bearing in degrees.
struct POLAR {
  double Range;
  double Bearing;
};
struct RANGE_BEARING {
  double range;
  double bearing;
};
static_assert(sizeof(POLAR) == sizeof(RANGE_BEARING));

struct TIME_TO_GO {
  S32 hours;
  U8 minutes;
  U8 seconds;
};
