// Rhumb-line distance along a given course, time to go and fuel use. Pure
// functions, callable from any task.
#pragma once

#include "chartlib/nv_types.h"

// Rhumb-line distance in NM from a to b along the course angle (degrees):
// by the latitude difference, or by the longitude difference when the course
// lies within 5 degrees of east or west. 0 with an error for a latitude
// beyond 80, a longitude beyond 180 or an angle beyond 360.
ERRORCODE nv_CalcDistance(const POSITION* a, const POSITION* b, double angle, double* nm);
// Time to travel nm nautical miles at speed knots: NV_WARN_SPEED (zero time)
// below 0.1 kn, NV_WARN_FAR with the time above 21,600 NM.
ERRORCODE nv_CalcTimeToGo(const double* nm, double speed, TIME_TO_GO* out);
// Fuel for nm nautical miles at speed knots and a consumption rate.
ERRORCODE nv_DieselConsumption(double nm, double speed, double rate, double* out);
