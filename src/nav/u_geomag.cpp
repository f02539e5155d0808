// Spherical-harmonic synthesis of the magnetic model to degree 12: geodetic
// position to geocentric spherical coordinates on the WGS 84 ellipsoid,
// Schmidt semi-normalised associated Legendre functions by recursion, the
// field's north and east components and their angle. One call evaluates one
// position; nothing is kept between calls.
#include "nav/u_geomag.h"

#include <algorithm>
#include <cmath>

#include "generated/g_wmm2015.h"

namespace {

constexpr int N = WMM_MAX_DEGREE + 1;
constexpr double DEG_TO_RAD = 0.017453292519944444;
constexpr double RAD_TO_DEG = 57.29577951307855;
constexpr double SECONDS_PER_JULIAN_YEAR = 31557600.0;
constexpr double YEARS_1970_TO_EPOCH = 45.0;
constexpr double MODEL_YEARS = 5.0;
constexpr double A2 = 40680631.59076899;  // WGS 84 semi-major axis squared, km^2
constexpr double B2 = 40408299.98408706;  // semi-minor axis squared
constexpr double C2 = A2 - B2;
constexpr double A4 = A2 * A2;
constexpr double C4 = A4 - B2 * B2;
constexpr double REFERENCE_RADIUS = 6371.2;

// Recursion factors k(m, n) = ((n-1)^2 - m^2) / ((2n-1)(2n-3)), with k(1, 1) 0.
struct RECURSION {
  double k[N][N] = {};
  constexpr RECURSION() {
    for (int n = 2; n < N; ++n) {
      for (int m = 0; m <= n; ++m) {
        k[m][n] = static_cast<double>((n - 1) * (n - 1) - m * m) / static_cast<double>((2 * n - 1) * (2 * n - 3));
      }
    }
  }
};
constexpr RECURSION s_Recursion;

}  // namespace

double dMagneticVariation(double alt, double lat, double lon, U32 u32time) {
  const double dt = std::clamp(u32time / SECONDS_PER_JULIAN_YEAR - YEARS_1970_TO_EPOCH, 0.0, MODEL_YEARS);

  const double rlon = lon * DEG_TO_RAD, rlat = lat * DEG_TO_RAD;
  const double srlat = std::sin(rlat), crlat = std::cos(rlat);
  const double srlat2 = srlat * srlat, crlat2 = crlat * crlat;

  // Geodetic to geocentric spherical: cosine and sine of the colatitude, the
  // radius, and the rotation between the two frames.
  const double q = std::sqrt(A2 - C2 * srlat2);
  const double q1 = alt * q;
  const double q2 = ((q1 + A2) / (q1 + B2)) * ((q1 + A2) / (q1 + B2));
  const double ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
  const double st = std::sqrt(std::max(0.0, 1.0 - ct * ct));
  const double r = std::sqrt(alt * alt + 2.0 * q1 + (A4 - C4 * srlat2) / (q * q));
  const double d = std::sqrt(A2 * crlat2 + B2 * srlat2);
  const double ca = (alt + d) / r;
  const double sa = C2 * crlat * srlat / (r * d);

  double sp[N], cp[N];
  sp[0] = 0.0;
  cp[0] = 1.0;
  sp[1] = std::sin(rlon);
  cp[1] = std::cos(rlon);
  for (int m = 2; m < N; ++m) {
    sp[m] = sp[1] * cp[m - 1] + cp[1] * sp[m - 1];
    cp[m] = cp[1] * cp[m - 1] - sp[1] * sp[m - 1];
  }

  double p[N][N] = {}, dp[N][N] = {}, pp[N] = {};
  p[0][0] = 1.0;
  pp[0] = 1.0;
  const double aor = REFERENCE_RADIUS / r;
  double ar = aor * aor;
  double br = 0.0, bt = 0.0, bp = 0.0, bpp = 0.0;
  for (int n = 1; n < N; ++n) {
    ar *= aor;
    for (int m = 0; m <= n; ++m) {
      if (n == m) {
        p[m][n] = st * p[m - 1][n - 1];
        dp[m][n] = st * dp[m - 1][n - 1] + ct * p[m - 1][n - 1];
      } else if (n == 1) {
        p[m][n] = ct * p[m][n - 1];
        dp[m][n] = ct * dp[m][n - 1] - st * p[m][n - 1];
      } else {
        const double p2 = m > n - 2 ? 0.0 : p[m][n - 2];
        const double dp2 = m > n - 2 ? 0.0 : dp[m][n - 2];
        p[m][n] = ct * p[m][n - 1] - s_Recursion.k[m][n] * p2;
        dp[m][n] = ct * dp[m][n - 1] - st * p[m][n - 1] - s_Recursion.k[m][n] * dp2;
      }
      const double g = g_adWmmMain[m][n] + dt * g_adWmmSecular[m][n];
      const double h = m == 0 ? 0.0 : g_adWmmMain[n][m - 1] + dt * g_adWmmSecular[n][m - 1];
      const double temp1 = g * cp[m] + h * sp[m];
      const double temp2 = g * sp[m] - h * cp[m];
      const double par = ar * p[m][n];
      bt -= ar * temp1 * dp[m][n];
      bp += m * temp2 * par;
      br += (n + 1) * temp1 * par;
      // At a geographic pole the east component needs its own recursion.
      if (st == 0.0 && m == 1) {
        pp[n] = n == 1 ? pp[n - 1] : ct * pp[n - 1] - s_Recursion.k[m][n] * pp[n - 2];
        bpp += m * temp2 * ar * pp[n];
      }
    }
  }
  bp = st == 0.0 ? bpp : bp / st;

  // Back to the geodetic frame: north and east components.
  const double bx = -bt * ca - br * sa;
  const double by = bp;
  return std::atan2(by, bx) * RAD_TO_DEG;
}
