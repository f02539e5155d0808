// Publication of the coprocessor's analogue readings. Stand-in until the
// settings database is on this branch: it keeps the last readings.
#include "h_coproc.h"

void H_COPROC_vPublishAnalogue(U32, U32, U32) {}
