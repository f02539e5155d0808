// The navigation update, once a second in the navigation task: it reads the
// fix, steps the simulator and the track, computes the navigation readouts
// (bearing, distance, cross-track error, closing speed, times to go and of
// arrival, course and speed made good), decides arrival, past waypoint, off
// course and drift for the navigation alarms, and refreshes the AIS alarms
// and the cursor's bearing and distance. Every result goes to settings.
#pragma once

#include "runtime/l_types.h"

void T_NAV_vHandleUpdateTimer();
// The millisecond clock when the zoom key went down (0: not held); the
// update turns a hold of 1.8 s into KZHD.
void T_NAV_vSetZoomKeyDownTime(U32 u32Milliseconds);
[[nodiscard]] U32 T_NAV_u32ZoomKeyDownTime();
