// STAND-IN for the radar view's AIS switch: the navigation core tells it
// that AIS data are present, after which the radar view would offer its AIS
// overlay. No radar view exists yet, so the flag is only kept. Replaced by
// the radar's own view module.
#pragma once

#include "runtime/l_types.h"

void T_RADAR_vSetAisConnected(BOOLEAN bConnected);
// Stand-in only: the flag as last set, and its reset.
[[nodiscard]] BOOLEAN T_RADAR_bStandInAisConnected();
void T_RADAR_vStandInResetAis();
