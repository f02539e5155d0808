// The waypoint symbols by icon number (NAV_ICON_TYPE, 0 to 71): the pictures
// of this unit's waypoints and the same pictures in the style of waypoints
// from other units. Constant; read by any task.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"

constexpr U32 NAV_ICON_COUNT = 72;
extern const ICON* const g_NAV_Icons_Large[NAV_ICON_COUNT];
extern const ICON* const g_NAV_Icons_Remote[NAV_ICON_COUNT];
