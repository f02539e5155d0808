// Buzzer host layer: starting a tone writes its frequency to the buzzer
// device, stopping closes the device. The tone task is the only caller.
#pragma once

#include "runtime/l_types.h"

void H_TONE_vInit();
// With the notone option the device is never opened (a tone is still written
// to a device that happens to be open).
void H_TONE_vStartTone(float fFrequency);
void H_TONE_vStopTone();

// Tests only: the buzzer closed (its device is reset on its own).
void H_TONE_vTestReset();
