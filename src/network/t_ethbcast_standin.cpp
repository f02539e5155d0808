// STAND-IN: the position a test set, read whole under a lock.
#include "network/t_ethbcast_standin.h"

#include <mutex>

namespace {

std::mutex s_Lock;
BOOLEAN s_bAvailable = FALSE;
float s_fLatitude = 0.0f;
float s_fLongitude = 0.0f;

}  // namespace

BOOLEAN T_ETHBCAST_bFetctNMEA2kPosition(float* pfLatitude, float* pfLongitude) {
  const std::lock_guard<std::mutex> lock(s_Lock);
  if (!s_bAvailable) return FALSE;
  *pfLatitude = s_fLatitude;
  *pfLongitude = s_fLongitude;
  return TRUE;
}

void T_ETHBCAST_vStandInSetPosition(BOOLEAN bAvailable, float fLatitude, float fLongitude) {
  const std::lock_guard<std::mutex> lock(s_Lock);
  s_bAvailable = bAvailable;
  s_fLatitude = fLatitude;
  s_fLongitude = fLongitude;
}
