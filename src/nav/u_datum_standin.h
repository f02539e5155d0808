// STAND-IN for the navigation core's map datums, which recording playback
// uses to show a played position in the user's datum (SDTM). The datum
// tables are not built yet: every datum reads as WGS 84.
#pragma once

#include "runtime/l_types.h"

enum DATUM_PLANE : S32 {
  DATUM_WGS_84 = 0,
};

// WGS 84 degrees to datum dp.
void WGS84_2_Datum(double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg, DATUM_PLANE dp);
