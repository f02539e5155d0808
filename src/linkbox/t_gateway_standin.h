// STAND-IN for the link-box task, until the unit link box is built: it
// publishes its mailbox (M_GATEWAY under TX03), takes the GPS records the
// NMEA task sends it and the depth-alarm cancels, keeps count of them and the
// last one of each kind, and frees both blocks of each message as the real
// task will.
#pragma once

#include "instruments/t_nmea_types.h"

void T_GATEWAY_vMain();  // task entry

// What the stand-in has taken: messages of a kind, and a copy of the last
// record of that kind (FALSE when none came).
[[nodiscard]] U32 T_GATEWAY_u32StandInCount(GATEWAY_DATA_IDS eType);
[[nodiscard]] BOOLEAN T_GATEWAY_bStandInLast(GATEWAY_DATA_IDS eType, void* pvOut, size_t nSize,
                                             GPS_SOURCE_ID* peSource);
// Forgets what came; TRUE from the task's start until its thread has ended.
void T_GATEWAY_vStandInReset();
[[nodiscard]] BOOLEAN T_GATEWAY_bStandInRunning();
