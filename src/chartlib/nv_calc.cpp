// Angles, rhumb courses, range and bearing, mid-points and polar offsets.
#include "chartlib/nv_calc.h"

#include <array>
#include <cmath>

#include "chartlib/nv_consts.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_distn.h"

using namespace nv_consts;

namespace {

// Length of a minute of longitude over one of latitude, for whole degrees of
// latitude 0 to 87 (only 0 to 80 are reached).
constexpr std::array<double, 88> KlatTable = {
    1.0015, 1.0013, 1.0008, 0.9999, 0.9988, 0.9974, 0.9957, 0.9936, 0.9913, 0.9886, 0.9857, 0.9824, 0.9789,
    0.975,  0.9709, 0.9664, 0.9617, 0.9567, 0.9513, 0.9457, 0.9398, 0.9336, 0.9271, 0.9204, 0.9133, 0.906,
    0.8984, 0.8905, 0.8824, 0.8739, 0.8653, 0.8563, 0.8471, 0.8376, 0.8279, 0.8179, 0.8077, 0.7973, 0.7866,
    0.7756, 0.7644, 0.753,  0.7414, 0.7295, 0.7174, 0.7051, 0.6926, 0.6799, 0.6669, 0.6538, 0.6405, 0.6269,
    0.6132, 0.5993, 0.5852, 0.571,  0.5565, 0.542,  0.5272, 0.5123, 0.4972, 0.482,  0.4666, 0.4511, 0.4355,
    0.4197, 0.4038, 0.3878, 0.3716, 0.3554, 0.339,  0.3226, 0.306,  0.2894, 0.2726, 0.2558, 0.2389, 0.222,
    0.2049, 0.1878, 0.1707, 0.1535, 0.1362, 0.1189, 0.1016, 0.0842, 0.0668, 0.0493,
};
static_assert(KlatTable.size() == 88);

// Checks of a Mercator point as the course and polar operations make them.
constexpr S32 MAX_Y_LOOSE = NV_MAX_Y + 1;

bool bOffPlane(const POINT* p) { return std::abs(p->y) > MAX_Y_LOOSE || std::abs(p->x) > NV_MAX_X; }

}  // namespace

double nv_RoundTo360(double a) {
  double b = std::fmod(a, 360.0);
  if (b < 0.0) b += 360.0;
  // A tiny negative remainder rounds to 360 when moved up; the range is [0, 360).
  return b >= 360.0 ? 0.0 : b;
}

double nv_Coangle(double a) {
  const double b = std::fmod(a, 360.0);
  if (b > 180.0) return b - 360.0;
  if (b < -180.0) return b + 360.0;
  return b;
}

double nv_MagHead(double trueHead, double variation) { return nv_RoundTo360(trueHead - variation); }
double nv_TrueHead(double magHead, double variation) { return nv_RoundTo360(variation + magHead); }

ERRORCODE nv_RouteAngle(const POINT* from, const POINT* to, double* angle) {
  if (bOffPlane(from) || bOffPlane(to)) {
    *angle = 0.0;
    return NV_ERR_MERCATOR;
  }
  double dx = static_cast<double>(to->x) - from->x;
  if (std::fabs(dx) > NV_MAX_X) dx = dx > 0.0 ? std::fabs(dx) - NV_WORLD_X : NV_WORLD_X - std::fabs(dx);
  const double dy = static_cast<double>(to->y) - from->y;
  if (std::fabs(dy) < EPSILON) {
    if (std::fabs(dx) < EPSILON) {
      *angle = 0.0;
      return NV_WARN_SAME_POINT;
    }
    *angle = dx > EPSILON ? 90.0 : 270.0;
    return NV_OK;
  }
  double t = std::atan(dx / dy);
  if (dy < EPSILON) {
    t += PI;
  } else if (t < EPSILON) {
    t += TWO_PI;
  }
  *angle = nv_RoundTo360(t * DEG_PER_RAD);
  return NV_OK;
}

ERRORCODE nv_GeoRouteAngle(const POSITION* from, const POSITION* to, double* angle) {
  POINT a{}, b{};
  ERRORCODE e = nv_DegrToMeter(from, &a);
  if (e == NV_OK) e = nv_DegrToMeter(to, &b);
  if (e != NV_OK) {
    *angle = 0.0;
    return e;
  }
  return nv_RouteAngle(&a, &b, angle);
}

ERRORCODE nv_ExpOfTwo(S32 x, S32* out) {
  *out = x < 1 ? 0 : static_cast<S32>(std::floor(0.5 + std::log(static_cast<double>(x)) * 1.4426950420544162));
  return NV_OK;
}

