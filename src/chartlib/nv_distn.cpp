// Rhumb-line distance, time to go and fuel use.
#include "chartlib/nv_distn.h"

#include <climits>
#include <cmath>

#include "chartlib/nv_consts.h"

using namespace nv_consts;

ERRORCODE nv_CalcDistance(const POSITION* a, const POSITION* b, double angle, double* nm) {
  ERRORCODE e = NV_OK;
  if (!(std::fabs(a->lat) <= 80.0) || !(std::fabs(b->lat) <= 80.0)) {
    e = NV_ERR_LATITUDE;
  } else if (!(std::fabs(a->lon) <= 180.0) || !(std::fabs(b->lon) <= 180.0)) {
    e = NV_ERR_LONGITUDE;
  } else if (!(std::fabs(angle) <= 360.0)) {
    e = NV_ERR_ANGLE;
  }
  if (e != NV_OK) {
    *nm = 0.0;
    return e;
  }
  if (std::fabs(std::fabs(angle - 180.0) - 90.0) > 5.0) {
    // Away from east and west: the latitude difference over the course's cosine.
    *nm = std::fabs((b->lat - a->lat) * 60.0 / std::cos(angle * RAD_PER_DEG));
    return NV_OK;
  }
  auto fnTo360 = [](double d) {
    const double r = std::fmod(d, 360.0);
    return r < 0.0 ? r + 360.0 : r;
  };
  double dLon = std::fmod(fnTo360(b->lon) - fnTo360(a->lon), 360.0);
  if (dLon > 180.0) {
    dLon -= 360.0;
  } else if (dLon < -180.0) {
    dLon += 360.0;
  }
  *nm = std::fabs(dLon * 60.0 / std::sin(angle * RAD_PER_DEG) * std::cos((a->lat + b->lat) * HALF_RAD_PER_DEG));
  return NV_OK;
}

ERRORCODE nv_CalcTimeToGo(const double* nm, double speed, TIME_TO_GO* out) {
  *out = {0, 0, 0};
  if (!(std::fabs(speed) >= 0.1)) return NV_WARN_SPEED;
  if (*nm < 0.0) return NV_ERR_DISTANCE;
  if (*nm <= EPSILON) return NV_OK;
  const double dHours = *nm / std::fabs(speed);
  // Beyond the hours an S32 holds the time saturates rather than wraps.
  const double dWhole = std::floor(dHours);
  if (dWhole >= static_cast<double>(INT_MAX)) {
    out->hours = INT_MAX;
    return NV_WARN_FAR;
  }
  S32 s32Hours = static_cast<S32>(dWhole);
  const double dMinutes = (dHours - dWhole) * 60.0;
  S32 s32Minutes = static_cast<S32>(dMinutes);
  S32 s32Seconds = static_cast<S32>((dMinutes - s32Minutes) * 60.0);
  if (s32Seconds >= 60) {
    s32Seconds = 0;
    ++s32Minutes;
  }
  // A minute carried out of the seconds can make a full hour.
  if (s32Minutes >= 60 && s32Hours < INT_MAX) {
    s32Minutes = 0;
    ++s32Hours;
  }
  out->hours = s32Hours;
  out->minutes = static_cast<U8>(s32Minutes);
  out->seconds = static_cast<U8>(s32Seconds);
  return *nm > NV_MAX_NM ? NV_WARN_FAR : NV_OK;
}

ERRORCODE nv_DieselConsumption(double nm, double speed, double rate, double* out) {
  if (nm < 0.0) {
    *out = 0.0;
    return NV_ERR_DISTANCE;
  }
  const bool bSpeed = std::fabs(speed) >= EPSILON;
  if (rate < EPSILON && bSpeed) {
    *out = 0.0;
    return NV_ERR_RATE;
  }
  // Without a usable speed no amount can be given: 0 with the warning.
  *out = bSpeed ? std::floor(0.5 + rate * 0.19 * nm / std::fabs(speed)) : 0.0;
  if (nm > NV_MAX_NM) return NV_WARN_FAR;
  return bSpeed ? NV_OK : NV_WARN_SPEED;
}
