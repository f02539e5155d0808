// Magnetic variation: the declination of the World Magnetic Model 2015 at a
// place and date, for the fix publication, the navigation update and the
// boat simulator. Pure and reentrant: all working arrays belong to the call,
// so the NMEA and navigation tasks may evaluate it at the same time.
#pragma once

#include "runtime/l_types.h"

// Declination in degrees, east positive, in (-180, 180]: alt in kilometres
// above the ellipsoid, lat and lon geodetic degrees (WGS 84), u32time seconds
// since 1970-01-01 UTC. Dates before 2015 use the epoch's field, dates after
// 2020 the field of 2020.0.
[[nodiscard]] double dMagneticVariation(double alt, double lat, double lon, U32 u32time);
