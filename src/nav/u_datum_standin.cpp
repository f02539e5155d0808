// STAND-IN: positions are passed through unchanged.
#include "nav/u_datum_standin.h"

void WGS84_2_Datum(double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg, DATUM_PLANE) {
  *pLatDeg = WLatDeg;
  *pLonDeg = WLonDeg;
}
