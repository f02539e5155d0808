// Update hook of the NMEA 2000 data views for values the unit produces
// itself (the NMEA task's own GPS data). The views take nothing from it.
#pragma once

#include "runtime/h_database.h"

void GUI_UpdateData(FOURCHARID key, const void* pvValue);
