// STAND-IN for the table of large waypoint icons, indexed by a waypoint's
// icon number (72 icons), until the waypoint icon set is drawn: every entry
// holds the placeholder of the first waypoint icon, which also gives the
// declutter tables their icon size.
#pragma once

#include <array>

#include "ui/g_icon.h"

constexpr U32 NAV_ICON_TABLE_SIZE = 72;
extern const std::array<const ICON*, NAV_ICON_TABLE_SIZE> g_NAV_Icons_Large;
