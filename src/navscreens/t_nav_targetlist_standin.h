// STAND-IN for the AIS target list screen, which is told when a silent
// target leaves the pool so that it can move its selection; its module
// replaces this file.
#pragma once

#include "instruments/ais/ais_types.h"

void T_NAV_vDeleteTargetListIndex(ULONG ulMMSI, UINT uIndex);
// Stand-in only: the MMSI of the last target the list was told of, 0 before.
[[nodiscard]] ULONG T_NAV_ulStandInDeletedMMSI();
