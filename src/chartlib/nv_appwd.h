// Apparent wind from the true wind and the boat's motion. Pure; any task.
#pragma once

#include "chartlib/nv_types.h"

// windAngle relative to the bow (degrees), speeds in one unit, heading in
// degrees true; gives the apparent speed, its angle to the bow and its
// direction.
ERRORCODE nv_CalcAppWind(double windAngle, double windSpeed, double heading, double boatSpeed, double* appSpeed,
                         double* appAngle, double* appDirection);
