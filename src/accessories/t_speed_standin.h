// STAND-IN for the speed task, until the paddle wheel and the trip log are
// built: it publishes its mailbox (M_SPEED under TSPD) and, once a second
// after the run command, the trip-log speed ISPD that the speed readouts and
// the NMEA output read. With a GPS that speed is the speed over ground ISOG,
// as the trip log takes it; without one nothing is written and ISPD expires.
#pragma once

#include "runtime/l_types.h"

void T_SPEED_vMain();  // task entry

// The once-a-second work: ISOG, while valid, becomes ISPD (priority 2,
// D_SPEED, time-out 2 s). Nothing before the run command or in playback,
// whose player writes ISPD itself.
void T_SPEED_vPollSensor();

// TRUE from the task's start until its thread has ended.
[[nodiscard]] BOOLEAN T_SPEED_bStandInRunning();
// Tests: the run command and the timer forgotten, as at process start (the
// timer table is reset with it).
void T_SPEED_vTestReset();
