// Datum table and the Molodensky shifts. The datum's ellipsoid is rebuilt
// from the WGS 84 constants and the table's differences, so the table needs
// no ellipsoid data of its own. WGS 84 to a datum subtracts the shifts taken
// at the WGS 84 position: one step, good to well under a metre.
#include "nav/u_datum.h"

#include <array>
#include <cmath>

namespace {

struct GEODETIC_POSITION {
  double lat;  // radians
  double lon;
  double alt;  // metres
};
struct POSITION_DELTAS {
  double d_phi;
  double d_lambda;
  double dh;
};
struct ELLIPSOID_SPEC {
  double EquatorialRadius;
  double eccentricitySquared;
  double flattening;
};
struct DATUM_INFO {
  ELLIPSOID_DELTAS deltas;
  ELLIPSOID_SPEC spec;
};

constexpr double WGS84_A = 6378137.0;
constexpr double WGS84_F = 0.00335281066474748;
constexpr double DEG_TO_RAD = 0.017453292519943295;
constexpr double RAD_TO_DEG = 57.29577951308232;

constexpr ELLIPSOID_DELTAS INTERNATIONAL(double dx, double dy, double dz) { return {-251, -0.14192702, dx, dy, dz}; }
constexpr ELLIPSOID_DELTAS CLARKE_1866(double dx, double dy, double dz) { return {-69.4, -0.37264639, dx, dy, dz}; }

// The datums in enumeration order, then the end row whose zero shifts serve
// any value without a row.
constexpr std::array<GEODETIC_DATUM, DATUM_COUNT + 1> GeodeticDatum = {{
    {DATUM_WGS_84, ELLIPSOID_WGS_84, {0, 0, 0, 0, 0}},
    {DATUM_Chatham_1971, ELLIPSOID_International, INTERNATIONAL(175, -38, 113)},
    {DATUM_European_1950_mean, ELLIPSOID_International, INTERNATIONAL(-87, -98, -121)},
    {DATUM_European_1979_mean, ELLIPSOID_International, INTERNATIONAL(-86, -98, -119)},
    {DATUM_Ireland_1965, ELLIPSOID_Modified_Airy, {796.811, 0.11960023, 506, -122, 611}},
    {DATUM_Ordnance_Survey_of_Great_Britain_36, ELLIPSOID_Airy, {573.604, 0.11960023, 375, -111, 431}},
    {DATUM_Rome_1940, ELLIPSOID_International, INTERNATIONAL(-225, -65, 9)},
    {DATUM_Australian_Geodetic_1966, ELLIPSOID_Australian_National, {-23, -0.00081204, -133, -48, 148}},
    {DATUM_Australian_Geodetic_1984, ELLIPSOID_Australian_National, {-23, -0.00081204, -134, -48, 149}},
    {DATUM_Swiss_CH_1903, ELLIPSOID_Bessel_1841, {739.845, 0.10037483, 674, 15, 405}},
    {DATUM_Bermuda_1957, ELLIPSOID_Clarke_1866, CLARKE_1866(-73, 213, 296)},
    {DATUM_Cape_Canaveral_Mean, ELLIPSOID_Clarke_1866, CLARKE_1866(-2, 151, 181)},
    {DATUM_Geodetic_Datum_1949, ELLIPSOID_International, INTERNATIONAL(84, -22, 209)},
    {DATUM_LC_5_Astro, ELLIPSOID_Clarke_1866, CLARKE_1866(42, 124, 147)},
    {DATUM_North_American_1927_Alaska, ELLIPSOID_Clarke_1866, CLARKE_1866(-5, 135, 172)},
    {DATUM_North_American_1927_Bahamas, ELLIPSOID_Clarke_1866, CLARKE_1866(-4, 154, 178)},
    {DATUM_North_American_1927_Canada_Mean, ELLIPSOID_Clarke_1866, CLARKE_1866(-10, 158, 187)},
    {DATUM_North_American_1927_Canal_Zone, ELLIPSOID_Clarke_1866, CLARKE_1866(0, 125, 201)},
    {DATUM_North_American_1927_Carribean, ELLIPSOID_Clarke_1866, CLARKE_1866(-3, 142, 183)},
    {DATUM_North_American_1927_Central_America, ELLIPSOID_Clarke_1866, CLARKE_1866(0, 125, 194)},
    {DATUM_North_American_1927_Cuba, ELLIPSOID_Clarke_1866, CLARKE_1866(-9, 152, 178)},
    {DATUM_North_American_1927_Greenland, ELLIPSOID_Clarke_1866, CLARKE_1866(11, 114, 195)},
    {DATUM_North_American_1927_Mean, ELLIPSOID_Clarke_1866, CLARKE_1866(-8, 160, 176)},
    {DATUM_North_American_1927_Mexico, ELLIPSOID_Clarke_1866, CLARKE_1866(-12, 130, 190)},
    {DATUM_North_American_1927_San_Salvador, ELLIPSOID_Clarke_1866, CLARKE_1866(1, 140, 165)},
    {DATUM_North_American_1983, ELLIPSOID_GRS_1980, {0, -0.00000016, 0, 0, 0}},
    {DATUM_Old_Hawaiian_Mean, ELLIPSOID_Clarke_1866, CLARKE_1866(61, -285, -181)},
    {DATUM_Puerto_Rico, ELLIPSOID_Clarke_1866, CLARKE_1866(11, 72, -101)},
    {DATUM_South_American_1969_Mean, ELLIPSOID_South_American_1969, {-23, -0.00081204, -57, 1, -41}},
    {DATUM_Tokyo_Mean, ELLIPSOID_Bessel_1841, {739.845, 0.10037483, -148, 507, 685}},
    {NO_MORE_DATUMS, ELLIPSOID_WGS_84, {0, 0, 0, 0, 0}},
}};
static_assert(GeodeticDatum.size() == 31);
static_assert(GeodeticDatum[DATUM_Tokyo_Mean].datum == DATUM_Tokyo_Mean);

constexpr std::array<const char*, DATUM_COUNT> s_apcNames = {
    "WGS 84 (Default)",        "Chatham 1971",           "European 1950 Mean",        "European 1979 Mean",
    "Ireland 1965",            "Ord. Surv. Gr. Brit. 36", "Rome 1940",                "Australian Geod. 1966",
    "Australian Geod. 1984",   "Swiss CH 1903",          "Bermuda 1957",              "Cape Canaveral Mean",
    "Geodetic Datum 1949",     "L.C. 5 Astro 1961",      "N American 1927 Alaska",    "N American 1927 Bahamas",
    "N American 1927 Canada",  "N American 1927 Canal",  "N American 1927 Carrib.",   "N American 1927 Central",
    "N American 1927 Cuba",    "N American 1927 Grnland", "N American 1927 Mean",     "N American 1927 Mexico",
    "N American 1927 San Salv.", "N American 1983",      "Old Hawaiian Mean",         "Puerto Rico",
    "S American 1969 Mean",    "Tokyo Mean",
};

// The datums whose positions are taken as WGS 84 unchanged.
bool bIdentity(DATUM_PLANE dp) {
  return dp == DATUM_WGS_84 || dp == DATUM_Ghana || dp == DATUM_Montjong_Lowe || dp == DATUM_Sierra_Leone_1960;
}

// Shifts from the datum to WGS 84 at a position given on the datum's ellipsoid.
void datum_Molodensky(const DATUM_INFO* pDatum, const GEODETIC_POSITION* pInput, POSITION_DELTAS* pOutput) {
  const ELLIPSOID_DELTAS& d = pDatum->deltas;
  const double a = WGS84_A - d.da;
  const double df = d.df / 10000.0;
  const double f = WGS84_F - df;
  const double e2 = (2.0 - f) * f;
  const double b = (1.0 - f) * a;
  const double sphi = std::sin(pInput->lat), cphi = std::cos(pInput->lat);
  const double slam = std::sin(pInput->lon), clam = std::cos(pInput->lon);
  const double w2 = 1.0 - e2 * sphi * sphi;
  const double rn = a / std::sqrt(w2);
  const double rm = a * (1.0 - e2) / (w2 * std::sqrt(w2));
  const double h = pInput->alt;
  pOutput->d_phi = (-sphi * clam * d.dx - sphi * slam * d.dy + cphi * d.dz + e2 * d.da * sphi * cphi * rn / a +
                    sphi * cphi * df * (rm * a / b + rn * b / a)) /
                   (rm + h);
  pOutput->d_lambda = (-slam * d.dx + clam * d.dy) / ((rn + h) * cphi);
  pOutput->dh = cphi * clam * d.dx + cphi * slam * d.dy + sphi * d.dz - d.da * a / rn + sphi * sphi * df * rn * b / a;
}

double dFoldLongitude(double dLon) {
  if (dLon > 180.0) dLon -= 360.0;
  if (dLon <= -180.0) dLon += 360.0;
  return dLon;
}

// dSign +1 adds the shifts (datum to WGS 84), -1 subtracts them.
void vConvert(DATUM_PLANE dp, double dLatDeg, double dLonDeg, double dSign, double* pLatDeg, double* pLonDeg) {
  if (bIdentity(dp)) {
    *pLatDeg = dLatDeg;
    *pLonDeg = dLonDeg;
    return;
  }
  const DATUM_INFO info = {U_DATUM_pFind(dp)->deltas, {}};
  const GEODETIC_POSITION in = {dLatDeg * DEG_TO_RAD, dLonDeg * DEG_TO_RAD, 0.0};
  POSITION_DELTAS shift{};
  datum_Molodensky(&info, &in, &shift);
  *pLatDeg = (in.lat + dSign * shift.d_phi) * RAD_TO_DEG;
  *pLonDeg = dFoldLongitude((in.lon + dSign * shift.d_lambda) * RAD_TO_DEG);
}

}  // namespace

const GEODETIC_DATUM* U_DATUM_pFind(DATUM_PLANE dp) {
  size_t i = 0;
  while (i < GeodeticDatum.size() - 1 && GeodeticDatum[i].datum != dp) ++i;
  return &GeodeticDatum[i];
}

const char* U_DATUM_pcName(DATUM_PLANE dp) {
  return dp >= 0 && static_cast<U32>(dp) < DATUM_COUNT ? s_apcNames[static_cast<size_t>(dp)] : "";
}

void WGS84_2_Datum(double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg, DATUM_PLANE dp) {
  vConvert(dp, WLatDeg, WLonDeg, -1.0, pLatDeg, pLonDeg);
}

void Datum_2_WGS84(DATUM_PLANE dp, double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg) {
  vConvert(dp, WLatDeg, WLonDeg, 1.0, pLatDeg, pLonDeg);
}
