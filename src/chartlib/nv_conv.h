// Position conversions of the chart library: degrees to and from the Mercator
// metres in which the whole system stores positions (sphere of the
// International ellipsoid's radius, latitude corrected for its flattening),
// degree/minute/second forms, and the fixed unit factors. Pure functions,
// callable from any task. The literal constants, not more exact ones, define
// the results: every stored position was made with them.
#pragma once

#include "chartlib/nv_types.h"

// |lat| above 80 (or not a number): y = 0, x kept, NV_ERR_LATITUDE. |lon|
// above 180: x = 0, y written, NV_ERR_LONGITUDE.
ERRORCODE nv_DegrToMeter(const POSITION* deg, POINT* m);
// y outside +-15,433,198: lat = 0, lon kept, NV_ERR_LATITUDE. x outside
// +-20,038,300: lon = 0, lat written, NV_ERR_LONGITUDE.
ERRORCODE nv_MeterToDegr(const POINT* m, POSITION* deg);
ERRORCODE nv_GeographicToMeters(POINT* m, const GEOGRAPHIC* g);
// Nothing is written after an error; seconds are always 0.
ERRORCODE nv_MetersToGeographic(const POINT* m, GEOGRAPHIC* g);
// Sexagesimal to decimal degrees; any negative part makes the whole negative.
ERRORCODE nv_SessToDecm(S32 deg, S32 min, S32 sec, double* out);
// An x coordinate mapped into [0, 40,076,600], for rectangles across 180 degrees.
[[nodiscard]] S32 nv_AllAround(S32 x);

// Unit factors; a non-zero flag converts the first-named unit to the second
// for the first two and the second-named to the first for the others, as
// their names read: feet to metres, fathoms to metres, kilometres to NM,
// statute to nautical miles, litres to gallons.
[[nodiscard]] double nv_FeetMeters(double x, S32 flag);
[[nodiscard]] double nv_FathomsMeters(double x, S32 flag);
[[nodiscard]] double nv_NMilesKilometers(double x, S32 flag);
[[nodiscard]] double nv_NMilesTMiles(double x, S32 flag);
[[nodiscard]] double nv_LitersGallons(double x, S32 flag);
