// The NMEA 2000 data views show only what the gateway relays: local values
// handed to them are dropped here.
#include "n2k/gui_update.h"

void GUI_UpdateData(FOURCHARID, const void*) {}
