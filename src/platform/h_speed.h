// Paddle wheel: the water-speed sensor as a pulse counter. The speed task is
// the only caller (once a second); no lock.
#pragma once

#include "runtime/l_types.h"

// Opens /dev/pwheel0; a device that cannot be opened is fatal.
void H_SPEED_vInit();
void DD_SPEED_vInit();
// Pulses since the previous read (modulo 2^32); 0 at the first successful read
// and for a read that does not return 4 bytes.
[[nodiscard]] U32 DD_SPEED_u32GetPulses();
// The speed through water in metres per second into *pfData; TRUE while the
// last computed speed was at most 50 m/s.
[[nodiscard]] BOOLEAN H_SPEED_bGetSpeed(float* pfData);

// Millisecond clock of the elapsed-time measurement; tests step it. nullptr:
// the free-running millisecond timer.
void H_SPEED_vSetClock(U32 (*pfMillis)());

// Tests only: the paddle wheel closed, no speed measured, the real clock.
void H_SPEED_vTestReset();
void DD_SPEED_vTestReset();
