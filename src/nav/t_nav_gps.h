// The set-up the navigation task makes once a GPS has been detected: the
// chart views and their info layers, the Nav and Chart tabs with the
// navigation, chart, time and alarm items, the express menus of the chart
// panes, the info-box keys, MARK and GO TO, and the one-second timer. A
// repeat issues the registrations again; the tabs and the timer are made once.
// Navigation task only.
#pragma once

#include "runtime/l_types.h"

void T_NAV_vHandleGPSDetected();

// Tests: forget the tabs and the one-second timer (the kernel's timer table
// was reset) so that the next detection makes them again.
void T_NAV_GPS_vTestReset();
