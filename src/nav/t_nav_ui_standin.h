// Stand-in for the navigation info boxes' destination text that the
// readouts use, until those boxes are built.
#pragma once

#include <cstddef>

#include "generated/g_language.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_route.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/l_types.h"
#include "runtime/h_database.h"
#include "ui/g_types.h"

// The destination's text: while navigating (INIP) the waypoint in IDWP (the
// stand-in has no routes, so bFinal changes nothing); otherwise by the
// autopilot mode KVMD: 1, 2 and 9 the autopilot's active text, 3 the last
// position-hold point, any other an empty text. A waypoint gives its name (at
// most 12 characters, pacStr holds 13) and, when pu8WayPtIcon is given, its icon.
void T_NAV_INFOBOX_vGetPivoraActiveStr(char* pacStr, U8* pu8WayPtIcon, BOOLEAN bFinal);
