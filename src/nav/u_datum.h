// Map datums: conversion of latitude and longitude between WGS 84, in which
// every position of the system is kept, and the 30 datums the user may show
// positions in (setting SDTM), by the Molodensky shifts with the parameters of
// the datum tables. Pure and reentrant.
#pragma once

#include "runtime/l_types.h"

// The datum enumeration; only 0 to 29 carry parameters and form the user's
// list. The other values are kept for the datums of stored settings.
enum DATUM_PLANE : S32 {
  DATUM_WGS_84 = 0,
  DATUM_Chatham_1971 = 1,
  DATUM_European_1950_mean = 2,
  DATUM_European_1979_mean = 3,
  DATUM_Ireland_1965 = 4,
  DATUM_Ordnance_Survey_of_Great_Britain_36 = 5,
  DATUM_Rome_1940 = 6,
  DATUM_Australian_Geodetic_1966 = 7,
  DATUM_Australian_Geodetic_1984 = 8,
  DATUM_Swiss_CH_1903 = 9,
  DATUM_Bermuda_1957 = 10,
  DATUM_Cape_Canaveral_Mean = 11,
  DATUM_Geodetic_Datum_1949 = 12,
  DATUM_LC_5_Astro = 13,
  DATUM_North_American_1927_Alaska = 14,
  DATUM_North_American_1927_Bahamas = 15,
  DATUM_North_American_1927_Canada_Mean = 16,
  DATUM_North_American_1927_Canal_Zone = 17,
  DATUM_North_American_1927_Carribean = 18,
  DATUM_North_American_1927_Central_America = 19,
  DATUM_North_American_1927_Cuba = 20,
  DATUM_North_American_1927_Greenland = 21,
  DATUM_North_American_1927_Mean = 22,
  DATUM_North_American_1927_Mexico = 23,
  DATUM_North_American_1927_San_Salvador = 24,
  DATUM_North_American_1983 = 25,
  DATUM_Old_Hawaiian_Mean = 26,
  DATUM_Puerto_Rico = 27,
  DATUM_South_American_1969_Mean = 28,
  DATUM_Tokyo_Mean = 29,
  DATUM_Custom_Datum = 30,
  DATUM_Ghana = 63,
  DATUM_Montjong_Lowe = 89,
  DATUM_Sierra_Leone_1960 = 111,
  DATUM_Zanderij = 123,
  NO_MORE_DATUMS = 124,
};

// The datums with parameters: DATUM_WGS_84 to DATUM_Tokyo_Mean.
constexpr U32 DATUM_COUNT = 30;

enum ELLIPSOID : S32 {
  ELLIPSOID_WGS_84 = 0,
  ELLIPSOID_International = 1,
  ELLIPSOID_Modified_Airy = 2,
  ELLIPSOID_Airy = 3,
  ELLIPSOID_Australian_National = 4,
  ELLIPSOID_Bessel_1841 = 5,
  ELLIPSOID_Clarke_1866 = 6,
  ELLIPSOID_GRS_1980 = 7,
  ELLIPSOID_South_American_1969 = 8,
};

// WGS 84 minus the datum's ellipsoid (axis in metres, flattening times
// 10,000) and the shift of the datum's centre to WGS 84 (metres).
struct ELLIPSOID_DELTAS {
  double da;
  double df;
  double dx;
  double dy;
  double dz;
};

struct GEODETIC_DATUM {
  DATUM_PLANE datum;
  ELLIPSOID ellipsoid;
  ELLIPSOID_DELTAS deltas;
};

// The datum's table row: NO_MORE_DATUMS with zero shifts for a value without one.
[[nodiscard]] const GEODETIC_DATUM* U_DATUM_pFind(DATUM_PLANE dp);
// The datum's name as the user's list shows it, "" for a value without a row.
[[nodiscard]] const char* U_DATUM_pcName(DATUM_PLANE dp);

// WGS 84 degrees to datum dp; the output longitude folded into (-180, 180].
void WGS84_2_Datum(double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg, DATUM_PLANE dp);
// Datum dp degrees to WGS 84.
void Datum_2_WGS84(DATUM_PLANE dp, double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg);
