// STAND-IN for the chart library's conversion of a Mercator point to degrees,
// which recording playback uses for ILTD and ILND. The library is not built
// yet; this one converts on a sphere of the International ellipsoid's radius.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"

// Status of a chart-library operation; NV_OK for success.
typedef U32 ERRORCODE;
constexpr ERRORCODE NV_OK = 0x80000000u;
constexpr ERRORCODE NV_ERR_LATITUDE = 0x2001u;
constexpr ERRORCODE NV_ERR_LONGITUDE = 0x2002u;

// A position in degrees, north and east positive.
struct POSITION {
  double lat;
  double lon;
};

// Mercator metres (x longitude, y latitude) to degrees.
ERRORCODE nv_MeterToDegr(const POINT* m, POSITION* deg);