ERRORCODE nv_CalcRngBrg(const POINT* a, const POINT* b, double variation, RANGE_BEARING* out) {
  if (std::fabs(variation) > 360.0) return NV_ERR_ANGLE;
  double dAngle = 0.0;
  ERRORCODE e = nv_RouteAngle(a, b, &dAngle);
  if (NV_bIsError(e)) return e;
  POSITION pa{}, pb{};
  e = nv_MeterToDegr(a, &pa);
  if (e == NV_OK) e = nv_MeterToDegr(b, &pb);
  if (e != NV_OK) return e;
  double dRange = 0.0;
  e = nv_CalcDistance(&pa, &pb, dAngle, &dRange);
  if (e != NV_OK) return e;
  out->range = dRange;
  double dBearing = std::fmod(dAngle - variation, 360.0);
  if (dBearing < 0.0) dBearing += 360.0;
  out->bearing = dBearing;
  return NV_OK;
}

ERRORCODE nv_MiddlePosition(const POSITION* a, const POSITION* b, POSITION* mid) {
  if (!(std::fabs(a->lat) <= 80.0) || !(std::fabs(b->lat) <= 80.0)) return NV_ERR_LATITUDE;
  if (!(std::fabs(a->lon) <= 180.0) || !(std::fabs(b->lon) <= 180.0)) return NV_ERR_LONGITUDE;
  mid->lat = (a->lat + b->lat) / 2.0;
  const bool bSidesDiffer = (a->lon > EPSILON) != (b->lon > EPSILON);
  if (bSidesDiffer && std::fabs(a->lon) + std::fabs(b->lon) > 180.0) {
    mid->lon = nv_Coangle((nv_RoundTo360(a->lon) + nv_RoundTo360(b->lon)) / 2.0);
  } else {
    mid->lon = (a->lon + b->lon) / 2.0;
  }
  return NV_OK;
}

ERRORCODE nv_MiddleMMPosition(const POINT* a, const POINT* b, POINT* mid) {
  POSITION pa{}, pb{}, pm{};
  ERRORCODE e = nv_MeterToDegr(a, &pa);
  if (e == NV_OK) e = nv_MeterToDegr(b, &pb);
  if (e != NV_OK) return e;
  e = nv_MiddlePosition(&pa, &pb, &pm);
  if (e != NV_OK) return e;
  return nv_DegrToMeter(&pm, mid);
}

ERRORCODE nv_PolarToGeographic(POINT origin, POLAR polar, POINT* out) {
  if (std::abs(origin.y) > MAX_Y_LOOSE) return NV_ERR_LATITUDE;
  if (std::abs(origin.x) > NV_MAX_X) return NV_ERR_LONGITUDE;
  if (!(std::fabs(polar.Bearing) <= 360.0)) return NV_ERR_ANGLE;
  if (!(polar.Range >= 0.0 && polar.Range <= NV_MAX_NM)) return NV_ERR_DISTANCE;
  POSITION p0{};
  const ERRORCODE e = nv_MeterToDegr(&origin, &p0);
  if (e != NV_OK) return e;
  // A bearing of a whole turn lands in the first quadrant: due north.
  const int nQuadrant = static_cast<int>(std::fabs(polar.Bearing / 90.0)) % 4;
  const double dA = std::fabs(std::fabs(polar.Bearing - 180.0) - 90.0) * RAD_PER_DEG;
  const double dD = polar.Range / 60.0;
  const double dDLat = dD * std::sin(dA);
  const double dLat = (nQuadrant == 0 || nQuadrant == 3) ? p0.lat + dDLat : p0.lat - dDLat;
  const double dDLon = dD * std::cos(dA) / std::cos((dLat + p0.lat) * HALF_RAD_PER_DEG);
  const double dLon = (nQuadrant == 0 || nQuadrant == 1) ? p0.lon + dDLon : p0.lon - dDLon;
  const POSITION p = {dLat, nv_Coangle(dLon)};
  return nv_DegrToMeter(&p, out);
}

ERRORCODE nv_CenteredSquare(POINT centre, double halfSideNM, POINT* lowerLeft, POINT* upperRight) {
  if (std::abs(centre.y) > MAX_Y_LOOSE) return NV_ERR_LATITUDE;
  if (std::abs(centre.x) > NV_MAX_X) return NV_ERR_LONGITUDE;
  if (!(halfSideNM >= 0.0 && halfSideNM <= NV_MAX_NM)) return NV_ERR_DISTANCE;
  POSITION c{};
  ERRORCODE e = nv_MeterToDegr(&centre, &c);
  if (e != NV_OK) return e;
  const double d = halfSideNM / 60.0;
  const POSITION ll = {c.lat - d, nv_Coangle(c.lon - d)};
  const POSITION ur = {c.lat + d, nv_Coangle(c.lon + d)};
  e = nv_DegrToMeter(&ll, lowerLeft);
  if (e == NV_OK) e = nv_DegrToMeter(&ur, upperRight);
  return e;
}

ERRORCODE nv_DistCorrection(double lat, double* k) {
  if (!(std::fabs(lat) <= 80.0)) {
    *k = 0.0;
    return NV_ERR_LATITUDE;
  }
  *k = KlatTable[static_cast<U16>(std::fabs(lat) + 0.5)];
  return NV_OK;
}
