// Apparent wind: the vector sum of the true wind and the head wind of the
// boat's own motion, its angle in whole degrees.
#include "chartlib/nv_appwd.h"

#include <cmath>

#include "chartlib/nv_consts.h"

using namespace nv_consts;

ERRORCODE nv_CalcAppWind(double windAngle, double windSpeed, double heading, double boatSpeed, double* appSpeed,
                         double* appAngle, double* appDirection) {
  int a = std::isfinite(windAngle) ? static_cast<int>(std::fmod(windAngle, 360.0)) : 0;
  if (a > 180) a -= 360;
  if (windSpeed < EPSILON) {
    *appSpeed = boatSpeed;
    *appAngle = 0.0;
    *appDirection = heading;
    return NV_OK;
  }
  if (boatSpeed <= EPSILON) {
    *appSpeed = windSpeed;
    *appAngle = a;
    *appDirection = std::fmod(heading + 360.0 + a, 360.0);
    return NV_OK;
  }
  const double x = boatSpeed + windSpeed * std::cos(a * RAD_PER_DEG);
  const double y = windSpeed * std::sin(a * RAD_PER_DEG);
  *appSpeed = std::sqrt(x * x + y * y);
  double dAngle = a;
  if (x > EPSILON) {
    const int t = static_cast<int>(std::atan(y / x) * DEG_PER_RAD);
    if (a > 0 && t <= 0) {
      dAngle = t + 180;
    } else if (a < 0 && t >= 0) {
      dAngle = t - 180;
    } else {
      dAngle = t;
    }
  }
  *appAngle = dAngle;
  *appDirection = std::fmod(heading + 360.0 + dAngle, 360.0);
  return NV_OK;
}
