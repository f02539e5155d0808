// Recorded-ping reader task (task 60): drives the replay of a sonar
// recording for ever; all its waiting is inside the replay step.
#pragma once

void T_READ_RECORD_PINGDATA_vMain();
