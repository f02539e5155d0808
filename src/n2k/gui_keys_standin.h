// STAND-IN for the NMEA 2000 view hooks that the keyboard and view-key tasks
// call; the NMEA 2000 subsystem is not built yet. The hooks only count their
// calls, which tests read. Replaced by the subsystem's own modules when they land.
#pragma once

#include "runtime/l_types.h"

// Registers the rows of the view selection menu.
void GUI_vRegisterSelectViewMenu();
// Removes them.
void GUI_vUnRegisterSelectViewMenu();
// Called by the view-key task at shutdown; an empty operation.
void GUI_vSaveN2KViewsVisibility();

// Calls so far of GUI_vRegisterSelectViewMenu and GUI_vSaveN2KViewsVisibility.
[[nodiscard]] U32 GUI_u32SelectViewMenuRegistrations();
[[nodiscard]] U32 GUI_u32ViewVisibilitySaves();
