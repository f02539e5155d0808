// Marks: a saved waypoint stored in one step at the chart or radar cursor,
// at the sonar cursor with its depth, or at the boat, refused when a waypoint
// of this unit lies at exactly that spot. Called by the navigation task's
// MARK key, the manager, the view task, the card task's snapshot and
// recording marks and the autopilot link's position-hold marks; the tables
// change under RES_NAV_DATA in the navigation database.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"

// The MARK key: the default icon SWDI, the record of the last created
// waypoint updated.
void T_NAV_vHandleMark();
// A mark with the name (null: the database's default) and icon; ptMark, when
// given, receives the position used and bMarkValid whether one was found.
void T_NAV_vHandleNamedMarkWithIcon(const char* sWaypointName, U8 u8Icon, POINT* ptMark, BOOLEAN* bMarkValid);
void T_NAV_vHandleNamedMark(const char* sWaypointName);
// The manager's save of a point: without an active cursor the point in
// ptMark is marked (with the depth IDEP), never the fix.
void T_NAV_vHandleNamedMarkWithoutUpdatingPos(const char* sWaypointName, U8 u8Icon, POINT* ptMark,
                                              BOOLEAN* bMarkValid);
