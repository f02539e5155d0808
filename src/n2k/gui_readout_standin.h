// Stand-in for the readout sub-menu hooks of the NMEA 2000 data views that
// the menu keys call, until those views are built.
#pragma once

#include "runtime/l_types.h"

void GUI_vResetReadoutSubMenuStatus();
[[nodiscard]] BOOLEAN GUI_vGetReadoutSubMenuStatus();
void GUI_vRegisterReadoutSubMenuItems(U32 u32Index);
void GUI_vUpdateReadoutMenuItems();
// How often the status was reset (for tests).
[[nodiscard]] U32 GUI_u32ReadoutStatusResets();
