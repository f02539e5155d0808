// STAND-IN for the unit conversion of the user interface framework, which is
// not built yet: the one conversion the paddle wheel needs, for the speed
// units only. Replaced by the framework's own u_convert module.
#pragma once

#include "runtime/h_database.h"

// A value in the given unit, converted to the internal unit of its kind (for
// speeds metres per second); other kinds and units come back unchanged.
[[nodiscard]] double dConvertToInternal(double dValue, DATA_TYPE kind, UNIT_TYPE eFromUnits);
