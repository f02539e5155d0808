// STAND-IN for the chart library's set-up pieces that are not built yet: the
// presentation's icon and pattern tables, and its creek-bed and
// nature-of-seabed switches.
// Replaced by the presentation set-up of the chart library.
#pragma once

#include "chartlib/gr_context.h"

// The presentation's icon and pattern tables: nothing to install yet.
void plt_InstallPatternsAndBitmaps();
// The presentation's creek-bed and nature-of-seabed switches: kept, and read
// back by the stand-in's getters until the presentation draws with them.
void pl_CreekBedsOn(BOOLEAN bOn);
void pl_NatureOfSeabedOn(BOOLEAN bOn);
[[nodiscard]] BOOLEAN PL_STANDIN_bCreekBedsOn();
[[nodiscard]] BOOLEAN PL_STANDIN_bNatureOfSeabedOn();
