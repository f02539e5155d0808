// STAND-IN: spherical Mercator, radius 6,378,388 m.
#include "chartlib/nv_conv_standin.h"

#include <cmath>

namespace {
constexpr double EARTH_RADIUS = 6378388.0;
constexpr double DEG_PER_RAD = 180.0 / M_PI;
constexpr S32 MAX_X = 20038300;
constexpr S32 MAX_Y = 15433198;
}  // namespace

ERRORCODE nv_MeterToDegr(const POINT* m, POSITION* deg) {
  if (m->y < -MAX_Y || m->y > MAX_Y) {
    deg->lat = 0.0;
    return NV_ERR_LATITUDE;
  }
  deg->lat = (2.0 * std::atan(std::exp(m->y / EARTH_RADIUS)) - M_PI / 2.0) * DEG_PER_RAD;
  if (m->x < -MAX_X || m->x > MAX_X) {
    deg->lon = 0.0;
    return NV_ERR_LONGITUDE;
  }
  deg->lon = m->x / EARTH_RADIUS * DEG_PER_RAD;
  return NV_OK;
}
